/*
 * Runs the turns of a game through text commands, each answered by one string of fields joined
 * with "|". The state lives in shared variables: the question number, the player whose turn it is,
 * the players' records and the question reader. Asking loads a question into that reader, and
 * judging an answer or removing a wrong one then compares with the right answer it holds, so a
 * question must have been asked first. A right answer advances the question number, either kind of
 * answer passes the turn, and a right answer to question 15 returns the winner instead of the
 * usual reply.
 */
#include <algorithm>
#include <array>
#include <string>

#include "engine/FatalStop.h"
#include "engine/NameField.h"
#include "engine/NumberText.h"
#include "engine/RandomDraw.h"
#include "engine/Replies.h"
#include "engine/m1.h"

namespace m1 {
namespace {

constexpr int32_t kLastQuestion = 15;

// Tier 1 for questions 1..5, 2 for 6..10, 3 for 11..15; anything else stops the program.
int32_t TierOfCurrentQuestion() {
    // Callers index BaseFiles and GameRules with the tier less one, so the range is enforced here.
    if (CurQuestion < 1 || CurQuestion > kLastQuestion) {
        FatalStop("ERROR!", kStyleOkOnly, "Brivlo");
    }
    // Integer division makes the steps: question 5 gives 4 / 5 + 1 = 1, question 6 gives 5 / 5 + 1
    // = 2.
    return (CurQuestion - 1) / 5 + 1;
}

// The player whose turn it is; a turn that names no player of the table is a broken game.
PlayerRec& CurrentPlayer() {
    // Players are numbered from 1; slot 0 is refused because FindWinner uses it as working space.
    if (CurPlayer < 1 || CurPlayer >= static_cast<int32_t>(Players.size())) {
        FatalStop("ERROR!", kStyleOkOnly, "Brivlo");
    }
    return Players[CurPlayer];
}

// Makes the question reader on first use and keeps it, so the answer and removal steps see the
// question that AskQuestion loaded.
clsInc& Reader() {
    if (!Quest) {
        CreateQuest();
    }
    return *Quest;
}

// A slot outside the table gives an empty name instead of a stop. The empty string is static
// because a reference to it is returned.
const std::string& NameOf(int32_t slot) {
    static const std::string kNobody;
    return slot >= 0 && slot < static_cast<int32_t>(Players.size()) ? Players[slot].Name : kNobody;
}

// A question or an answer in a reply field: a "|" in it would split the field, so it is shown as
// the broken bar that looks like it, as the authors' check tells them. The files stay as they
// are. Names go through NameToField instead, and come back exactly as typed.
std::string FieldText(std::string_view text) {
    // Going byte by byte is enough in UTF-8: the byte of "|" never occurs inside a longer
    // sequence. Each bar grows from one byte to two, so the result can outgrow the reserved size.
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        if (c == '|') {
            shown += "\xC2\xA6";  // U+00A6 in UTF-8
        } else {
            shown += c;
        }
    }
    return shown;
}

// Replies are fields joined by "|"; texts in them have passed through FieldText or NameToField.
template <size_t N>
std::string Join(const std::array<std::string, N>& fields) {
    std::string reply;
    for (size_t i = 0; i < N; ++i) {
        if (i > 0) {
            reply += '|';
        }
        reply += fields[i];
    }
    return reply;
}

}  // namespace

// Only "answer" uses the argument. An unknown command changes nothing and returns an empty string.
std::string SendCommand(std::string_view command, std::string_view argument) {
    if (command == "ask") {
        return AskQuestion();
    }
    if (command == "answer") {
        return CheckAnswer(argument);
    }
    if (command == "gethelp") {
        return RemoveWrong();
    }
    return {};
}

std::string AskQuestion() {
    const int32_t tier = TierOfCurrentQuestion();
    const PlayerRec& player = CurrentPlayer();
    // Only the tier now needed is checked, so a base with one file plays questions 1 to 5 and
    // stops at question 6.
    if (static_cast<int32_t>(BaseFiles.size()) < tier) {
        FatalStop("В выбранной базе нет файла вопросов для уровня " + std::to_string(tier) +
                      ": в строке базы в base\\list.txt должны быть три файла через \":\"",
                  kStyleCritical, "ERROR!");
    }
    clsInc& quest = Reader();
    quest.TakeQuest("base\\" + BaseFiles[tier - 1]);
    namespace field = replies::question;
    std::array<std::string, field::kFieldCount> reply;
    reply[replies::kTag] = std::string(replies::kQuestionTag);
    reply[field::kPlayer] = std::to_string(CurPlayer);
    reply[field::kText] = FieldText(quest.Question());
    const std::string* answers[] = {&quest.Answer1(), &quest.Answer2(), &quest.Answer3(),
                                    &quest.Answer4()};
    for (size_t i = 0; i < 4; ++i) {
        reply[field::kFirstAnswer + i] = FieldText(*answers[i]);
    }
    reply[field::kPoints] = std::to_string(GameRules[tier - 1]);
    reply[field::kNumber] = std::to_string(CurQuestion);
    reply[field::kRemovalsLeft] = std::to_string(player.Helps);
    return Join(reply);
}

std::string CheckAnswer(std::string_view argument) {
    const int32_t tier = TierOfCurrentQuestion();
    PlayerRec& player = CurrentPlayer();
    // The turn goes round the table: with three players, player 3 gives 4 > 3 and so player 1.
    const int32_t next = CurPlayer + 1 > PlayerCount ? 1 : CurPlayer + 1;
    // The points are fixed before CurQuestion moves on; after question 5 the new number would
    // already belong to the next tier.
    const int32_t points = GameRules[tier - 1];
    const int32_t chosen = LeadingWholeNumber(argument);

    namespace field = replies::answer;
    std::array<std::string, field::kFieldCount> reply;
    reply[replies::kTag] = std::string(replies::kAnswerTag);
    if (chosen == Reader().WellAnswer()) {
        player.Score += points;
        // Must come before the increment: FindWinner breaks equal scores by the number of the
        // question last answered well.
        player.LastWell = CurQuestion;
        reply[field::kPointsEarned] = std::to_string(points);
        reply[field::kNextNumber] = std::to_string(CurQuestion + 1);
        ++CurQuestion;
    } else {
        // The first three entries of GameRules are points by tier; the fourth is a switch, where 1
        // makes a wrong answer cost the whole score. The question number stays, so the next player
        // faces the same number.
        if (GameRules[3] == 1) {
            player.Score = 0;
        }
        reply[field::kPointsEarned] = std::string(replies::kNone);
        reply[field::kNextNumber] = std::to_string(CurQuestion);
    }
    reply[field::kScore] = std::to_string(player.Score);
    reply[field::kNextPlayer] = NameToField(NameOf(next));
    CurPlayer = next;
    // Only the right-answer branch can bring the number to 16. The reply built above is then
    // dropped, and the score just added already counts in the search for the winner.
    if (CurQuestion == kLastQuestion + 1) {
        return FindWinner();
    }
    return Join(reply);
}

// Slot 0 holds the best record so far and is overwritten by each call, while the players' own
// records stay as they are. It starts with no name and zeros, so if nobody has scored or answered
// well, the winner's name is empty.
std::string FindWinner() {
    if (Players.empty()) {
        Players.resize(1);
    }
    PlayerRec& best = Players[0];
    best.Name.clear();
    best.Score = 0;
    best.LastWell = 0;
    // Bounded by the table as well as by PlayerCount, so the loop never reads past the last
    // record.
    const int32_t last = std::min<int32_t>(PlayerCount, static_cast<int32_t>(Players.size()) - 1);
    for (int32_t i = 1; i <= last; ++i) {
        const PlayerRec& candidate = Players[i];
        // At 300 points each, a last good answer at question 15 beats one at question 14. Both
        // comparisons are strict, so on a complete tie the earlier player stays.
        if (candidate.Score > best.Score ||
            (candidate.Score == best.Score && candidate.LastWell > best.LastWell)) {
            best = candidate;
        }
    }
    std::array<std::string, replies::winner::kFieldCount> reply;
    reply[replies::kTag] = std::string(replies::kWinnerTag);
    reply[replies::winner::kName] = NameToField(best.Name);
    reply[replies::winner::kScore] = std::to_string(best.Score);
    return Join(reply);
}

std::string RemoveWrong() {
    PlayerRec& player = CurrentPlayer();
    std::array<std::string, replies::removal::kFieldCount> reply;
    reply[replies::kTag] = std::string(replies::kRemovalTag);
    // With no removals left both fields carry the "none" mark, and nothing is drawn or changed.
    if (player.Helps <= 0) {
        reply[replies::removal::kRemoved] = std::string(replies::kNone);
        reply[replies::removal::kRemovalsLeft] = std::string(replies::kNone);
        return Join(reply);
    }
    const int32_t well = Reader().WellAnswer();
    int32_t removed = DrawFromOneTo(4);
    // Drawing again until the number is wrong favours none of the three wrong answers: if 2 is
    // right, each 2 is thrown away and 1, 3 and 4 remain equally likely.
    while (removed == well) {
        removed = DrawFromOneTo(4);
    }
    --player.Helps;
    reply[replies::removal::kRemoved] = std::to_string(removed);
    reply[replies::removal::kRemovalsLeft] = std::to_string(player.Helps);
    return Join(reply);
}

}  // namespace m1

#include <gtest/gtest.h>

#include "engine/NameField.h"
#include "engine/Replies.h"
#include "tests/engine/EngineFixture.h"

namespace {

// Three one-question tier files; the correct answer is 1 in tier 1, 2 in tier 2, 3 in tier 3.
class CommandsTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteBaseFile("t1.txt", "1\r\n" + Block(1, "Q1", {"a", "b", "c", "d"}, 1));
        WriteBaseFile("t2.txt", "1\r\n" + Block(1, "Q2", {"e", "f", "g", "h"}, 2));
        WriteBaseFile("t3.txt", "1\r\n" + Block(1, "Q3", {"i", "j", "k", "l"}, 3));
        m1::BaseFiles = {"t1.txt", "t2.txt", "t3.txt", "ignored.txt"};
    }

    // Starts a game whose answers stay in file order, so the correct number is known.
    void Start(std::initializer_list<const char*> names,
               std::array<int32_t, 4> rules = {1, 2, 3, 0}, int32_t helps = 3) {
        StartGame(names, rules, helps);
        m1::Quest->setRandomAnswers(0);
    }

    std::string Ask() {
        Script({1});
        return m1::SendCommand("ask", "");
    }

    // The number of the correct answer of the tier now in play.
    static std::string Right() { return std::to_string((m1::CurQuestion - 1) / 5 + 1); }

    static FatalStopped StopOf(const std::function<void()>& step) {
        try {
            step();
        } catch (const FatalStopped& stop) {
            return stop;
        }
        ADD_FAILURE() << "no fatal stop";
        return {};
    }
};

// A "|" in a question, an answer or a name cannot split the reply: a question or an answer
// shows it as "¦"; a name is escaped in its field and reads back exactly as typed, so the
// answer box names the player as the scoreboard does.
TEST_F(CommandsTest, BarsInTextsKeepTheReplyFields) {
    WriteBaseFile("t1.txt", "1\r\n" + Block(1, "Что|где?", {"a|b", "c", "d", "|"}, 1));
    Start({"Ан|я", "Борис"});
    EXPECT_EQ(Ask(), "%vopr%|1|Что¦где?|a¦b|c|d|¦|1|1|3");
    EXPECT_EQ(m1::SendCommand("answer", "2"), "%answer%|-|0|1|Борис");
    const std::string reply = m1::SendCommand("answer", "2");
    EXPECT_EQ(reply, "%answer%|-|0|1|Ан%7Cя");
    std::vector<std::string> fields;
    ASSERT_EQ(m1::SplitFields(reply, "|", fields), 4);
    EXPECT_EQ(m1::NameFromField(fields[m1::replies::answer::kNextPlayer]), "Ан|я");
    EXPECT_EQ(m1::Players[1].Name, "Ан|я");  // the name itself is kept
}

// The winner's name reads back from the winner reply exactly as typed, "|" and "%" included.
TEST_F(CommandsTest, WinnerReplyCarriesTheNameAsTyped) {
    Start({"50%|Гл|еб", "Борис"});
    std::string reply;
    for (int answers = 0; answers < 15; ++answers) {
        Ask();
        reply = m1::SendCommand("answer", Right());
    }
    EXPECT_EQ(reply, "%win%|50%25%7CГл%7Cеб|16");
    std::vector<std::string> fields;
    ASSERT_EQ(m1::SplitFields(reply, "|", fields), 2);
    EXPECT_EQ(m1::NameFromField(fields[m1::replies::winner::kName]), "50%|Гл|еб");
}

// Only the three exact command words do anything; anything else is an empty reply.
TEST_F(CommandsTest, UnknownCommandsChangeNothing) {
    Start({"Аня", "Борис"});
    for (const char* command : {"ASK", "Ask", "", "answer ", "gethelp\r", "ubrat"}) {
        EXPECT_EQ(m1::SendCommand(command, "1"), "") << command;
    }
    EXPECT_EQ(m1::CurPlayer, 1);
    EXPECT_EQ(m1::CurQuestion, 1);
    EXPECT_EQ(m1::Players[1].Helps, 3);
    EXPECT_EQ(m1::Quest->Question(), "");
}

// The question reply carries the player, the question, its answers, the tier's points, the
// question number and the removals left, from the tier's own file.
TEST_F(CommandsTest, AskRepliesWithTheQuestionOfTheTier) {
    Start({"Аня", "Борис"}, {1, 2, 10, 0}, 5);
    EXPECT_EQ(Ask(), "%vopr%|1|Q1|a|b|c|d|1|1|5");
    m1::CurQuestion = 6;
    m1::CurPlayer = 2;
    EXPECT_EQ(Ask(), "%vopr%|2|Q2|e|f|g|h|2|6|5");
    m1::CurQuestion = 15;
    EXPECT_EQ(Ask(), "%vopr%|2|Q3|i|j|k|l|10|15|5");
    EXPECT_EQ(m1::CurQuestion, 15) << "asking changes nothing but the question";
}

// A right answer scores the tier's points and moves the question on; a wrong one keeps the
// question for the next player; the turn passes after each and wraps to player 1.
TEST_F(CommandsTest, AnswersScoreAndPassTheTurn) {
    Start({"Аня", "Борис", "Вика"});
    Ask();
    EXPECT_EQ(m1::SendCommand("answer", "1"), "%answer%|1|1|2|Борис");
    EXPECT_EQ(m1::Players[1].LastWell, 1);
    Ask();
    EXPECT_EQ(m1::SendCommand("answer", "3"), "%answer%|-|0|2|Вика");
    Ask();
    EXPECT_EQ(m1::SendCommand("answer", "5"), "%answer%|-|0|2|Аня");
    EXPECT_EQ(m1::CurPlayer, 1);
    EXPECT_EQ(m1::CurQuestion, 2);
    Ask();
    EXPECT_EQ(m1::SendCommand("answer", "1"), "%answer%|1|2|3|Борис");
}

// Under the burn flag a wrong answer or a time-out wipes the points; other flag values do not.
TEST_F(CommandsTest, BurnFlagWipesTheScoreOnlyWhenExactlyOne) {
    for (int32_t flag : {1, 0, -1, 2}) {
        Start({"Аня", "Борис"}, {1, 2, 3, flag});
        m1::Players[1].Score = 7;
        Ask();
        const std::string kept = flag == 1 ? "0" : "7";
        EXPECT_EQ(m1::SendCommand("answer", "5"), "%answer%|-|" + kept + "|1|Борис") << flag;
    }
}

// The argument counts by its leading number; anything but the right number is wrong.
TEST_F(CommandsTest, AnswerArgumentIsReadByItsLeadingNumber) {
    const struct {
        const char* argument;
        bool right;
    } cases[] = {{"1", true},    {" 1", true},           {"1abc", true}, {"1.4", true},
                 {"0.5", false}, {"1.5", false},         {"", false},    {"abc", false},
                 {"-1", false},  {"99999999999", false}, {"5", false}};
    for (const auto& c : cases) {
        Start({"Аня", "Борис"});
        Ask();
        const std::string reply = m1::SendCommand("answer", c.argument);
        EXPECT_EQ(reply, c.right ? "%answer%|1|1|2|Борис" : "%answer%|-|0|1|Борис")
            << '"' << c.argument << '"';
    }
}

// A right answer to question 15 returns the winner instead of an answer reply; the turn has
// moved on and the question number is 16, after which the engine refuses to go on.
TEST_F(CommandsTest, WholeGameEndsWithTheWinner) {
    Start({"Аня", "Борис"});
    std::string reply;
    for (int question = 1; question <= 15; ++question) {
        Ask();
        reply = m1::SendCommand("answer", Right());
    }
    // Аня answered 1,3,...,15 (1+1+1 + 2+2 + 3+3+3 = 16), Борис 2,4,...,14 (1+1 + 2+2+2 + 3+3 = 14)
    EXPECT_EQ(reply, "%win%|Аня|16");
    EXPECT_EQ(m1::CurQuestion, 16);
    EXPECT_EQ(m1::CurPlayer, 2);
    EXPECT_EQ(m1::Players[0].Name, "Аня");
    EXPECT_EQ(m1::Players[0].LastWell, 15);

    for (const char* command : {"ask", "answer"}) {
        const FatalStopped stop = StopOf([&] { m1::SendCommand(command, "1"); });
        EXPECT_EQ(stop.text, "ERROR!");
        EXPECT_EQ(stop.style, 0);
        EXPECT_EQ(stop.title, "Brivlo");
    }
}

// Most points win; on equal points the later correct answer wins, whatever the slot order;
// with no points at all the player who answered question 15 wins.
TEST_F(CommandsTest, WinnerSearch) {
    const struct {
        std::vector<std::pair<int32_t, int32_t>> scoreAndLastWell;
        const char* reply;
    } cases[] = {
        {{{5, 12}, {9, 15}, {7, 14}}, "%win%|P2|9"}, {{{9, 15}, {9, 14}}, "%win%|P1|9"},
        {{{9, 14}, {9, 15}}, "%win%|P2|9"},          {{{0, 0}, {0, 15}, {0, 0}}, "%win%|P2|0"},
        {{{12, 13}, {3, 15}}, "%win%|P1|12"},
    };
    for (const auto& c : cases) {
        m1::Players.assign(1, m1::PlayerRec{"stale", 99, 4, 99});
        for (size_t i = 0; i < c.scoreAndLastWell.size(); ++i) {
            m1::PlayerRec player{"P", c.scoreAndLastWell[i].first, 0, c.scoreAndLastWell[i].second};
            player.Name += std::to_string(i + 1);
            m1::Players.push_back(player);
        }
        m1::PlayerCount = static_cast<int32_t>(c.scoreAndLastWell.size());
        EXPECT_EQ(m1::FindWinner(), c.reply);
        EXPECT_EQ(m1::Players[0].Helps, 0) << "slot 0 takes the winner's whole record";
    }
}

// "Тактик": every reply carries 0 points and the player who answers question 15 wins with 0.
TEST_F(CommandsTest, TacticianGameScoresNothing) {
    Start({"Аня", "Борис", "Вика"}, {0, 0, 0, 0});
    std::string reply;
    int32_t answering = 0;
    std::vector<std::string> fields;
    for (int step = 0; m1::CurQuestion <= 15; ++step) {
        answering = m1::CurPlayer;
        Ask();
        reply = m1::SendCommand("answer", step % 4 == 3 ? "5" : Right());
        m1::SplitFields(reply, "|", fields);
        if (fields[0] == "%answer%") {
            EXPECT_TRUE(fields[1] == "0" || fields[1] == "-") << reply;
            EXPECT_EQ(fields[2], "0") << reply;
        }
    }
    EXPECT_EQ(reply, "%win%|" + m1::Players[answering].Name + "|0");
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(m1::Players[i].Score, 0);
    }
}

// A removal names a wrong answer, redrawing when the draw hits the right one, and costs one;
// with none left the reply is all dashes and nothing changes.
TEST_F(CommandsTest, GetHelpRemovesAWrongAnswer) {
    Start({"Аня", "Борис"}, {1, 2, 3, 0}, 1);
    Ask();  // the correct answer is 1
    Script({1, 1, 3});
    EXPECT_EQ(m1::SendCommand("gethelp", ""), "%ubrat%|3|0");
    EXPECT_EQ(m1::Players[1].Helps, 0);
    EXPECT_EQ(m1::SendCommand("gethelp", ""), "%ubrat%|-|-");
    EXPECT_EQ(m1::Players[1].Helps, 0);
    EXPECT_EQ(m1::Players[2].Helps, 1);
}

// Question numbers outside 1..15, a tier with no file, and a turn naming no player stop the
// game with a message instead of reading out of bounds.
TEST_F(CommandsTest, BrokenStateStopsTheGame) {
    Start({"Аня", "Борис"});
    for (int32_t question : {0, -1, 16, 1000}) {
        m1::CurQuestion = question;
        EXPECT_EQ(StopOf([] { m1::SendCommand("ask", ""); }).text, "ERROR!");
        EXPECT_EQ(StopOf([] { m1::SendCommand("answer", "1"); }).text, "ERROR!");
    }

    m1::CurQuestion = 11;
    m1::BaseFiles = {"t1.txt", "t2.txt"};
    const FatalStopped noFile = StopOf([] { m1::SendCommand("ask", ""); });
    EXPECT_EQ(noFile.text,
              "В выбранной базе нет файла вопросов для уровня 3: в строке базы в base\\list.txt "
              "должны быть три файла через \":\"");
    EXPECT_EQ(noFile.style, 16);

    m1::CurQuestion = 1;
    m1::CurPlayer = 3;
    EXPECT_EQ(StopOf([] { m1::SendCommand("ask", ""); }).text, "ERROR!");
    EXPECT_EQ(StopOf([] { m1::SendCommand("gethelp", ""); }).text, "ERROR!");
}

// Each title screen gives a fresh reader that shuffles.
TEST_F(CommandsTest, CreateQuestReplacesTheReader) {
    m1::CreateQuest();
    clsInc* first = m1::Quest.get();
    first->setQuestion("old");
    m1::CreateQuest();
    EXPECT_EQ(m1::Quest->Question(), "");
    EXPECT_EQ(m1::Quest->RandomAnswers(), -1);
}

}  // namespace

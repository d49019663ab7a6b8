// The check's measuring agrees with the game screen itself: what it calls too long is what the
// game's answer buttons and question area cannot hold.
#include "look/ScreenFit.h"

#include <gtest/gtest.h>

#include <vector>

#include "look/GameScreenLayout.h"
#include "screens/frmBrivlo.h"

namespace {

const std::string kShortAnswer = "Восемь";
const std::string kTwoLineAnswer = "Водяной и его болотные кикиморы с лешим";
const std::string kLongAnswer =
    "Очень длинный ответ, который никак не поместится на кнопке ответа в две строки";

TEST(ScreenFitTest, AnswersAreMeasuredOnTheGameScreensOwnButton) {
    gamescreen::ScreenFit fit;
    frmBrivlo screen;
    for (const std::string& answer : {kShortAnswer, kTwoLineAnswer, kLongAnswer}) {
        screen.cmd[1]->setCaption(QString::fromStdString(answer));
        const bool gameFits = screen.cmd[1]->ButtonStrings() <= screen.cmd[1]->ButtonMaxStrings();
        EXPECT_EQ(fit.AnswerFits(answer), gameFits) << answer;
    }
    EXPECT_TRUE(fit.AnswerFits(kShortAnswer));
    EXPECT_TRUE(fit.AnswerFits(kTwoLineAnswer));
    EXPECT_FALSE(fit.AnswerFits(kLongAnswer));
}

TEST(ScreenFitTest, QuestionsAreMeasuredInTheGameScreensQuestionArea) {
    gamescreen::ScreenFit fit;
    frmBrivlo screen;
    std::string question = "Какая планета ближе всех к Солнцу?";
    EXPECT_TRUE(fit.QuestionFits(question));
    std::string longQuestion;
    while (longQuestion.size() < 3000) {
        longQuestion += "Очень длинный вопрос о планетах Солнечной системы. ";
    }
    EXPECT_FALSE(fit.QuestionFits(longQuestion));
    for (const std::string& text : {question, longQuestion}) {
        screen.Label5->setText(gamescreen::QuestionAsShown(
            QStringLiteral("ЖЖЖЖЖЖЖЖЖЖ"), QStringLiteral("15"), QString::fromStdString(text)));
        const bool gameFits =
            screen.Label5->heightForWidth(screen.Label5->width()) <= screen.Label5->height();
        EXPECT_EQ(fit.QuestionFits(text), gameFits);
    }
}

// The fit as measured before texts were remembered: every text on controls made afresh.
class FreshFit : public authoring::TextFit {
  public:
    bool AnswerFits(const std::string& answer) override {
        return gamescreen::ScreenFit().AnswerFits(answer);
    }
    bool QuestionFits(const std::string& question) override {
        return gamescreen::ScreenFit().QuestionFits(question);
    }
};

// A text is measured once and remembered; the check says the same of every question and answer
// as when each was measured afresh, a text that stands as an answer and as a question too (it
// fits the question area, not the button).
TEST(ScreenFitTest, RememberedTextsGiveTheSameNotesAsFreshMeasuring) {
    std::string longQuestion;
    while (longQuestion.size() < 3000) {
        longQuestion += "Очень длинный вопрос о планетах Солнечной системы. ";
    }
    const std::vector<std::string> questions = {kLongAnswer, "Какой ответ верный?", longQuestion,
                                                kShortAnswer};
    const std::vector<std::string> answers = {kShortAnswer, kLongAnswer, kTwoLineAnswer, "Четыре"};
    std::string bytes = "12\r\n";
    for (int k = 1; k <= 12; ++k) {
        bytes +=
            std::to_string(k) + "." + questions[static_cast<size_t>(k) % questions.size()] + "\r\n";
        for (size_t a = 0; a < 4; ++a) {
            bytes += (a == 0 ? ">" : "") + answers[(static_cast<size_t>(k) + a) % answers.size()] +
                     "\r\n";
        }
        bytes += "\r\n";
    }
    gamescreen::ScreenFit remembering;
    FreshFit fresh;
    authoring::CheckReport remembered;
    authoring::CheckReport measured;
    authoring::QuestionIndex seenOnce;
    authoring::QuestionIndex seenFresh;
    authoring::CheckTierBytesForAuthor("tier.txt", bytes, &remembering, seenOnce, remembered);
    authoring::CheckTierBytesForAuthor("tier.txt", bytes, &fresh, seenFresh, measured);
    const auto lines = [](const authoring::CheckReport& report) {
        std::vector<std::string> out;
        for (const authoring::AuthorProblem& problem : report.problems) {
            out.push_back(std::to_string(problem.line) + ": " + problem.text);
        }
        return out;
    };
    EXPECT_EQ(lines(remembered), lines(measured));
    // Both kinds of text that do not fit are among them: the long answer on its buttons and the
    // long question in its area.
    const std::vector<std::string> notes = lines(remembered);
    const auto count = [&](const std::string& part) {
        return std::count_if(notes.begin(), notes.end(), [&](const std::string& note) {
            return note.find(part) != std::string::npos;
        });
    };
    EXPECT_EQ(count("не умещается на кнопке"), 12);
    EXPECT_EQ(count("не умещается в поле вопроса"), 3);
}

}  // namespace

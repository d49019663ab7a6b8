// The check's measuring agrees with the game screen itself: what it calls too long is what the
// game's answer buttons and question area cannot hold.
#include "screens/ScreenFit.h"

#include <gtest/gtest.h>

#include "screens/GameScreenLayout.h"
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

}  // namespace

/*
 * Answers whether a text fits by laying it out in real controls and comparing the result with the
 * room they have. The constructor builds one button and one label under a hidden parent widget, so
 * a QApplication must exist first. Each public query looks in its own map and measures only on a
 * miss, reusing the same control for every text.
 */
#include "look/ScreenFit.h"

#include "controls/KhsfButt.h"
#include "look/GameScreenLayout.h"
#include "platform/Label.h"
#include "platform/Twips.h"

namespace gamescreen {

ScreenFit::ScreenFit() : screen_(std::make_unique<QWidget>()) {
    answer_ = new KhsfButt(screen_.get());
    answer_->setGeometry(
        platform::TwipsRect(0, 0, gamescreen::kAnswerWidthTwips, gamescreen::kAnswerHeightTwips));
    answer_->ReadProperties(gamescreen::AnswerButtonProperties());

    const QRect area = gamescreen::QuestionAreaTwips();
    question_ =
        platform::MakeLabel(QStringLiteral("Label5"), screen_.get(),
                            platform::TwipsRect(area.x(), area.y(), area.width(), area.height()),
                            gamescreen::QuestionFont(), kQuestionForeColor);
    question_->setWordWrap(true);
}

ScreenFit::~ScreenFit() = default;

bool ScreenFit::AnswerFits(const std::string& answer) {
    const auto known = answerFits_.find(answer);
    if (known != answerFits_.end()) {
        return known->second;
    }
    return answerFits_.emplace(answer, MeasureAnswer(answer)).first->second;
}

bool ScreenFit::QuestionFits(const std::string& question) {
    const auto known = questionFits_.find(question);
    if (known != questionFits_.end()) {
        return known->second;
    }
    return questionFits_.emplace(question, MeasureQuestion(question)).first->second;
}

// Overwrites the shared button's caption, then compares the lines it needs with the limit set
// through AnswerButtonProperties: two lines fit, three do not.
bool ScreenFit::MeasureAnswer(const std::string& answer) {
    answer_->setCaption(QString::fromStdString(answer));
    return answer_->ButtonStrings() <= answer_->ButtonMaxStrings();
}

// The widest name and highest number stand in for the real ones, so a question that fits here
// leaves room for shorter headings.
bool ScreenFit::MeasureQuestion(const std::string& question) {
    // Set as the game screen sets it, line breaks and all.
    question_->setText(QuestionAsShown(WidestPlayerName(), HighestQuestionNumber(),
                                       QString::fromStdString(question)));
    return question_->heightForWidth(question_->width()) <= question_->height();
}

}  // namespace gamescreen

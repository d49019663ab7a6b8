/*
 * Draws a question over a fixed-size picture of the game screen and says in words which of its
 * texts do not fit. The constructor builds the widgets once and leaves them blank; Show and
 * ShowNothing then refill those same widgets, in whatever order they are called. The verdict and
 * the cut flags come from the shared measurer, which gets the question's own text, and not from
 * what the label and the buttons happen to draw.
 */
#include "editor/GamePreview.h"

#include <QPainter>
#include <QVBoxLayout>

#include "authoring/AuthorCheck.h"
#include "controls/KhsfButt.h"
#include "look/GameScreenLayout.h"
#include "platform/Label.h"
#include "platform/Resources.h"
#include "platform/Twips.h"

namespace editor {

// The game screen's background at the game screen's size.
class GamePreview::Screen : public QWidget {
  public:
    explicit Screen(QWidget* parent)
        : QWidget(parent), background_(platform::WindowPicture(QStringLiteral("frmBrivlo"))) {
        const QSize size = gamescreen::ScreenSizeTwips();
        setFixedSize(platform::TwipsSize(size.width(), size.height()));
    }

  protected:
    // The picture is painted unscaled from the top left corner, so what lies beyond the widget's
    // fixed size is clipped.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawPixmap(0, 0, background_);
    }

  private:
    QPixmap background_;
};

GamePreview::GamePreview(authoring::TextFit& fit, QWidget* parent)
    : QWidget(parent), fit_(fit), screen_(new Screen(this)), verdict_(new QLabel(this)) {
    const QRect area = gamescreen::QuestionAreaTwips();
    question_ =
        platform::MakeLabel(QStringLiteral("Label5"), screen_,
                            platform::TwipsRect(area.x(), area.y(), area.width(), area.height()),
                            gamescreen::QuestionFont(), gamescreen::kQuestionForeColor);
    question_->setWordWrap(true);
    // Places count from 1 in the layout and the object names, from 0 in the array: place 3 is
    // "cmd(3)" and stands in buttons_[2].
    for (int place = 1; place <= 4; ++place) {
        auto* button = new KhsfButt(screen_);
        button->setObjectName(QStringLiteral("cmd(%1)").arg(place));
        const QPoint at = gamescreen::AnswerPlaceTwips(place);
        button->setGeometry(platform::TwipsRect(at.x(), at.y(), gamescreen::kAnswerWidthTwips,
                                                gamescreen::kAnswerHeightTwips));
        button->ReadProperties(gamescreen::AnswerButtonProperties());
        button->setPicture(platform::LoadResPicture(200));
        // The buttons are here to be looked at: neither a click nor Tab may take the keyboard
        // focus to them.
        button->setFocusPolicy(Qt::NoFocus);
        buttons_[static_cast<size_t>(place - 1)] = button;
    }
    verdict_->setWordWrap(true);
    verdict_->setObjectName(QStringLiteral("previewVerdict"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen_);
    layout->addWidget(verdict_);
    layout->addStretch();
    ShowNothing();
}

void GamePreview::Show(const bases::DocumentQuestion& question, int number) {
    // The question area at its fullest: the widest name, the number as the check measures it.
    question_->setText(gamescreen::QuestionAsShown(gamescreen::WidestPlayerName(),
                                                   QString::number(number),
                                                   QString::fromStdString(question.text)));
    QStringList said;
    if (!fit_.QuestionFits(question.text)) {
        said << QStringLiteral("Вопрос не умещается в поле вопроса: конец его игроки не увидят.");
    }
    // All four places are written anew, flags included, so nothing of the question shown before is
    // left; setVisible undoes an earlier ShowNothing. The flags count from 0 and the words from 1:
    // answerCut_[0] is told as answer 1.
    for (size_t place = 0; place < 4; ++place) {
        const std::string& text = question.answers[place].text;
        buttons_[place]->setCaption(QString::fromStdString(text));
        buttons_[place]->setVisible(true);
        answerCut_[place] = !fit_.AnswerFits(text);
        if (answerCut_[place]) {
            said << QStringLiteral("Ответ %1 не умещается на кнопке: игра обрежет его.")
                        .arg(place + 1);
        }
    }
    if (said.isEmpty()) {
        verdict_->setText(
            QStringLiteral("Всё умещается. Имя игрока — самое широкое из возможных."));
        // The empty style takes back the red of an earlier verdict.
        verdict_->setStyleSheet(QString());
    } else {
        verdict_->setText(said.join(QLatin1Char('\n')));
        verdict_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    }
}

void GamePreview::ShowNothing() {
    question_->setText(QString());
    for (KhsfButt* button : buttons_) {
        button->setVisible(false);
    }
    // Cleared with the buttons, or AnswerCut would still answer for the last question shown.
    answerCut_.fill(false);
    verdict_->setText(QString());
}

}  // namespace editor

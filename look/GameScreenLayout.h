// How the game screen shows a question and its four answers. The game screen builds itself
// from these, and the base authors' check measures texts with the same values, so that what it
// calls too long is what the players would see cut.
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>

#include "controls/PropertyBag.h"
#include "platform/Fonts.h"

namespace gamescreen {

// The game screen's size (twips).
inline QSize ScreenSizeTwips() {
    return {7680, 5745};
}

// The question area (twips).
inline QRect QuestionAreaTwips() {
    return {240, 240, 5055, 3615};
}

// The question's colour, as the game's colour numbers write it.
inline constexpr uint32_t kQuestionForeColor = 0x008080FF;

inline QFont QuestionFont() {
    return platform::DesignFont(QStringLiteral("Verdana"), 9);
}

// The text of the question area: who answers, the question's number, the question.
inline QString QuestionAsShown(const QString& player, const QString& number,
                               const QString& question) {
    const QString crLf = QStringLiteral("\r\n");
    return QStringLiteral("Вопрос для ") + player + crLf + crLf + QStringLiteral("Вопрос #") +
           number + crLf + crLf + question;
}

// The question area at its fullest: the longest name the player selection takes, in wide
// letters, and the highest question number.
inline QString WidestPlayerName() {
    return QStringLiteral("ЖЖЖЖЖЖЖЖЖЖ");
}
inline QString HighestQuestionNumber() {
    return QStringLiteral("15");
}

// The question's number and its value, one under the other, centred in the panel that the
// background picture frames in gold at the top right (its dark inside spans pixels 374 to 507),
// four pixels in from the gold on either side, so that the longest texts keep clear of it
// (twips).
inline QRect QuestionNumberTwips() {
    return {5670, 240, 1890, 255};
}
inline QRect QuestionValueTwips() {
    return {5670, 600, 1890, 255};
}

// An answer button's size (twips); the four stand in two rows of two.
inline constexpr int kAnswerWidthTwips = 3000;
inline constexpr int kAnswerHeightTwips = 480;

// Where answer button 1 to 4 stands (twips).
inline QPoint AnswerPlaceTwips(int place) {
    constexpr int kPlaces[4][2] = {{195, 4275}, {3315, 4275}, {195, 4875}, {3315, 4875}};
    return {kPlaces[place - 1][0], kPlaces[place - 1][1]};
}

inline QFont AnswerFont() {
    return platform::DesignFont(QStringLiteral("MS Sans Serif"), 8.25);
}

// The properties an answer button is read with.
inline PropertyBag AnswerButtonProperties() {
    return PropertyBag{{QStringLiteral("forecolor"), 16777215u},
                       {QStringLiteral("font"), AnswerFont()},
                       {QStringLiteral("buttonstrings"), 1},
                       {QStringLiteral("buttonmaxstrings"), 2}};
}

}  // namespace gamescreen

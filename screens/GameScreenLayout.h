// How the game screen shows a question and its four answers. The game screen builds itself
// from these, and the base authors' check measures texts with the same values, so that what it
// calls too long is what the players would see cut.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include "controls/PropertyBag.h"
#include "platform/Fonts.h"

namespace gamescreen {

// The question area (twips).
inline QRect QuestionAreaTwips() {
    return {240, 240, 5055, 3615};
}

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

// An answer button's size (twips); the four stand in two rows of two.
inline constexpr int kAnswerWidthTwips = 3000;
inline constexpr int kAnswerHeightTwips = 480;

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

/*
 * Builds a form for one question and reports what the author does in it. The constructor creates
 * the widgets once, and Show then fills or blanks them for each question without keeping the
 * pointer. Typing and clicking go out as Edited and RightChosen; the pane itself stores no edit,
 * so its owner has to apply them. The numeric values of Field index the edits, so their order, the
 * row order and the Tab order hang together.
 */
#include "editor/QuestionPane.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <limits>

namespace editor {

QuestionPane::QuestionPane(QWidget* parent) : QWidget(parent), rightGroup_(new QButtonGroup(this)) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("questionTitle"));
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    grid->addWidget(title_, 0, 0, 1, 3);

    // The edit is filed under its Field value, which Show and Edit rely on. Column 1 is left free
    // for the radio buttons of the answer rows.
    const auto addEdit = [this, grid](Field field, int row, const QString& label,
                                      const QString& name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        // A text longer than the field's usual limit (32 767) is shown and edited whole.
        edit->setMaxLength(std::numeric_limits<int>::max());
        auto* caption = new QLabel(label, this);
        caption->setBuddy(edit);
        grid->addWidget(caption, row, 0);
        grid->addWidget(edit, row, 2);
        edits_[static_cast<size_t>(field)] = edit;
        // textEdited fires for the user's typing but not for setText, so filling the fields in
        // Show emits no Edited.
        connect(edit, &QLineEdit::textEdited, this,
                [this, field](const QString& text) { emit Edited(field, text); });
    };
    addEdit(Field::Question, 1, QStringLiteral("&Вопрос:"), QStringLiteral("questionEdit"));
    for (int place = 0; place < 4; ++place) {
        const int row = place + 2;
        // Place 0 becomes Field::Answer1 in grid row 2, with 1 as its Alt shortcut; place 3
        // becomes Answer4 in row 5.
        addEdit(static_cast<Field>(place + 1), row, QStringLiteral("Ответ &%1:").arg(place + 1),
                QStringLiteral("answerEdit%1").arg(place + 1));
        auto* right = new QRadioButton(this);
        right->setObjectName(QStringLiteral("rightButton%1").arg(place + 1));
        right->setToolTip(QStringLiteral("Верный ответ (Ctrl+%1)").arg(place + 1));
        // Out of the Tab chain, so that text typed after a Tab lands in the next answer.
        right->setFocusPolicy(Qt::NoFocus);
        // The place is the button's id in the group, so RightChosen carries 0 to 3, not the number
        // on the label.
        rightGroup_->addButton(right, place);
        grid->addWidget(right, row, 1);
        rights_[static_cast<size_t>(place)] = right;
    }
    // idClicked comes from clicks and not from setChecked, so showing a question does not look
    // like a choice.
    connect(rightGroup_, &QButtonGroup::idClicked, this, &QuestionPane::RightChosen);
    addEdit(Field::Extra, 6, QStringLiteral("&Доп. строка:"), QStringLiteral("extraEdit"));
    edits_[static_cast<size_t>(Field::Extra)]->setPlaceholderText(
        QStringLiteral("необязательно: игра эту строку не показывает"));
    edits_[static_cast<size_t>(Field::Extra)]->setToolTip(
        QStringLiteral("Строка после четвёртого ответа: игра её читает, но не показывает. "
                       "Обычно пустая."));
    grid->setColumnStretch(2, 1);
    for (size_t i = 1; i < edits_.size(); ++i) {
        setTabOrder(edits_[i - 1], edits_[i]);
    }
    Show(nullptr, 0);
}

void QuestionPane::Show(const bases::DocumentQuestion* question, int number) {
    const auto put = [](QLineEdit* edit, const std::string& text) {
        const QString shown = QString::fromStdString(text);
        if (edit->text() != shown) {  // the field being typed in keeps its cursor
            edit->setText(shown);
        }
    };
    for (QLineEdit* edit : edits_) {
        edit->setEnabled(question != nullptr);
    }
    for (QRadioButton* right : rights_) {
        right->setEnabled(question != nullptr);
    }
    if (!question) {
        title_->setText(QStringLiteral("Вопрос не выбран"));
        for (QLineEdit* edit : edits_) {
            edit->clear();
        }
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
        // all four are cleared.
        rightGroup_->setExclusive(false);
        for (QRadioButton* right : rights_) {
            right->setChecked(false);
        }
        rightGroup_->setExclusive(true);
        return;
    }
    // No mark and several marks both get the long title. With number 7, two marks and Right() of 1
    // it names 2 marked answers and answer 2 as the right one.
    title_->setText(question->MarkedCount() == 1
                        ? QStringLiteral("Вопрос %1").arg(number)
                        : QStringLiteral("Вопрос %1 — отмечено ответов: %2, верным будет ответ %3")
                              .arg(number)
                              .arg(question->MarkedCount())
                              .arg(question->Right() + 1));
    put(edits_[0], question->text);
    for (size_t place = 0; place < 4; ++place) {
        put(edits_[place + 1], question->answers[place].text);
    }
    put(edits_[5], question->extra);
    // Right() has to lie in 0 to 3 here. Checking one button unchecks the others through the
    // group.
    rights_[static_cast<size_t>(question->Right())]->setChecked(true);
}

QLineEdit* QuestionPane::Edit(Field field) const {
    return edits_[static_cast<size_t>(field)];
}

QRadioButton* QuestionPane::RightButton(int place) const {
    return rights_[static_cast<size_t>(place)];
}

}  // namespace editor

// The chosen question's fields: the question, the four answers with the choice of the right
// one, and the extra line. Only what the author does is signalled, never what is shown.
#pragma once

#include <QWidget>
#include <array>

#include "bases/TierDocument.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace editor {

enum class Field { Question, Answer1, Answer2, Answer3, Answer4, Extra };

class QuestionPane : public QWidget {
    Q_OBJECT

  public:
    explicit QuestionPane(QWidget* parent = nullptr);

    // Nothing: the fields are empty and cannot be edited.
    void Show(const bases::DocumentQuestion* question, int number);
    QLineEdit* Edit(Field field) const;
    QRadioButton* RightButton(int place) const;

  signals:
    void Edited(Field field, const QString& text);
    void RightChosen(int place);

  private:
    std::array<QLineEdit*, 6> edits_{};
    std::array<QRadioButton*, 4> rights_{};
    QButtonGroup* rightGroup_;
    QLabel* title_;
};

}  // namespace editor

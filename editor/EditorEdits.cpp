// The edits of questions and bases, and moving about in them.
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QStatusBar>

#include "authoring/AuthorCheck.h"
#include "editor/EditorWindow.h"

namespace editor {
namespace {

// An edit's name follows «Отменить» and «Повторить» in the menu: each is in the accusative.
const char* const kFieldNames[] = {"вопроса",  "ответа 1", "ответа 2",
                                   "ответа 3", "ответа 4", "доп. строки"};

}  // namespace

// Takes finished before and after documents, with the place to stand at afterwards. A caller must
// not apply the change itself, since the push runs the edit at once. If a change touches a
// read-only file, nothing is pushed at all, even when the other files could be written.
void EditorWindow::PushEdit(const QString& text, std::vector<FileChange> changes,
                            const Place& after, std::string typingKey) {
    if (EditsReadOnlyFile(changes)) {
        ShowPlace();  // the field shows the file's text again
        return;
    }
    // place_ is read here, before the push, so the edit keeps the place chosen before the change
    // beside the one to show after it.
    auto* edit = new LibraryEdit(text, *this, std::move(changes), place_, after);
    edit->SetTypingKey(std::move(typingKey));
    undo_.push(edit);  // applies it
}

// The narrow way to edit one question: the edit holds that question before and after, where
// PushEdit holds whole documents. The place is the same on both sides, as no question changes its
// index.
void EditorWindow::PushQuestionEdit(const QString& text, bases::DocumentQuestion after,
                                    std::string typingKey) {
    const std::string* path = CurrentPath();
    const bases::DocumentQuestion* question = CurrentQuestion();
    // The test of question comes first and stands in for a test of path: *path is read only when a
    // question is chosen.
    if (!question || EditsReadOnlyFile(*path)) {
        ShowPlace();
        return;
    }
    // One question is replaced by one, starting at the chosen index. The new one goes through
    // SingleLines first, so what is stored can differ from the text the caller passed.
    QuestionsChange change{*path,
                           static_cast<size_t>(place_.question),
                           {*question},
                           {bases::TierDocument::SingleLines(std::move(after))}};
    auto* edit = LibraryEdit::OfQuestions(text, *this, std::move(change), place_, place_);
    edit->SetTypingKey(std::move(typingKey));
    undo_.push(edit);
}

// Starts a change with before and after alike. The caller alters only after and hands the result
// to PushEdit; the library's own document stays as it was until the edit is applied.
FileChange EditorWindow::ChangeOf(const std::string& path) const {
    return {path, library_->Document(path), library_->Document(path)};
}

void EditorWindow::EditField(Field field, const QString& text) {
    const std::string* path = CurrentPath();
    // While showing_ is set the call is ignored, so text put into the fields by the editor itself
    // makes no edit. A chosen file and question are needed too, since CurrentQuestion() is
    // dereferenced below.
    if (showing_ || !path || place_.question < 0) {
        return;
    }
    const auto index = static_cast<size_t>(place_.question);
    bases::DocumentQuestion after = *CurrentQuestion();
    std::string value = text.toStdString();
    switch (field) {
        case Field::Question:
            after.text = std::move(value);
            break;
        case Field::Extra:
            after.extra = std::move(value);
            break;
        default:
            // Answer fields are numbered from 1 and answers from 0, so one is taken off: field 3,
            // «ответа 3» in kFieldNames, is answers index 2. An index outside the answers makes
            // at() throw.
            after.answers.at(static_cast<size_t>(field) - 1).text = std::move(value);
            break;
    }
    // The key names the file, the question and the field. Typing on in one field gives the same
    // key each time, while another field or question gives a new one: index 4 and field 2 end in
    // #4#2.
    const std::string key =
        *path + "#" + std::to_string(index) + "#" + std::to_string(static_cast<int>(field));
    PushQuestionEdit(
        QStringLiteral("правку %1").arg(QString::fromUtf8(kFieldNames[static_cast<int>(field)])),
        std::move(after), key);
}

// The place counts from 0 here and from 1 in the edit's name. Like EditField, it changes a copy of
// the whole question and leaves the pushing to PushQuestionEdit.
void EditorWindow::ChooseRight(int place) {
    const bases::DocumentQuestion* question = CurrentQuestion();
    if (showing_ || !question) {
        return;
    }
    // Choosing the answer that is already right adds nothing to the undo stack. The count of marks
    // matters: with two answers marked, choosing either must still go on, to clear the other mark.
    if (question->MarkedCount() == 1 && question->Right() == place) {
        return;
    }
    bases::DocumentQuestion after = *question;
    for (size_t i = 0; i < after.answers.size(); ++i) {
        // Sets every mark anew, so an answer marked before loses its mark when another place is
        // chosen.
        after.answers[i].marked = static_cast<int>(i) == place;
    }
    PushQuestionEdit(QStringLiteral("выбор верного ответа %1").arg(place + 1), std::move(after));
}

void EditorWindow::AddQuestion() {
    const std::string* path = CurrentPath();
    if (!path) {
        return;
    }
    FileChange change = ChangeOf(*path);
    // With no question chosen the new one goes to the end; otherwise right after the chosen one,
    // so from question 2 it is inserted at 3.
    const size_t at =
        place_.question < 0 ? change.after.Size() : static_cast<size_t>(place_.question) + 1;
    change.after.Insert(at, bases::TierDocument::NewQuestion());
    PushEdit(QStringLiteral("новый вопрос"), {std::move(change)},
             {place_.base, place_.tier, static_cast<int>(at)});
    // Comes after the push, which takes the new question as its place, so that the author can type
    // its text straight away.
    pane_->Edit(Field::Question)->setFocus();
}

void EditorWindow::DuplicateQuestion() {
    const std::string* path = CurrentPath();
    const bases::DocumentQuestion* question = CurrentQuestion();
    if (!question) {
        return;
    }
    FileChange change = ChangeOf(*path);
    bases::DocumentQuestion copy = *question;
    copy.linesBefore.clear();  // the comments above stay with the original
    // The copy goes right below its original and becomes the chosen question.
    const auto at = static_cast<size_t>(place_.question) + 1;
    change.after.Insert(at, std::move(copy));
    PushEdit(QStringLiteral("копию вопроса"), {std::move(change)},
             {place_.base, place_.tier, static_cast<int>(at)});
}

// Gives the rows in ascending order without repeats, or none when no question is chosen. The
// callers depend on that order: they take front() as the lowest row, back() as the highest, and
// walk backwards to remove.
std::vector<int> EditorWindow::SelectedQuestions() const {
    std::vector<int> rows;
    if (!CurrentQuestion()) {
        return rows;
    }
    for (const QModelIndex& index : list_->selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    // With no row selected in the list, the chosen question stands for the selection.
    if (rows.empty()) {
        rows.push_back(place_.question);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void EditorWindow::DeleteQuestion() {
    const std::string* path = CurrentPath();
    const std::vector<int> rows = SelectedQuestions();
    if (rows.empty()) {
        return;
    }
    // Rows are given only when there is a current question, so the return on empty rows also
    // guards *path.
    FileChange change = ChangeOf(*path);
    // From the last row to the first, since taking a question moves up those below it. For rows 1
    // and 3, taking 1 first would leave the wanted question at 2, and row 3 would be another one.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        change.after.Take(static_cast<size_t>(*row));
    }
    // The place afterwards is the first row removed, where the question that followed now stands,
    // if there was one.
    PushEdit(rows.size() == 1 ? QStringLiteral("удаление вопроса")
                              : QStringLiteral("удаление вопросов (%1)").arg(rows.size()),
             {std::move(change)}, {place_.base, place_.tier, rows.front()});
}

// Checks both ends here, so MoveUp and MoveDown can pass a neighbour without testing it. At the
// first or last question, or with none chosen (-1), nothing is pushed. The moved question stays
// chosen at its new index.
void EditorWindow::MoveQuestion(int from, int to) {
    const std::string* path = CurrentPath();
    if (!path) {
        return;
    }
    const auto size = static_cast<int>(library_->Document(*path).Size());
    if (from < 0 || from >= size || to < 0 || to >= size || from == to) {
        return;
    }
    FileChange change = ChangeOf(*path);
    change.after.Move(static_cast<size_t>(from), static_cast<size_t>(to));
    PushEdit(QStringLiteral("перенос вопроса"), {std::move(change)},
             {place_.base, place_.tier, to});
}

void EditorWindow::MoveUp() {
    MoveQuestion(place_.question, place_.question - 1);
}

void EditorWindow::MoveDown() {
    MoveQuestion(place_.question, place_.question + 1);
}

void EditorWindow::MoveToOtherTier() {
    const std::string* path = CurrentPath();
    if (!CurrentQuestion()) {
        return;
    }
    // Every other tier file of the library, by base.
    QStringList choices;
    // Filled in step with choices: the index the dialog returns picks the entry here, so one must
    // not be added without the other.
    std::vector<Place> targets;
    const auto& bases = library_->Bases();
    for (size_t b = 0; b < bases.size(); ++b) {
        for (size_t t = 0; t < bases[b].tiers.size(); ++t) {
            // Compared by path, as MoveQuestionsTo refuses a move into the same file.
            if (bases[b].tiers[t] == *path) {
                continue;
            }
            choices << QStringLiteral("%1 — уровень %2")
                           .arg(QString::fromStdString(bases[b].name))
                           .arg(t + 1);
            targets.push_back({static_cast<int>(b), static_cast<int>(t), 0});
        }
    }
    if (choices.isEmpty()) {
        statusBar()->showMessage(QStringLiteral("Переносить некуда: других уровней нет"), 5000);
        return;
    }
    const std::vector<int> rows = SelectedQuestions();
    const auto chosen = dialogs_.AskChoice(
        this,
        rows.size() == 1 ? QStringLiteral("Перенести вопрос")
                         : QStringLiteral("Перенести вопросы (%1)").arg(rows.size()),
        QStringLiteral("В конец какого уровня:"), choices);
    // No choice means the author cancelled; an index outside targets is dropped in the same way.
    if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(targets.size())) {
        return;
    }
    MoveQuestionsTo(rows, targets[static_cast<size_t>(*chosen)]);
}

// Expects rows in ascending order, as SelectedQuestions gives them, because only back() is checked
// against the document's size. Both files go into one edit, so undoing the move restores them
// together.
void EditorWindow::MoveQuestionsTo(const std::vector<int>& rows, Place target) {
    const std::string* path = CurrentPath();
    if (!path || rows.empty() || !library_) {
        return;
    }
    const auto& bases = library_->Bases();
    if (target.base < 0 || target.base >= static_cast<int>(bases.size())) {
        return;
    }
    const auto& tiers = bases[static_cast<size_t>(target.base)].tiers;
    if (target.tier < 0 || target.tier >= static_cast<int>(tiers.size())) {
        return;
    }
    const std::string& targetPath = tiers[static_cast<size_t>(target.tier)];
    const auto size = static_cast<int>(library_->Document(*path).Size());
    if (targetPath == *path || rows.back() >= size) {
        return;
    }
    FileChange from = ChangeOf(*path);
    FileChange to = ChangeOf(targetPath);
    std::vector<bases::DocumentQuestion> moved;
    // Taken from the last row up, so that the remaining indexes hold. That leaves moved in
    // reverse: rows 1 and 4 are stored as 4, 1, and the second loop walks backwards to append them
    // as 1, 4.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        moved.push_back(from.after.Take(static_cast<size_t>(*row)));
        moved.back().linesBefore.clear();  // the comments above stay where they are
    }
    // Read before anything is appended, so it is the index of the first question moved: in a
    // target holding 10 questions, that is 10.
    target.question = static_cast<int>(to.after.Size());
    for (auto question = moved.rbegin(); question != moved.rend(); ++question) {
        to.after.Insert(to.after.Size(), std::move(*question));
    }
    PushEdit(rows.size() == 1
                 ? QStringLiteral("перенос в другой уровень")
                 : QStringLiteral("перенос вопросов (%1) в другой уровень").arg(rows.size()),
             {std::move(from), std::move(to)}, target);
}

void EditorWindow::NewBase() {
    if (!library_ || !library_->HasList()) {
        return;
    }
    const std::optional<QString> name = dialogs_.AskBaseName(this);
    if (!name) {
        return;
    }
    // Kept from before AddBase, as the edit needs the list on both sides of the change.
    const bases::ListState before = library_->List();
    const m1::Result<size_t> added = library_->AddBase(name->trimmed().toStdString());
    if (!added) {
        dialogs_.Tell(this, QStringLiteral("Новая база"),
                      QString::fromStdString(added.ProblemText()), true);
        return;
    }
    // The list is already changed here, so the edit carries no file changes, only the two lists
    // set below. They must be set before the push, which applies the edit. The place is the new
    // base's first tier with no question chosen (-1).
    auto* edit = new LibraryEdit(QStringLiteral("новую базу"), *this, {}, place_,
                                 {static_cast<int>(*added), 0, -1});
    edit->SetListChange(before, library_->List());
    undo_.push(edit);
}

void EditorWindow::FocusFind() {
    findText_->setFocus();
    findText_->selectAll();
}

void EditorWindow::FindNext() {
    Find(true);
}

void EditorWindow::FindPrevious() {
    Find(false);
}

void EditorWindow::NextQuestion() {
    Choose({place_.base, place_.tier, place_.question + 1});
}

void EditorWindow::PreviousQuestion() {
    // Held at 0, so from the first question, or with none chosen (-1), it goes to question 0.
    Choose({place_.base, place_.tier, std::max(place_.question - 1, 0)});
}

// Looks for the first key greater than that of the chosen place, so problems_ must be in order of
// tier, then question. Several problems of one question share a key and are passed in one step.
void EditorWindow::NextProblem() {
    if (problems_.empty()) {
        return;
    }
    // The first problem after the chosen question, coming round to the first.
    const auto key = [](int tier, int question) { return tier * 100000 + question; };
    const int here = key(place_.tier, place_.question);
    const bases::PlacedProblem* next = nullptr;
    for (const bases::PlacedProblem& problem : problems_) {
        const int at = key(static_cast<int>(problem.tier),
                           problem.question ? static_cast<int>(*problem.question) : -1);
        if (at > here) {
            next = &problem;
            break;
        }
    }
    if (!next) {
        next = &problems_.front();
    }
    // A problem without a question is shown at the first question of its tier.
    Choose({place_.base, static_cast<int>(next->tier),
            next->question ? static_cast<int>(*next->question) : 0});
    statusBar()->showMessage(QString::fromStdString(next->problem.text), 8000);
}

}  // namespace editor

/*
 * Undoes and redoes edits to the bases by putting stored contents back into the library. Both ways
 * go through Apply, which takes the before or the after side of what is stored: the list first,
 * then whole documents, then replaced runs of questions, and last the place to show. SetListChange
 * and SetTypingKey have to be called before the command is pushed, since QUndoStack runs redo and
 * tries to merge during the push.
 */
#include "editor/LibraryEdit.h"

namespace editor {
namespace {

constexpr int kTypingId = 1;

// The questions two documents of one file differ in: all but those both begin and end with.
QuestionsChange QuestionsBetween(std::string path, const bases::TierDocument& before,
                                 const bases::TierDocument& after) {
    const auto& was = before.Questions();
    const auto& is = after.Questions();
    size_t head = 0;
    while (head < was.size() && head < is.size() && was[head] == is[head]) {
        ++head;
    }
    // Bounded by what head left, so no question is counted in both. Going from A to A, A the head
    // is 1 and the tail 0, which gives first 1, nothing before and one A after.
    size_t tail = 0;
    while (tail < was.size() - head && tail < is.size() - head &&
           was[was.size() - 1 - tail] == is[is.size() - 1 - tail]) {
        ++tail;
    }
    const auto range = [head, tail](const std::vector<bases::DocumentQuestion>& all) {
        return std::vector<bases::DocumentQuestion>(all.begin() + static_cast<std::ptrdiff_t>(head),
                                                    all.end() - static_cast<std::ptrdiff_t>(tail));
    };
    return {std::move(path), head, range(was), range(is)};
}

}  // namespace

LibraryEdit::LibraryEdit(const QString& text, EditTarget& target, std::vector<FileChange> changes,
                         Place before, Place after)
    : QUndoCommand(text), target_(target), before_(before), after_(after) {
    for (FileChange& change : changes) {
        if (change.before.DiffersInQuestionsOnly(change.after)) {
            questionChanges_.push_back(
                QuestionsBetween(std::move(change.path), change.before, change.after));
        } else {
            changes_.push_back(std::move(change));
        }
    }
}

LibraryEdit* LibraryEdit::OfQuestions(const QString& text, EditTarget& target,
                                      QuestionsChange change, Place before, Place after) {
    // The caller owns the new command until it is pushed on an undo stack.
    auto* edit = new LibraryEdit(text, target, {}, before, after);
    edit->questionChanges_.push_back(std::move(change));
    return edit;
}

void LibraryEdit::SetListChange(bases::ListState before, bases::ListState after) {
    list_.emplace(std::move(before), std::move(after));
}

void LibraryEdit::Apply(bool forward) {
    bases::BaseLibrary& library = target_.EditedLibrary();
    if (list_) {
        library.SetList(forward ? list_->second : list_->first);
    }
    for (const FileChange& change : changes_) {
        library.SetDocument(change.path, forward ? change.after : change.before);
    }
    for (const QuestionsChange& change : questionChanges_) {
        // The count removed is that of the side now in the document: if 1 question became 3, redo
        // replaces 1 and undo replaces 3. This holds only while edits are undone and redone in
        // stack order.
        library.EditDocument(change.path)
            .Replace(change.first, (forward ? change.before : change.after).size(),
                     forward ? change.after : change.before);
    }
    target_.ShowEdit(forward ? after_ : before_);
}

size_t LibraryEdit::KeptQuestions() const {
    size_t kept = 0;
    for (const FileChange& change : changes_) {
        kept += change.before.Size() + change.after.Size();
    }
    for (const QuestionsChange& change : questionChanges_) {
        kept += change.before.size() + change.after.size();
    }
    return kept;
}

void LibraryEdit::undo() {
    Apply(false);
}

void LibraryEdit::redo() {
    Apply(true);
}

int LibraryEdit::id() const {
    // Qt never merges commands with id -1; the shared id only makes the stack ask mergeWith, which
    // compares the keys.
    return typingKey_.empty() ? -1 : kTypingId;
}

bool LibraryEdit::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const LibraryEdit*>(other);
    if (!next || next->typingKey_ != typingKey_) {
        return false;
    }
    if (next->changes_.size() == 1 && changes_.size() == 1 && next->questionChanges_.empty() &&
        questionChanges_.empty()) {
        // The older before stays, so one undo goes back past all the typing. The path is not
        // compared here, so the typing key must tell files apart.
        changes_.front().after = next->changes_.front().after;
    } else if (next->questionChanges_.size() == 1 && questionChanges_.size() == 1 &&
               next->changes_.empty() && changes_.empty()) {
        // Both change the same one question (the typing key says so).
        QuestionsChange& own = questionChanges_.front();
        const QuestionsChange& added = next->questionChanges_.front();
        // The newer edit must start on the run the older one left, or own.before and added.after
        // would not describe the same range.
        if (own.path != added.path || own.first != added.first ||
            own.after.size() != added.before.size()) {
            return false;
        }
        own.after = added.after;
    } else {
        return false;
    }
    after_ = next->after_;
    return true;
}

}  // namespace editor

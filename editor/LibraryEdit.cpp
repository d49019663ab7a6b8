#include "editor/LibraryEdit.h"

namespace editor {
namespace {

constexpr int kTypingId = 1;

}  // namespace

LibraryEdit::LibraryEdit(const QString& text, EditTarget& target, std::vector<FileChange> changes,
                         Place before, Place after)
    : QUndoCommand(text),
      target_(target),
      changes_(std::move(changes)),
      before_(before),
      after_(after) {}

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
    target_.ShowEdit(forward ? after_ : before_);
}

void LibraryEdit::undo() {
    Apply(false);
}

void LibraryEdit::redo() {
    Apply(true);
}

int LibraryEdit::id() const {
    return typingKey_.empty() ? -1 : kTypingId;
}

bool LibraryEdit::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const LibraryEdit*>(other);
    if (!next || next->typingKey_ != typingKey_ || next->changes_.size() != 1 ||
        changes_.size() != 1) {
        return false;
    }
    changes_.front().after = next->changes_.front().after;
    after_ = next->after_;
    return true;
}

}  // namespace editor

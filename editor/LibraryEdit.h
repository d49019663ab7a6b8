// One edit of the bases, as the undo stack keeps it: what it changed in each document before and
// after — the questions it replaced where the rest stayed, the whole documents where more
// changed (a file read again) — the list of bases, when it changed, and where the author stood
// before and after. Typing into one field of one question is one edit until another edit comes
// between.
#pragma once

#include <QUndoCommand>
#include <optional>
#include <string>
#include <vector>

#include "bases/BaseLibrary.h"
#include "editor/Place.h"

namespace editor {

// What an edit changes and what shows it again.
class EditTarget {
  public:
    virtual ~EditTarget() = default;
    virtual bases::BaseLibrary& EditedLibrary() = 0;
    virtual void ShowEdit(const Place& place) = 0;
};

struct FileChange {
    std::string path;
    bases::TierDocument before;
    bases::TierDocument after;
};

// The questions from first of the document at path: before the edit, and after it.
struct QuestionsChange {
    std::string path;
    size_t first = 0;
    std::vector<bases::DocumentQuestion> before;
    std::vector<bases::DocumentQuestion> after;
};

class LibraryEdit : public QUndoCommand {
  public:
    // Whole documents before and after; kept as the questions they differ in where the rest
    // is the same.
    LibraryEdit(const QString& text, EditTarget& target, std::vector<FileChange> changes,
                Place before, Place after);
    static LibraryEdit* OfQuestions(const QString& text, EditTarget& target, QuestionsChange change,
                                    Place before, Place after);
    // An edit that also changes the list of bases.
    void SetListChange(bases::ListState before, bases::ListState after);
    // Consecutive edits with the same typing key (one field of one question) become one.
    void SetTypingKey(std::string key) { typingKey_ = std::move(key); }

    // How many questions the step keeps, before and after together (what its memory goes to).
    size_t KeptQuestions() const;

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

  private:
    void Apply(bool forward);

    EditTarget& target_;
    std::vector<FileChange> changes_;  // those that differ in more than questions
    std::vector<QuestionsChange> questionChanges_;
    Place before_;
    Place after_;
    std::optional<std::pair<bases::ListState, bases::ListState>> list_;
    std::string typingKey_;
};

}  // namespace editor

// The editor's main window: the bases as a tree of bases and their tiers, the questions of the
// chosen tier, the chosen question's fields with the game's own preview under them, and the
// problems of the chosen base in a panel. Every change is an edit on the undo stack; the title
// is marked while anything is not saved.
#pragma once

#include <QFileSystemWatcher>
#include <QMainWindow>
#include <QThreadPool>
#include <QTimer>
#include <QUndoStack>
#include <memory>
#include <optional>

#include "bases/BaseLibrary.h"
#include "bases/LibraryCheck.h"
#include "editor/BackgroundCheck.h"
#include "editor/EditorDialogs.h"
#include "editor/LibraryEdit.h"
#include "editor/Place.h"
#include "editor/QuestionPane.h"
#include "editor/RecoveryFile.h"
#include "look/ScreenFit.h"

class QLabel;
class QLineEdit;
class QListView;
class QTreeWidget;
class QTreeWidgetItem;

namespace editor {

class GamePreview;
class QuestionListModel;

class EditorWindow : public QMainWindow, public EditTarget {
    Q_OBJECT

  public:
    explicit EditorWindow(EditorDialogs& dialogs, QWidget* parent = nullptr);
    ~EditorWindow() override;

    // A game folder (with base/list.txt), a folder with list.txt, a list.txt or a tier file.
    // False, with the reason told, when it cannot be opened; what was open stays.
    bool OpenPath(const QString& path);

    const bases::BaseLibrary* Library() const { return library_ ? &*library_ : nullptr; }
    Place Current() const { return place_; }
    void Choose(const Place& place);
    QUndoStack& UndoStack() { return undo_; }
    const std::vector<bases::PlacedProblem>& Problems() const { return problems_; }
    GamePreview* Preview() const { return preview_; }
    QuestionPane* Pane() const { return pane_; }
    // The problems' checks run a moment after the last edit, away from the window's thread;
    // this runs one now and waits for it.
    void CheckNow();
    // Begins a check of the chosen base as it is now; what it finds is shown when it is done,
    // unless the base has changed meanwhile.
    void StartCheck();
    // Whether nothing is left to do a moment after the last edit: the check shown is that of
    // the base as it is, every text it needs measured, the recovery file written.
    bool Settled() const;

    // A place of a text found: which field of which question, and where in it.
    struct FindMatch {
        int base = 0;
        int tier = 0;
        int question = 0;
        Field field = Field::Question;
        qsizetype at = 0;
    };
    // Every match of a folded text (FindText.h) in every base, in the order of the bases.
    std::vector<FindMatch> AllMatches(const QString& foldedWanted) const;

    bases::BaseLibrary& EditedLibrary() override { return *library_; }
    void ShowEdit(const Place& place) override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Building the window (EditorWindow.cpp, EditorMenus.cpp).
    void BuildWidgets();
    void BuildActions();
    // slot: a member function or a lambda (used in EditorMenus.cpp only).
    template <typename Slot>
    QAction* AddAction(class QMenu* menu, const QString& name, const QString& text,
                       const QList<QKeySequence>& keys, Slot slot);
    void UpdateActions();
    void UpdateTitle();
    void FillTree();
    void ShowPlace();
    void ShowProblems();
    void ShowTierMarks();  // the worst problem of each tier of the chosen base, on the tree

    // The check away from the window's thread and the work done between events (EditorCheck.cpp).
    void CheckDone(CheckResult result);
    // A slice of the work put off: texts measured for the check, the bytes of big files put
    // together ahead of their first change.
    void WorkAhead();
    void PlanWorkAhead();

    // Edits (EditorEdits.cpp).
    void EditField(Field field, const QString& text);
    void ChooseRight(int place);
    void AddQuestion();
    void DuplicateQuestion();
    void DeleteQuestion();
    void MoveUp();
    void MoveDown();
    void MoveQuestion(int from, int to);
    void MoveToOtherTier();
    // The chosen questions (rows of the chosen tier, sorted) to the end of target's tier.
    void MoveQuestionsTo(const std::vector<int>& rows, Place target);
    // The questions selected in the list, sorted; the chosen one when none is.
    std::vector<int> SelectedQuestions() const;
    void ShowHelp();  // EditorHelp.cpp
    // Bases in the list (EditorBases.cpp).
    void RenameBase();
    void DeleteBase();
    std::optional<int> ListLineOfBase(int base) const;  // its line in list.txt
    // Recent bases (EditorRecent.cpp).
    void RememberRecent(const QString& path);
    void FillRecentMenu(class QMenu& menu);
    void NewBase();
    // The document at path, before and after, for an edit to change the after.
    FileChange ChangeOf(const std::string& path) const;
    void PushEdit(const QString& text, std::vector<FileChange> changes, const Place& after,
                  std::string typingKey = {});
    // An edit of the chosen question alone: the undo step keeps just that question.
    void PushQuestionEdit(const QString& text, bases::DocumentQuestion after,
                          std::string typingKey = {});
    const std::string* CurrentPath() const;
    const bases::DocumentQuestion* CurrentQuestion() const;

    // Moving about (EditorEdits.cpp).
    void FindNext();
    void FindPrevious();
    // Find and replace (EditorFind.cpp).
    void Find(bool forward);
    void ShowMatch(const FindMatch& match, qsizetype length);
    void ReplaceOne();
    void ReplaceAll();
    void NextQuestion();
    void PreviousQuestion();
    void NextProblem();
    void FocusFind();

    // Files (EditorFiles.cpp).
    void OpenFolder();
    void OpenFile();
    bool Save();
    void SaveAction();
    void SaveAs();  // EditorSaveAs.cpp
    void Import();
    void Export();
    void About();
    // Asks about unsaved changes; false when the author stays.
    bool MayDropChanges();
    bool SaveBeforeFileWork(const QString& why);

    // The files on the disk (EditorDisk.cpp): what the tree says of a file, a file that cannot
    // be edited, files another program changed meanwhile, the recovery of unsaved edits.
    // A few words for the tree, or the whole of it for the tooltip; none for a file as read.
    QString FileWord(const std::string& path, bool whole = false) const;
    bool EditsReadOnlyFile(const std::vector<FileChange>& changes);
    bool EditsReadOnlyFile(const std::string& path);
    void ShowFileState();
    void WatchFiles();
    // Takes in what other programs wrote, asking where the editor has its own edits; false
    // when the author would rather not go on.
    bool TakeDiskChanges();
    bool AgreeToUtf8();
    void OfferRecovery();
    void KeepRecovery();
    void OnEditsChanged();

    EditorDialogs& dialogs_;
    std::optional<bases::BaseLibrary> library_;
    QString openedPath_;
    Place place_;
    QUndoStack undo_;
    gamescreen::ScreenFit fit_;
    std::vector<bases::PlacedProblem> problems_;
    std::vector<std::optional<Place>> problemTwins_;  // of each problem: see CheckResult
    std::pair<int, int> problemsShownFor_{-1, -1};    // the base and tier the list was made for
    QTimer checkTimer_;

    QTreeWidget* tree_ = nullptr;
    QListView* list_ = nullptr;
    QuestionListModel* model_ = nullptr;
    QuestionPane* pane_ = nullptr;
    GamePreview* preview_ = nullptr;
    QTreeWidget* problemList_ = nullptr;
    QLineEdit* findText_ = nullptr;
    QLineEdit* replaceText_ = nullptr;
    QLabel* findCount_ = nullptr;
    std::optional<FindMatch> shownMatch_;
    bool showing_ = false;  // the widgets are being filled, not edited
    QFileSystemWatcher watcher_;
    QTimer diskTimer_;
    QTimer recoveryTimer_;
    RecoveryKeeper recovery_;
    bool takingDiskChanges_ = false;

    FitMemo fitMemo_;
    std::vector<std::pair<bool, std::string>> toMeasure_;  // true for an answer
    bool misfitMeasured_ = false;  // a text measured since the last check does not fit
    uint64_t checkSerial_ = 0;     // the check whose result is shown once it comes
    bool checkRunning_ = false;
    bool checkWanted_ = false;  // again once the running one is done: the base changed meanwhile
    std::vector<std::string> toRenderAhead_;
    QTimer aheadTimer_;
    QThreadPool checkPool_;  // last: gone first, once its check is done
};

}  // namespace editor

/*
 * Drives a whole editor window over a temporary copy of the shipped bases and compares what it
 * holds, shows and writes. The fixture opens the copy before each test; a test then picks a
 * question, types through key events or triggers an action by its object name. Questions the
 * window would ask are answered by the scripted dialogs, so an answer has to be set before the
 * action that asks for it. Results are read from the library's bytes, the undo stack, the widgets
 * and the files on disk.
 */
#include "editor/EditorWindow.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QTreeWidget>

#include <filesystem>
#include <functional>

#include "bases/TierDocument.h"
#include "controls/KhsfButt.h"
#include "editor/GamePreview.h"
#include "editor/QuestionListModel.h"
#include "engine/BaseCheck.h"
#include "tests/common/TempFolder.h"

namespace {

using editor::EditorWindow;
using editor::Field;
using editor::Place;
using testsupport::TempFolder;

// Types text into a field as the keyboard does, a key event a character (QTest's own typing
// knows only ASCII).
void TypeInto(QLineEdit* edit, const QString& text) {
    // The key code is 0 because the line edit inserts the event's text, not its key. sendEvent
    // delivers straight to the field and returns when it is handled, so no focus or event loop is
    // needed between characters.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

// The author's answers to the editor's questions, given before the action that asks.
class ScriptedDialogs : public editor::EditorDialogs {
  public:
    // Until a test says otherwise, a question about unsaved changes is answered with Cancel,
    // saving first is agreed to, and the other answers are nullopt.
    editor::UnsavedChoice unsaved = editor::UnsavedChoice::Cancel;
    bool saveFirst = true;
    std::optional<QString> baseName;
    std::optional<int> choice;
    std::optional<editor::ImportRequest> import;
    // Lets a test tell that the question was really asked, and how many times.
    int unsavedAsked = 0;
    // Collects the text of each message in order, so a failed check can print what the window
    // said.
    QStringList told;

    editor::UnsavedChoice AskUnsaved(QWidget*) override {
        ++unsavedAsked;
        return unsaved;
    }
    bool AskSaveFirst(QWidget*, const QString&) override { return saveFirst; }
    std::optional<QString> AskBaseName(QWidget*) override { return baseName; }
    // The offered list is ignored, so the test itself has to give an index that fits it.
    std::optional<int> AskChoice(QWidget*, const QString&, const QString&,
                                 const QStringList&) override {
        return choice;
    }
    std::optional<editor::ImportRequest> AskImport(QWidget*, const QString&) override {
        return import;
    }
    std::optional<editor::ExportRequest> AskExport(QWidget*, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> AskFolderOrFile(QWidget*, bool) override { return std::nullopt; }
    void Tell(QWidget*, const QString&, const QString& text, bool) override { told << text; }
};

// A copy of the shipped bases to edit, and the editor on it.
class EditorWindowTest : public ::testing::Test {
  public:  // the table of edits below works on the fixture from outside it
    void SetUp() override {
        std::filesystem::create_directories(folder.path() / "base");
        // The macro is a string literal joined to "/base" at compile time. Tests save over these
        // files, so they work on copies and the source folder stays as it is; a failed copy throws
        // and fails the test.
        for (const auto& entry : std::filesystem::directory_iterator(BRIVLO_SOURCE_DIR "/base")) {
            std::filesystem::copy_file(entry.path(),
                                       folder.path() / "base" / entry.path().filename());
        }
        window = std::make_unique<EditorWindow>(dialogs);
        // A fatal failure in SetUp skips the test body, so no test runs on a window without bases.
        ASSERT_TRUE(window->OpenPath(QString::fromStdString(folder.path().string())));
    }

    // The object name is the link to the window: renaming an action there makes this lookup return
    // null, and the failure prints the name.
    void Trigger(const char* name) {
        QAction* action = window->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
    // Asks the window afresh on each call, so after another OpenPath it gives the library opened
    // last. Bases have to be open, since the pointer is dereferenced.
    const bases::BaseLibrary& Library() const { return *window->Library(); }
    // Both indexes count from 0: they pick a path from the list, and the path picks the document,
    // so Tier(0, 2) is the third tier of the first base.
    const bases::TierDocument& Tier(int base, int tier) const {
        return Library().Document(
            Library().Bases()[static_cast<size_t>(base)].tiers[static_cast<size_t>(tier)]);
    }
    // Every document and the list as the library holds them.
    std::vector<std::string> State() const {
        // The list comes first, then each tier with its path before its bytes. A new base, a
        // changed path or a moved question therefore makes two states differ, even where the
        // tiers' contents are alike.
        std::vector<std::string> state{Library().List().bytes};
        for (const bases::LibraryBase& base : Library().Bases()) {
            for (const std::string& path : base.tiers) {
                state.push_back(path + "\n" + Library().Document(path).Bytes());
            }
        }
        return state;
    }
    bool TitleMarked() const { return window->isWindowModified(); }

    // Members are destroyed in reverse order, so the window goes before the dialogs it was given
    // and the folder its files are in.
    TempFolder folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<EditorWindow> window;
};

TEST_F(EditorWindowTest, OpensTheShippedBasesUnchangedAndClean) {
    EXPECT_EQ(Library().Bases().size(), 7u);
    EXPECT_FALSE(Library().AnyChanged());
    EXPECT_FALSE(TitleMarked());
    EXPECT_EQ(window->Current(), (Place{0, 0, 0}));
    // The check is run on the spot, so the empty list below is a result and not a check still to
    // come.
    window->CheckNow();
    EXPECT_TRUE(window->Problems().empty());
    EXPECT_EQ(window->Pane()->Edit(Field::Question)->text(),
              QString::fromStdString(Tier(0, 0).At(0).text));
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("baseTree"));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->topLevelItemCount(), 7);
}

// Each kind of edit: done, it changes the bases and marks the title; undone, everything is as
// it was (and saving would write nothing); redone, it is back.
TEST_F(EditorWindowTest, EveryKindOfEditIsUndoneAndRedone) {
    struct Edit {
        const char* name;
        std::function<void(EditorWindowTest&)> make;
    };
    // Each entry makes one edit from the first question of the first tier, which the loop chooses
    // beforehand.
    const std::vector<Edit> edits = {
        {"typing a question",
         [](EditorWindowTest& t) {
             TypeInto(t.window->Pane()->Edit(Field::Question), QStringLiteral(" Да?"));
         }},
        {"typing an answer",
         [](EditorWindowTest& t) {
             TypeInto(t.window->Pane()->Edit(Field::Answer3), QStringLiteral("ы"));
         }},
        {"the extra line",
         [](EditorWindowTest& t) {
             TypeInto(t.window->Pane()->Edit(Field::Extra), QStringLiteral("заметка"));
         }},
        {"the right answer by key", [](EditorWindowTest& t) { t.Trigger("actionRight4"); }},
        {"the right answer by click",
         [](EditorWindowTest& t) { t.window->Pane()->RightButton(1)->click(); }},
        {"a new question", [](EditorWindowTest& t) { t.Trigger("actionAddQuestion"); }},
        {"a copy", [](EditorWindowTest& t) { t.Trigger("actionDuplicate"); }},
        {"deleting", [](EditorWindowTest& t) { t.Trigger("actionDelete"); }},
        {"moving down", [](EditorWindowTest& t) { t.Trigger("actionMoveDown"); }},
        {"moving up",
         [](EditorWindowTest& t) {
             // The first question has nothing above it to change places with, so this edit picks
             // the sixth.
             t.window->Choose({0, 0, 5});
             t.Trigger("actionMoveUp");
         }},
        {"moving to another tier",
         [](EditorWindowTest& t) {
             t.dialogs.choice = 1;  // the second other tier: the first base's third
             t.Trigger("actionMoveTo");
         }},
        {"a new base",
         [](EditorWindowTest& t) {
             t.dialogs.baseName = QStringLiteral("Моя база");
             t.Trigger("actionNewBase");
         }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        window->Choose({0, 0, 0});
        // Taken after choosing the question, so the comparison covers the edit alone.
        const std::vector<std::string> before = State();
        edit.make(*this);
        const std::vector<std::string> after = State();
        EXPECT_NE(after, before);
        EXPECT_TRUE(TitleMarked());
        // Typing " Да?" sends four key events and still has to be one step; otherwise the single
        // undo below would take back only part of it.
        ASSERT_EQ(window->UndoStack().count(), 1);

        Trigger("actionUndo");
        EXPECT_EQ(State(), before);
        // Equal bytes are not enough: the library must also know again that nothing is left to
        // save.
        EXPECT_FALSE(Library().AnyChanged());
        EXPECT_FALSE(TitleMarked());
        Trigger("actionRedo");
        EXPECT_EQ(State(), after);
        EXPECT_TRUE(TitleMarked());
        Trigger("actionUndo");
        // With the bases put back and the redo step dropped, the next kind of edit starts from the
        // saved state and an empty stack.
        window->UndoStack().clear();
    }
}

TEST_F(EditorWindowTest, TypingInOneFieldIsOneEdit) {
    QLineEdit* answer = window->Pane()->Edit(Field::Answer2);
    const QString original = answer->text();
    TypeInto(answer, QStringLiteral(" и ещё"));
    TypeInto(window->Pane()->Edit(Field::Answer1), QStringLiteral("!"));
    // Six characters in one field and one in another make two steps, not seven: typing joins up
    // within a field, and changing the field starts a new step.
    EXPECT_EQ(window->UndoStack().count(), 2);
    EXPECT_EQ(Tier(0, 0).At(0).answers[1].text,
              (original + QStringLiteral(" и ещё")).toStdString());
    // Steps come off last first: the "!" of the first answer, then the whole " и ещё" of the
    // second.
    Trigger("actionUndo");
    Trigger("actionUndo");
    EXPECT_EQ(answer->text(), original);
    EXPECT_EQ(Tier(0, 0).At(0).answers[1].text, original.toStdString());
}

TEST_F(EditorWindowTest, ANewQuestionWrittenAndSavedIsWhatTheGameReads) {
    const size_t before = Tier(0, 2).Size();
    // The last question is chosen so that the new one lands at the end: with N questions, N - 1 is
    // chosen and the new one gets index N. The check of the file's tail relies on this.
    window->Choose({0, 2, static_cast<int>(before) - 1});
    Trigger("actionAddQuestion");
    EXPECT_EQ(window->Current(), (Place{0, 2, static_cast<int>(before)}));
    TypeInto(window->Pane()->Edit(Field::Question), QStringLiteral("Сколько будет 2 + 2?"));
    const QStringList answers = {QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                 QStringLiteral("22")};
    for (int place = 0; place < 4; ++place) {
        // The cast relies on Field numbering the four answers 1 to 4, in order.
        TypeInto(window->Pane()->Edit(static_cast<Field>(place + 1)), answers[place]);
    }
    Trigger("actionRight2");
    Trigger("actionSave");
    EXPECT_FALSE(TitleMarked());
    EXPECT_FALSE(Library().AnyChanged());

    const std::string path = (folder.path() / "base" / "obshie3.txt").string();
    // The saved file is read back from disk twice, by the engine's check and by a fresh document,
    // so nothing left in the editor's memory can make it pass.
    EXPECT_TRUE(m1::CheckTierFile(path).empty());
    const bases::TierDocument saved =
        bases::TierDocument::FromBytes(folder.Read("base/obshie3.txt"));
    ASSERT_EQ(saved.Size(), before + 1);
    const bases::DocumentQuestion& q = saved.At(before);
    EXPECT_EQ(q.text, "Сколько будет 2 + 2?");
    EXPECT_EQ(q.answers[1].text, "4");
    // Right() counts from 0, so the second answer gives 1.
    EXPECT_EQ(q.Right(), 1);
    EXPECT_EQ(q.MarkedCount(), 1);
    const std::string bytes = folder.Read("base/obshie3.txt");
    // On disk a Cyrillic letter is one byte, unlike in the strings above, so the question is
    // spelled in bytes. The tail also fixes the number N + 1, the ">" before the right answer, the
    // CRLF line ends and the blank line after the question.
    EXPECT_TRUE(bytes.ends_with(std::to_string(before + 1) +
                                ".\xD1\xEA\xEE\xEB\xFC\xEA\xEE \xE1\xF3\xE4\xE5\xF2 2 + 2?\r\n"
                                "3\r\n>4\r\n5\r\n22\r\n\r\n"));
}

TEST_F(EditorWindowTest, ProblemsArePlacedOnTheirQuestionsAndTheCutAnswerShows) {
    folder.Write("broken.txt",
                 "2\r\n1.Какой ответ верный?\r\nПервый\r\nВторой\r\nТретий\r\nЧетвёртый\r\n\r\n"
                 "2.Кто?\r\n>Он\r\nОна\r\nОни и ещё очень, очень многие другие люди со всего "
                 "света, что собрались вместе на главной площади города\r\nМы\r\n\r\n");
    // A lone file opens as one base with one tier, so its two questions are {0, 0, 0} and {0, 0,
    // 1}.
    ASSERT_TRUE(window->OpenPath(QString::fromStdString(folder / "broken.txt")));
    window->CheckNow();
    // The reference is kept and gone through anew at each call of onQuestion, so the last check
    // below sees the list left by the second CheckNow.
    const auto& problems = window->Problems();
    const auto onQuestion = [&](size_t question, authoring::Severity severity) {
        return std::any_of(problems.begin(), problems.end(), [&](const bases::PlacedProblem& p) {
            return p.question == question && p.problem.severity == severity;
        });
    };
    EXPECT_TRUE(onQuestion(0, authoring::Severity::Error));    // no answer marked
    EXPECT_TRUE(onQuestion(1, authoring::Severity::Warning));  // the long answer is cut
    auto* model = window->findChild<editor::QuestionListModel*>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->WorstProblem(0), authoring::Severity::Error);

    // The search starts after the current question: question 0 has a problem too, but the window
    // goes on to question 1.
    Trigger("actionNextProblem");
    EXPECT_EQ(window->Current().question, 1);
    EXPECT_TRUE(window->Preview()->AnswerCut(2));
    EXPECT_FALSE(window->Preview()->AnswerCut(0));
    // The button keeps the whole text as its caption even though the preview reports it cut.
    EXPECT_EQ(window->Preview()->AnswerButton(2)->Caption(),
              QStringLiteral("Они и ещё очень, очень многие другие люди со всего света, что "
                             "собрались вместе на главной площади города"));

    // Mending it makes the problem go.
    window->Choose({0, 0, 0});
    // The error was the missing mark, so marking an answer is the whole cure; the check has to run
    // again before the list is read.
    Trigger("actionRight1");
    window->CheckNow();
    EXPECT_FALSE(onQuestion(0, authoring::Severity::Error));
}

TEST_F(EditorWindowTest, ClosingWithUnsavedChangesAsks) {
    Trigger("actionAddQuestion");
    dialogs.unsaved = editor::UnsavedChoice::Cancel;
    // close() returns false when the window refuses to close, which is what Cancel has to lead to.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(dialogs.unsavedAsked, 1);
    // Read while the added question is still unsaved, so it is the text the file had from the
    // start.
    const std::string onDisk = folder.Read("base/obshie1.txt");

    dialogs.unsaved = editor::UnsavedChoice::Discard;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(folder.Read("base/obshie1.txt"), onDisk);

    // Closing only hid the window, and Discard left the added question in the library, so the
    // third close still has something to write.
    window->show();
    dialogs.unsaved = editor::UnsavedChoice::Save;
    EXPECT_TRUE(window->close());
    EXPECT_NE(folder.Read("base/obshie1.txt"), onDisk);
}

TEST_F(EditorWindowTest, FindGoesThroughTheWholeBase) {
    // A text of the first base's third tier, from its first tier.
    const std::string wanted = Tier(0, 2).At(3).answers[2].text;
    auto* find = window->findChild<QLineEdit*>(QStringLiteral("findText"));
    ASSERT_NE(find, nullptr);
    find->setText(QString::fromStdString(wanted));
    Trigger("actionFindNext");
    EXPECT_EQ(window->Current().tier, 2);
    // The same text may stand in an earlier question of the tier, so the answers of the question
    // found are compared, not its index with 3.
    const bases::DocumentQuestion& found =
        Tier(0, 2).At(static_cast<size_t>(window->Current().question));
    EXPECT_TRUE(std::any_of(found.answers.begin(), found.answers.end(),
                            [&](const auto& a) { return a.text == wanted; }));
    find->setText(QStringLiteral("нет такого текста нигде"));
    const Place here = window->Current();
    // A search without a match leaves the chosen question where it was.
    Trigger("actionFindNext");
    EXPECT_EQ(window->Current(), here);
}

TEST_F(EditorWindowTest, ADraggedQuestionMovesAsOneEdit) {
    auto* model = window->findChild<editor::QuestionListModel*>();
    const std::string first = Tier(0, 0).At(0).text;
    // mimeData hands its object over to the caller, which is why the test deletes it after the
    // drop.
    QMimeData* data = model->mimeData({model->index(0)});
    // Dropped between the third and the fourth question.
    model->dropMimeData(data, Qt::MoveAction, 3, 0, QModelIndex());
    delete data;
    // Pending events are run before the result is read, so work put off until after the drop is
    // done.
    QApplication::processEvents();
    EXPECT_EQ(Tier(0, 0).At(2).text, first);
    EXPECT_EQ(window->Current().question, 2);
    Trigger("actionUndo");
    EXPECT_EQ(Tier(0, 0).At(0).text, first);
}

TEST_F(EditorWindowTest, ImportGoesThroughTheSavedBaseAndIsUndone) {
    folder.Write("new.csv", "1,Какой буквы нет в слове «кот»?,а,к,о,т\r\n");
    Trigger("actionAddQuestion");  // unsaved: saved first
    dialogs.import = editor::ImportRequest{
        QStringLiteral("csv"), {QString::fromStdString(folder / "new.csv")}, 0};
    // Counted with the question just added, so the imported one gets this very index, and undoing
    // the import leaves the added question in place.
    const size_t before = Tier(0, 0).Size();
    Trigger("actionImport");
    ASSERT_EQ(Tier(0, 0).Size(), before + 1) << dialogs.told.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Tier(0, 0).At(before).text, "Какой буквы нет в слове «кот»?");
    EXPECT_FALSE(TitleMarked());  // the import wrote the files
    Trigger("actionUndo");
    EXPECT_EQ(Tier(0, 0).Size(), before);
    EXPECT_TRUE(TitleMarked());  // as before the import, to be saved again
}

}  // namespace

// No text lost by the editor: files it cannot read as text, texts longer than a line field's
// usual limit, edits kept for recovery, leftovers of killed saves, missing tier files, and files
// another program writes while the editor has them open.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

#include "editor/EditorWindow.h"
#include "engine/Cp1251.h"
#include "tests/common/TempFolder.h"

namespace {

using editor::EditorWindow;
using editor::Field;
using testsupport::TempFolder;

// Two questions of four answers, the right one marked by ">": index 0 in the first question, index
// 1 in the second. The literal is UTF-8, as are the texts of a TierDocument, while SetUp writes it
// to disk in CP1251. So the tests compare document texts with plain literals and file bytes with
// EncodeCp1251 of them.
const std::string kTier =
    "2\r\n1.Столица Франции?\r\n>Париж\r\nЛион\r\nНицца\r\nБрест\r\n\r\n"
    "2.Сколько лап у кошки?\r\nТри\r\n>Четыре\r\nПять\r\nШесть\r\n\r\n";

// Each character goes as a key press with no key code, just its text, straight to the field and
// handled before sendEvent returns. The text lands at the cursor, or in place of a selection; a
// field just filled has its cursor at the end, so typing "!" into "Шесть" gives "Шесть!". A
// read-only field takes nothing.
void TypeInto(QLineEdit* edit, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

// For keys that edit instead of writing, such as Backspace: the event carries the key code and no
// text, the reverse of TypeInto.
void Press(QWidget* widget, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// The author's answers: each question with buttons takes the next answer given (the last
// button when none is left), and every question asked is kept.
class ScriptedDialogs : public editor::EditorDialogs {
  public:
    // Button indexes counted from 0, used up from the front. A test sets them before the action
    // that asks, because the answer is needed while that action runs.
    std::vector<int> answers;
    QStringList asked;
    // Texts given to Tell, without their titles; a test that expects no message checks that this
    // is empty.
    QStringList told;
    editor::UnsavedChoice unsaved = editor::UnsavedChoice::Cancel;

    int AskButtons(QWidget*, const QString&, const QString& text,
                   const QStringList& buttons) override {
        asked << text;
        if (answers.empty()) {
            // With two buttons and no answer left this is 2 - 1 = 1, so a question the test did
            // not foresee gets the last button and still shows up in asked.
            return static_cast<int>(buttons.size()) - 1;
        }
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    editor::UnsavedChoice AskUnsaved(QWidget*) override { return unsaved; }
    bool AskSaveFirst(QWidget*, const QString&) override { return true; }
    std::optional<QString> AskBaseName(QWidget*) override { return std::nullopt; }
    std::optional<int> AskChoice(QWidget*, const QString&, const QString&,
                                 const QStringList&) override {
        return std::nullopt;
    }
    std::optional<editor::ImportRequest> AskImport(QWidget*, const QString&) override {
        return std::nullopt;
    }
    std::optional<editor::ExportRequest> AskExport(QWidget*, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> AskFolderOrFile(QWidget*, bool) override { return std::nullopt; }
    void Tell(QWidget*, const QString&, const QString& text, bool) override { told << text; }
};

// A folder of one base of three tier files, and the editor on it; the recovery files go to a
// state folder of the test's own.
class EditorDataTest : public ::testing::Test {
  protected:
    // The state folder is set before any window exists, so recovery files are written and looked
    // for there and not in the user's own state folder. The window is not opened here: a test may
    // first replace, remove or add files.
    void SetUp() override {
        ::setenv("XDG_STATE_HOME", state.path().c_str(), 1);
        folder.Write("list.txt", "Общие|t1.txt:t2.txt:t3.txt\r\n");
        for (const char* name : {"t1.txt", "t2.txt", "t3.txt"}) {
            folder.Write(name, m1::EncodeCp1251(kTier));
        }
    }
    // Called again after window.reset(), it stands for a new start of the editor on the same
    // folders. The reset has to come first: assigning over a living window would build the new one
    // before the old one is destroyed.
    void OpenEditor() {
        window = std::make_unique<EditorWindow>(dialogs);
        ASSERT_TRUE(window->OpenPath(QString::fromStdString(folder / "list.txt")));
    }
    QAction* Action(const char* name) const {
        return window->findChild<QAction*>(QString::fromLatin1(name));
    }
    void Trigger(const char* name) {
        QAction* action = Action(name);
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
    // Tiers count from 0, so 1 is t2.txt. The document belongs to the window's library and is
    // looked up by path, so the window must be open.
    const bases::TierDocument& Tier(int tier) const {
        static const char* const kNames[] = {"t1.txt", "t2.txt", "t3.txt"};
        return window->Library()->Document(folder / kNames[tier]);
    }
    QLineEdit* FieldOf(Field field) const { return window->Pane()->Edit(field); }
    QString TreeText(int tier) const {
        auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("baseTree"));
        return tree->topLevelItem(0)->child(tier)->text(0);
    }
    // The folder may not exist before the first recovery file is written, and iterating a missing
    // folder throws, hence the check. Entries come in no set order, so front() tells something
    // definite just when there is one file.
    std::vector<std::filesystem::path> RecoveryFiles() const {
        std::vector<std::filesystem::path> files;
        const std::filesystem::path brivlo = state.path() / "brivlo";
        if (std::filesystem::is_directory(brivlo)) {
            for (const auto& entry : std::filesystem::directory_iterator(brivlo)) {
                if (entry.path().extension() == ".recovery") {
                    files.push_back(entry.path());
                }
            }
        }
        return files;
    }

    TempFolder folder;
    TempFolder state;
    ScriptedDialogs dialogs;
    // Declared last, so destroyed first: the dialogs given to the window and both folders still
    // exist while it goes.
    std::unique_ptr<EditorWindow> window;
};

// The byte order mark FF FE, then the low byte of each unit before the high one: "П", U+041F,
// becomes 1F 04.
std::string Utf16Le(const QString& text) {
    std::string bytes = "\xFF\xFE";
    for (const QChar c : text) {
        bytes += static_cast<char>(c.unicode() & 0xFF);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    return bytes;
}

// Saving this file would change its encoding, so the save has to ask. Refusal must leave the bytes
// as they were and the edit still unsaved; consent must rewrite the whole file.
TEST_F(EditorDataTest, Utf16IsReadAndBecomesUtf8OnlyWhenTheAuthorAgrees) {
    const std::string utf16 = Utf16Le(QString::fromStdString(kTier));
    folder.Write("t2.txt", utf16);
    OpenEditor();
    ASSERT_EQ(Tier(1).Size(), 2u);
    EXPECT_EQ(Tier(1).At(0).text, "Столица Франции?");
    EXPECT_TRUE(TreeText(1).contains(QStringLiteral("UTF-16"))) << TreeText(1).toStdString();
    EXPECT_FALSE(window->isWindowModified());

    window->Choose({0, 1, 1});
    TypeInto(FieldOf(Field::Answer4), QStringLiteral("!"));
    dialogs.answers = {1};  // "Отмена"
    Trigger("actionSave");
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_TRUE(dialogs.asked.front().contains(QStringLiteral("UTF-16")));
    EXPECT_EQ(folder.Read("t2.txt"), utf16);
    EXPECT_TRUE(window->isWindowModified());

    dialogs.answers = {0};  // "Сохранить в UTF-8"
    Trigger("actionSave");
    const std::string saved = folder.Read("t2.txt");
    EXPECT_NE(saved.find("Шесть!\r\n"), std::string::npos);
    // The question that was not edited is in UTF-8 too: the file is converted whole, with no mix
    // of encodings.
    EXPECT_NE(saved.find("1.Столица Франции?\r\n"), std::string::npos);
    EXPECT_FALSE(window->isWindowModified());
}

TEST_F(EditorDataTest, AFileThatIsNoTextIsReadOnlyAndNeverSaved) {
    // The length is given because the text holds a zero byte, at which a plain literal would end.
    // It counts UTF-8 bytes: 3 for the count line, 19 for the question line with its two control
    // bytes, 13 for the answers, 35 in all.
    const std::string binary = std::string("2\r\n1.Вопрос?\0\x01\r\n>a\r\nb\r\nc\r\nd\r\n", 35);
    folder.Write("t3.txt", binary);
    OpenEditor();
    EXPECT_TRUE(window->statusBar()->currentMessage().contains(QStringLiteral("не текст: t3.txt")))
        << window->statusBar()->currentMessage().toStdString();
    window->Choose({0, 2, 0});
    EXPECT_TRUE(TreeText(2).contains(QStringLiteral("не текст"))) << TreeText(2).toStdString();
    EXPECT_TRUE(FieldOf(Field::Question)->isReadOnly());
    EXPECT_FALSE(window->Pane()->RightButton(2)->isEnabled());
    // Typing, marking a right answer and deleting are each tried; the empty undo stack below shows
    // that none of them became an edit.
    TypeInto(FieldOf(Field::Answer1), QStringLiteral("xyz"));
    Trigger("actionRight3");
    Trigger("actionDelete");
    EXPECT_EQ(window->UndoStack().count(), 0);
    EXPECT_FALSE(Action("actionSave")->isEnabled());
    // A save of the other files leaves it as it is.
    window->Choose({0, 0, 0});
    // Read-only goes with the file shown, not with the window: a question of t1.txt can be edited
    // again.
    EXPECT_FALSE(FieldOf(Field::Question)->isReadOnly());
    TypeInto(FieldOf(Field::Question), QStringLiteral(" Да?"));
    Trigger("actionSave");
    EXPECT_EQ(folder.Read("t3.txt"), binary);
    EXPECT_NE(folder.Read("t1.txt").find(m1::EncodeCp1251("Франции? Да?")), std::string::npos);
}

// A QLineEdit holds 32767 characters unless told otherwise, and would cut a longer text without a
// word. The six Cyrillic letters take 12 bytes and 99996 "x" follow, so the question has 100002
// characters in 100008 bytes.
TEST_F(EditorDataTest, ALongQuestionIsEditedWhole) {
    std::string longText = "Начало";
    while (longText.size() < 100008) {
        longText += 'x';
    }
    longText.resize(100008);
    folder.Write("t1.txt", "1\r\n1." + longText + "\r\n>a\r\nb\r\nc\r\nd\r\n\r\n");
    OpenEditor();
    QLineEdit* question = FieldOf(Field::Question);
    // Compared inside ASSERT_TRUE so that a failure prints the length and not two texts of 100
    // thousand characters.
    ASSERT_TRUE(question->text().toStdString() == longText) << question->text().size();

    // Another field edited and saved: the long text stays whole.
    TypeInto(FieldOf(Field::Answer2), QStringLiteral("!"));
    Trigger("actionSave");
    EXPECT_NE(folder.Read("t1.txt").find("1." + longText + "\r\n"), std::string::npos);

    // One character taken from its start: only that one goes.
    question->setFocus();
    // Backspace at position 3 takes the character at index 2, "ч": "Начало" becomes "Наало". The
    // expected text is cut as a QString, by characters, since in UTF-8 each of these letters is
    // two bytes.
    question->setCursorPosition(3);
    Press(question, Qt::Key_Backspace);
    Trigger("actionSave");
    const std::string expected =
        (QString::fromStdString(longText).left(2) + QString::fromStdString(longText).mid(3))
            .toStdString();
    EXPECT_TRUE(Tier(0).At(0).text == expected) << Tier(0).At(0).text.size();
    EXPECT_NE(folder.Read("t1.txt").find("1." + expected + "\r\n"), std::string::npos);
}

TEST_F(EditorDataTest, UnsavedEditsAreRecoveredAfterTheEditorEnds) {
    OpenEditor();
    TypeInto(FieldOf(Field::Question), QStringLiteral(" Правка"));
    window->Choose({0, 2, 1});
    TypeInto(FieldOf(Field::Answer1), QStringLiteral("!"));
    // The wait runs the event loop, which the editor needs to write its recovery file, and ends as
    // soon as one appears, or fails after 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !RecoveryFiles().empty(); }, 10000));
    const auto written = std::filesystem::last_write_time(RecoveryFiles().front());
    // Ended without a word (as by kill -9): the window goes without being closed.
    window.reset();
    // Destroying the window must not remove the file; saving or declining does that, as checked
    // further down.
    EXPECT_EQ(RecoveryFiles().size(), 1u);

    // Set before opening, since the question is asked while OpenPath runs.
    dialogs.answers = {0};  // "Восстановить"
    OpenEditor();
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_TRUE(
        dialogs.asked.front().startsWith(QStringLiteral("Восстановить несохранённые правки?")));
    EXPECT_EQ(Tier(0).At(0).text, "Столица Франции? Правка");
    // Edits of two tier files come back from a single recovery file.
    EXPECT_EQ(Tier(2).At(1).answers[0].text, "Три!");
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(folder.Read("t1.txt"), m1::EncodeCp1251(kTier));  // nothing saved by itself
    // The edits are kept for recovery again at once, and go once saved.
    ASSERT_EQ(RecoveryFiles().size(), 1u);
    // Not older, where equal will do: file times may be too coarse to tell two writes apart.
    EXPECT_GE(std::filesystem::last_write_time(RecoveryFiles().front()), written);
    Trigger("actionSave");
    EXPECT_TRUE(RecoveryFiles().empty());
    EXPECT_NE(folder.Read("t1.txt").find(m1::EncodeCp1251("Франции? Правка")), std::string::npos);

    // Declined, the recovery goes, and the base is as saved.
    TypeInto(FieldOf(Field::Extra), QStringLiteral("заметка"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !RecoveryFiles().empty(); }, 10000));
    window.reset();
    dialogs.asked.clear();
    dialogs.answers = {1};  // "Не восстанавливать"
    OpenEditor();
    EXPECT_EQ(dialogs.asked.size(), 1);
    EXPECT_TRUE(RecoveryFiles().empty());
    EXPECT_FALSE(window->isWindowModified());
}

// The first editor is still running, so its recovery file is no leftover. The second must neither
// offer it nor write over it, which the two files at the end show.
TEST_F(EditorDataTest, ASecondEditorOnTheBaseDoesNotTakeTheFirstOnesRecovery) {
    OpenEditor();
    TypeInto(FieldOf(Field::Question), QStringLiteral(" Первый"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !RecoveryFiles().empty(); }, 10000));
    ScriptedDialogs otherDialogs;
    EditorWindow other(otherDialogs);
    ASSERT_TRUE(other.OpenPath(QString::fromStdString(folder / "list.txt")));
    EXPECT_TRUE(otherDialogs.asked.isEmpty());
    other.Pane()->Edit(Field::Answer1)->setFocus();
    TypeInto(other.Pane()->Edit(Field::Answer1), QStringLiteral(" Второй"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return RecoveryFiles().size() == 2; }, 10000));
}

TEST_F(EditorDataTest, LeftoversOfAKilledSaveGoAtOpening) {
    folder.Write("t1.txt.tmp-4242", "half a file");
    folder.Write("t2.txt.tmp-77", "a save under way");
    // The lock stands for a save still at work. flock belongs to the open file, not to the
    // process, so it also holds against the editor in this same process. It must last until
    // OpenEditor returns, as leftovers are removed during opening.
    const int held = ::open((folder / "t2.txt.tmp-77").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    OpenEditor();
    ::close(held);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "t1.txt.tmp-4242"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "t2.txt.tmp-77"));
}

// The missing file leaves the window unmodified and the undo stack empty, yet saving must be
// possible, as that is what makes the file.
TEST_F(EditorDataTest, AMissingTierFileIsSaidAndMadeBySaving) {
    std::filesystem::remove(folder.path() / "t3.txt");
    OpenEditor();
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(window->UndoStack().count(), 0);
    EXPECT_TRUE(TreeText(2).contains(QStringLiteral("файла нет"))) << TreeText(2).toStdString();
    ASSERT_TRUE(Action("actionSave")->isEnabled());
    Trigger("actionSave");
    EXPECT_TRUE(dialogs.told.isEmpty()) << dialogs.told.join('\n').toStdString();
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.path() / "t3.txt"));
    EXPECT_FALSE(TreeText(2).contains(QStringLiteral("файла нет")));
    EXPECT_FALSE(Action("actionSave")->isEnabled());
}

TEST_F(EditorDataTest, AnotherProgramsChangeIsTakenInOrKnowinglyWrittenOver) {
    OpenEditor();
    // No edits of the editor's own in the file: it is read again as it is now.
    std::string changed = m1::EncodeCp1251(kTier);
    changed.replace(changed.find(m1::EncodeCp1251("Лион")), m1::EncodeCp1251("Лион").size(),
                    m1::EncodeCp1251("Марсель"));
    folder.Write("t1.txt", changed);
    // The change is noticed through the event loop, with no action triggered.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return Tier(0).At(0).answers[1].text == "Марсель"; }, 10000));
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_FALSE(window->isWindowModified());

    // Edits of its own: the author chooses, before the save writes anything.
    window->Choose({0, 1, 0});
    TypeInto(FieldOf(Field::Question), QStringLiteral(" Мой"));
    // One more line end makes the bytes on disk differ from those opened while the questions stay
    // the same.
    std::string second = m1::EncodeCp1251(kTier) + "\r\n";
    folder.Write("t2.txt", second);
    dialogs.answers = {1};  // "Оставить мою версию"
    Trigger("actionSave");
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_TRUE(dialogs.asked.front().contains(QStringLiteral("t2.txt")));
    EXPECT_NE(folder.Read("t2.txt").find(m1::EncodeCp1251("Франции? Мой")), std::string::npos);

    TypeInto(FieldOf(Field::Question), QStringLiteral("!"));
    folder.Write("t2.txt", second);
    dialogs.asked.clear();
    dialogs.answers = {0};  // "Перечитать с диска"
    Trigger("actionSave");
    ASSERT_EQ(dialogs.asked.size(), 1);
    // Reading again drops the save of this file: what the other program wrote stays on disk.
    EXPECT_EQ(folder.Read("t2.txt"), second);
    EXPECT_EQ(Tier(1).At(0).text, "Столица Франции?");
    // The editor's own version is one undo away.
    Trigger("actionUndo");
    EXPECT_EQ(Tier(1).At(0).text, "Столица Франции? Мой!");
    // Back to the text as on disk; left undone, the file would differ from it and the last check
    // for an unmodified window would fail.
    Trigger("actionRedo");

    // A base added to the list by another program (an import) shows with its files.
    folder.Write("n1.txt", m1::EncodeCp1251(kTier));
    // The list is written after n1.txt, so the new base's file is there when the list is read.
    // Both bases share t2.txt and t3.txt.
    folder.Write("list.txt", "Общие|t1.txt:t2.txt:t3.txt\r\nНовая|n1.txt:t2.txt:t3.txt\r\n");
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->Library()->Bases().size() == 2; }, 10000));
    EXPECT_EQ(window->Library()->Document(folder / "n1.txt").Size(), 2u);
    EXPECT_FALSE(window->isWindowModified());
}

TEST(RecoveryFileTest, ReadsBackWhatItWroteAndNothingCutShort) {
    editor::RecoveredEdits edits;
    edits.opened = "/games/base/list.txt";
    edits.list = bases::ListState{
        {{"Общие", {"/games/base/a1.txt", "/games/base/a2.txt", "/games/base/a3.txt"}},
         {"Новая", {"/games/base/n1.txt", "/games/base/n2.txt", "/games/base/n3.txt"}}},
        "Общие|a1.txt:a2.txt:a3.txt\r\nНовая|n1.txt:n2.txt:n3.txt\r\n"};
    // A zero byte and a lone "\n" within the text, 11 bytes with an explicit length, must come
    // back unchanged, so neither can serve as an end mark in the recovery format. The second entry
    // has an empty text and the other value of the flag.
    edits.files = {{"/games/base/a1.txt", std::string("1\r\n1.x\0y\n\r\n", 11), "0\r\n", true},
                   {"/games/base/n1.txt", "1\r\n1.Новый?\r\n", "", false}};
    const std::string bytes = editor::RecoveryBytes(edits);
    EXPECT_EQ(editor::ParseRecovery(bytes), edits);
    // Each shorter beginning is tried, from no bytes to all but the last one, so a file cut off at
    // any point is refused and never read as fewer edits.
    for (size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_FALSE(editor::ParseRecovery(std::string_view(bytes).substr(0, length))) << length;
    }
}

}  // namespace

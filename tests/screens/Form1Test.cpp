#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/m1.h"
#include "platform/FormRegistry.h"
#include "screens/Form1.h"
#include "tests/common/GameStateReset.h"
#include "tests/screens/SetupGameFolder.h"
#include "tests/support/TestSeams.h"

using setuptest::Cp1251;
using setuptest::GameFolder;

namespace {

const std::string kListWithOneBase =
    Cp1251("Проверочная база|proba1.txt:proba2.txt:proba3.txt\r\n");

class Form1Test : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::ClearMessageBoxes();
        testsupport::ResetGameState();
    }
    void TearDown() override {
        testsupport::CloseAllWindows();
        testsupport::ClearMessageBoxes();
    }

    // Opens the selection as "Новая игра" does.
    Form1* Open() {
        form_ = static_cast<Form1*>(platform::forms::Show("Form1"));
        return form_;
    }
    template <class T>
    T* Control(const char* name) {
        T* control = form_ ? form_->findChild<T*>(name) : nullptr;
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QListWidget* List(const char* name) { return Control<QListWidget>(name); }
    void Click(const char* name) { Control<QPushButton>(name)->click(); }

    void Add(const QString& name) {
        Control<QLineEdit>("Text1")->setText(name);
        Click("Command1");
    }
    void Tick(int row) { List("List1")->item(row)->setCheckState(Qt::Checked); }
    void Highlight(int row) { List("List1")->setCurrentRow(row); }
    void AddAndTick(const QString& name) {
        Add(name);
        Tick(List("List1")->count() - 1);
    }

    std::vector<std::string> PlayerNames() const {
        std::vector<std::string> names;
        for (size_t slot = 1; slot < m1::Players.size(); ++slot) {
            names.push_back(m1::Players[slot].Name);
        }
        return names;
    }
    std::vector<QString> Entries(const char* name) {
        std::vector<QString> texts;
        QListWidget* list = List(name);
        for (int i = 0; i < list->count(); ++i) {
            texts.push_back(list->item(i)->text());
        }
        return texts;
    }
    // The selection closed and handed over to the rules screen.
    bool HandedOver() const {
        return platform::forms::Find("Form1") == nullptr &&
               platform::forms::Find("Form2") != nullptr;
    }

    Form1* form_ = nullptr;
};

// Two to eight ticked players pass; fewer or more keep the window with the one right message.
TEST_F(Form1Test, PlayerCountIsCheckedOnClosing) {
    const struct {
        int ticked;
        const char* refusal;  // nullptr: the rules screen opens
    } cases[] = {{0, "Не менее двух игроков!"},
                 {1, "Не менее двух игроков!"},
                 {2, nullptr},
                 {8, nullptr},
                 {9, "Не более восьми игроков!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticked);
        GameFolder folder;
        folder.WriteBytes("base/list.txt", kListWithOneBase);
        testsupport::ClearMessageBoxes();
        Open();
        for (int i = 0; i < 9; ++i) {
            Add(QStringLiteral("Игрок %1").arg(i + 1));
        }
        for (int i = 0; i < c.ticked; ++i) {
            Tick(i);
        }
        Click("Command3");

        EXPECT_EQ(m1::PlayerCount, c.ticked);
        EXPECT_EQ(m1::Players.size(), size_t(c.ticked) + 1);
        if (c.refusal) {
            ASSERT_EQ(testsupport::MessageBoxes().size(), 1u);
            const auto& box = testsupport::MessageBoxes().front();
            EXPECT_EQ(box.text, QString::fromUtf8(c.refusal));
            EXPECT_EQ(box.style, 0);
            EXPECT_EQ(box.title, QString(""));
            EXPECT_EQ(platform::forms::Find("Form1"), form_);
            EXPECT_TRUE(form_->isVisible());
            EXPECT_EQ(List("List1")->count(), 9);
            EXPECT_EQ(platform::forms::Find("Form2"), nullptr);
            EXPECT_FALSE(folder.ReadBytes("name.txt").has_value());
        } else {
            EXPECT_TRUE(testsupport::MessageBoxes().empty());
            EXPECT_TRUE(HandedOver());
            EXPECT_TRUE(folder.ReadBytes("name.txt").has_value());
        }
        testsupport::CloseAllWindows();
    }
}

// A refused closing leaves entries, ticks, selection and text box as they were; the next try
// rebuilds the player table from scratch.
TEST_F(Form1Test, RefusedClosingKeepsTheWindowAsItWas) {
    GameFolder folder;
    folder.WriteBytes("base/list.txt",
                      kListWithOneBase + Cp1251("Вторая|proba1.txt:proba2.txt:proba3.txt\r\n"));
    Open();
    AddAndTick("Анна");
    Add("Борис");
    List("List2")->setCurrentRow(1);
    Control<QLineEdit>("Text1")->setText("Вера");
    Click("Command3");
    ASSERT_EQ(testsupport::MessageBoxes().size(), 1u);
    EXPECT_EQ(Entries("List1"), (std::vector<QString>{"Анна", "Борис"}));
    EXPECT_EQ(List("List1")->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(List("List1")->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(List("List2")->currentRow(), 1);
    EXPECT_EQ(Control<QLineEdit>("Text1")->text(), "Вера");

    Tick(1);
    Click("Command3");
    EXPECT_TRUE(HandedOver());
    EXPECT_EQ(PlayerNames(), (std::vector<std::string>{"Анна", "Борис"}));
}

// Remembered names come back unticked as read, blank lines skipped, long names in full; the
// bases are listed with the first one chosen.
TEST_F(Form1Test, LoadingFillsTheListsFromBothFiles) {
    GameFolder folder;
    folder.WriteBytes("name.txt", Cp1251("Иван\r\n\r\n   \r\n  Пётр  \r\nКонстантин Эдуардович\n"
                                         "Мария\r\n\r\n"));
    folder.WriteBytes(
        "base/list.txt",
        Cp1251("Общие знания|o1.txt:o2.txt:o3.txt\r\nНаука|n1.txt:n2.txt:n3.txt\r\n"));
    for (const char* tier : {"o1.txt", "o2.txt", "o3.txt"}) {
        folder.WritePlayableTier(tier);
    }
    Open();
    EXPECT_EQ(Entries("List1"),
              (std::vector<QString>{"Иван", "  Пётр  ", "Константин Эдуардович", "Мария"}));
    for (int i = 0; i < List("List1")->count(); ++i) {
        EXPECT_EQ(List("List1")->item(i)->checkState(), Qt::Unchecked);
    }
    EXPECT_EQ(Entries("List2"), (std::vector<QString>{"Общие знания", "Наука"}));
    EXPECT_EQ(Entries("List3"),
              (std::vector<QString>{"o1.txt:o2.txt:o3.txt", "n1.txt:n2.txt:n3.txt"}));
    EXPECT_EQ(List("List2")->selectedItems().size(), 1);
    EXPECT_EQ(List("List2")->currentRow(), 0);
    EXPECT_FALSE(List("List3")->isVisible());
    EXPECT_EQ(Control<QLineEdit>("Text1")->text(), "");

    // The long remembered name plays in full.
    Tick(2);
    Tick(3);
    Click("Command3");
    EXPECT_EQ(PlayerNames(), (std::vector<std::string>{"Константин Эдуардович", "Мария"}));
    EXPECT_EQ(m1::BaseFiles, (std::vector<std::string>{"o1.txt", "o2.txt", "o3.txt"}));
}

// Without either file the lists are empty and nothing is reported.
TEST_F(Form1Test, MissingFilesGiveEmptyLists) {
    GameFolder folder(false);
    Open();
    EXPECT_EQ(List("List1")->count(), 0);
    EXPECT_EQ(List("List2")->count(), 0);
    EXPECT_EQ(List("List3")->count(), 0);
    EXPECT_TRUE(testsupport::MessageBoxes().empty());
}

// "+" adds the text unchanged and unticked (even empty), keeps the text box; "-" removes only
// the highlighted entry, and nothing when none is.
TEST_F(Form1Test, PlusAndMinusEditTheNames) {
    GameFolder folder;
    Open();
    auto* text = Control<QLineEdit>("Text1");
    EXPECT_EQ(text->maxLength(), 10);
    Add("  Ян ");
    Add("");
    Add("Ян");
    EXPECT_EQ(Entries("List1"), (std::vector<QString>{"  Ян ", "", "Ян"}));
    EXPECT_EQ(text->text(), "Ян");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(List("List1")->item(i)->checkState(), Qt::Unchecked);
    }

    List("List1")->clearSelection();
    Click("Command2");
    EXPECT_EQ(List("List1")->count(), 3);

    Tick(0);
    Highlight(0);
    Click("Command2");
    EXPECT_EQ(Entries("List1"), (std::vector<QString>{"", "Ян"}));
}

// After «-» no entry is current, so a second «-» removes nothing more; a click on an entry's
// check box makes that entry the current one, so «-» then removes the name just ticked, not
// the one highlighted before. Real mouse clicks on the list, as a player gives them.
TEST_F(Form1Test, MinusRemovesOnlyTheChosenName) {
    GameFolder folder;
    Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_));
    for (const char* name : {"Анна", "Борис", "Вера", "Глеб"}) {
        Add(QString::fromUtf8(name));
    }
    QListWidget* list = List("List1");
    const auto click = [list](int row, bool checkBox) {
        QListWidgetItem* entry = list->item(row);
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = list->visualItemRect(entry);
        option.features =
            QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = entry->text();
        const QRect box =
            list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        const QPoint at = checkBox ? box.center() : QPoint(box.right() + 30, box.center().y());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    };

    click(1, false);
    ASSERT_EQ(list->currentRow(), 1);
    Click("Command2");
    EXPECT_EQ(Entries("List1"), (std::vector<QString>{"Анна", "Вера", "Глеб"}));
    EXPECT_EQ(list->currentItem(), nullptr);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    Click("Command2");
    EXPECT_EQ(Entries("List1"), (std::vector<QString>{"Анна", "Вера", "Глеб"}));

    click(0, false);
    click(2, true);
    ASSERT_EQ(list->item(2)->checkState(), Qt::Checked) << "the click missed the check box";
    EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list->currentRow(), 2);
    Click("Command2");
    EXPECT_EQ(Entries("List1"), (std::vector<QString>{"Анна", "Вера"}));
}

// The text box takes at most ten characters of what is typed.
TEST_F(Form1Test, TypedNamesStopAtTenCharacters) {
    GameFolder folder;
    Open();
    auto* text = Control<QLineEdit>("Text1");
    text->setFocus();
    for (const QChar c : QStringLiteral("Александрина")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(text, &press);
    }
    EXPECT_EQ(text->text(), "Александри");
}

// Ticked, non-blank entries become the players in list order with blanks kept and duplicates
// both playing; blank ticked entries are no players; every number starts at 0.
TEST_F(Form1Test, PlayersAreTheTickedNonBlankEntries) {
    GameFolder folder;
    folder.WriteBytes("name.txt", Cp1251(" Лев \r\nОля\r\n"));
    m1::Players = {{}, {"старый", 5, 2, 7}};
    m1::PlayerCount = 1;
    Open();
    Tick(0);
    AddAndTick("");
    AddAndTick("   ");
    AddAndTick("Оля");
    Tick(1);
    Click("Command3");

    ASSERT_TRUE(HandedOver());
    EXPECT_EQ(m1::PlayerCount, 3);
    EXPECT_EQ(PlayerNames(), (std::vector<std::string>{" Лев ", "Оля", "Оля"}));
    for (const auto& player : m1::Players) {
        EXPECT_EQ(player.Score, 0);
        EXPECT_EQ(player.Helps, 0);
        EXPECT_EQ(player.LastWell, 0);
    }
    EXPECT_EQ(m1::Players[0].Name, "");
}

// name.txt gets every non-blank entry, ticked or not, in list order, exactly as listed, in
// Windows-1251 with CR LF and one empty line at the end; removed and blank entries are gone.
TEST_F(Form1Test, NamesAreSavedExactly) {
    GameFolder folder;
    folder.WriteBytes("name.txt", Cp1251("Ёжик\r\nУбранный\r\n"));
    Open();
    Highlight(1);
    Click("Command2");
    AddAndTick("  Юля  ");
    Add("   ");
    Add("Zed");
    AddAndTick("Ёжик");
    Click("Command3");

    ASSERT_TRUE(HandedOver());
    // Ё=A8 ж=E6 и=E8 к=EA, Ю=DE л=EB я=FF.
    EXPECT_EQ(
        folder.ReadBytes("name.txt").value_or("(none)"),
        std::string("\xA8\xE6\xE8\xEA\r\n  \xDE\xEB\xFF  \r\nZed\r\n\xA8\xE6\xE8\xEA\r\n\r\n"));

    // The next selection offers the same names again, unticked.
    testsupport::CloseAllWindows();
    Open();
    EXPECT_EQ(Entries("List1"), (std::vector<QString>{"Ёжик", "  Юля  ", "Zed", "Ёжик"}));
}

// Names typed with letters outside Windows-1251 are kept: each of them is written in UTF-8,
// the names already in the file stay as they were, byte for byte, and the next selection (after
// a restart, with the saved file only) offers every name as it was typed. A list of
// Windows-1251 names stays Windows-1251.
TEST_F(Form1Test, NamesOutsideWindows1251SurviveARestart) {
    GameFolder folder;
    folder.WriteBytes("name.txt", Cp1251("Ёжик\r\n"));
    Open();
    auto* text = Control<QLineEdit>("Text1");
    text->setFocus();
    const std::vector<QString> typed = {QStringLiteral("Zoë"), QStringLiteral("Łukasz"),
                                        QStringLiteral("Ōta"), QStringLiteral("Ян 😀")};
    for (const QString& name : typed) {
        text->clear();
        // Key by key, as a player types; the emoji comes as one key of two UTF-16 units.
        for (int i = 0; i < name.size(); ++i) {
            const bool pair = name.at(i).isHighSurrogate();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                            name.mid(i, pair ? 2 : 1));
            QApplication::sendEvent(text, &press);
            i += pair ? 1 : 0;
        }
        ASSERT_EQ(text->text(), name);
        Click("Command1");
    }
    Tick(1);
    Tick(4);
    Click("Command3");
    ASSERT_TRUE(HandedOver());
    EXPECT_EQ(PlayerNames(), (std::vector<std::string>{"Zoë", "Ян 😀"}));
    EXPECT_EQ(folder.ReadBytes("name.txt").value_or("(none)"),
              Cp1251("Ёжик\r\n") + "Zoë\r\nŁukasz\r\nŌta\r\nЯн 😀\r\n\r\n");

    testsupport::CloseAllWindows();
    testsupport::ResetGameState();
    Open();
    EXPECT_EQ(Entries("List1"),
              (std::vector<QString>{QStringLiteral("Ёжик"), QStringLiteral("Zoë"),
                                    QStringLiteral("Łukasz"), QStringLiteral("Ōta"),
                                    QStringLiteral("Ян 😀")}));

    // Without those names the next save is Windows-1251 again.
    for (int row = 4; row >= 1; --row) {
        Highlight(row);
        Click("Command2");
    }
    AddAndTick(QStringLiteral("Пётр"));
    Tick(0);
    Click("Command3");
    ASSERT_TRUE(HandedOver());
    EXPECT_EQ(folder.ReadBytes("name.txt").value_or("(none)"), Cp1251("Ёжик\r\nПётр\r\n\r\n"));
}

// The title bar's close button acts like "Далее": the same checks and the same hand-over.
TEST_F(Form1Test, CloseButtonActsLikeNext) {
    GameFolder folder;
    Open();
    AddAndTick("Один");
    EXPECT_FALSE(form_->close());
    ASSERT_EQ(testsupport::MessageBoxes().size(), 1u);
    EXPECT_EQ(testsupport::MessageBoxes()[0].text, "Не менее двух игроков!");
    EXPECT_EQ(platform::forms::Find("Form1"), form_);

    AddAndTick("Два");
    EXPECT_TRUE(form_->close());
    EXPECT_TRUE(HandedOver());
    EXPECT_EQ(PlayerNames(), (std::vector<std::string>{"Один", "Два"}));
    EXPECT_EQ(folder.ReadBytes("name.txt").value_or(""), Cp1251("Один\r\nДва\r\n\r\n"));
}

// "Выход" ends the program at once with status 0 and saves nothing, even with new names.
TEST_F(Form1Test, ExitEndsTheProgramWithoutSaving) {
    GameFolder folder;
    folder.WriteBytes("name.txt", Cp1251("Старое\r\n"));
    Open();
    AddAndTick("Новый");
    Tick(0);
    int status = -1;
    try {
        Click("Command4");
    } catch (const testsupport::ProgramEnded& ended) {
        status = ended.status;
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(folder.ReadBytes("name.txt").value_or(""), Cp1251("Старое\r\n"));
    EXPECT_EQ(platform::forms::Find("Form2"), nullptr);
    EXPECT_TRUE(testsupport::MessageBoxes().empty());
}

// The chosen base's file list goes into BaseFiles; a missing choice or a list of fewer than
// three files is refused after the player checks. Every entry keeps the file list of its own
// line, whatever the lines around it (blank, without "|", ended by CR alone).
TEST_F(Form1Test, BaseIsCheckedAfterThePlayers) {
    const std::string list = Cp1251(
        "\r\nПолная|a1.txt:a2.txt:a3.txt\r\nБез списка\r\n   \r\nКороткая|b1.txt:b2.txt\r"
        "Четыре|c1.txt:c2.txt:c3.txt:c4.txt\nПоследняя|d1.txt::d3.txt\r\n");
    const std::string kNoBase = "Выберите базу вопросов!";
    const std::string kShort = "В выбранной базе меньше трёх файлов вопросов!";
    const struct {
        int row;  // -1: no base chosen
        int players;
        std::string refusal;  // empty: accepted
        std::vector<std::string> files;
    } cases[] = {
        {0, 2, "", {"a1.txt", "a2.txt", "a3.txt"}},
        {1, 2, kShort, {""}},
        {2, 2, kShort, {"b1.txt", "b2.txt"}},
        {3, 2, "", {"c1.txt", "c2.txt", "c3.txt", "c4.txt"}},
        // An empty name between two colons names no file.
        {4, 2, kShort, {"d1.txt", "", "d3.txt"}},
        {-1, 2, kNoBase, {""}},
        {-1, 1, "Не менее двух игроков!", {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        GameFolder folder;
        folder.WriteBytes("base/list.txt", list);
        for (const char* tier : {"a1.txt", "a2.txt", "a3.txt", "c1.txt", "c2.txt", "c3.txt"}) {
            folder.WritePlayableTier(tier);
        }
        testsupport::ClearMessageBoxes();
        Open();
        EXPECT_EQ(Entries("List2"), (std::vector<QString>{"Полная", "Без списка", "Короткая",
                                                          "Четыре", "Последняя"}));
        if (c.row >= 0) {
            List("List2")->setCurrentRow(c.row);
        } else {
            List("List2")->clearSelection();
        }
        for (int i = 0; i < c.players; ++i) {
            AddAndTick(QStringLiteral("Игрок%1").arg(i));
        }
        Click("Command3");
        if (c.refusal.empty()) {
            EXPECT_TRUE(testsupport::MessageBoxes().empty());
            EXPECT_TRUE(HandedOver());
        } else {
            ASSERT_EQ(testsupport::MessageBoxes().size(), 1u);
            EXPECT_EQ(testsupport::MessageBoxes()[0].text.toStdString(), c.refusal);
            EXPECT_EQ(testsupport::MessageBoxes()[0].style, 0);
            EXPECT_EQ(testsupport::MessageBoxes()[0].title, QString(""));
            EXPECT_EQ(platform::forms::Find("Form1"), form_);
            EXPECT_FALSE(folder.ReadBytes("name.txt").has_value());
        }
        EXPECT_EQ(m1::BaseFiles, c.files);
        testsupport::CloseAllWindows();
    }
}

// A base whose tier files would stop the game part way is refused before play with one box
// that names the base, the file, the line and what is wrong; nothing is saved, and another
// base can be chosen at once.
TEST_F(Form1Test, BrokenTierFileIsRefusedBeforePlay) {
    GameFolder folder;
    folder.WriteBytes("base/list.txt",
                      Cp1251("Сломанная|s1.txt:s2.txt:s 3.txt \r\nЦелая|s1.txt:s2.txt:s2.txt\r\n"));
    folder.WritePlayableTier("s1.txt");
    folder.WritePlayableTier("s2.txt");
    // The third question has only three answers when the file ends.
    folder.WriteBytes("base/s 3.txt ",
                      "3\r\n1.A\r\n>a\r\nb\r\nc\r\nd\r\n\r\n2.B\r\na\r\n>b\r\nc\r\n"
                      "d\r\n\r\n3.C\r\na\r\nb\r\n>c\r\n");
    Open();
    AddAndTick("Первый");
    AddAndTick("Второй");
    Click("Command3");
    ASSERT_EQ(testsupport::MessageBoxes().size(), 1u);
    EXPECT_EQ(testsupport::MessageBoxes()[0].text.toStdString(),
              "База «Сломанная»: файл «base\\s 3.txt », строка 14: вопрос 3 обрывается — нет "
              "четвёртого ответа");
    EXPECT_EQ(testsupport::MessageBoxes()[0].style, 0);
    EXPECT_EQ(testsupport::MessageBoxes()[0].title, QString(""));
    EXPECT_EQ(platform::forms::Find("Form1"), form_);
    EXPECT_FALSE(folder.ReadBytes("name.txt").has_value());

    testsupport::ClearMessageBoxes();
    List("List2")->setCurrentRow(1);
    Click("Command3");
    EXPECT_TRUE(testsupport::MessageBoxes().empty());
    EXPECT_TRUE(HandedOver());
    EXPECT_TRUE(folder.ReadBytes("name.txt").has_value());
}

// A tier file that the game would play with another question than the one written is refused
// like one that would stop the game: one box naming the base, the file, the line and what is
// wrong. A file whose oddities the rules decide (no mark, two marks) plays.
TEST_F(Form1Test, TierFilePlayedWronglyIsRefusedBeforePlay) {
    const struct {
        const char* fixture;  // in tests/data/basecheck
        std::string refusal;  // empty: accepted
    } cases[] = {
        {"answer_taken.txt",
         "База «Ловушки»: файл «base\\t3.txt», строка 4: второй ответ к вопросу 1 начинается с "
         "«2.» — игра примет его за вопрос 2, а вопрос 2 из строки 8 не покажет"},
        {"cut_by_next_question.txt",
         "База «Ловушки»: файл «base\\t3.txt», строка 5: третий ответ к вопросу 1 начинается с "
         "«2.» — игра примет его за вопрос 2; если это и есть вопрос 2, то у вопроса 1 не "
         "хватает ответов"},
        {"missing_answer.txt",
         "База «Ловушки»: файл «base\\t3.txt», строка 6: четвёртый ответ к вопросу 1 пуст — "
         "игра покажет пустую кнопку, как у убранного ответа"},
        {"playable_by_rule.txt", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        GameFolder folder;
        folder.WriteBytes("base/list.txt", Cp1251("Ловушки|t1.txt:t2.txt:t3.txt\r\n"));
        folder.WritePlayableTier("t1.txt");
        folder.WritePlayableTier("t2.txt");
        std::filesystem::copy_file(
            std::filesystem::path(BRIVLO_TEST_DATA_DIR) / "basecheck" / c.fixture,
            folder.Path() / "base" / "t3.txt");
        testsupport::ClearMessageBoxes();
        Open();
        AddAndTick("Первый");
        AddAndTick("Второй");
        Click("Command3");
        if (c.refusal.empty()) {
            EXPECT_TRUE(testsupport::MessageBoxes().empty());
            EXPECT_TRUE(HandedOver());
        } else {
            ASSERT_EQ(testsupport::MessageBoxes().size(), 1u);
            EXPECT_EQ(testsupport::MessageBoxes()[0].text.toStdString(), c.refusal);
            EXPECT_EQ(testsupport::MessageBoxes()[0].style, 0);
            EXPECT_EQ(testsupport::MessageBoxes()[0].title, QString(""));
            EXPECT_EQ(platform::forms::Find("Form1"), form_);
            EXPECT_FALSE(folder.ReadBytes("name.txt").has_value());
        }
        testsupport::CloseAllWindows();
    }
}

// With no base to choose from, whatever the reason, the window stays and says that there is no
// base and which file the game reads its list from, by the full path of the game's folder.
TEST_F(Form1Test, NoBaseAtAllSaysWhereTheListIsLookedFor) {
    const struct {
        const char* situation;
        bool baseFolder;
        bool listIsFolder;
        const char* list;  // nullptr: no list.txt
    } cases[] = {
        {"no base folder", false, false, nullptr},
        {"no list.txt", true, false, nullptr},
        {"list.txt is a folder", true, true, nullptr},
        {"empty list.txt", true, false, ""},
        {"only blank lines", true, false, "\r\n   \r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        GameFolder folder(false);
        if (c.baseFolder) {
            std::filesystem::create_directory(folder.Path() / "base");
        }
        if (c.listIsFolder) {
            std::filesystem::create_directory(folder.Path() / "base" / "list.txt");
        }
        if (c.list) {
            folder.WriteBytes("base/list.txt", c.list);
        }
        testsupport::ClearMessageBoxes();
        Open();
        AddAndTick("А");
        AddAndTick("Б");
        Click("Command3");
        ASSERT_EQ(testsupport::MessageBoxes().size(), 1u);
        EXPECT_EQ(testsupport::MessageBoxes()[0].text.toStdString(),
                  "Нет ни одной базы вопросов: игра ищет список баз в файле\r\n" +
                      (folder.Path() / "base" / "list.txt").string());
        EXPECT_EQ(testsupport::MessageBoxes()[0].style, 0);
        EXPECT_EQ(testsupport::MessageBoxes()[0].title, QString(""));
        EXPECT_EQ(platform::forms::Find("Form1"), form_);
        EXPECT_FALSE(folder.ReadBytes("name.txt").has_value());
        testsupport::CloseAllWindows();
    }
}

// A name.txt that cannot be replaced neither stops the game nor shows a message, and the old
// file stays as it was.
TEST_F(Form1Test, UnsavableNamesDoNotStopTheGame) {
    enum class Block { DirectoryInTheWay, ReadOnlyFile };
    for (const Block block : {Block::DirectoryInTheWay, Block::ReadOnlyFile}) {
        SCOPED_TRACE(int(block));
        if (block == Block::ReadOnlyFile && geteuid() == 0) {
            continue;  // root writes to read-only files; the other case covers the failure
        }
        GameFolder folder;
        const std::string kept = block == Block::DirectoryInTheWay ? "name.txt/kept" : "name.txt";
        folder.WriteBytes(kept, Cp1251("Прежний\r\n"));
        if (block == Block::ReadOnlyFile) {
            std::filesystem::permissions(folder.Path() / "name.txt",
                                         std::filesystem::perms::owner_read);
        }
        testsupport::ClearMessageBoxes();
        Open();
        AddAndTick("Первый");
        AddAndTick("Второй");
        Click("Command3");
        EXPECT_TRUE(HandedOver());
        EXPECT_TRUE(testsupport::MessageBoxes().empty());
        EXPECT_EQ(m1::PlayerCount, 2);
        EXPECT_EQ(folder.ReadBytes(kept).value_or(""), Cp1251("Прежний\r\n"));
        testsupport::CloseAllWindows();
    }
}

// A save cut off in the middle of writing (the file size limit stops it) leaves the old
// name.txt whole and no partial file beside it.
TEST_F(Form1Test, InterruptedSaveLeavesTheOldNamesWhole) {
    GameFolder folder;
    const std::string old = Cp1251("Прежний\r\nИгрок\r\n");
    folder.WriteBytes("name.txt", old);
    Open();
    for (int i = 0; i < 8; ++i) {
        AddAndTick(QStringLiteral("Участник%1").arg(i));
    }

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Click("Command3");
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_TRUE(HandedOver());
    EXPECT_EQ(folder.ReadBytes("name.txt").value_or(""), old);
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        entries.push_back(entry.path().filename().string());
    }
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"base", "name.txt", "name.txt.lock"}));
}

// A save writes only over a regular file: a name.txt that is a FIFO, a device node or a link to
// one is left as it is, and nothing is made beside it; the game goes on without a message.
TEST_F(Form1Test, SaveLeavesWhatIsNoFileAlone) {
    enum class Kind { Fifo, LinkToFifo, Device, LinkToDevice };
    for (const Kind kind : {Kind::Fifo, Kind::LinkToFifo, Kind::Device, Kind::LinkToDevice}) {
        SCOPED_TRACE(int(kind));
        GameFolder folder;
        const bool linked = kind == Kind::LinkToFifo || kind == Kind::LinkToDevice;
        const std::string node = linked ? "node" : "name.txt";
        if (kind == Kind::Fifo || kind == Kind::LinkToFifo) {
            ASSERT_EQ(::mkfifo(node.c_str(), 0600), 0);
        } else if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
            continue;  // only root makes device nodes (one of its own, never the system's)
        }
        if (linked) {
            std::filesystem::create_symlink(node, "name.txt");
        }
        testsupport::ClearMessageBoxes();
        Open();
        AddAndTick("Первый");
        AddAndTick("Второй");
        Click("Command3");
        EXPECT_TRUE(HandedOver());
        EXPECT_TRUE(testsupport::MessageBoxes().empty());
        struct stat info {};
        ASSERT_EQ(::lstat(node.c_str(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) << "replaced by a file";
        EXPECT_EQ(std::filesystem::is_symlink("name.txt"), linked);
        std::vector<std::string> entries;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            entries.push_back(entry.path().filename().string());
        }
        std::sort(entries.begin(), entries.end());
        const std::vector<std::string> expected =
            linked ? std::vector<std::string>{"base", "name.txt", "node"}
                   : std::vector<std::string>{"base", "name.txt"};
        EXPECT_EQ(entries, expected);
        testsupport::CloseAllWindows();
    }
}

// A name longer than the reader keeps (64 KiB) is shown by its start but saved whole, and the
// names nobody touched keep their bytes, Windows-1251 and UTF-8 alike.
TEST_F(Form1Test, UntouchedNamesAreSavedByteForByte) {
    GameFolder folder;
    const std::string longName = Cp1251("Длинное") + std::string(200 * 1024, 'x');
    const std::string kept = Cp1251("Анна\r\n") + "Пётр\r\n" + longName + "\r\n";
    folder.WriteBytes("name.txt", kept + Cp1251("Убрать\r\n"));
    Open();
    ASSERT_EQ(List("List1")->count(), 4);
    EXPECT_EQ(List("List1")->item(2)->text().size(), 64 * 1024);
    Highlight(3);
    Click("Command2");
    AddAndTick("Глеб");
    Tick(0);
    Click("Command3");
    ASSERT_TRUE(HandedOver());
    EXPECT_EQ(folder.ReadBytes("name.txt").value_or(""), kept + Cp1251("Глеб\r\n\r\n"));
}

// Another game (or an editor) that writes name.txt while the selection is open keeps what it
// did: its added name stays, its removed name stays out, and the player's own changes are made
// on top of that.
TEST_F(Form1Test, NamesWrittenElsewhereMeanwhileAreKept) {
    GameFolder folder;
    folder.WriteBytes("name.txt", Cp1251("Анна\r\nБорис\r\nВера\r\n"));
    Open();
    folder.WriteBytes("name.txt", Cp1251("Анна\r\nВера\r\nГлеб\r\n\r\n"));
    Highlight(2);
    Click("Command2");
    AddAndTick("Дима");
    Tick(0);
    Click("Command3");
    ASSERT_TRUE(HandedOver());
    EXPECT_EQ(PlayerNames(), (std::vector<std::string>{"Анна", "Дима"}));
    EXPECT_EQ(folder.ReadBytes("name.txt").value_or(""), Cp1251("Анна\r\nГлеб\r\nДима\r\n\r\n"));
}

// Opening the selection removes what saves killed half way left: temporary files of name.txt's
// own naming that nobody holds. Everything else stays: a temporary file a save still holds,
// names that only look alike, folders and links of that naming, other folders.
TEST_F(Form1Test, OpeningRemovesLeftoverSaves) {
    GameFolder folder;
    folder.WriteBytes("name.txt", Cp1251("Анна\r\n"));
    const std::vector<std::string> leftovers = {"name.txt.tmp-7", "name.txt.tmp-388541792811204"};
    const std::vector<std::string> others = {
        "name.txt.tmp-555",   "name.txt.tmp-12a", "name.txt.tmp-",       "xname.txt.tmp-1",
        "name.txt.tmp-1.bak", "other.txt.tmp-1",  "base/name.txt.tmp-1", "outside"};
    for (const auto& name : leftovers) {
        folder.WriteBytes(name, std::string(1000, 'x'));
    }
    for (const auto& name : others) {
        folder.WriteBytes(name, "x");
    }
    std::filesystem::create_directory(folder.Path() / "name.txt.tmp-99");
    std::filesystem::create_symlink("outside", folder.Path() / "name.txt.tmp-98");
    const int held = ::open("name.txt.tmp-555", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);  // as a save that is still writing it

    Open();
    EXPECT_EQ(Entries("List1"), (std::vector<QString>{"Анна"}));
    for (const auto& name : leftovers) {
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / name)) << name;
    }
    for (const auto& name : others) {
        EXPECT_EQ(folder.ReadBytes(name).value_or(""), "x") << name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "name.txt.tmp-99"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / "name.txt.tmp-98"));
    ::close(held);
}

// Lines that look blank on screen (tabs, form feeds, no-break and other spaces, zero-width
// characters) are no names: not shown, and not saved again. The same holds for a name typed
// with «+»: ticked, it is no player. A control character shows as a box, so it is a name.
TEST_F(Form1Test, BlankLookingNamesAreNoNames) {
    GameFolder folder;
    folder.WriteBytes("name.txt", "\t\t\r\n\f\r\n\v\r\n \t \r\n\xA0\r\n\u00A0\u2003\r\n\u200B\r\n" +
                                      Cp1251("\tАнна\r\nБорис\r\n") + std::string(1, '\0') +
                                      "\r\n");
    Open();
    EXPECT_EQ(Entries("List1"), (std::vector<QString>{QStringLiteral("\tАнна"),
                                                      QStringLiteral("Борис"), QString(QChar(0))}));
    for (const char* blank : {"\t", "\u00A0", "\u2003 \u200B"}) {
        AddAndTick(QString::fromUtf8(blank));
    }
    Add("Глеб");
    Tick(0);
    Tick(1);
    Click("Command3");
    ASSERT_TRUE(HandedOver());
    EXPECT_EQ(PlayerNames(), (std::vector<std::string>{"\tАнна", "Борис"}));
    EXPECT_EQ(folder.ReadBytes("name.txt").value_or(""),
              Cp1251("\tАнна\r\nБорис\r\n") + std::string(1, '\0') + Cp1251("\r\nГлеб\r\n\r\n"));
}

// A name.txt of 4 GB (a sparse file: three names, then nothing but zero bytes) does not keep the
// window away: it shows at once and says that it is reading, the names come, and the players
// can be chosen and «Далее» pressed. The file, which the player did not change, is left as it
// was, sparse.
TEST_F(Form1Test, HugeNameFileShowsTheWindowAtOnce) {
    GameFolder folder;
    folder.WriteBytes("name.txt", Cp1251("Анна\r\nБорис\r\nВера\r\n"));
    constexpr off_t kSize = off_t(4) << 30;
    ASSERT_EQ(::truncate("name.txt", kSize), 0);

    Open();
    EXPECT_TRUE(form_->isVisible());
    auto* reading = Control<QLabel>("ReadingNames");
    ASSERT_NE(reading, nullptr);
    EXPECT_TRUE(reading->isVisibleTo(form_));
    EXPECT_TRUE(reading->text().startsWith(QStringLiteral("Читаю список имён")));
    EXPECT_EQ(List("List1")->count(), 0);

    ASSERT_TRUE(QTest::qWaitFor([&] { return List("List1")->count() >= 3; }, 60000));
    EXPECT_EQ(Entries("List1"), (std::vector<QString>{"Анна", "Борис", "Вера"}));
    Tick(0);
    Tick(2);
    Click("Command3");
    ASSERT_TRUE(HandedOver());
    EXPECT_EQ(PlayerNames(), (std::vector<std::string>{"Анна", "Вера"}));
    struct stat info {};
    ASSERT_EQ(::stat("name.txt", &info), 0);
    EXPECT_EQ(info.st_size, kSize);
    EXPECT_LT(info.st_blocks * 512, 1 << 20) << "written out in full";
}

// While a long name.txt is read, names typed with «+» stay at the end of the list, and «Далее»
// pressed before the names have come saves every line of the file all the same, the typed
// names after them.
TEST_F(Form1Test, NamesTypedWhileTheListIsReadAreKept) {
    GameFolder folder;
    std::string names;
    for (int i = 0; names.size() < 400 * 1024; ++i) {
        names += Cp1251("Игрок") + std::to_string(i) + "\r\n";
    }
    folder.WriteBytes("name.txt", names);
    const int count = int(std::count(names.begin(), names.end(), '\n'));

    Open();
    EXPECT_EQ(List("List1")->count(), 0);
    Add("Новый");
    auto* reading = Control<QLabel>("ReadingNames");
    ASSERT_NE(reading, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reading->isVisibleTo(form_); }, 60000));
    ASSERT_EQ(List("List1")->count(), count + 1);
    EXPECT_EQ(List("List1")->item(count)->text(), "Новый");
    EXPECT_EQ(List("List1")->item(0)->text(), "Игрок0");
    testsupport::CloseAllWindows();

    Open();
    ASSERT_EQ(List("List1")->count(), 0);
    AddAndTick("Первый");
    AddAndTick("Второй");
    Click("Command3");
    ASSERT_TRUE(HandedOver());
    EXPECT_EQ(PlayerNames(), (std::vector<std::string>{"Первый", "Второй"}));
    EXPECT_EQ(folder.ReadBytes("name.txt").value_or(""),
              names + Cp1251("Первый\r\nВторой\r\n\r\n"));
}

// The names that have come are drawn while the rest is still read: each batch is laid out
// at once, not left for a pause in the filling that never comes.
TEST_F(Form1Test, NamesAreDrawnAsTheyCome) {
    GameFolder folder;
    std::string names;
    for (int i = 0; names.size() < 400 * 1024; ++i) {
        names += Cp1251("Игрок") + std::to_string(i) + "\r\n";
    }
    folder.WriteBytes("name.txt", names);
    Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_));
    QListWidget* list = List("List1");
    std::vector<int> inkPerBatch;
    QObject::connect(form_, &Form1::NamesAdded, [&] {
        const QImage drawn = list->viewport()->grab().toImage();
        int ink = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                ink += qGray(drawn.pixel(x, y)) < 128 ? 1 : 0;
            }
        }
        inkPerBatch.push_back(ink);
    });
    QSignalSpy read(form_, &Form1::NamesRead);
    ASSERT_TRUE(read.wait(60000));
    ASSERT_GE(inkPerBatch.size(), 3u);
    for (size_t batch = 0; batch < inkPerBatch.size(); ++batch) {
        EXPECT_GT(inkPerBatch[batch], 100) << "batch " << batch << " left the list blank";
    }
}

// The window is a fixed tool window of the designed size with its caption.
TEST_F(Form1Test, WindowIsAFixedToolWindow) {
    GameFolder folder;
    Open();
    EXPECT_EQ(form_->windowTitle(), "Выберите игроков и базу");
    EXPECT_EQ(form_->size(), QSize(465, 297));
    EXPECT_EQ(form_->minimumSize(), form_->maximumSize());
    EXPECT_EQ(form_->windowType(), Qt::Tool);
    EXPECT_FALSE(form_->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form_->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(Control<QPushButton>("Command3")->text(), "Далее");
    EXPECT_EQ(Control<QPushButton>("Command4")->text(), "Выход");
    EXPECT_EQ(Control<QPushButton>("Command3")->geometry(), QRect(384, 256, 73, 33));
}

}  // namespace

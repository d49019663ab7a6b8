// The import dialog shows a file laid out as it reads it, and the first questions of the chosen
// files as they will be imported; the import says what failed when a source cannot be imported.
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <set>

#include "editor/ImportDialog.h"
#include "tests/editor/EditorFixture.h"

namespace {

using editortest::EditorFixture;

template <typename Widget>
Widget* Find(const QWidget& dialog, const char* name) {
    // findChild matches both the type and the object name. ASSERT_NE cannot stand in a function
    // that returns a value, so a miss is recorded as a failure and null is returned.
    auto* found = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

QString Cell(const QTableWidget& table, int row, int column) {
    // A cell that was never filled has no item; it reads as empty text, so a comparison fails
    // instead of crashing.
    const QTableWidgetItem* item = table.item(row, column);
    return item ? item->text() : QString();
}

void ChooseFormat(const QWidget& dialog, const char* format) {
    auto* formats = Find<QComboBox>(dialog, "importFormat");
    // Searched by the item's data, not its visible label; findData gives -1 when no item carries
    // it.
    const int place = formats->findData(QString::fromLatin1(format));
    ASSERT_GE(place, 0) << format;
    formats->setCurrentIndex(place);
}

// A set, because the order of the answers is not what is compared. Equal texts would fall
// together, so matching a set of four also proves four different answers.
std::set<std::string> AnswerTexts(const bases::DocumentQuestion& q) {
    std::set<std::string> texts;
    for (const bases::DocumentAnswer& answer : q.answers) {
        texts.insert(answer.text);
    }
    return texts;
}

class EditorImportTest : public EditorFixture {
  protected:
    // The question of the tier at place, with its right answer.
    std::pair<std::string, std::string> Imported(int tier, size_t place) const {
        // Right() is an index into the answers, so the text is found wherever the right one
        // stands. The place must be below the tier's size.
        const bases::DocumentQuestion& q = Tier(0, tier).At(place);
        return {q.text, q.answers[static_cast<size_t>(q.Right())].text};
    }
};

// How the author lays out a file: a format, a ready layout of CSV columns (or -1) and names of
// columns typed in (or none), and whether the file then says the questions' tiers.
struct Layout {
    // Must equal the data of an item in the dialog's format list.
    const char* format;
    // An index into the dialog's list of column layouts; with -1 and no typed names that list is
    // left alone.
    int columnChoice;
    const char* typedColumns;
    // Decides where the sample's second question is expected: in the second tier if true, after
    // the first question in the first tier if false.
    bool givesTiers;
};

// All rows run in one test on one window, so each round has to leave the base as it found it.
const Layout kLayouts[] = {
    {"csv", 0, nullptr, true},  // the six columns export writes
    {"csv", 1, nullptr, true},  // tier, question, answers 1–4, the right one's number
    {"csv", 2, nullptr, false},
    {"csv", -1, "time, question, a1, a2, a3, a4, right, -, tier", true},
    {"gift", -1, nullptr, true},
    {"aiken", -1, nullptr, false},
    {"opentdb", -1, nullptr, true},
};

// A round trip: the dialog's sample is written to a file, read back by the same dialog for its
// preview, then imported by the window from the dialog's own request. The dialog is never run
// modally; its request reaches the window as a scripted answer.
TEST_F(EditorImportTest, AFileWrittenAsTheDialogShowsItImportsAsItsPreviewShows) {
    // Taken once for all layouts, which holds because every round ends by undoing its import.
    const size_t before[] = {Tier(0, 0).Size(), Tier(0, 1).Size()};
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(std::string(layout.format) + " " + std::to_string(layout.columnChoice) + " " +
                     (layout.typedColumns ? layout.typedColumns : ""));
        editor::ImportDialog dialog(QStringLiteral("Общие знания"));
        ChooseFormat(dialog, layout.format);
        auto* columns = Find<QComboBox>(dialog, "importColumns");
        if (layout.columnChoice >= 0) {
            columns->setCurrentIndex(layout.columnChoice);
        }
        if (layout.typedColumns) {
            // The last item is the one that takes typed names; counting from the end keeps this
            // true if ready layouts are added before it.
            columns->setCurrentIndex(columns->count() - 1);
            auto* names = Find<QLineEdit>(dialog, "importColumnNames");
            // Typing adds to what the field already holds, so it is emptied first.
            names->clear();
            editortest::TypeInto(names, QString::fromUtf8(layout.typedColumns));
        }
        // Read only after the format and columns are chosen, since the sample follows them.
        const QString sample = Find<QPlainTextEdit>(dialog, "importSample")->toPlainText();
        ASSERT_FALSE(sample.isEmpty());
        // The name has no extension, so nothing in it hints at the format.
        folder.Write("sample", sample.toStdString());
        dialog.SetFiles({QString::fromStdString(folder / "sample")});

        // The preview shows the sample's two questions as the import reads them.
        const auto* preview = Find<QTableWidget>(dialog, "importPreview");
        // On failure the dialog's own summary and notes tell why the file was not read as two
        // questions.
        ASSERT_EQ(preview->rowCount(), 2)
            << Find<QLabel>(dialog, "importSummary")->text().toStdString() << '\n'
            << Find<QPlainTextEdit>(dialog, "importNotes")->toPlainText().toStdString();
        EXPECT_EQ(Cell(*preview, 0, 2), QStringLiteral("Какой город — столица Франции?"));
        EXPECT_EQ(Cell(*preview, 0, 3), QStringLiteral("Париж"));
        EXPECT_EQ(Cell(*preview, 1, 3), QStringLiteral("Лев Толстой"));
        EXPECT_EQ(Cell(*preview, 1, 1), layout.givesTiers ? QStringLiteral("2") : "1");
        EXPECT_TRUE(Find<QPushButton>(dialog, "importButton")->isEnabled());

        // And the import of what the dialog was given puts them into the base so.
        dialogs.import = dialog.Request();
        Trigger("actionImport");
        // Tiers are counted from 0 here and from 1 in the preview. If both tiers held 20
        // questions, the second question would land at place 20 of tier 1 when the file gives
        // tiers, and at place 21 of tier 0 when it does not.
        const int secondTier = layout.givesTiers ? 1 : 0;
        const size_t secondPlace = layout.givesTiers ? before[1] : before[0] + 1;
        // Fatal, because the places read below exist only if the import added its questions.
        ASSERT_EQ(Tier(0, 0).Size(), before[0] + (layout.givesTiers ? 1 : 2))
            << dialogs.told.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(
            Imported(0, before[0]),
            std::make_pair(std::string("Какой город — столица Франции?"), std::string("Париж")));
        EXPECT_EQ(AnswerTexts(Tier(0, 0).At(before[0])),
                  (std::set<std::string>{"Париж", "Лион", "Марсель", "Ницца"}));
        EXPECT_EQ(
            Imported(secondTier, secondPlace),
            std::make_pair(std::string("Кто написал «Войну и мир»?"), std::string("Лев Толстой")));
        // The told texts pile up over the rounds, so the last one belongs to this import.
        EXPECT_FALSE(dialogs.toldFailure.back());
        Trigger("actionUndo");  // for the next layout, which imports the same questions
        ASSERT_EQ(Tier(0, 0).Size(), before[0]);
    }
}

TEST_F(EditorImportTest, ThePreviewShowsTheFirstQuestionsAndWhatTheReaderSaid) {
    std::string csv = "Уровень;Вопрос;Верный;Неверный;Неверный;Неверный\n";
    for (int i = 1; i <= 8; ++i) {
        if (i == 3) {
            csv += "1;Вопрос без ответов;да\n";  // line 4: skipped with a note
        }
        // Tiers go 2, 3, 1, 2 and so on, so a tier shown by mistake for a neighbouring row is
        // noticed.
        csv += std::to_string(i % 3 + 1) + ";Вопрос " + std::to_string(i) + ";верный " +
               std::to_string(i) + ";два;три;четыре\n";
    }
    folder.Write("eight.csv", csv);
    editor::ImportDialog dialog(QStringLiteral("Общие знания"));
    dialog.SetFiles({QString::fromStdString(folder / "eight.csv")});
    const auto* preview = Find<QTableWidget>(dialog, "importPreview");
    const auto* summary = Find<QLabel>(dialog, "importSummary");
    const auto* notes = Find<QPlainTextEdit>(dialog, "importNotes");
    const auto* import = Find<QPushButton>(dialog, "importButton");

    // The preview stops at its limit, while the summary below still counts all eight questions.
    ASSERT_EQ(preview->rowCount(), editor::ImportDialog::kShownQuestions);
    for (int row = 0; row < preview->rowCount(); ++row) {
        const int number = row + 1;
        EXPECT_EQ(Cell(*preview, row, 0), QString::number(number < 3 ? number + 1 : number + 2));
        EXPECT_EQ(Cell(*preview, row, 1), QString::number(number % 3 + 1));
        EXPECT_EQ(Cell(*preview, row, 2), QStringLiteral("Вопрос %1").arg(number));
        EXPECT_EQ(Cell(*preview, row, 3), QStringLiteral("верный %1").arg(number));
        EXPECT_EQ(Cell(*preview, row, 4), QStringLiteral("два · три · четыре"));
    }
    EXPECT_TRUE(summary->text().contains(QStringLiteral("Вопросов в файлах: 8")))
        << summary->text().toStdString();
    EXPECT_TRUE(notes->toPlainText().contains(QStringLiteral("eight.csv:4: warning: ")))
        << notes->toPlainText().toStdString();
    EXPECT_TRUE(import->isEnabled());

    // Read by other columns the same rows give nothing to import, and the dialog says so.
    Find<QComboBox>(dialog, "importColumns")->setCurrentIndex(2);
    EXPECT_EQ(preview->rowCount(), 0);
    EXPECT_TRUE(summary->text().contains(QStringLiteral("нет ни одного вопроса")))
        << summary->text().toStdString();
    EXPECT_FALSE(import->isEnabled());

    // A file the reader refuses shows its error, and cannot be imported.
    folder.Write("broken.csv", "1;Вопрос;а;б;в;г\n1;\"Кавычка не закрыта;а;б;в;г\n");
    // Back to the layout that fits, so that the unclosed quote is the only thing left to refuse.
    Find<QComboBox>(dialog, "importColumns")->setCurrentIndex(0);
    dialog.SetFiles({QString::fromStdString(folder / "broken.csv")});
    // The first line of the file is sound, yet it is not shown: one error refuses the whole file.
    // The new list of files also replaces the old one, whose questions would otherwise appear
    // here.
    EXPECT_EQ(preview->rowCount(), 0);
    EXPECT_TRUE(summary->text().contains(QStringLiteral("есть ошибки")))
        << summary->text().toStdString();
    EXPECT_TRUE(notes->toPlainText().contains(QStringLiteral("broken.csv:2: error: ")))
        << notes->toPlainText().toStdString();
    EXPECT_FALSE(import->isEnabled());
}

// Three ways to fail: a file the reader refuses, a file that does not exist, and a file that reads
// well but says no tier. The requests are built by hand, without the dialog, whose import button
// would be disabled for the broken file.
TEST_F(EditorImportTest, ASourceThatCannotBeImportedIsToldAsAFailureAndAddsNothing) {
    folder.Write("broken.csv", "1;Вопрос;а;б;в;г\n1;\"Кавычка не закрыта;а;б;в;г\n");
    folder.Write("plain.aiken", "Вопрос?\nA. да\nB. нет\nC. может быть\nD. не знаю\nANSWER: A\n");
    struct Case {
        const char* format;
        std::string file;
        // Parts only: the reader's wording after "error: " and the reason a file was not read are
        // left open.
        std::vector<QString> told;  // lines the message must hold
    };
    const Case cases[] = {
        {"csv",
         folder / "broken.csv",
         {QStringLiteral("В файлах есть ошибки, ничего не добавлено (ошибок: 1):"),
          QString::fromStdString(folder / "broken.csv") + QStringLiteral(":2: error: ")}},
        {"csv",
         folder / "missing.csv",
         {QStringLiteral("Файл не прочитан, ничего не добавлено:"),
          QString::fromStdString(folder / "missing.csv") + QStringLiteral(": ")}},
        {"aiken",
         folder / "plain.aiken",
         {QStringLiteral("Ничего не добавлено: у 1 вопроса не указан уровень.")}},
    };
    // The library gives the tier's full path, while the folder reads by a path relative to itself,
    // hence the conversion.
    const std::string firstTier = Library().Bases()[0].tiers[0];
    const std::string onDisk = folder.Read(std::filesystem::relative(firstTier, folder.path()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Emptied for each case, so that exactly one message proves this import spoke once.
        dialogs.told.clear();
        dialogs.toldFailure.clear();
        // The last value, 0, leaves the tier unsaid, and that is what makes the aiken file fail.
        dialogs.import = editor::ImportRequest{
            QString::fromLatin1(c.format), {QString::fromStdString(c.file)}, 0};
        Trigger("actionImport");
        ASSERT_EQ(dialogs.told.size(), 1);
        const QString told = dialogs.told.front();
        for (const QString& line : c.told) {
            EXPECT_TRUE(told.contains(line)) << told.toStdString();
        }
        EXPECT_FALSE(told.contains(QStringLiteral("Добавлено"))) << told.toStdString();
        EXPECT_TRUE(dialogs.toldFailure.front());
        // The cases share one window, so a step left by an earlier one would show here too. An
        // empty history speaks for the documents in memory, the comparison below for the first
        // tier's file on disk.
        EXPECT_FALSE(window->UndoStack().canUndo());
        EXPECT_EQ(folder.Read(std::filesystem::relative(firstTier, folder.path())), onDisk);
    }
}

}  // namespace

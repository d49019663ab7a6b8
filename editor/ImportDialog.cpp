/*
 * Collects the files, the format, the CSV column names and the tier for an import, and shows the
 * first questions those settings give. Changes of the settings lead to Preview, which reads the
 * files again through the same Request that callers get, and which alone turns the import button
 * on. The box of column choices and the field of names follow each other, but only the field goes
 * into the request. Describe may move the tier, so Preview calls it before building the request it
 * reads with. The dialog itself adds nothing to the base.
 */
#include "editor/ImportDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/ImportFormatWords.h"
#include "editor/ImportReading.h"

namespace editor {
namespace {

// The notes shown under the preview at most; the import tells them all.
constexpr int kMostNotesShown = 20;

const QString kFailureStyle = QStringLiteral("color: #b00020; font-weight: bold;");

// A read-only box of fixed-width text, as many lines high as the screen leaves room for between
// fewest and most.
QPlainTextEdit* TextBox(QWidget* parent, const QString& name, int fewest, int most, bool wrap) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Lines of text, the frame and the document's margin on both sides, and 4 pixels to spare:
    // with a line spacing of 16, a frame of 1 and a margin of 4, three lines take 48 + 2 + 8 + 4 =
    // 62 pixels.
    const auto height = [box](int shown) {
        return box->fontMetrics().lineSpacing() * shown + 2 * box->frameWidth() +
               static_cast<int>(box->document()->documentMargin() * 2) + 4;
    };
    box->setMinimumHeight(height(fewest));
    box->setMaximumHeight(height(most));
    return box;
}

// Wrapped words in room for so many lines: a label whose height follows its width would let the
// dialog be laid out shorter than its boxes of fixed height, drawn over one another.
QLabel* WordsLabel(QWidget* parent, const QString& name, int lines) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    label->setSizePolicy(policy);
    label->setFixedHeight(label->fontMetrics().lineSpacing() * lines + 4);
    return label;
}

// The tooltip holds the whole text, as a column may be too narrow for it. The flags leave out
// editing but keep selection.
QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setToolTip(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// The filters are parted by ";;" and the first one is offered first, so the format's own files
// come before all files. Any format but the two named here gets the text files.
QString FileFilter(const QString& format) {
    const QString all = QStringLiteral("Все файлы (*)");
    if (format == QStringLiteral("csv")) {
        return QStringLiteral("Таблицы CSV (*.csv *.tsv *.txt);;") + all;
    }
    if (format == QStringLiteral("opentdb")) {
        return QStringLiteral("Файлы JSON (*.json);;") + all;
    }
    return QStringLiteral("Текстовые файлы (*.txt *.gift);;") + all;
}

}  // namespace

ImportDialog::ImportDialog(const QString& baseName, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Импорт в базу «%1»").arg(baseName));

    filesShown_ = new QLineEdit(this);
    filesShown_->setObjectName(QStringLiteral("importFiles"));
    filesShown_->setReadOnly(true);
    filesShown_->setPlaceholderText(QStringLiteral("файлы не выбраны"));
    auto* choose = new QPushButton(QStringLiteral("&Выбрать…"), this);
    choose->setObjectName(QStringLiteral("importChoose"));
    // A button in a dialog is pressed by Enter by default; without this, Enter in a text field
    // could open the choice of files.
    choose->setAutoDefault(false);
    connect(choose, &QPushButton::clicked, this, &ImportDialog::ChooseFiles);
    auto* filesRow = new QHBoxLayout;
    filesRow->addWidget(filesShown_, 1);
    filesRow->addWidget(choose);

    format_ = new QComboBox(this);
    format_->setObjectName(QStringLiteral("importFormat"));
    for (const ImportFormatChoice& choice : ImportFormatChoices()) {
        // The words are for the author, the name kept as the item's data is what Request and
        // FormatChosen read.
        format_->addItem(choice.shown, choice.name);
    }

    columns_ = new QComboBox(this);
    columns_->setObjectName(QStringLiteral("importColumns"));
    for (const CsvColumnChoice& choice : CsvColumnChoices()) {
        columns_->addItem(choice.shown, choice.names);
    }
    // This entry has no data and must stay the last: ColumnsChosen and ColumnNamesEdited find it
    // as count() - 1.
    columns_->addItem(QStringLiteral("свои: названия столбцов через запятую ниже"));
    columnNames_ = new QLineEdit(this);
    columnNames_->setObjectName(QStringLiteral("importColumnNames"));
    columnNames_->setPlaceholderText(QStringLiteral("по строке заголовка или шесть столбцов"));
    columnNames_->setToolTip(
        QStringLiteral("Как у brivlo-base import --columns: question (вопрос), a1–a4 (ответы), "
                       "right (номер верного), tier (уровень), time (время) или - (столбец "
                       "пропускается), через запятую, по порядку столбцов."));
    auto* columnsBox = new QVBoxLayout;
    columnsBox->addWidget(columns_);
    columnsBox->addWidget(columnNames_);

    tier_ = new QComboBox(this);
    tier_->setObjectName(QStringLiteral("importTier"));
    // The order matters: Request passes the index itself as the tier, so 0 leaves it to the file
    // and 1 to 3 are the tiers given where the file names none.
    tier_->addItems(
        {QStringLiteral("как указано в файле"), QStringLiteral("1, где в файле не указан"),
         QStringLiteral("2, где в файле не указан"), QStringLiteral("3, где в файле не указан")});

    auto* form = new QFormLayout;
    // The letter after & in a label moves the focus to its buddy. For the files that is the
    // button, since the field beside it is read-only.
    const auto label = [this](const QString& text, QWidget* buddy) {
        auto* made = new QLabel(text, this);
        made->setBuddy(buddy);
        return made;
    };
    form->addRow(label(QStringLiteral("&Файлы:"), choose), filesRow);
    form->addRow(label(QStringLiteral("Фор&мат:"), format_), format_);
    columnsLabel_ = label(QStringLiteral("&Столбцы:"), columns_);
    form->addRow(columnsLabel_, columnsBox);
    form->addRow(label(QStringLiteral("&Уровень:"), tier_), tier_);

    auto* layoutBox =
        new QGroupBox(QStringLiteral("Как читается файл, и пример такого файла"), this);
    // Both boxes have bounded heights, so that a longer description or sample scrolls or is
    // clipped and does not push the preview about.
    words_ = WordsLabel(layoutBox, QStringLiteral("importWords"), 6);
    sample_ = TextBox(layoutBox, QStringLiteral("importSample"), 3, 10, false);
    sample_->setToolTip(QStringLiteral("Пример файла, который читается так"));
    auto* layoutColumn = new QVBoxLayout(layoutBox);
    layoutColumn->addWidget(words_);
    layoutColumn->addWidget(sample_);

    auto* previewBox = new QGroupBox(QStringLiteral("Что будет импортировано"), this);
    summary_ = WordsLabel(previewBox, QStringLiteral("importSummary"), 2);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    preview_ = new QTableWidget(0, 5, previewBox);
    preview_->setObjectName(QStringLiteral("importPreview"));
    preview_->setHorizontalHeaderLabels({QStringLiteral("Строка"), QStringLiteral("Уровень"),
                                         QStringLiteral("Вопрос"), QStringLiteral("Верный ответ"),
                                         QStringLiteral("Неверные ответы")});
    preview_->verticalHeader()->hide();
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    preview_->setWordWrap(false);
    // The question and the wrong answers share the room the short columns leave.
    QHeaderView* header = preview_->horizontalHeader();
    // Caps the columns sized by their contents at 260 pixels, or one long right answer would
    // squeeze the question and the wrong answers.
    header->setMaximumSectionSize(260);
    for (const int column : {0, 1, 3}) {
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->setSectionResizeMode(4, QHeaderView::Stretch);
    // Room for the questions shown and no more: rows of one height, set here rather than by
    // the style, which gives its sizes only once the table is on screen.
    const int rowHeight = preview_->fontMetrics().height() + 10;
    preview_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    preview_->verticalHeader()->setDefaultSectionSize(rowHeight);
    // The header takes on its style first, so that the size hint used for the height below is
    // already the styled one.
    header->ensurePolished();
    preview_->setFixedHeight(header->sizeHint().height() + rowHeight * kShownQuestions +
                             2 * preview_->frameWidth() + 4);
    notes_ = TextBox(previewBox, QStringLiteral("importNotes"), 2, 4, true);
    notes_->setPlaceholderText(QStringLiteral("Замечаний нет."));
    auto* previewColumn = new QVBoxLayout(previewBox);
    previewColumn->addWidget(summary_);
    previewColumn->addWidget(preview_);
    previewColumn->addWidget(notes_);

    auto* buttons = new QDialogButtonBox(this);
    import_ = buttons->addButton(QStringLiteral("&Импортировать"), QDialogButtonBox::AcceptRole);
    import_->setObjectName(QStringLiteral("importButton"));
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* page = new QVBoxLayout(this);
    page->addLayout(form);
    page->addWidget(layoutBox);
    page->addWidget(previewBox);
    page->addWidget(buttons);

    // Starting a running timer begins its wait anew, so a burst of typing leads to one reading of
    // the files, 300 ms after the last key.
    namesPause_.setSingleShot(true);
    namesPause_.setInterval(300);
    connect(&namesPause_, &QTimer::timeout, this, &ImportDialog::Preview);
    // Connected only after the boxes are filled: the first item added moves a box from index -1 to
    // 0, and a slot run by that would use widgets not yet made.
    connect(format_, &QComboBox::currentIndexChanged, this, &ImportDialog::FormatChosen);
    connect(columns_, &QComboBox::currentIndexChanged, this, &ImportDialog::ColumnsChosen);
    // textEdited comes from typing alone, so the setText in ColumnsChosen does not lead back into
    // ColumnNamesEdited.
    connect(columnNames_, &QLineEdit::textEdited, this, &ImportDialog::ColumnNamesEdited);
    connect(tier_, &QComboBox::currentIndexChanged, this, &ImportDialog::Preview);

    // Wide enough for a row of the sample table, within the screen it opens on.
    if (parent) {
        // Set before the size is worked out, as screen() below must give the screen of the parent
        // window.
        setScreen(parent->screen());
    }
    // Brings the widgets to their first state by the same path as a later choice. With no files
    // yet, Preview ends early and leaves the import button off.
    FormatChosen();
    choose->setFocus();
    const QRect room = screen()->availableGeometry();
    // At least 860 wide if the screen allows: a hint of 700 gives 860 on a screen 1920 wide, but
    // 760 on one 800 wide.
    resize(std::min(std::max(sizeHint().width(), 860), room.width() - 40),
           std::min(sizeHint().height(), room.height() - 40));
}

// The new list replaces the old one. The field shows bare file names, the tooltip the paths as
// given, one to a line.
void ImportDialog::SetFiles(const QStringList& files) {
    files_ = files;
    QStringList names;
    for (const QString& file : files) {
        names << QFileInfo(file).fileName();
    }
    filesShown_->setText(names.join(QStringLiteral(", ")));
    filesShown_->setToolTip(files.join(QLatin1Char('\n')));
    Preview();
}

// Built from the widgets at each call and not stored, so it always tells their present state. The
// column names are taken from the field, whichever entry the box shows, and only for CSV: the
// field keeps its text under other formats too.
ImportRequest ImportDialog::Request() const {
    ImportRequest request;
    request.format = format_->currentData().toString();
    request.files = files_;
    request.tier = tier_->currentIndex();
    if (request.format == QStringLiteral("csv")) {
        request.columns = CsvColumnNamesOf(columnNames_->text());
    }
    return request;
}

void ImportDialog::ChooseFiles() {
    // Opens in the folder of the first file chosen before.
    const QString from = files_.isEmpty() ? QString() : QFileInfo(files_.front()).absolutePath();
    const QStringList files =
        QFileDialog::getOpenFileNames(this, QStringLiteral("Файлы для импорта"), from,
                                      FileFilter(format_->currentData().toString()));
    // An empty list means the author cancelled, and the files chosen earlier stay.
    if (!files.isEmpty()) {
        SetFiles(files);
    }
}

// Only CSV uses the column names. For the other formats their widgets are disabled but not
// emptied, so the names are still there on the way back to CSV.
void ImportDialog::FormatChosen() {
    const bool csv = format_->currentData().toString() == QStringLiteral("csv");
    // Kept in their place, so that the dialog does not jump from one format to the next.
    columns_->setEnabled(csv);
    columnNames_->setEnabled(csv);
    columnsLabel_->setEnabled(csv);
    Preview();
}

void ImportDialog::ColumnsChosen() {
    const int custom = columns_->count() - 1;
    // Choosing one's own names changes nothing in the request, as the field still holds the same
    // text, so the files need not be read again.
    if (columns_->currentIndex() == custom) {
        columnNames_->setFocus();
        return;  // the names stay as they are, to be changed
    }
    // setText does not emit textEdited, so the preview has to be called for here.
    columnNames_->setText(columns_->currentData().toStringList().join(QStringLiteral(", ")));
    Preview();
}

// Makes the box follow the typed names: the entry with exactly these names in this order, or the
// last one, for the author's own, when none matches.
void ImportDialog::ColumnNamesEdited() {
    const QStringList names = CsvColumnNamesOf(columnNames_->text());
    int chosen = columns_->count() - 1;
    for (int i = 0; i < chosen; ++i) {
        if (columns_->itemData(i).toStringList() == names) {
            chosen = i;
            break;
        }
    }
    {
        // Unblocked, the change of index would run ColumnsChosen, which rewrites the field under
        // the author's cursor and reads the files without waiting for the pause.
        const QSignalBlocker quiet(columns_);
        columns_->setCurrentIndex(chosen);
    }
    // The layout follows the typing; the files are read again after a pause, and until then
    // nothing is imported by names the preview has not shown.
    Describe();
    import_->setEnabled(false);
    namesPause_.start();
}

// Shows how the chosen format is read, with its sample. False when the column names cannot be
// used: the error then stands in place of the words, the sample is empty and the tier is left
// alone. It reads no chosen files, so it can run at every key.
bool ImportDialog::Describe() {
    const ImportRequest request = Request();
    const FormatDescription description = DescribeFormat(request.format, request.columns);
    if (!description.error.isEmpty()) {
        words_->setStyleSheet(kFailureStyle);
        words_->setText(QStringLiteral("Столбцы не прочитать: %1").arg(description.error));
        sample_->clear();
        return false;
    }
    words_->setStyleSheet(QString());
    words_->setText(description.words);
    sample_->setPlainText(description.sample);
    // A file that cannot say its tier needs one from here.
    if (!description.givesTiers && tier_->currentIndex() == 0) {
        // The box's signal runs Preview, which calls Describe: unblocked, one preview would start
        // another inside it and read the files twice. Index 1 means tier 1 where the file names
        // none; choosing index 0 by hand for such a format comes back to 1 in the same way.
        const QSignalBlocker quiet(tier_);
        tier_->setCurrentIndex(1);
    }
    return true;
}

// Replaces the notes shown before; an empty list brings back the placeholder, which says that
// there are none.
void ImportDialog::ShowNotes(const QStringList& lines) {
    notes_->setPlainText(lines.join(QLatin1Char('\n')));
}

// Starts by taking back everything the last preview showed and turning the import button off, so
// each early return below leaves it off. A waiting reading of typed names is dropped, since this
// one already uses them.
void ImportDialog::Preview() {
    namesPause_.stop();
    preview_->setRowCount(0);
    import_->setEnabled(false);
    summary_->setStyleSheet(QString());
    if (!Describe()) {
        summary_->setText(QStringLiteral("Исправьте названия столбцов выше."));
        ShowNotes({});
        return;
    }
    if (files_.isEmpty()) {
        summary_->setText(QStringLiteral("Выберите файлы: здесь появятся их первые вопросы."));
        ShowNotes({});
        return;
    }
    // Override cursors are stacked, so this one needs its own restore as soon as the reading is
    // done. The reading runs on the window's thread, and the dialog does not respond until it
    // ends.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The request is made only now, after Describe, so it carries the tier that the box ended up
    // showing.
    const bases::ImportSources sources = ReadForImport(Request());
    QApplication::restoreOverrideCursor();

    const QString why = WhyNothingImports(sources, false);
    if (!why.isEmpty()) {
        // The first line of the reason becomes the summary and the others go to the notes. A
        // reason of one line leaves the notes empty.
        QStringList lines = why.split(QLatin1Char('\n'));
        summary_->setStyleSheet(kFailureStyle);
        summary_->setText(lines.takeFirst());
        ShowNotes(lines);
        return;
    }
    // No more rows than the table has room for, and fewer when the files hold fewer questions; the
    // summary below still counts them all.
    const auto shown = std::min<size_t>(sources.questions.size(), kShownQuestions);
    preview_->setRowCount(static_cast<int>(shown));
    for (size_t i = 0; i < shown; ++i) {
        const bases::ImportedQuestion& imported = sources.questions[i];
        const authoring::Question& q = imported.question;
        // A line below 1 is shown as 1. With several files the file's name goes before it, as in
        // "geo.csv:12", since a line number alone would not tell which file is meant.
        QString where = QString::number(std::max(q.line, 1));
        if (files_.size() > 1) {
            where.prepend(QFileInfo(QString::fromStdString(imported.source)).fileName() +
                          QLatin1Char(':'));
        }
        QStringList wrong;
        // The right answer is told by its index from 0, and the wrong ones keep their order: with
        // answers A, B, C, D and right = 2, one column shows C and the next "A · B · D".
        for (size_t a = 0; a < q.answers.size(); ++a) {
            if (static_cast<int32_t>(a) != q.right) {
                wrong << QString::fromStdString(q.answers[a]);
            }
        }
        const int row = static_cast<int>(i);
        preview_->setItem(row, 0, Cell(where));
        preview_->setItem(row, 1, Cell(QString::number(q.tier)));
        preview_->setItem(row, 2, Cell(QString::fromStdString(q.text)));
        preview_->setItem(row, 3,
                          Cell(QString::fromStdString(q.answers[static_cast<size_t>(q.right)])));
        preview_->setItem(row, 4, Cell(wrong.join(QStringLiteral(" · "))));
    }

    QString summary = QStringLiteral("Вопросов в файлах: %1").arg(sources.questions.size());
    summary += shown < sources.questions.size()
                   ? QStringLiteral(", вот первые %1 — так они будут импортированы.").arg(shown)
                   : QStringLiteral(" — так они будут импортированы.");
    summary += QStringLiteral(" Вопросы, которые уже есть в базе, будут пропущены.");
    QStringList lines;
    for (const bases::ImportMessage& note : sources.notes) {
        // Checked before a line is added, so the closing line appears only when notes are left
        // over: 20 notes give 20 lines, 23 give 20 lines and one saying that there are 3 more.
        if (lines.size() == kMostNotesShown) {
            lines << QStringLiteral("…и ещё %1.").arg(sources.notes.size() - kMostNotesShown);
            break;
        }
        lines << ImportNoteLine(note);
    }
    if (!lines.isEmpty()) {
        // Counts all the notes, also those left out of the box.
        summary += QStringLiteral(" Замечаний: %1.").arg(sources.notes.size());
    }
    summary_->setText(summary);
    ShowNotes(lines);
    // Reached only when the names could be used, files were chosen and no reason against the
    // import was found.
    import_->setEnabled(true);
}

}  // namespace editor

/*
 * Shows each question as a modal dialog and turns the answer into a plain value. The methods block
 * until the dialog closes and keep no state between calls; the recent places alone persist, in
 * QSettings. For most questions a cancelled dialog becomes an empty optional, while AskUnsaved,
 * AskSaveFirst and AskButtons map it to one of their ordinary answers. Export asks twice, first
 * for format and tier through a shared helper and then for the file.
 */
#include "editor/ScreenDialogs.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "editor/ImportDialog.h"

namespace editor {
namespace {

const QString kTitle = QStringLiteral("Редактор баз вопросов");

// name is the value handed back to the caller, shown the label in the list.
struct FormatChoice {
    const char* name;
    const char* shown;
};

// The names also serve as the extension of the suggested file in AskExport.
const FormatChoice kExportFormats[] = {
    {"csv", "CSV — таблица в UTF-8"},
    {"gift", "GIFT"},
    {"aiken", "Aiken"},
};

// A dialog of a format and a tier; the tier choices' first entry stands for 0.
template <size_t N>
std::optional<std::pair<QString, int>> AskFormatAndTier(QWidget* parent, const QString& title,
                                                        const FormatChoice (&formats)[N],
                                                        const QStringList& tiers) {
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* format = new QComboBox(&dialog);
    for (const FormatChoice& choice : formats) {
        // The name travels as the item's data, so the labels can be reworded without changing what
        // is returned.
        format->addItem(QString::fromUtf8(choice.shown), QString::fromUtf8(choice.name));
    }
    auto* tier = new QComboBox(&dialog);
    tier->addItems(tiers);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("&Формат:"), format);
    form->addRow(QStringLiteral("&Уровень:"), tier);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The widgets belong to the dialog on the stack, so the choices are read before it goes out of
    // scope. The tier is the bare index in the list.
    return std::make_pair(format->currentData().toString(), tier->currentIndex());
}

}  // namespace

UnsavedChoice ScreenDialogs::AskUnsaved(QWidget* parent) {
    const auto answer = QMessageBox::question(
        parent, kTitle, QStringLiteral("Изменения не сохранены. Сохранить их?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save) {
        return UnsavedChoice::Save;
    }
    // Whatever is neither Save nor Discard counts as Cancel, so closing the box does not throw
    // edits away.
    return answer == QMessageBox::Discard ? UnsavedChoice::Discard : UnsavedChoice::Cancel;
}

bool ScreenDialogs::AskSaveFirst(QWidget* parent, const QString& why) {
    return QMessageBox::question(parent, kTitle, why, QMessageBox::Save | QMessageBox::Cancel,
                                 QMessageBox::Save) == QMessageBox::Save;
}

// ok tells a cancelled dialog from an accepted empty field: the latter returns an empty string,
// which the caller has to judge.
std::optional<QString> ScreenDialogs::AskBaseName(QWidget* parent) {
    bool ok = false;
    const QString name =
        QInputDialog::getText(parent, QStringLiteral("Новая база"),
                              QStringLiteral("Название базы, как его увидят игроки в списке баз:"),
                              QLineEdit::Normal, QString(), &ok);
    if (!ok) {
        return std::nullopt;
    }
    return name;
}

// The field starts with the current name, so accepting it untouched returns that same name.
std::optional<QString> ScreenDialogs::AskNewBaseName(QWidget* parent, const QString& current) {
    bool ok = false;
    const QString name = QInputDialog::getText(
        parent, QStringLiteral("Переименовать базу"),
        QStringLiteral("Новое название базы, как его увидят игроки в списке баз:"),
        QLineEdit::Normal, current, &ok);
    if (!ok) {
        return std::nullopt;
    }
    return name;
}

std::optional<int> ScreenDialogs::AskChoice(QWidget* parent, const QString& title,
                                            const QString& label, const QStringList& choices) {
    bool ok = false;
    // The list is not editable, so the answer is one of the choices.
    const QString chosen = QInputDialog::getItem(parent, title, label, choices, 0, false, &ok);
    if (!ok) {
        return std::nullopt;
    }
    // The index is found again by text, so the labels must differ: with equal ones the first index
    // is returned.
    return static_cast<int>(choices.indexOf(chosen));
}

std::optional<ImportRequest> ScreenDialogs::AskImport(QWidget* parent, const QString& baseName) {
    ImportDialog dialog(baseName, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.Request();
}

// Tier 0 means all three, and 1 to 3 are the tiers themselves, because the list's first entry
// stands for all. For a base "Quiz", choosing CSV and the third entry suggests "Quiz.csv" and
// returns tier 2.
std::optional<ExportRequest> ScreenDialogs::AskExport(QWidget* parent, const QString& baseName) {
    const auto chosen = AskFormatAndTier(
        parent, QStringLiteral("Экспорт базы «%1»").arg(baseName), kExportFormats,
        {QStringLiteral("все три"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    if (!chosen) {
        return std::nullopt;
    }
    const QString file = QFileDialog::getSaveFileName(parent, QStringLiteral("Экспорт в файл"),
                                                      baseName + QLatin1Char('.') + chosen->first);
    // Cancelling the file dialog gives up the whole export, including the format already chosen.
    if (file.isEmpty()) {
        return std::nullopt;
    }
    return ExportRequest{chosen->first, file, chosen->second};
}

std::optional<QString> ScreenDialogs::AskFolderOrFile(QWidget* parent, bool folder) {
    const QString path =
        folder ? QFileDialog::getExistingDirectory(parent, QStringLiteral("Папка игры или баз"))
               : QFileDialog::getOpenFileName(
                     parent, QStringLiteral("Файл вопросов или список баз"), QString(),
                     QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*)"));
    // Both file dialogs report a cancel as an empty path.
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

// Returns the position of the pressed button in buttons. With three labels the first is the
// default and gives 0, while Esc or closing the box gives 2, so the last label should be the
// choice that is right for backing out.
int ScreenDialogs::AskButtons(QWidget* parent, const QString& title, const QString& text,
                              const QStringList& buttons) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    std::vector<QPushButton*> made;
    for (const QString& label : buttons) {
        made.push_back(box.addButton(label, QMessageBox::AcceptRole));
    }
    // Leaves before exec, as a message box without buttons would show an OK of its own.
    if (made.empty()) {
        return -1;
    }
    box.setDefaultButton(made.front());
    box.setEscapeButton(made.back());
    box.exec();
    const auto chosen = std::find(made.begin(), made.end(), box.clickedButton());
    // A clicked button that is not in the list is treated like Esc and gives the last index.
    return chosen == made.end() ? static_cast<int>(made.size()) - 1
                                : static_cast<int>(chosen - made.begin());
}

// The folder chosen is returned as it is; whether it is empty, as the caption asks, is not checked
// here.
std::optional<QString> ScreenDialogs::AskSaveAsPlace(QWidget* parent, bool folder) {
    const QString path =
        folder ? QFileDialog::getExistingDirectory(
                     parent, QStringLiteral("Сохранить базы в папку (пустую или новую)"))
               : QFileDialog::getSaveFileName(parent, QStringLiteral("Сохранить файл вопросов как"),
                                              QString(), QStringLiteral("Текстовые файлы (*.txt)"));
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

void ScreenDialogs::ShowHelp(QWidget* parent, const QString& title, const QString& html) {
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* page = new QTextBrowser(&dialog);
    page->setHtml(html);
    // Links to outside pages are not handed to the desktop's browser.
    page->setOpenExternalLinks(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    // The Close button has the reject role, so it is rejected that has to be connected.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(page);
    layout->addWidget(buttons);
    dialog.resize(680, 600);
    dialog.exec();
}

QStringList ScreenDialogs::RecentPlaces() {
    // The organisation, application and key must match those in SetRecentPlaces. With nothing
    // stored the result is an empty list.
    return QSettings(QStringLiteral("brivlo"), QStringLiteral("brivlo-editor"))
        .value(QStringLiteral("recent"))
        .toStringList();
}

// Replaces the whole stored list; order, duplicates and length are left to the caller.
void ScreenDialogs::SetRecentPlaces(const QStringList& places) {
    QSettings(QStringLiteral("brivlo"), QStringLiteral("brivlo-editor"))
        .setValue(QStringLiteral("recent"), places);
}

void ScreenDialogs::Tell(QWidget* parent, const QString& title, const QString& text, bool failure) {
    if (failure) {
        QMessageBox::critical(parent, title, text);
    } else {
        QMessageBox::information(parent, title, text);
    }
}

}  // namespace editor

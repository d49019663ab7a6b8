// What the editor asks the author, in one place: the window asks through this, the program gives
// it the dialogs on screen, and the tests answer for the author.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace editor {

enum class UnsavedChoice { Save, Discard, Cancel };

struct ImportRequest {
    QString format;  // a name the import formats know ("csv")
    QStringList files;
    int tier = 0;  // 1 to 3 for questions that do not say their tier; 0: they all say it
    // csv: what each column holds, by the names of brivlo-base import --columns; empty to go by
    // the header row or the six columns.
    QStringList columns = {};
};

struct ExportRequest {
    QString format;
    QString file;
    int tier = 0;  // 0: all three
};

class EditorDialogs {
  public:
    virtual ~EditorDialogs() = default;
    // Changes are not saved: save them, drop them, or stay?
    virtual UnsavedChoice AskUnsaved(QWidget* parent) = 0;
    // Before import and export, which work on the saved files.
    virtual bool AskSaveFirst(QWidget* parent, const QString& why) = 0;
    virtual std::optional<QString> AskBaseName(QWidget* parent) = 0;
    // A base's new name, the current one offered; nothing unless a dialog answers.
    virtual std::optional<QString> AskNewBaseName(QWidget* /*parent*/, const QString& /*current*/) {
        return std::nullopt;
    }
    // One of the choices, by its place.
    virtual std::optional<int> AskChoice(QWidget* parent, const QString& title,
                                         const QString& label, const QStringList& choices) = 0;
    virtual std::optional<ImportRequest> AskImport(QWidget* parent, const QString& baseName) = 0;
    virtual std::optional<ExportRequest> AskExport(QWidget* parent, const QString& baseName) = 0;
    virtual std::optional<QString> AskFolderOrFile(QWidget* parent, bool folder) = 0;
    // A question answered by one of its buttons (the first is the default, the last the one
    // Escape gives): the place of the one chosen.
    virtual int AskButtons(QWidget* parent, const QString& title, const QString& text,
                           const QStringList& buttons) {
        return AskChoice(parent, title, text, buttons).value_or(buttons.size() - 1);
    }
    // Where «Сохранить как…» writes: a folder for a list of bases, else a tier file. Nothing
    // unless a dialog answers.
    virtual std::optional<QString> AskSaveAsPlace(QWidget* /*parent*/, bool /*folder*/) {
        return std::nullopt;
    }
    virtual void Tell(QWidget* parent, const QString& title, const QString& text, bool failure) = 0;
    // The places opened last, newest first, kept from one run to the next; nothing kept unless
    // the dialogs keep it.
    virtual QStringList RecentPlaces() { return {}; }
    virtual void SetRecentPlaces(const QStringList& /*places*/) {}
    // A page of help, in simple HTML.
    virtual void ShowHelp(QWidget* parent, const QString& title, const QString& html) {
        Tell(parent, title, html, false);
    }
};

}  // namespace editor

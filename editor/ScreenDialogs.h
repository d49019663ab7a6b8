// The editor's questions to the author as dialogs on screen.
#pragma once

#include "editor/EditorDialogs.h"

namespace editor {

// Implements EditorDialogs with real Qt dialogs, so code written against that interface need not
// know how a question is asked. It has no fields: each call stands alone, and calls may come in
// any order.
class ScreenDialogs : public EditorDialogs {
  public:
    UnsavedChoice AskUnsaved(QWidget* parent) override;
    bool AskSaveFirst(QWidget* parent, const QString& why) override;
    std::optional<QString> AskBaseName(QWidget* parent) override;
    std::optional<QString> AskNewBaseName(QWidget* parent, const QString& current) override;
    // Gives the index in choices, or nothing when cancelled.
    std::optional<int> AskChoice(QWidget* parent, const QString& title, const QString& label,
                                 const QStringList& choices) override;
    std::optional<ImportRequest> AskImport(QWidget* parent, const QString& baseName) override;
    std::optional<ExportRequest> AskExport(QWidget* parent, const QString& baseName) override;
    std::optional<QString> AskFolderOrFile(QWidget* parent, bool folder) override;
    // Cancelling has no value of its own: it gives the last button's index, and -1 means that no
    // buttons were passed.
    int AskButtons(QWidget* parent, const QString& title, const QString& text,
                   const QStringList& buttons) override;
    std::optional<QString> AskSaveAsPlace(QWidget* parent, bool folder) override;
    void Tell(QWidget* parent, const QString& title, const QString& text, bool failure) override;
    void ShowHelp(QWidget* parent, const QString& title, const QString& html) override;
    // In the user's settings of the editor (QSettings).
    QStringList RecentPlaces() override;
    // Overwrites the stored list, so pass the full one.
    void SetRecentPlaces(const QStringList& places) override;
};

}  // namespace editor

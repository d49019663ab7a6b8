// The editor on a copy of the shipped bases, with the author's answers to its questions scripted,
// for the tests of the editor's habits.
#pragma once

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <filesystem>
#include <memory>

#include "bases/TierDocument.h"
#include "editor/EditorWindow.h"
#include "tests/common/TempFolder.h"

namespace editortest {

// Types text into a widget as the keyboard does, a key event a character (QTest's own typing
// knows only ASCII).
inline void TypeInto(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

// The author's answers, given before the action that asks; what the editor told, kept.
class ScriptedDialogs : public editor::EditorDialogs {
  public:
    editor::UnsavedChoice unsaved = editor::UnsavedChoice::Cancel;
    bool saveFirst = true;
    std::optional<QString> baseName;
    std::optional<int> choice;
    std::optional<QString> path;         // the folder or file chosen in a file dialog
    std::optional<QString> saveAsPlace;  // the place chosen for «Сохранить как…»
    std::optional<editor::ImportRequest> import;  // what the import dialog is answered
    int exportAsked = 0;
    QStringList recent;  // the recent places, kept here and not in the user's settings
    QStringList told;
    QList<bool> toldFailure;  // for each told text, whether it was told as a failure

    editor::UnsavedChoice AskUnsaved(QWidget*) override { return unsaved; }
    bool AskSaveFirst(QWidget*, const QString&) override { return saveFirst; }
    std::optional<QString> AskBaseName(QWidget*) override { return baseName; }
    std::optional<QString> AskNewBaseName(QWidget*, const QString&) override { return baseName; }
    std::optional<int> AskChoice(QWidget*, const QString&, const QString&,
                                 const QStringList&) override {
        return choice;
    }
    std::optional<editor::ImportRequest> AskImport(QWidget*, const QString&) override {
        return import;
    }
    std::optional<editor::ExportRequest> AskExport(QWidget*, const QString&) override {
        ++exportAsked;
        return std::nullopt;
    }
    std::optional<QString> AskFolderOrFile(QWidget*, bool) override { return path; }
    std::optional<QString> AskSaveAsPlace(QWidget*, bool) override { return saveAsPlace; }
    void Tell(QWidget*, const QString&, const QString& text, bool failure) override {
        told << text;
        toldFailure << failure;
    }
    QStringList RecentPlaces() override { return recent; }
    void SetRecentPlaces(const QStringList& places) override { recent = places; }
};

class EditorFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.path() / "base");
        for (const auto& entry : std::filesystem::directory_iterator(BRIVLO_SOURCE_DIR "/base")) {
            std::filesystem::copy_file(entry.path(),
                                       folder.path() / "base" / entry.path().filename());
        }
        window = std::make_unique<editor::EditorWindow>(dialogs);
        ASSERT_TRUE(window->OpenPath(QString::fromStdString(folder.path().string())));
    }

    // On screen and active, so that keys reach it as they reach the author's window.
    void ShowActive() {
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QAction* Action(const char* name) const {
        return window->findChild<QAction*>(QString::fromLatin1(name));
    }
    void Trigger(const char* name) {
        QAction* action = Action(name);
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
    QLineEdit* Edit(editor::Field field) const { return window->Pane()->Edit(field); }
    const bases::BaseLibrary& Library() const { return *window->Library(); }
    const bases::TierDocument& Tier(int base, int tier) const {
        return Library().Document(
            Library().Bases()[static_cast<size_t>(base)].tiers[static_cast<size_t>(tier)]);
    }

    testsupport::TempFolder folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<editor::EditorWindow> window;
};

}  // namespace editortest

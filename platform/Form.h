// The base of every window of the game: a top-level widget whose lifecycle runs through the
// form registry (FormRegistry.h), with the event procedures the windows override.
#pragma once

#include <QWidget>

namespace platform {

class Form : public QWidget {
    Q_OBJECT
  public:
    explicit Form(const QString& name, QWidget* parent = nullptr);

    // Runs once, when the window is loaded, before it is first shown.
    virtual void Form_Load() {}
    // Runs when the window is about to close; setting cancel keeps it open.
    virtual void Form_Unload(bool& cancel) { (void)cancel; }
    // A typed character, as its code in the Windows Cyrillic code page.
    virtual void Form_KeyPress(int keyAscii) { (void)keyAscii; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace platform

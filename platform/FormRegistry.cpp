#include "platform/FormRegistry.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include "platform/FirstFrame.h"

namespace platform::forms {
namespace {

QHash<QString, Factory>& Factories() {
    static QHash<QString, Factory> factories;
    return factories;
}

QHash<QString, QPointer<Form>>& Loaded() {
    static QHash<QString, QPointer<Form>> loaded;
    return loaded;
}

bool quitWhenLastWindowCloses = false;

// Ends the program when no window of it is left on screen. Checked once the current event
// is done, so that a window closing while it opens the next one does not end the game.
void QuitWhenNoWindowIsLeft() {
    if (!quitWhenLastWindowCloses) {
        return;
    }
    QTimer::singleShot(0, qApp, [] {
        if (!AnyWindowIsOpen()) {
            // exit, not quit: quit would first send every hidden window a close event.
            QCoreApplication::exit(0);
        }
    });
}

}  // namespace

bool AnyWindowIsOpen() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Tool windows share bits with popups: compare the type, not the flags.
        const Qt::WindowType type = widget->windowType();
        if (widget->isVisible() && type != Qt::Popup && type != Qt::ToolTip) {
            return true;
        }
    }
    return false;
}

void SetQuitWhenLastWindowCloses(bool on) {
    quitWhenLastWindowCloses = on;
    QApplication::setQuitOnLastWindowClosed(false);  // the check above takes its place
}

bool Register(const QString& name, Factory factory) {
    Factories().insert(name, std::move(factory));
    return true;
}

Form* Find(const QString& name) {
    const auto it = Loaded().constFind(name);
    return it == Loaded().constEnd() ? nullptr : it->data();
}

Form* Load(const QString& name) {
    if (Form* form = Find(name)) {
        return form;
    }
    const auto factory = Factories().constFind(name);
    if (factory == Factories().constEnd()) {
        qWarning("No window is registered under the name %s", qPrintable(name));
        return nullptr;
    }
    Form* form = (*factory)();
    Loaded().insert(name, form);
    form->Form_Load();
    return form;
}

Form* Show(const QString& name) {
    Form* form = Load(name);
    if (form) {
        form->show();
        form->raise();
        form->activateWindow();
    }
    return form;
}

Form* ShowFirst(const QString& name, std::function<void()> afterFirstFrame) {
    Form* form = Load(name);
    if (!form) {
        afterFirstFrame();
        return nullptr;
    }
    form->show();
    AfterFirstFrame(form, [window = QPointer<Form>(form), work = std::move(afterFirstFrame)] {
        if (window && !window->isMinimized()) {
            window->raise();
            window->activateWindow();
        }
        work();
    });
    return form;
}

Form* ShowMinimized(const QString& name) {
    Form* form = Load(name);
    if (form) {
        form->showMinimized();
    }
    return form;
}

bool Unload(Form* form) {
    if (!form) {
        return true;
    }
    if (!form->isVisible()) {
        // A window that was loaded but never shown has no close event of its own to run.
        bool cancel = false;
        form->Form_Unload(cancel);
        if (cancel) {
            return false;
        }
        Forget(form);
        form->deleteLater();
        return true;
    }
    return form->close();
}

void Forget(Form* form) {
    for (auto it = Loaded().begin(); it != Loaded().end();) {
        if (it->isNull() || it->data() == form) {
            it = Loaded().erase(it);
        } else {
            ++it;
        }
    }
    QuitWhenNoWindowIsLeft();
}

}  // namespace platform::forms

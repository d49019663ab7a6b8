#include "packaging/launcher/ErrorWindow.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <cerrno>

namespace launcher {

namespace {

// A path longer than the screen is wide (a folder name of hundreds of letters) could not be
// wrapped and would run off the screen: it gets a place to break every so many characters.
QString Wrappable(const QString& text) {
    constexpr int kMostUnbroken = 60;
    QString wrappable;
    int unbroken = 0;
    for (const QChar c : text) {
        unbroken = c.isSpace() ? 0 : unbroken + 1;
        if (unbroken > kMostUnbroken) {
            wrappable += QChar(0x200B);  // zero-width space
            unbroken = 1;
        }
        wrappable += c;
    }
    return wrappable;
}

[[noreturn]] void ShowInThisProcess(const std::string& text) {
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (quiet >= 0) {
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
    }
    int argc = 1;
    char name[] = "brivlo";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Знатокус .ЗЕТ"),
                    Wrappable(QString::fromStdString(text)), QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Закрыть"));
    box.exec();
    ::_exit(0);
}

}  // namespace

void ShowErrorWindow(const std::string& text) {
    const pid_t child = ::fork();
    if (child == 0) {
        ShowInThisProcess(text);
    }
    if (child < 0) {
        return;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace launcher

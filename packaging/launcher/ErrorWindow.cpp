#include "packaging/launcher/ErrorWindow.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <cerrno>

namespace launcher {

namespace {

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
                    QString::fromStdString(text), QMessageBox::Ok);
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

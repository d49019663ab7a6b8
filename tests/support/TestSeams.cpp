/*
 * SetUp installs handlers that serve the whole test run, while the recorded boxes, the hook and
 * the yes/no answer are shared state that outlives a test until ClearMessageBoxes resets all
 * three.
 */
#include "tests/support/TestSeams.h"

#include <QApplication>
#include <QWidget>

#include "platform/ProgramEnd.h"

namespace testsupport {
namespace {
std::function<void(const platform::MessageBoxRequest&)> hook;
int yesNoAnswer = platform::kMsgResultNo;
}  // namespace

std::vector<platform::MessageBoxRequest>& MessageBoxes() {
    static std::vector<platform::MessageBoxRequest> boxes;
    return boxes;
}

void ClearMessageBoxes() {
    MessageBoxes().clear();
    hook = nullptr;
    yesNoAnswer = platform::kMsgResultNo;
}

void AnswerYesNoBoxes(int result) {
    yesNoAnswer = result;
}

void OnMessageBox(std::function<void(const platform::MessageBoxRequest&)> h) {
    hook = std::move(h);
}

void CloseAllWindows() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        widget->hide();
        widget->deleteLater();
    }
    // Tests run without app.exec(), so the deferred deletions are delivered by hand here.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void SeamsEnvironment::SetUp() {
    platform::SetMessageBoxHandler([](const platform::MessageBoxRequest& request) {
        MessageBoxes().push_back(request);
        if (hook) {
            hook(request);
        }
        // The mask drops the higher style flags before the comparison. The answer is read after
        // the hook ran, so a hook may still change it.
        return (request.style & 0x07) == platform::kMsgYesNo ? yesNoAnswer : platform::kMsgResultOk;
    });
    platform::SetEndProgramHandler([](int status) { throw ProgramEnded{status}; });
    platform::InstallEngineFatalStops();
}

}  // namespace testsupport

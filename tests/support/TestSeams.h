// Seams for window tests: every message box is recorded and answered at once (OK, or «Нет» for a
// «Да» / «Нет» box, unless a test says otherwise), and the end of the program throws
// ProgramEnded instead of ending the test process.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <vector>

#include "platform/MessageBox.h"

namespace testsupport {

struct ProgramEnded {
    int status;
};

// The boxes shown since the last Clear(), in order.
std::vector<platform::MessageBoxRequest>& MessageBoxes();
void ClearMessageBoxes();

// Runs once per box, before it is answered (e.g. to look at the windows while it is "open").
void OnMessageBox(std::function<void(const platform::MessageBoxRequest&)> hook);

// The answer to every «Да» / «Нет» box from now until the next Clear(): kMsgResultYes or
// kMsgResultNo.
void AnswerYesNoBoxes(int result);

// Closes and destroys every top-level window, so each test starts with none.
void CloseAllWindows();

class SeamsEnvironment : public ::testing::Environment {
  public:
    void SetUp() override;
};

}  // namespace testsupport

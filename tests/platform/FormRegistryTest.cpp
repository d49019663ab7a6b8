#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>

#include "platform/FormRegistry.h"
#include "tests/support/TestSeams.h"

namespace {

// A window that counts its events and may refuse to close.
class CountingForm : public platform::Form {
  public:
    CountingForm() : Form(QStringLiteral("CountingForm")) { ++created; }
    void Form_Load() override { ++loads; }
    void Form_Unload(bool& cancel) override {
        ++unloads;
        cancel = refuse;
    }
    void Form_KeyPress(int keyAscii) override { keys.push_back(keyAscii); }

    int loads = 0;
    int unloads = 0;
    bool refuse = false;
    std::vector<int> keys;
    static inline int created = 0;
};
BRIVLO_REGISTER_FORM(CountingForm);

class FormRegistryTest : public ::testing::Test {
  protected:
    void TearDown() override { testsupport::CloseAllWindows(); }
};

// Showing a loaded window reuses it; after Unload the next show builds a fresh one.
TEST_F(FormRegistryTest, ShowReusesTheLoadedWindowAndUnloadDestroysIt) {
    const int before = CountingForm::created;
    auto* first = static_cast<CountingForm*>(platform::forms::Show("CountingForm"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), "CountingForm");
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->loads, 1);
    EXPECT_EQ(platform::forms::Show("CountingForm"), first);
    EXPECT_EQ(first->loads, 1);

    EXPECT_TRUE(platform::forms::Unload(first));
    EXPECT_EQ(platform::forms::Find("CountingForm"), nullptr);
    auto* second = static_cast<CountingForm*>(platform::forms::Show("CountingForm"));
    EXPECT_EQ(CountingForm::created, before + 2);
    EXPECT_EQ(second->loads, 1);
    EXPECT_EQ(second->unloads, 0);
}

// A Form_Unload that cancels keeps the window open and loaded, also for the close button.
TEST_F(FormRegistryTest, CancelledUnloadKeepsTheWindow) {
    auto* form = static_cast<CountingForm*>(platform::forms::Show("CountingForm"));
    form->refuse = true;
    EXPECT_FALSE(platform::forms::Unload(form));
    QCloseEvent close;
    QApplication::sendEvent(form, &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_EQ(form->unloads, 2);
    EXPECT_EQ(platform::forms::Find("CountingForm"), form);
    EXPECT_TRUE(form->isVisible());
    form->refuse = false;
}

// Keys that type a character reach Form_KeyPress with their Windows-1251 code; others do not.
TEST_F(FormRegistryTest, KeyPressGetsTheCharacterCode) {
    auto* form = static_cast<CountingForm*>(platform::forms::Show("CountingForm"));
    const struct {
        Qt::Key key;
        QString text;
    } presses[] = {{Qt::Key_A, "a"},         {Qt::Key_1, "1"},       {Qt::Key_Return, "\r"},
                   {Qt::Key_Escape, "\x1b"}, {Qt::Key_Left, ""},     {Qt::Key_F1, ""},
                   {Qt::Key_Shift, ""},      {Qt::Key_unknown, "Я"}, {Qt::Key_unknown, "日"}};
    for (const auto& p : presses) {
        QKeyEvent press(QEvent::KeyPress, p.key, Qt::NoModifier, p.text);
        QApplication::sendEvent(form, &press);
    }
    EXPECT_EQ(form->keys, (std::vector<int>{'a', '1', 13, 27, 0xDF, '?'}));
}

// Setup windows are tool windows; one on screen keeps the game running.
TEST_F(FormRegistryTest, ToolWindowsCountAsOpenWindows) {
    EXPECT_FALSE(platform::forms::AnyWindowIsOpen());
    auto* form = platform::forms::Show("CountingForm");
    form->setWindowFlags(Qt::Tool);
    form->show();
    EXPECT_TRUE(platform::forms::AnyWindowIsOpen());
    form->hide();
    EXPECT_FALSE(platform::forms::AnyWindowIsOpen());
}

}  // namespace

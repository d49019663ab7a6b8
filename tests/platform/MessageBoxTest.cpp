/*
 * Checks message boxes in two ways: as requests recorded by the test seams, and as real modal
 * QMessageBox windows driven from a timer. Which of the two MsgBox does depends on a handler
 * shared by the whole process, so the tests that take it out put the recording one back at their
 * end. The last test follows a fatal stop of the engine through the same recorded boxes to the end
 * of the program, which arrives here as an exception.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "engine/FatalStop.h"
#include "platform/MessageBox.h"
#include "platform/ProgramEnd.h"
#include "tests/support/TestSeams.h"

namespace {

// A message box without a title of its own carries the program's title; an empty one stays.
TEST(MessageBoxTest, DefaultTitleIsTheProgramsName) {
    testsupport::ClearMessageBoxes();
    EXPECT_EQ(platform::MsgBox("a"), platform::kMsgResultOk);
    platform::MsgBox("b", platform::kMsgCritical, "");
    platform::MsgBox("c", platform::kMsgInformation, "Ответ");
    ASSERT_EQ(testsupport::MessageBoxes().size(), 3u);
    EXPECT_EQ(testsupport::MessageBoxes()[0].title, "Brivlo");
    EXPECT_EQ(testsupport::MessageBoxes()[1].title, "");
    // The number is written out, so a changed value of kMsgInformation fails here.
    EXPECT_EQ(testsupport::MessageBoxes()[2].style, 64);
}

// The real box shows the style's icon, the title and the text with its CR LF breaks, and its
// one button answers OK.
TEST(MessageBoxTest, RealBoxShowsStyleTitleAndText) {
    const struct {
        int style;
        // A null QString, as in the first case, counts as no title, so the program's is expected.
        QString title;
        QMessageBox::Icon icon;
        QString shownTitle;
    } cases[] = {
        {platform::kMsgOkOnly, QString(), QMessageBox::NoIcon, "Brivlo"},
        {platform::kMsgCritical, "ERROR!", QMessageBox::Critical, "ERROR!"},
        {platform::kMsgInformation, "Ответ", QMessageBox::Information, "Ответ"},
    };
    // Without a handler MsgBox opens the real window and blocks until it is answered.
    platform::SetMessageBoxHandler(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        bool seen = false;
        // Queued before the call, because MsgBox returns only after an answer: the timer fires
        // inside the box's own event loop. The captured locals are still alive then.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_EQ(box->icon(), c.icon);
            EXPECT_EQ(box->windowTitle(), c.shownTitle);
            EXPECT_EQ(box->text(), "Неверно!\nПравильный ответ: 2");
            EXPECT_EQ(box->buttons().size(), 1);
            // Ends the modal loop; without this click MsgBox would not return.
            box->button(QMessageBox::Ok)->click();
        });
        EXPECT_EQ(platform::MsgBox("Неверно!\r\nПравильный ответ: 2", c.style, c.title),
                  platform::kMsgResultOk);
        // An ASSERT in the lambda leaves only the lambda, so this also shows that its checks were
        // reached.
        EXPECT_TRUE(seen);
    }
    // Otherwise later tests would open real boxes and wait for an answer.
    testsupport::SeamsEnvironment().SetUp();  // back to recorded boxes
}

// A «Да» / «Нет» box speaks Russian and answers which button was pressed; Esc and a close of
// the window answer «Нет».
TEST(MessageBoxTest, RealYesNoBoxAnswersYesOrNo) {
    enum class Press { Yes, No, Escape, Close };
    const struct {
        Press press;
        int result;
    } cases[] = {{Press::Yes, platform::kMsgResultYes},
                 {Press::No, platform::kMsgResultNo},
                 {Press::Escape, platform::kMsgResultNo},
                 {Press::Close, platform::kMsgResultNo}};
    platform::SetMessageBoxHandler(nullptr);
    for (const auto& c : cases) {
        // Prints the position in Press, so a failure under 2 is the Escape case.
        SCOPED_TRACE(int(c.press));
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            EXPECT_EQ(box->windowTitle(), "Brivlo");
            ASSERT_EQ(box->buttons().size(), 2);
            EXPECT_EQ(box->button(QMessageBox::Yes)->text(), "Да");
            EXPECT_EQ(box->button(QMessageBox::No)->text(), "Нет");
            switch (c.press) {
                case Press::Yes:
                    box->button(QMessageBox::Yes)->click();
                    break;
                case Press::No:
                    box->button(QMessageBox::No)->click();
                    break;
                case Press::Escape:
                    QTest::keyClick(box, Qt::Key_Escape);
                    break;
                case Press::Close:
                    // No button is clicked here; QMessageBox answers a close with its escape
                    // button, expected to be «Нет».
                    box->close();
                    break;
            }
        });
        EXPECT_EQ(platform::MsgBox("Завершить игру?", platform::kMsgYesNo | platform::kMsgQuestion),
                  c.result);
        EXPECT_TRUE(seen);
    }
    testsupport::SeamsEnvironment().SetUp();  // back to recorded boxes
}

// A fatal stop of the engine shows its box first and then ends the program with status 1.
TEST(MessageBoxTest, EngineFatalStopShowsTheBoxThenEnds) {
    testsupport::ClearMessageBoxes();
    bool endedBeforeTheBox = false;
    bool ended = false;
    // Copies ended at the moment the box appears. Only the catch below sets ended, so a box shown
    // from within FatalStop leaves endedBeforeTheBox false.
    testsupport::OnMessageBox(
        [&](const platform::MessageBoxRequest&) { endedBeforeTheBox = ended; });
    try {
        m1::FatalStop("Нет зарегистрированных вопросов\r\nbase\\a.txt, 0", m1::kStyleCritical,
                      "ERROR!");
    } catch (const testsupport::ProgramEnded& end) {
        ended = true;
        EXPECT_EQ(end.status, 1);
    }
    EXPECT_TRUE(ended);
    EXPECT_FALSE(endedBeforeTheBox);
    ASSERT_EQ(testsupport::MessageBoxes().size(), 1u);
    // The recorded request keeps CR LF, while the real box above shows a bare line feed.
    EXPECT_EQ(testsupport::MessageBoxes()[0].text,
              "Нет зарегистрированных вопросов\r\nbase\\a.txt, 0");
    EXPECT_EQ(testsupport::MessageBoxes()[0].style, 16);
    EXPECT_EQ(testsupport::MessageBoxes()[0].title, "ERROR!");
    testsupport::ClearMessageBoxes();
}

}  // namespace

// Runs GoogleTest inside a QApplication, headless, with message boxes and the end of the
// program answered by the test seams instead of real modal loops and a real exit.
#include <gtest/gtest.h>

#include <QApplication>

#include "tests/support/TestSeams.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new testsupport::SeamsEnvironment);
    return RUN_ALL_TESTS();
}

// The game reads its pictures and its icon without loading any of the system's image plugins
// (dlopen of each, and of the libraries they need, cost the title screen's first frame more
// than the pictures). Its own test program, so that nothing else in the process loads them.
#include <gtest/gtest.h>
#include <link.h>

#include <QApplication>
#include <QDirIterator>
#include <QIcon>
#include <string>
#include <vector>

#include "platform/FormRegistry.h"
#include "platform/Pictures.h"
#include "platform/Resources.h"

namespace {

// The image plugins mapped into this process.
std::vector<std::string> LoadedImagePlugins() {
    std::vector<std::string> plugins;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            const std::string path = info->dlpi_name ? info->dlpi_name : "";
            if (path.find("/imageformats/") != std::string::npos) {
                static_cast<std::vector<std::string>*>(found)->push_back(path);
            }
            return 0;
        },
        &plugins);
    return plugins;
}

TEST(PictureReadingTest, PicturesIconAndTitleScreenLoadNoImagePlugin) {
    int pictures = 0;
    QDirIterator files(QStringLiteral(":/"), {QStringLiteral("*.png")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        for (const qreal ratio : {1.0, 2.0}) {
            EXPECT_FALSE(platform::LoadPicture(path, ratio).isNull()) << path.toStdString();
        }
        ++pictures;
    }
    EXPECT_GE(pictures, 10);
    EXPECT_EQ(platform::ProgramIcon().availableSizes().size(), 6);
    QWidget* title = platform::forms::Show(QStringLiteral("frmLogo"));
    ASSERT_NE(title, nullptr);
    QApplication::processEvents();
    title->grab();
    EXPECT_EQ(LoadedImagePlugins(), std::vector<std::string>{});
}

}  // namespace

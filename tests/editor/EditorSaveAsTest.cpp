// «Сохранить как…» writes the bases as they stand in the editor to another place and goes on
// there; the old place keeps what was saved.
#include "tests/editor/EditorFixture.h"

namespace {

using editor::Field;
using editortest::TypeInto;

class EditorSaveAsTest : public editortest::EditorFixture {};

TEST_F(EditorSaveAsTest, SaveAsWritesTheEditedBasesToAnotherFolder) {
    const std::string listBefore = folder.Read("base/list.txt");
    const std::string tierBefore = folder.Read("base/obshie1.txt");
    TypeInto(Edit(Field::Question), QStringLiteral(" (новое)"));
    const std::string edited = Tier(0, 0).Bytes();
    ASSERT_NE(edited, tierBefore);

    dialogs.saveAsPlace = QString::fromStdString(folder / "copy");
    Trigger("actionSaveAs");
    EXPECT_TRUE(dialogs.told.isEmpty()) << dialogs.told.join('\n').toStdString();
    EXPECT_EQ(folder.Read("copy/list.txt"), listBefore);
    EXPECT_EQ(folder.Read("copy/obshie1.txt"), edited);
    EXPECT_EQ(folder.Read("copy/nauka3.txt"), folder.Read("base/nauka3.txt"));
    EXPECT_EQ(folder.Read("base/obshie1.txt"), tierBefore);  // the old place as it was saved
    EXPECT_EQ(Library().ListPath(), folder / "copy/list.txt");
    EXPECT_FALSE(Library().AnyChanged());
    EXPECT_FALSE(window->isWindowModified());

    // A folder that holds bases already is not written over.
    dialogs.saveAsPlace = QString::fromStdString((folder.path() / "base").string());
    window->Choose({0, 0, 0});
    TypeInto(Edit(Field::Question), QStringLiteral("!"));
    Trigger("actionSaveAs");
    ASSERT_EQ(dialogs.told.size(), 1);
    EXPECT_TRUE(dialogs.told.front().contains(QStringLiteral("уже есть список баз")));
    EXPECT_EQ(folder.Read("base/obshie1.txt"), tierBefore);
}

TEST_F(EditorSaveAsTest, SaveAsOfALoneFileWritesItUnderTheNewName) {
    ASSERT_TRUE(window->OpenPath(QString::fromStdString(folder / "base/nauka2.txt")));
    TypeInto(Edit(Field::Answer4), QStringLiteral("?"));
    const std::string edited = Tier(0, 0).Bytes();
    dialogs.saveAsPlace = QString::fromStdString(folder / "mine.txt");
    Trigger("actionSaveAs");
    EXPECT_EQ(folder.Read("mine.txt"), edited);
    EXPECT_NE(folder.Read("base/nauka2.txt"), edited);
    EXPECT_EQ(Library().Bases().front().tiers.front(), folder / "mine.txt");
    EXPECT_FALSE(Library().AnyChanged());
}

}  // namespace

// The editor's history over many edits: an undo step keeps only the questions it changed, and
// undoing and redoing a long run of edits, a save among them, gives back every file's bytes, the
// title unmarked exactly where they are the bytes saved.
#include <functional>

#include "editor/LibraryEdit.h"
#include "tests/editor/EditorFixture.h"

namespace {

using editor::Field;

// Works on the documents in memory, not on the disk, so the tests can compare states that were
// never saved. Six files are watched, in a fixed order: the three tiers of the first base, then
// those of the second. An edit that reached a third base would go unseen in these comparisons.
class EditorHistoryTest : public editortest::EditorFixture {
  protected:
    // What saving would write for every tier file of the first two bases.
    std::vector<std::string> Files() const {
        std::vector<std::string> files;
        for (int base = 0; base < 2; ++base) {
            for (int tier = 0; tier < 3; ++tier) {
                files.push_back(Tier(base, tier).Bytes());
            }
        }
        return files;
    }
    size_t LastStepKeeps() const {
        // The command on top is the edit just made, as long as nothing has been undone since. On
        // an empty stack command(-1) gives null, and the cast of null, like that of another kind
        // of command, ends in 0.
        const QUndoStack& stack = window->UndoStack();
        const auto* edit =
            dynamic_cast<const editor::LibraryEdit*>(stack.command(stack.count() - 1));
        return edit ? edit->KeptQuestions() : 0;
    }
};

TEST_F(EditorHistoryTest, AStepKeepsOnlyTheQuestionsItChanged) {
    struct Case {
        const char* name;
        std::function<void()> make;
        size_t kept;  // before and after together
    };
    // A question counts once for each side of the edit it stands on. Changed in place it is kept
    // as it was and as it became, 2; an added or a deleted one has a single side, 1. Moving down
    // swaps two neighbours, 2 × 2 = 4; moving to another tier takes from one and adds to the
    // other, 1 + 1 = 2.
    const std::vector<Case> cases = {
        {"typing", [&] { editortest::TypeInto(Edit(Field::Answer2), QStringLiteral("абв")); }, 2},
        {"the right answer", [&] { Trigger("actionRight3"); }, 2},
        {"a new question", [&] { Trigger("actionAddQuestion"); }, 1},
        {"deleting", [&] { Trigger("actionDelete"); }, 1},
        {"moving down", [&] { Trigger("actionMoveDown"); }, 4},
        {"moving to another tier",
         [&] {
             dialogs.choice = 0;
             Trigger("actionMoveTo");
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases run on one window and are not undone, so each starts by going back to the same
        // place, whatever question stands there by now.
        window->Choose({0, 0, 3});
        const int steps = window->UndoStack().count();
        c.make();
        // For typing this also demands merging: three key events have to end as one step.
        ASSERT_EQ(window->UndoStack().count(), steps + 1);
        EXPECT_EQ(LastStepKeeps(), c.kept);
    }
}

TEST_F(EditorHistoryTest, ManyEditsUndoneAndRedoneGiveEveryFileBackByteForByte) {
    const std::vector<std::function<void(int)>> kinds = {
        [&](int k) { editortest::TypeInto(Edit(Field::Question), QStringLiteral(" ё%1").arg(k)); },
        [&](int k) { editortest::TypeInto(Edit(Field::Answer4), QStringLiteral("\t%1").arg(k)); },
        [&](int) { Trigger("actionRight2"); },
        [&](int) { Trigger("actionAddQuestion"); },
        [&](int) { Trigger("actionDuplicate"); },
        [&](int) { Trigger("actionDelete"); },
        [&](int) { Trigger("actionMoveDown"); },
        [&](int) {
            dialogs.choice = 2;
            Trigger("actionMoveTo");
        },
        [&](int k) { editortest::TypeInto(Edit(Field::Extra), QStringLiteral("№%1").arg(k)); },
    };
    std::vector<std::vector<std::string>> states = {Files()};
    std::vector<std::string> saved;
    constexpr int kEdits = 40;
    for (int k = 0; k < kEdits; ++k) {
        // The base and tier pair goes round all six files in six edits. The place is 1 + (k * 7) %
        // 20, from 1 to 20, without repeats within twenty edits: k = 5 gives base 1, tier 2, place
        // 16.
        window->Choose({k % 2, k % 3, 1 + k * 7 % 20});
        kinds[static_cast<size_t>(k) % kinds.size()](k);
        if (k == kEdits / 2) {
            Trigger("actionSave");
            ASSERT_FALSE(Library().AnyChanged());
            saved = Files();
        }
        // An edit that changed nothing (the right answer already right) is no step.
        if (static_cast<size_t>(window->UndoStack().count()) == states.size()) {
            states.push_back(Files());
        }
    }
    const int steps = window->UndoStack().count();
    ASSERT_EQ(static_cast<size_t>(steps) + 1, states.size());
    // More than 30 of the 40 edits must have counted, or the run below would prove little.
    ASSERT_GT(steps, kEdits * 3 / 4);
    // The body sees k already lowered: the first undo leaves steps - 1 edits in force, and the
    // last compares with states[0].
    for (int k = steps; k-- > 0;) {
        Trigger("actionUndo");
        ASSERT_EQ(Files(), states[static_cast<size_t>(k)]) << "undone to step " << k;
        // The mark is judged by bytes, not by the distance from the saved step.
        EXPECT_EQ(window->isWindowModified(), Files() != saved) << "undone to step " << k;
    }
    for (int k = 1; k <= steps; ++k) {
        Trigger("actionRedo");
        ASSERT_EQ(Files(), states[static_cast<size_t>(k)]) << "redone to step " << k;
        EXPECT_EQ(window->isWindowModified(), Files() != saved) << "redone to step " << k;
    }
}

}  // namespace

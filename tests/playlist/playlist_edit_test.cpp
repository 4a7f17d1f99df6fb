/*
 * Exercises the playlist editor's model: a list of entries, one selected index (kNone when there
 * is none), and an actions-enabled flag that follows whether the list is empty. Load replaces the
 * entries and selects the first one, and Add appends. Remove, Up and Down act on the selected
 * entry, and the selection afterwards points at a valid row or is kNone.
 */
#include "common/playlist/playlist_edit.h"

#include <gtest/gtest.h>

namespace playlist {
namespace {

using List = std::vector<std::string>;

// An empty load leaves no selection, and Selected then returns null rather than an entry.
TEST(PlaylistEdit, LoadingSelectsTheFirstEntryAndEnablesTheActions) {
    PlaylistEdit edit;
    edit.Load({});
    EXPECT_FALSE(edit.ActionsEnabled());
    EXPECT_EQ(edit.Selection(), PlaylistEdit::kNone);
    EXPECT_EQ(edit.Selected(), nullptr);
    edit.Load({"a", "b"});
    EXPECT_TRUE(edit.ActionsEnabled());
    EXPECT_EQ(edit.Selection(), 0);
    EXPECT_EQ(*edit.Selected(), "a");
}

TEST(PlaylistEdit, AddingAppendsInOrderAndLeavesTheSelection) {
    PlaylistEdit edit;
    edit.Load({});
    edit.Add({"x", "y", "x"});  // duplicates allowed
    EXPECT_EQ(edit.Entries(), (List{"x", "y", "x"}));
    // Add selects the first entry only when nothing was selected before. An existing selection
    // stays on its row, because new entries go after every existing one.
    EXPECT_EQ(edit.Selection(), 0);  // none before: the first entry
    edit.Select(1);
    edit.Add({"p", "q", "r"});
    EXPECT_EQ(edit.Entries(), (List{"x", "y", "x", "p", "q", "r"}));
    EXPECT_EQ(edit.Selection(), 1);
    EXPECT_TRUE(edit.ActionsEnabled());
}

TEST(PlaylistEdit, RemoveKeepsTheRowOrFallsBackToTheNewLast) {
    struct Case {
        List before;
        int selected;
        List after;
        int selection;
    };
    // Removing a middle or first row keeps the same index, which now holds the next entry.
    // Removing the last row moves the selection to the new last row, 2 to 1 here. Removing the
    // only row leaves kNone and disables the actions.
    const Case cases[] = {
        {{"a", "b", "c"}, 1, {"a", "c"}, 1},
        {{"a", "b", "c"}, 0, {"b", "c"}, 0},
        {{"a", "b", "c"}, 2, {"a", "b"}, 1},
        {{"a"}, 0, {}, PlaylistEdit::kNone},
    };
    for (const Case& c : cases) {
        PlaylistEdit edit;
        edit.Load(c.before);
        edit.Select(c.selected);
        edit.Remove();
        EXPECT_EQ(edit.Entries(), c.after) << c.selected;
        EXPECT_EQ(edit.Selection(), c.selection) << c.selected;
        EXPECT_EQ(edit.ActionsEnabled(), !c.after.empty());
    }
}

TEST(PlaylistEdit, RemoveAllEmptiesAndDisables) {
    PlaylistEdit edit;
    edit.Load({"a", "b"});
    edit.RemoveAll();
    EXPECT_TRUE(edit.Entries().empty());
    EXPECT_FALSE(edit.ActionsEnabled());
    EXPECT_EQ(edit.Selection(), PlaylistEdit::kNone);
}

// Up and Down swap the selected entry with its neighbour and move the selection with it, so the
// same entry stays selected. At either end they change nothing.
TEST(PlaylistEdit, UpAndDownMoveTheSelectedEntryExceptAtTheEnds) {
    PlaylistEdit edit;
    edit.Load({"a", "b", "c"});
    edit.Up();  // first entry: nothing
    EXPECT_EQ(edit.Entries(), (List{"a", "b", "c"}));
    EXPECT_EQ(edit.Selection(), 0);
    edit.Down();
    EXPECT_EQ(edit.Entries(), (List{"b", "a", "c"}));
    EXPECT_EQ(edit.Selection(), 1);
    edit.Down();
    EXPECT_EQ(edit.Entries(), (List{"b", "c", "a"}));
    EXPECT_EQ(edit.Selection(), 2);
    edit.Down();  // last entry: nothing
    EXPECT_EQ(edit.Entries(), (List{"b", "c", "a"}));
    EXPECT_EQ(edit.Selection(), 2);
    edit.Up();
    EXPECT_EQ(edit.Entries(), (List{"b", "a", "c"}));
    EXPECT_EQ(edit.Selection(), 1);
}

}  // namespace
}  // namespace playlist

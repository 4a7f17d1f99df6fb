#pragma once
// The list of the playlist editor and its selection rules: what Add, Remove, Remove All, Up and
// Down do to the entries and the selected row, and when the action buttons are enabled. The
// dialog shows this list; it keeps no list of its own.

#include <string>
#include <vector>

namespace playlist {

class PlaylistEdit {
public:
    static constexpr int kNone = -1;

    // Replaces the list (the editor opening) and updates the buttons.
    void Load(std::vector<std::string> entries);

    // Appends the paths in the given order (duplicates allowed); the selection stays. Updates the
    // buttons.
    void Add(const std::vector<std::string>& paths);
    // Deletes the selected entry; the same row stays selected when it still exists, otherwise
    // the new last one. Updates the buttons.
    void Remove();
    void RemoveAll();
    // Moves the selected entry one place; the selection moves with it. Nothing at the ends.
    void Up();
    void Down();
    void Select(int index) { selection_ = (index >= 0 && index < Count()) ? index : kNone; }

    // UpdateButtons: on a non-empty list without a selection, entry 0 becomes selected.
    void UpdateButtons();
    // Remove, Remove All, Up, Down, Play and Stop are enabled.
    bool ActionsEnabled() const { return actionsEnabled_; }

    const std::vector<std::string>& Entries() const { return entries_; }
    int Count() const { return static_cast<int>(entries_.size()); }
    int Selection() const { return selection_; }
    // The selected path, or nullptr.
    const std::string* Selected() const;

private:
    std::vector<std::string> entries_;
    int selection_ = kNone;
    bool actionsEnabled_ = false;
};

}  // namespace playlist

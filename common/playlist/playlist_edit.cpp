/*
 * Holds the editor's entries and the selected row. Load, Add, Remove and RemoveAll end in
 * UpdateButtons, which selects row 0 whenever the list has entries and no selection. Up and Down
 * only move the selected entry, and Select sets the row directly, falling back to kNone when it is
 * out of range.
 */
#include "common/playlist/playlist_edit.h"

#include <utility>

namespace playlist {

void PlaylistEdit::Load(std::vector<std::string> entries) {
    entries_ = std::move(entries);
    selection_ = kNone;
    UpdateButtons();
}

// If nothing was selected, the UpdateButtons call below selects row 0 once the list is non-empty.
void PlaylistEdit::Add(const std::vector<std::string>& paths) {
    entries_.insert(entries_.end(), paths.begin(), paths.end());
    UpdateButtons();
}

void PlaylistEdit::Remove() {
    if (selection_ != kNone) {
        const int i = selection_;
        entries_.erase(entries_.begin() + i);
        // With 3 entries, removing row 2 leaves Count 2, so row 1 is selected. Removing the only
        // entry gives kNone.
        if (i < Count()) selection_ = i;
        else selection_ = entries_.empty() ? kNone : i - 1;
    }
    UpdateButtons();
}

void PlaylistEdit::RemoveAll() {
    entries_.clear();
    selection_ = kNone;
    UpdateButtons();
}

void PlaylistEdit::Up() {
    const int i = selection_;
    // The check `i <= 0` covers both kNone (-1) and the top row.
    if (i <= 0) return;
    std::swap(entries_[static_cast<size_t>(i)], entries_[static_cast<size_t>(i - 1)]);
    selection_ = i - 1;
}

void PlaylistEdit::Down() {
    const int i = selection_;
    // kNone needs its own test here, because -1 is below Count() - 1.
    if (i == kNone || i >= Count() - 1) return;
    std::swap(entries_[static_cast<size_t>(i)], entries_[static_cast<size_t>(i + 1)]);
    selection_ = i + 1;
}

// An empty list only disables the actions and leaves the selection unchanged; the callers that
// empty the list set kNone themselves.
void PlaylistEdit::UpdateButtons() {
    if (entries_.empty()) {
        actionsEnabled_ = false;
        return;
    }
    if (selection_ == kNone) selection_ = 0;
    actionsEnabled_ = true;
}

const std::string* PlaylistEdit::Selected() const {
    // The pointer points into entries_ and holds only until the list next changes.
    return selection_ == kNone ? nullptr : &entries_[static_cast<size_t>(selection_)];
}

}  // namespace playlist

#pragma once
// Where a random or shuffled show (and, when asked, a sequential one) picks up at its next run:
// the items still to come in the current cycle and the items shown last, kept in the screen
// saver's settings key beside the user's choices.
//
// What is read back is trusted only when it fits the package exactly: another set of items (a
// changed count or changed item records), another order, a value that does not parse, an index
// out of range or a bag with an item twice all start a new bag, as a first run does.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/package/records.h"
#include "common/settings/settings_store.h"

namespace show {

// Value names under the settings key.
inline constexpr std::string_view kOrderItemsValue = "OrderItems";    // the items' fingerprint
inline constexpr std::string_view kOrderKindValue = "OrderKind";      // the order the bag was dealt for
inline constexpr std::string_view kOrderBagValue = "OrderBag";        // the items still to come
inline constexpr std::string_view kOrderRecentValue = "OrderRecent";  // the items shown last, newest last

// How many of the items shown last are kept.
inline constexpr size_t kRecentKept = 16;

struct OrderResume {
    // Random: the items not yet shown in this cycle, the next one at the back (may be empty: the
    // cycle is over). Shuffle: the whole permutation, the next item at the back. Sequential: empty.
    std::vector<int> bag;
    std::vector<int> recent;  // newest last; its last entry is the item shown last

    int LastShown() const { return recent.empty() ? -1 : recent.back(); }
    bool operator==(const OrderResume&) const = default;
};

// Whether this run continues the previous one and records where it stops.
bool RemembersOrder(int displayOrder, bool startAfresh, bool resumeSequential, bool standalone);

// Stands for the item records as the package holds them: their count and a hash of their bytes.
std::string ItemsFingerprint(std::span<const package::TSCItemInfo> items);

// The stored place when it fits this package and order; nullopt starts a new bag.
std::optional<OrderResume> ReadOrderResume(const settings::SettingsStore& store, std::string_view fingerprint,
                                           int itemCount, int displayOrder);
void WriteOrderResume(settings::SettingsStore& store, std::string_view fingerprint, int displayOrder,
                      const OrderResume& resume);

// "3,0,2": decimal indices separated by commas, each in 0..count-1; the empty text is the empty
// list. nullopt for anything else (signs, spaces, other characters, an index out of range).
std::optional<std::vector<int>> ParseIndexList(std::string_view text, int count);
std::string FormatIndexList(std::span<const int> indices);

}  // namespace show

/*
 * Stores and reloads ItemOrder's resume state as four settings values: a fingerprint of the item
 * records, the display order, the bag and the recent items. Each list is kept as comma-separated
 * indices. ReadOrderResume returns nullopt unless the fingerprint and order match and both lists
 * parse and fit. WriteOrderResume writes the same four values back.
 */
#include "show/order_memory.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "show/item_order.h"

namespace show {

bool RemembersOrder(int displayOrder, bool startAfresh, bool resumeSequential, bool standalone) {
    // A presentation starts from its beginning: its Back action walks the items of this run only.
    if (standalone) return false;
    switch (displayOrder) {
        case kSequential: return resumeSequential;
        case kRandom:
        case kShuffle: return !startAfresh;
        default: return false;
    }
}

std::string ItemsFingerprint(std::span<const package::TSCItemInfo> items) {
    // FNV-1a over the records as the package stores them: any field that changes, changes it.
    uint64_t hash = 0xcbf29ce484222325ull;
    // Each record is serialized into a fixed buffer of kSize bytes, so every item adds the same
    // number of bytes to the hash.
    std::array<uint8_t, package::TSCItemInfo::kSize> bytes{};
    for (const package::TSCItemInfo& item : items) {
        try {
            package::SerializeRecord(item, std::span<uint8_t>(bytes));
        } catch (const std::exception&) {
            bytes.fill(0);  // a record read from a package always fits; keep the count in the hash
        }
        for (uint8_t b : bytes) hash = (hash ^ b) * 0x100000001b3ull;
    }
    char text[40];
    // The count comes before the hash, as in "3:" followed by 16 hex digits, so sets of different
    // sizes never share a fingerprint.
    std::snprintf(text, sizeof text, "%zu:%016llx", items.size(), static_cast<unsigned long long>(hash));
    return text;
}

std::optional<std::vector<int>> ParseIndexList(std::string_view text, int count) {
    std::vector<int> out;
    if (text.empty()) return out;
    size_t pos = 0;
    while (true) {
        // find gives npos after the last comma; min turns it into the text's end, which also ends
        // the loop.
        const size_t end = std::min(text.find(',', pos), text.size());
        const std::string_view part = text.substr(pos, end - pos);
        int value = -1;
        const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars must consume the whole part, so "2x" and "+1" fail, "-1" fails the range
        // check, and with count 3 "0,3" fails on 3. An empty part from ",," or a trailing comma
        // fails too.
        if (part.empty() || ec != std::errc() || ptr != part.data() + part.size() || value < 0 || value >= count)
            return std::nullopt;
        out.push_back(value);
        if (end == text.size()) return out;
        pos = end + 1;
    }
}

std::string FormatIndexList(std::span<const int> indices) {
    std::string out;
    for (int i : indices) {
        if (!out.empty()) out += ',';
        out += std::to_string(i);
    }
    return out;
}

namespace {

std::optional<std::string> ReadText(const settings::SettingsStore& store, std::string_view name) {
    std::optional<settings::StoredValue> v = store.Read(name);
    if (!v || v->type != settings::StoredValue::Type::String) return std::nullopt;
    return v->text;
}

// Takes its argument by value, so sorting leaves the caller's bag in its order.
bool HasDuplicates(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    return std::adjacent_find(values.begin(), values.end()) != values.end();
}

bool BagFits(const std::vector<int>& bag, int itemCount, int displayOrder) {
    if (HasDuplicates(bag)) return false;
    switch (displayOrder) {
        case kRandom: return true;                                 // what is left of the cycle
        case kShuffle: return bag.size() == size_t(itemCount);     // the whole permutation
        default: return bag.empty();
    }
}

}  // namespace

std::optional<OrderResume> ReadOrderResume(const settings::SettingsStore& store, std::string_view fingerprint,
                                           int itemCount, int displayOrder) {
    // With no items no index is valid, so nothing stored can fit.
    if (itemCount <= 0) return std::nullopt;
    const std::optional<std::string> items = ReadText(store, kOrderItemsValue);
    if (!items || *items != fingerprint) return std::nullopt;
    const std::optional<settings::StoredValue> kind = store.Read(kOrderKindValue);
    // The kind must be an integer equal to the current order; a bag dealt for random never resumes
    // a shuffle.
    if (!kind || kind->type != settings::StoredValue::Type::Integer || kind->integer != displayOrder)
        return std::nullopt;
    const std::optional<std::string> bagText = ReadText(store, kOrderBagValue);
    const std::optional<std::string> recentText = ReadText(store, kOrderRecentValue);
    if (!bagText || !recentText) return std::nullopt;
    std::optional<std::vector<int>> bag = ParseIndexList(*bagText, itemCount);
    std::optional<std::vector<int>> recent = ParseIndexList(*recentText, itemCount);
    // Recent may repeat items, but more than kRecentKept entries reject the whole state.
    if (!bag || !recent || recent->size() > kRecentKept || !BagFits(*bag, itemCount, displayOrder))
        return std::nullopt;
    return OrderResume{std::move(*bag), std::move(*recent)};
}

void WriteOrderResume(settings::SettingsStore& store, std::string_view fingerprint, int displayOrder,
                      const OrderResume& resume) {
    store.WriteString(kOrderItemsValue, fingerprint);
    store.WriteInteger(kOrderKindValue, displayOrder);
    store.WriteString(kOrderBagValue, FormatIndexList(resume.bag));
    // Only the newest kRecentKept entries are written: with 20 recent items, subspan(4) keeps the
    // last 16.
    const size_t keep = std::min(resume.recent.size(), kRecentKept);
    store.WriteString(kOrderRecentValue,
                      FormatIndexList(std::span<const int>(resume.recent).subspan(resume.recent.size() - keep)));
}

}  // namespace show

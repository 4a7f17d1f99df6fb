/*
 * Reads a TOML screensaver manifest into a Manifest: package texts and flags, background, logo,
 * masks, sounds, melodies, items and caption date names. Each TOML table is wrapped in a Table,
 * which converts and range-checks values, marks every key it takes and throws a ManifestError
 * naming the source line and dotted key path. The constant key tables map manifest keys to member
 * pointers of the package records, so the Apply helpers fill whole groups of fields in one loop.
 * ParseManifest runs in a fixed order: code page first, then [saver], [defaults], [background] and
 * [logo], then masks and sounds (items refer to them by index), then items in file order, and
 * captions last. Each table rejects unknown keys once its reads are done.
 */
#include "manifest.h"

#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <fstream>
#include <functional>
#include <set>
#include <span>
#include <sstream>

#include "common/codepage/code_page.h"
#include "common/effects/effect_catalogue.h"
#include "common/package/temp_names.h"
#include "caption_fill.h"
#include "caption_template.h"
#include "file_patterns.h"
#include "item_order.h"
#include "media_kinds.h"
#include "raw_check.h"
#include "toml_text.h"
#include "tools/scrpack/common/input_checks.h"
#include "tools/scrpack/common/paths.h"

namespace scrpack {

namespace {

using package::TSCFixedSizeInfo;
using package::TSCItemInfo;

// Maps a manifest word to the integer stored in a record field; Choice matches the word exactly,
// and several words may share one value.
struct Name {
    std::string_view name;
    int32_t value;
};

// Values come from ItemOrder, so a [[items]] order word converts straight back to that enum.
constexpr Name kItemOrderNames[] = {{"name", int32_t(ItemOrder::kName)},
                                    {"date-taken", int32_t(ItemOrder::kDateTaken)},
                                    {"random", int32_t(ItemOrder::kRandom)}};
constexpr Name kOrderNames[] = {{"sequential", 0}, {"random", 1}, {"shuffle", 2}};
constexpr Name kSizeModeNames[] = {{"fit", 0},      {"stretch", 1},       {"own-size", 2},
                                   {"own-size-random", 3}, {"fit-if-bigger", 4}, {"fit-if-bigger-random", 5}};
// The item list adds "default" as -1. That is also the fallback when an item has no size_mode, so
// the item can be told apart from one that sets a mode.
constexpr Name kItemSizeModeNames[] = {{"default", -1}, {"fit", 0},           {"stretch", 1},
                                       {"own-size", 2}, {"own-size-random", 3}, {"fit-if-bigger", 4},
                                       {"fit-if-bigger-random", 5}};
constexpr Name kDriftNames[] = {{"off", 0}, {"gentle", 1}, {"strong", 2}};
constexpr Name kFillNames[] = {{"none", 0}, {"blur", 1}};
// The photo-frame keys of [defaults], items and item patterns.
constexpr std::string_view kFrameKeys[] = {"drift", "fill", "focus", "portrait_pairs", "portrait_pairs_same_day"};
// Both spellings map to one value, so either is accepted; Choice's error message lists both.
constexpr Name kBackgroundModeNames[] = {{"tile", 0}, {"fit", 1}, {"centre", 2}, {"center", 2}};
constexpr Name kPositionNames[] = {{"top-left", 0},     {"top-right", 1},     {"top-centre", 2},
                                   {"top-center", 2},   {"bottom-left", 3},   {"bottom-right", 4},
                                   {"bottom-centre", 5}, {"bottom-center", 5}, {"centre", 6},
                                   {"center", 6}};

// A boolean key whose uint8_t member ApplyBools sets to 1 or 0, using `fallback` when the key is
// absent.
template <class Record>
struct BoolKey {
    std::string_view key;
    uint8_t Record::*field;
    bool fallback;
};

// An integer key with inclusive bounds. When `names` is not empty, the listed words are accepted
// too; a word's value is taken as it stands, without the bound check.
template <class Record>
struct IntKey {
    std::string_view key;
    int32_t Record::*field;
    int32_t min;
    int32_t max;
    int32_t fallback;
    std::span<const Name> names = {};
};

using T = TSCFixedSizeInfo;
using I = TSCItemInfo;

// Read from [saver] by ParseSaver.
const BoolKey<T> kSaverBools[] = {
    {"intro_item", &T::IntroItem, false},        {"mute_video", &T::MuteVideo, false},
    {"allow_own_playlist", &T::AllowOwnPlaylist, true}, {"f2_wallpaper", &T::F2Wallpaper, false},
    {"allow_standalone", &T::AllowStandalone, false},
};
const BoolKey<T> kDefaultBools[] = {
    {"desktop_start", &T::DesktopStart, false},   {"loop", &T::Loop, true},
    {"mute", &T::Mute, false},                    {"shuffle_melody", &T::ShuffleMelody, false},
    {"play_one_random", &T::PlayOneRandom, false}, {"exit_mouse_move", &T::ExitMouseMove, true},
    {"exit_mouse_button", &T::ExitMouseButton, true}, {"exit_keyboard", &T::ExitKeyboard, true},
    {"exit_esc", &T::ExitESC, true},              {"disable_two_monitors", &T::DisableTwoMonitors, false},
};
// Read from [defaults]. For example, an absent seconds gives 10, and seconds = 0 fails as out of
// range 1 to 60.
const IntKey<T> kDefaultInts[] = {
    {"seconds", &T::Seconds, 1, 60, 10},
    {"order", &T::DisplayOrder, 0, 2, 0, kOrderNames},
    {"size_mode", &T::Stretch, 0, 5, 0, kSizeModeNames},
    {"effect_speed", &T::EffectSpeed, 1, 10, 4},
};
const BoolKey<T> kBackgroundBools[] = {
    {"random_colors", &T::RandomColors, false},
    {"random_gradient", &T::RandomGradient, false},
    {"desktop", &T::DesktopBackground, false},
    {"renew", &T::RenewBackground, false},
};
const IntKey<T> kBackgroundInts[] = {
    {"gradient", &T::GradientStyle, 1, 8, 1},
    {"mode", &T::BackgroundMode, 0, 2, 2, kBackgroundModeNames},
};
const IntKey<T> kLogoInts[] = {
    {"position", &T::LogoPosition, 0, 6, 4, kPositionNames},
    {"margin_x", &T::LogoMarginX, -10000, 10000, 10},
    {"margin_y", &T::LogoMarginY, -10000, 10000, 10},
};
// Read from every [[item]] and [[items]] table by ParseItemFields.
const IntKey<I> kItemInts[] = {
    {"duration", &I::Duration, 0, 86400, 0},
    {"size_mode", &I::SizeMode, -1, 5, -1, kItemSizeModeNames},
};
const IntKey<I> kCaptionInts[] = {
    {"size", &I::CaptionFontSize, 1, 1000, 12},
    {"position", &I::CaptionPosition, 0, 6, 5, kPositionNames},
    {"margin_x", &I::CaptionMarginX, -10000, 10000, 10},
    {"margin_y", &I::CaptionMarginY, -10000, 10000, 10},
};

// A boolean key that adds `bit` to a bit mask when true. For example, mirror and greyscale both
// true give 1 | 4 = 5.
struct FlagKey {
    std::string_view key;
    int32_t bit;
};
constexpr FlagKey kImageFlags[] = {{"mirror", 1}, {"upside_down", 2}, {"greyscale", 4}};
constexpr FlagKey kCaptionStyles[] = {{"underline", 1}, {"bold", 2}, {"italic", 4}, {"strikeout", 8}};

// A tab name for [saver] hide_tabs; naming the tab sets its field to 1, and naming it twice
// changes nothing.
struct TabKey {
    std::string_view name;
    uint8_t T::*field;
};
const TabKey kTabs[] = {
    {"general", &T::HideGeneralTab}, {"position", &T::HidePositionTab}, {"effects", &T::HideEffectsTab},
    {"sound", &T::HideSoundTab},     {"behavior", &T::HideBehaviorTab},
};

// State shared by every Table, which holds it by reference. When ParseManifest replaces codePage
// after reading code_page, Tables that already exist see the new code page too.
struct Context {
    std::string source;
    std::filesystem::path base;
    common::CodePage codePage = common::CodePage::Windows1252();  // the package texts' characters
    PhotoFacts* facts = nullptr;  // what the files say about themselves, read once
};

// Message prefix "source:line: ", for example "manifest.toml:12: ".
std::string At(const Context& ctx, const toml::source_region& where) {
    return ctx.source + ":" + std::to_string(where.begin.line) + ": ";
}

// One TOML table of the manifest. Every key read is marked, so that the keys nobody asked for can
// be reported as unknown.
class Table {
public:
    // Keeps references to ctx and table, so both must outlive the Table. `path` is the dotted
    // prefix used in messages; it is empty for the root.
    Table(const Context& ctx, const toml::table& table, std::string path)
        : ctx_(ctx), table_(table), path_(std::move(path)) {}

    // For example, path "item[2]" and key "caption" give "item[2].caption"; at the root the key
    // stands alone.
    std::string KeyPath(std::string_view key) const { return path_.empty() ? std::string(key) : path_ + "." + std::string(key); }

    // Points at the offending node's line when one is given, and otherwise at the table's own
    // line, as for a missing required key.
    [[noreturn]] void Fail(std::string_view key, const toml::node* at, const std::string& what) const {
        throw ManifestError(At(ctx_, at ? at->source() : table_.source()) + KeyPath(key) + ": " + what);
    }

    // Does not mark the key as used: a key only tested with Has is still reported as unknown
    // unless it is later taken.
    bool Has(std::string_view key) const { return table_.contains(key); }

    // Marks the key as used even when it is absent, and returns null in that case; every typed
    // reader below goes through here.
    const toml::node* Take(std::string_view key) {
        used_.insert(std::string(key));
        return table_.get(key);
    }

    // Must run after the last read of the table: it throws at the first key found that no Take
    // marked.
    void RejectUnknownKeys() const {
        for (auto&& [key, node] : table_) {
            if (!used_.count(std::string(key.str()))) Fail(key.str(), &node, "unknown key");
        }
    }

    // Only a TOML boolean is accepted; 1 or "yes" fails.
    bool Bool(std::string_view key, bool fallback) {
        const toml::node* n = Take(key);
        if (!n) return fallback;
        if (!n->is_boolean()) Fail(key, n, "expects true or false");
        return n->as_boolean()->get();
    }

    int64_t Int(std::string_view key, int64_t min, int64_t max, int64_t fallback) {
        const toml::node* n = Take(key);
        if (!n) return fallback;
        return CheckedInt(key, n, min, max);
    }

    // Strings are looked up in `names` and integers are range-checked. For example, size_mode =
    // "stretch" gives 1 and size_mode = 6 fails as out of range 0 to 5. With no names, a string
    // falls through to CheckedInt and fails as "expects an integer".
    int32_t Choice(std::string_view key, std::span<const Name> names, int32_t min, int32_t max, int32_t fallback) {
        const toml::node* n = Take(key);
        if (!n) return fallback;
        if (n->is_string() && !names.empty()) {
            const std::string& s = n->as_string()->get();
            for (const Name& name : names) {
                if (name.name == s) return name.value;
            }
            std::string known;
            for (const Name& name : names) known += (known.empty() ? "" : ", ") + std::string(name.name);
            Fail(key, n, "unknown value \"" + s + "\" (known: " + known + ")");
        }
        return int32_t(CheckedInt(key, n, min, max));
    }

    // The text in the package's 8-bit characters; empty when the key is absent.
    std::string Text(std::string_view key, size_t maxLength, bool crlf = false) {
        const toml::node* n = Take(key);
        if (!n) return {};
        if (!n->is_string()) Fail(key, n, "expects a string");
        const std::string& utf8 = n->as_string()->get();
        const std::string text = CheckStorable(key, n, crlf ? common::WithCrLf(utf8) : utf8);
        if (text.size() > maxLength) {
            Fail(key, n, std::to_string(text.size()) + " characters; the field holds at most " + std::to_string(maxLength));
        }
        return text;
    }

    // UTF-8 text of the key in the package's 8-bit characters; fails naming the first character
    // the package's code page cannot hold.
    std::string CheckStorable(std::string_view key, const toml::node* n, const std::string& utf8) const {
        long bad = 0;
        std::optional<std::string> text = ctx_.codePage.FromUtf8(utf8, &bad);
        if (!text) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04lX", bad);
            Fail(key, n, bad < 0 ? std::string("is not valid UTF-8")
                                 : "character " + std::string(code) + " cannot be stored (package texts are Windows-" +
                                       std::to_string(ctx_.codePage.number()) + ": see saver.code_page)");
        }
        return *text;
    }

    // A relative name is resolved against ctx.base and an absolute one is kept as given. The
    // MediaFile keeps the key path so that later file errors can name the key.
    std::optional<MediaFile> File(std::string_view key) {
        const toml::node* n = Take(key);
        if (!n) return std::nullopt;
        if (!n->is_string() || n->as_string()->get().empty()) Fail(key, n, "expects a file name");
        const std::filesystem::path given = PathFromUtf8(n->as_string()->get());
        return MediaFile{given.is_absolute() ? given : ctx_.base / given, KeyPath(key)};
    }

    // An absent key fails at the table's own line, because there is no node to point at.
    MediaFile RequiredFile(std::string_view key) {
        std::optional<MediaFile> f = File(key);
        if (!f) Fail(key, nullptr, "is required");
        return *f;
    }

    // The extension of a file key's value, checked to fit a package field of `width` characters.
    std::string Extension(std::string_view key, const MediaFile& file, size_t width) const {
        const std::string ext = ExtensionOf(file.path);
        if (ext.size() < 2 || ext.size() > width || package::SanitizeExt(ext) != ext) {
            Fail(key, table_.get(key),
                 "the extension \"" + ext + "\" must be a dot and 1 to " + std::to_string(width - 1) +
                     " letters or digits");
        }
        return ext;
    }

    // An integer from 0 to 0xFFFFFFFF is kept bit for bit, so 0xFFFFFFFF is stored as -1.
    int32_t Colour(std::string_view key, int32_t fallback) {
        const toml::node* n = Take(key);
        if (!n) return fallback;
        if (n->is_integer()) return int32_t(uint32_t(CheckedInt(key, n, 0, 0xFFFFFFFFll)));
        if (n->is_string()) {
            const std::string& s = n->as_string()->get();
            unsigned value = 0;
            int used = 0;
            if (s == "none") return package::kNoColor;
            // The size check and %n together require exactly six hex digits. "#112233" reads
            // 0x112233, which becomes (0x33 << 16) | 0x2200 | 0x11 = 0x332211. "#12G456" stops
            // after "12" with used = 3 and is rejected.
            if (s.size() == 7 && std::sscanf(s.c_str(), "#%6x%n", &value, &used) == 1 && used == 7) {
                // "#RRGGBB" becomes 0x00BBGGRR.
                return int32_t(((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF));
            }
            // N runs from 0 to 255 and gets the top bit set, so "system:5" gives 0x80000005; the
            // used == size check rejects trailing text such as "system:5x".
            if (std::sscanf(s.c_str(), "system:%u%n", &value, &used) == 1 && size_t(used) == s.size() && value <= 255) {
                return int32_t(0x80000000u | value);
            }
        }
        // Reached for booleans, floats and any string not matched above.
        Fail(key, n, "expects a colour: \"#RRGGBB\", \"none\", \"system:N\" or a 32-bit value");
    }

    // A fit size "WxH", or "none" (also false) for none; `fallback` when the key is absent.
    std::optional<FitTarget> Fit(std::string_view key, std::optional<FitTarget> fallback) {
        const toml::node* n = Take(key);
        if (!n) return fallback;
        if (n->is_boolean() && !n->as_boolean()->get()) return std::nullopt;
        if (n->is_string()) {
            const std::string& s = n->as_string()->get();
            if (s == "none") return std::nullopt;
            FitTarget f;
            const size_t x = s.find_first_of("xX");
            const char* end = s.data() + s.size();
            if (x != std::string::npos) {
                const auto w = std::from_chars(s.data(), s.data() + x, f.width);
                const auto h = std::from_chars(s.data() + x + 1, end, f.height);
                if (w.ec == std::errc() && w.ptr == s.data() + x && h.ec == std::errc() && h.ptr == end &&
                    f.width >= kMinFitSide && f.height >= kMinFitSide && f.width <= kMaxFitSide &&
                    f.height <= kMaxFitSide) {
                    return f;
                }
            }
        }
        Fail(key, n, "expects a screen size \"WIDTHxHEIGHT\" (" + std::to_string(kMinFitSide) + " to " +
                         std::to_string(kMaxFitSide) + " each, e.g. \"3840x2160\") or \"none\"");
    }

    // An effect-set string from "all", "none" or a list of effect numbers and names.
    std::optional<std::string> Effects(std::string_view key) {
        const toml::node* n = Take(key);
        if (!n) return std::nullopt;
        effects::EffectChecks checks;
        if (n->is_string() && n->as_string()->get() == "all") {
            checks.set();
        } else if (n->is_string() && n->as_string()->get() == "none") {
        } else if (const toml::array* list = n->as_array()) {
            for (const toml::node& e : *list) {
                std::optional<int> number;
                if (e.is_integer()) {
                    number = int(CheckedInt(key, &e, 1, effects::kEffectCount));
                } else if (e.is_string()) {
                    number = effects::FindEffect(e.as_string()->get());
                    if (!number) Fail(key, &e, "no effect is called \"" + e.as_string()->get() + "\"");
                } else {
                    Fail(key, &e, "expects effect numbers (1 to 120) or effect names");
                }
                checks.set(size_t(*number - 1));
            }
        } else {
            Fail(key, n, "expects \"all\", \"none\" or a list of effect numbers and names");
        }
        return effects::EffectSetToString(checks);
    }

    // Index into a list of `count` entries of the manifest's [[`list`]]; -1 when absent.
    // A point [x, y] of fractions 0..1.
    std::optional<FocusPoint> Focus(std::string_view key) {
        const toml::node* n = Take(key);
        if (!n) return std::nullopt;
        const toml::array* a = n->as_array();
        const auto number = [](const toml::node& e) -> std::optional<double> {
            if (e.is_floating_point()) return e.as_floating_point()->get();
            if (e.is_integer()) return double(e.as_integer()->get());
            return std::nullopt;
        };
        if (a && a->size() == 2) {
            const std::optional<double> x = number((*a)[0]), y = number((*a)[1]);
            if (x && y && *x >= 0 && *x <= 1 && *y >= 0 && *y <= 1) return FocusPoint{*x, *y};
        }
        Fail(key, n, "expects [x, y], fractions 0 to 1 of the picture's width and height (e.g. [0.3, 0.4])");
    }

    // Absent gives -1. The value must be below `count`, the number of entries already parsed: with
    // 3 masks, mask = 3 fails with "refers to mask 3, but the manifest has 3 [[mask]] entries".
    int32_t Index(std::string_view key, size_t count, std::string_view list) {
        const toml::node* n = Take(key);
        if (!n) return -1;
        if (!n->is_integer()) Fail(key, n, "expects the position of a [[" + std::string(list) + "]] entry, from 0");
        const int64_t v = n->as_integer()->get();
        if (v < 0 || uint64_t(v) >= count) {
            Fail(key, n, "refers to " + std::string(list) + " " + std::to_string(v) + ", but the manifest has " +
                             std::to_string(count) + " [[" + std::string(list) + "]] entries");
        }
        return int32_t(v);
    }

    const toml::table* SubTable(std::string_view key) {
        const toml::node* n = Take(key);
        if (!n) return nullptr;
        if (!n->is_table()) Fail(key, n, "expects a table");
        return n->as_table();
    }

    // Calls fn(Table) for every table of the array of tables `key` ([[key]]).
    void EachTable(std::string_view key, const std::function<void(Table&)>& fn) {
        const toml::node* n = Take(key);
        if (!n) return;
        if (!n->is_array_of_tables()) Fail(key, n, "expects [[" + std::string(key) + "]] tables");
        size_t i = 0;
        for (const toml::node& e : *n->as_array()) {
            Table t(ctx_, *e.as_table(), std::string(key) + "[" + std::to_string(i++) + "]");
            fn(t);
            t.RejectUnknownKeys();
        }
    }

    // Reading through raw() marks nothing. Callers use it to point a message at a node that has
    // already been taken.
    const toml::table& raw() const { return table_; }

private:
    int64_t CheckedInt(std::string_view key, const toml::node* n, int64_t min, int64_t max) const {
        if (!n->is_integer()) Fail(key, n, "expects an integer");
        const int64_t v = n->as_integer()->get();
        if (v < min || v > max) {
            Fail(key, n, std::to_string(v) + " is out of range " + std::to_string(min) + " to " + std::to_string(max));
        }
        return v;
    }

    const Context& ctx_;
    const toml::table& table_;
    std::string path_;
    // Filled by Take and consulted only by RejectUnknownKeys.
    std::set<std::string> used_;
};

// Writes every listed field: an absent key gets its fallback rather than keeping the record's
// earlier value.
template <class Record>
void ApplyBools(Table& t, std::span<const BoolKey<Record>> keys, Record& r) {
    for (const auto& k : keys) r.*k.field = t.Bool(k.key, k.fallback) ? 1 : 0;
}

// Each field gets Choice's result, which is either a named value or a range-checked integer.
template <class Record>
void ApplyInts(Table& t, std::span<const IntKey<Record>> keys, Record& r) {
    for (const auto& k : keys) r.*k.field = t.Choice(k.key, k.names, k.min, k.max, k.fallback);
}

// An absent key counts as false, so a table with no flag keys gives 0.
int32_t ApplyFlags(Table& t, std::span<const FlagKey> keys) {
    int32_t bits = 0;
    for (const FlagKey& k : keys) bits |= t.Bool(k.key, false) ? k.bit : 0;
    return bits;
}

// A sub-table that may be absent: absent reads as empty, so every default applies in one place.
class OptionalTable {
public:
    // empty_ is declared before table_, so it is constructed first and table_ can bind to it when
    // `t` is null. Reordering the two members would bind table_ to an unconstructed table.
    OptionalTable(const Context& ctx, const toml::table* t, std::string path)
        : table_(ctx, t ? *t : empty_, std::move(path)) {}
    Table& operator*() { return table_; }
    Table* operator->() { return &table_; }

private:
    toml::table empty_;
    Table table_;
};

// How pictures are fitted to the screen: [saver] sets it for every item, an item table for its own.
struct FitSetting {
    std::optional<FitTarget> fit;
    int quality = 90;
};

// Each key falls back to the given setting, so an item keeps the [saver] fit and quality unless it
// sets its own. [saver] itself starts from FitSetting{}: no fit, quality 90.
FitSetting ParseFit(Table& x, const FitSetting& fallback) {
    FitSetting f;
    f.fit = x.Fit("fit", fallback.fit);
    f.quality = int(x.Int("fit_quality", 1, 100, fallback.quality));
    return f;
}

// The title is read with the generous Text limit first, then held to kMaxTitle and to characters
// allowed in a settings key name. An absent title and an empty one give the same message.
void ParseSaver(Table& s, Manifest& m) {
    TSCFixedSizeInfo& t = m.trailer;
    package::TSCVarSizeInfo& strings = m.strings;
    strings.Title = s.Text("title", 0xFFFF);
    const toml::node* title = s.raw().get("title");
    if (strings.Title.empty()) s.Fail("title", title, "is required and must not be empty");
    if (strings.Title.size() > kMaxTitle) {
        s.Fail("title", title, std::to_string(strings.Title.size()) + " characters; the name of its settings key holds at most " +
                                   std::to_string(kMaxTitle));
    }
    // The uint8_t cast stops bytes of 0x80 and above from the code page from being read as
    // negative and so as control characters.
    if (std::any_of(strings.Title.begin(), strings.Title.end(), [](char c) { return c == '\\' || uint8_t(c) < 0x20; })) {
        s.Fail("title", title, "must not hold a backslash or control characters (it names the settings key)");
    }
    strings.AboutText = s.Text("about", 0xFFFF, true);
    strings.Website = s.Text("website", 0xFFFF);
    strings.ExitLink = s.Text("exit_link", 0xFFFF);
    strings.BannerLink = s.Text("banner_link", 0xFFFF);
    strings.ExitBannerLink = s.Text("exit_banner_link", 0xFFFF);
    // An absent effects key selects every effect.
    strings.EffectList = s.Effects("effects").value_or(effects::EffectSetToString(effects::EffectChecks{}.set()));
    m.language = s.File("language");
    m.flashControl = s.File("flash_control");
    m.preview = s.File("preview");
    m.configBanner = s.File("config_banner");
    m.exitBanner = s.File("exit_banner");
    // The exit banner's extension is stored in a 5-character field, and only when a banner is
    // given.
    if (m.exitBanner) t.ExitBannerExt = s.Extension("exit_banner", *m.exitBanner, 5);
    ApplyBools<T>(s, kSaverBools, t);
    // A non-string entry leaves `name` null, matches no tab and so fails like an unknown name.
    if (const toml::node* hide = s.Take("hide_tabs")) {
        if (!hide->is_array()) s.Fail("hide_tabs", hide, "expects a list of tab names");
        for (const toml::node& e : *hide->as_array()) {
            const auto* name = e.as_string();
            const auto tab = std::find_if(std::begin(kTabs), std::end(kTabs),
                                          [&](const TabKey& k) { return name && k.name == name->get(); });
            if (tab == std::end(kTabs)) {
                s.Fail("hide_tabs", &e, "expects tab names: general, position, effects, sound, behavior");
            }
            t.*tab->field = 1;
        }
    }
}

// Both colours default to 0x000000, and mode defaults to 2, the value of "centre"/"center".
void ParseBackground(Table& b, Manifest& m) {
    TSCFixedSizeInfo& t = m.trailer;
    t.BackColor1 = b.Colour("color1", 0x000000);
    t.BackColor2 = b.Colour("color2", 0x000000);
    ApplyInts<T>(b, kBackgroundInts, t);
    ApplyBools<T>(b, kBackgroundBools, t);
    m.background = b.File("picture");
    if (m.background) t.BackgroundExt = b.Extension("picture", *m.background, 5);
}

// `present` is false when there is no [logo] table. Then no file is needed, but the position,
// margins and transparent colour still get their defaults.
void ParseLogo(Table& l, Manifest& m, bool present) {
    TSCFixedSizeInfo& t = m.trailer;
    if (present) {
        m.logo = l.RequiredFile("file");
        t.LogoExt = l.Extension("file", *m.logo, 5);
    }
    ApplyInts<T>(l, kLogoInts, t);
    t.LogoTransparentColor = l.Colour("transparent_color", package::kNoColor);
}

// info.Caption holds the 8-bit text, up to 251 characters. A caption template is built from the
// UTF-8 text (with CRLF line ends) only when it contains braces and the template has fields, and
// template errors are reported at the text key.
void ParseCaption(Table& c, ManifestItem& item) {
    TSCItemInfo& info = item.info;
    info.Caption = c.Text("text", 251, true);
    if (const toml::node* text = c.raw().get("text"); text && text->is_string()) {
        const std::string& written = text->as_string()->get();
        if (written.find_first_of("{}") != std::string::npos) {
            try {
                auto caption = std::make_shared<const CaptionTemplate>(common::WithCrLf(written));
                if (caption->HasFields()) item.captionTemplate = std::move(caption);
            } catch (const CaptionTemplateError& e) {
                c.Fail("text", text, e.what());
            }
        }
    }
    info.CaptionFont = c.Text("font", 251);
    ApplyInts<I>(c, kCaptionInts, info);
    info.CaptionStyle = ApplyFlags(c, kCaptionStyles);
    info.CaptionColor = c.Colour("color", 0xFFFFFF);
    info.CaptionBackColor = c.Colour("back_color", 0x000000);
    info.CaptionTransparent = c.Bool("box", true) ? 0 : 1;
    info.CaptionAntialias = c.Bool("antialias", true) ? 1 : 0;
    info.CaptionShadow = c.Bool("shadow", false) ? 1 : 0;
}

// The item fields other than the file: of one [[item]], or shared by the files of an [[items]] table.
ManifestItem ParseItemFields(const Context& ctx, Table& x, const Manifest& m, const FitSetting& globalFit) {
    ManifestItem item;
    ApplyInts<I>(x, kItemInts, item.info);
    item.info.MaskIndex = x.Index("mask", m.masks.size(), "mask");
    item.info.EnterSoundIndex = x.Index("enter_sound", m.sounds.size(), "sound");
    item.info.ImageFlags = ApplyFlags(x, kImageFlags);
    if (std::optional<std::string> own = x.Effects("effects")) {
        item.info.ItemEffects = *own;
        item.info.ItemEffectSpeed = int32_t(x.Int("effect_speed", 1, 10, m.trailer.EffectSpeed));
    } else if (x.Has("effect_speed")) {
        x.Fail("effect_speed", x.Take("effect_speed"),
               "applies only together with the item's own effects (effects = [] for none)");
    }
    const FitSetting fit = ParseFit(x, globalFit);
    item.fit = fit.fit;
    item.fitQuality = fit.quality;
    // An absent drift or fill stores package::kFollowShow, keeping the item apart from one that
    // names a value.
    item.drift = uint8_t(x.Choice("drift", kDriftNames, 0, 2, package::kFollowShow));
    item.fill = uint8_t(x.Choice("fill", kFillNames, 0, 1, package::kFollowShow));
    item.focus = x.Focus("focus");
    OptionalTable caption(ctx, x.SubTable("caption"), x.KeyPath("caption"));
    ParseCaption(*caption, item);
    caption->RejectUnknownKeys();
    return item;
}

// The extension's form is checked before its media kind, so a malformed extension gets the more
// specific message.
void ParseItem(const Context& ctx, Table& x, Manifest& m, const FitSetting& globalFit) {
    MediaFile file = x.RequiredFile("file");
    const std::string ext = x.Extension("file", file, 5);
    if (!IsItemKind(MediaInfoOf(ext).kind)) {
        x.Fail("file", x.raw().get("file"),
               "the saver shows no \"" + ext + "\" files (items may be: " + std::string(ItemExtensionList()) + ")");
    }
    ManifestItem item = ParseItemFields(ctx, x, m, globalFit);
    item.file = std::move(file);
    item.info.Ext = ext;
    m.items.push_back(std::move(item));
}

// An [[items]] table: every file its patterns find, in its order, with its shared fields. Hidden
// files, files the saver cannot show and files already added are passed over with a note; a
// pattern that finds no file is an error.
void ParseItems(const Context& ctx, Table& x, Manifest& m, const FitSetting& globalFit,
                std::set<std::filesystem::path>& added) {
    const toml::node* list = x.Take("files");
    if (!list) x.Fail("files", nullptr, "is required: a list of file patterns such as \"photos/**/*.jpg\"");
    if (!list->is_array() || list->as_array()->empty()) x.Fail("files", list, "expects a list of file patterns");
    const ItemOrder order = ItemOrder(x.Choice("order", kItemOrderNames, 0, 2, int32_t(ItemOrder::kName)));
    const bool hasSeed = x.Has("seed");
    const uint64_t seed = uint64_t(x.Int("seed", 0, INT64_MAX, 1));
    if (hasSeed && order != ItemOrder::kRandom) x.Fail("seed", x.raw().get("seed"), "applies only to order = \"random\"");
    const ManifestItem shared = ParseItemFields(ctx, x, m, globalFit);

    std::vector<std::filesystem::path> files;
    for (const toml::node& e : *list->as_array()) {
        if (!e.is_string() || e.as_string()->get().empty()) x.Fail("files", &e, "expects file patterns (strings)");
        const std::string& pattern = e.as_string()->get();
        PatternFiles found = ExpandPattern(ctx.base, pattern);
        for (std::string& note : found.skipped) m.notes.push_back(x.KeyPath("files") + ": " + note);
        for (std::filesystem::path& f : found.files) {
            // Notes show the path relative to the base folder when one can be formed, and the full
            // path otherwise.
            const std::filesystem::path shown = f.lexically_relative(ctx.base);
            const std::string name = PathToUtf8((shown.empty() ? f : shown).generic_u8string());
            const std::string ext = ExtensionOf(f);
            // Longer extensions are passed over because the item extension field holds 5
            // characters, the limit Extension applies to a single [[item]].
            if (ext.size() > 5 || !IsItemKind(MediaInfoOf(ext).kind)) {
                m.notes.push_back(x.KeyPath("files") + ": " + name + ": not a picture, GIF or video the saver shows");
                continue;
            }
            if (IsRawPath(f)) {
                if (const std::string problem = RawPreviewProblem(f); !problem.empty()) {
                    m.notes.push_back(x.KeyPath("files") + ": " + name + ": " + problem);
                    continue;
                }
            }
            // Paths are compared in lexically normal form, so "a/./b.jpg" and "a/b.jpg" count as
            // one file. `added` is shared by all item tables, but only patterns consult it; an
            // [[item]] adds its file without checking.
            if (!added.insert(f.lexically_normal()).second) {
                m.notes.push_back(x.KeyPath("files") + ": " + name + ": already an item");
                continue;
            }
            files.push_back(std::move(f));
        }
        // A pattern that finds only files passed over is no error: "*.jpg" and "*.JPG" side by side
        // find the same files, which is harmless. One that finds nothing is most likely a typo.
        if (found.files.empty()) {
            const std::string hidden =
                found.skipped.empty() ? "" : " (" + std::to_string(found.skipped.size()) + " hidden or special files passed over)";
            x.Fail("files", &e, "\"" + pattern + "\" matches no file in " + (ctx.base.empty() ? "." : PathToUtf8(ctx.base)) + hidden);
        }
    }
    // Files from all of the table's patterns are ordered together, after the duplicates are
    // dropped.
    OrderFiles(files, order, seed, ctx.base, *ctx.facts);
    for (std::filesystem::path& f : files) {
        // Each file gets a copy of the shared fields; only the extension and the file differ.
        ManifestItem item = shared;
        item.info.Ext = ExtensionOf(f);
        item.file = MediaFile{std::move(f), x.KeyPath("files")};
        m.items.push_back(std::move(item));
    }
}

// Only the presence of a key is checked, so portrait_pairs = false still counts as use.
bool UsesFrameKeys(const toml::table& table) {
    return std::any_of(std::begin(kFrameKeys), std::end(kFrameKeys),
                       [&](std::string_view key) { return table.contains(key); });
}

// Compared in lower case, so ".PNG" gives 1 like ".png". Fail never returns, so no value is needed
// after it.
uint8_t MaskKind(Table& x, const MediaFile& file) {
    std::string ext = ExtensionOf(file.path);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](char c) { return char(std::tolower(uint8_t(c))); });
    if (ext == ".bmp") return 0;
    if (ext == ".png") return 1;
    if (ext == ".gif") return 2;
    x.Fail("file", x.raw().get("file"), "a mask must be a .bmp, .png or .gif file");
}


// Month and day names for the caption fields: [captions] months and days, English by default.
DateNames ParseDateNames(Table& c) {
    DateNames names = DateNames::English();
    const auto list = [&](std::string_view key, std::span<std::string> into) {
        const toml::node* n = c.Take(key);
        if (!n) return;
        const toml::array* a = n->as_array();
        if (!a || a->size() != into.size()) c.Fail(key, n, "expects a list of " + std::to_string(into.size()) + " names");
        for (size_t i = 0; i < into.size(); ++i) {
            const toml::node& e = *a->get(i);
            if (!e.is_string() || e.as_string()->get().empty()) c.Fail(key, &e, "expects names (non-empty strings)");
            into[i] = e.as_string()->get();
            c.CheckStorable(key, &e, into[i]);
        }
    };
    list("months", names.months);
    list("days", names.days);
    return names;
}

}  // namespace

// Texts are converted as they are read, so the code page is set before [saver]'s texts. Defaults
// are applied before items, because items fall back on them. Masks and sounds come before items,
// because items check their indices. Captions come last, because FillCaptions works on every item.
Manifest ParseManifest(std::string_view text, const std::filesystem::path& baseFolder, std::string_view sourceName) {
    PhotoFacts facts;
    Context ctx{std::string(sourceName), baseFolder, common::CodePage::Windows1252(), &facts};
    const std::string ascii = AsciiTomlText(text, sourceName);
    toml::table doc;
    try {
        doc = toml::parse(ascii, sourceName);
    } catch (const toml::parse_error& e) {
        // A TOML syntax error becomes a ManifestError with the same "source:line: " prefix as
        // every other manifest error.
        throw ManifestError(At(ctx, e.source()) + std::string(e.description()));
    }
    Table root(ctx, doc, "");
    Manifest m;
    TSCFixedSizeInfo& t = m.trailer;

    const toml::table* saver = root.SubTable("saver");
    // [saver] is the one required table; its title is checked in ParseSaver.
    if (!saver) root.Fail("saver", nullptr, "the manifest needs a [saver] table with at least a title");
    Table s(ctx, *saver, "saver");
    // Texts are converted as they are read: the code page comes first.
    m.codePage = int(s.Int("code_page", 0, 65535, common::kWindows1252));
    // A number inside 0 to 65535 that names no known code page fails here, before any text is
    // read.
    if (const std::optional<common::CodePage> page = common::CodePage::Find(m.codePage)) {
        ctx.codePage = *page;
    } else {
        s.Fail("code_page", s.raw().get("code_page"),
               std::to_string(m.codePage) + " is not one of " + common::CodePage::KnownNumbersText());
    }
    ParseSaver(s, m);
    // Read from [saver] after the other saver keys and before its unknown-key check, so fit and
    // fit_quality count as known there.
    const FitSetting globalFit = ParseFit(s, FitSetting{});
    s.RejectUnknownKeys();

    OptionalTable defaults(ctx, root.SubTable("defaults"), "defaults");
    ApplyInts<T>(*defaults, kDefaultInts, t);
    ApplyBools<T>(*defaults, kDefaultBools, t);
    // Set when [defaults] has any photo-frame key; item tables can still turn it on below.
    m.usesFrame = UsesFrameKeys(defaults->raw());
    m.frame.drift = package::DriftStrength(defaults->Choice("drift", kDriftNames, 0, 2, 0));
    m.frame.fill = package::FillMode(defaults->Choice("fill", kFillNames, 0, 1, 0));
    m.frame.portraitPairs = defaults->Bool("portrait_pairs", false);
    m.frame.pairsSameDayOnly = defaults->Bool("portrait_pairs_same_day", false);
    defaults->RejectUnknownKeys();

    OptionalTable background(ctx, root.SubTable("background"), "background");
    ParseBackground(*background, m);
    background->RejectUnknownKeys();

    const toml::table* logoTable = root.SubTable("logo");
    OptionalTable logo(ctx, logoTable, "logo");
    ParseLogo(*logo, m, logoTable != nullptr);
    logo->RejectUnknownKeys();

    // Masks and sounds are collected before any item, so ParseItemFields can check mask and
    // enter_sound against their final counts.
    root.EachTable("mask", [&](Table& x) {
        ManifestMask mask{package::TSCMaskInfo{}, x.RequiredFile("file")};
        mask.info.Kind = MaskKind(x, mask.file);
        m.masks.push_back(std::move(mask));
    });
    root.EachTable("sound", [&](Table& x) {
        ManifestSound sound{package::TSCSoundInfo{}, x.RequiredFile("file")};
        sound.info.Ext = x.Extension("file", sound.file, 7);
        m.sounds.push_back(std::move(sound));
    });
    root.EachTable("melody", [&](Table& x) {
        ManifestMelody melody{package::TSCMelodyInfo{}, x.RequiredFile("file")};
        melody.info.Ext = x.Extension("file", melody.file, 5);
        m.melodies.push_back(std::move(melody));
    });
    // [[item]] and [[items]] tables add their items in the order the manifest lists them.
    struct ItemTable {
        const toml::table* table;
        bool patterns;
        size_t index;  // within its own array
    };
    std::vector<ItemTable> itemTables;
    // All [[item]] entries are gathered first, then all [[items]]; the sort below restores the
    // order of the file.
    for (const bool patterns : {false, true}) {
        const char* key = patterns ? "items" : "item";
        const toml::node* n = root.Take(key);
        if (!n) continue;
        if (!n->is_array_of_tables()) root.Fail(key, n, "expects [[" + std::string(key) + "]] tables");
        size_t i = 0;
        for (const toml::node& e : *n->as_array()) itemTables.push_back({e.as_table(), patterns, i++});
    }
    std::stable_sort(itemTables.begin(), itemTables.end(), [](const ItemTable& a, const ItemTable& b) {
        const auto& pa = a.table->source().begin;
        const auto& pb = b.table->source().begin;
        return pa.line != pb.line ? pa.line < pb.line : pa.column < pb.column;
    });
    std::set<std::filesystem::path> added;
    for (const ItemTable& it : itemTables) {
        Table x(ctx, *it.table, std::string(it.patterns ? "items" : "item") + "[" + std::to_string(it.index) + "]");
        m.usesFrame = m.usesFrame || UsesFrameKeys(*it.table);
        if (it.patterns) {
            ParseItems(ctx, x, m, globalFit, added);
        } else {
            ParseItem(ctx, x, m, globalFit);
            // ParseItem has just appended its item, so back() is it; recording its file makes
            // later patterns pass over that file.
            added.insert(m.items.back().file.path.lexically_normal());
        }
        x.RejectUnknownKeys();
    }
    // Read after the items because FillCaptions fills the caption templates of every item with
    // these names and the code page.
    OptionalTable captions(ctx, root.SubTable("captions"), "captions");
    const DateNames names = ParseDateNames(*captions);
    captions->RejectUnknownKeys();
    FillCaptions(m, names, ctx.codePage, facts);

    root.Take("setup");  // the installer's table, read by ParseSetupManifest (setup_manifest.cpp)
    // Every top-level table read above has been taken, so anything left is unknown.
    root.RejectUnknownKeys();
    return m;
}

// Refuses special files before opening, reads the whole file as bytes, and resolves relative file
// names against ManifestFolder(file). `source` is set only after a successful parse.
Manifest LoadManifest(const std::filesystem::path& file) {
    if (const std::string problem = SpecialFileProblem(file); !problem.empty()) {
        throw ManifestError("cannot read the manifest " + PathToUtf8(file) + ": it " + problem);
    }
    std::ifstream in(file, std::ios::binary);
    // The message is taken from errno as left by the failed open.
    if (!in) throw ManifestError("cannot read the manifest " + PathToUtf8(file) + ": " + std::generic_category().message(errno));
    std::ostringstream text;
    text << in.rdbuf();
    Manifest m = ParseManifest(text.str(), ManifestFolder(file), PathToUtf8(file.filename()));
    m.source = file;
    return m;
}

}  // namespace scrpack

/*
 * Holds every manifest table and key as constexpr KeySpec and TableSpec data, and turns that data
 * into a draft-07 JSON Schema. ManifestTables hands out the table list unchanged.
 * ManifestJsonSchema walks kTables and calls Properties for each table; Properties lists the
 * table's own keys, then its shared keys, and calls Value to write each key's schema according to
 * its ValueKind. Value and Properties call each other for kTable keys, so Properties is declared
 * ahead of Value. The schema takes its kinds, ranges, names and help only from these arrays, so a
 * key must be changed here for the schema to follow.
 */
#include "manifest_schema.h"

#include <vector>

#include "common/effects/effect_catalogue.h"
#include "tools/scrpack/common/json_writer.h"

namespace scrpack {

namespace {

using K = ValueKind;

// Name lists of the choice keys. A choice key's min..max gives its number form, which is kept
// apart from its names, so a list with two spellings of a word has more names than numbers.
constexpr std::string_view kOrders[] = {"sequential", "random", "shuffle"};
constexpr std::string_view kSizeModes[] = {"fit", "stretch", "own-size", "own-size-random", "fit-if-bigger",
                                           "fit-if-bigger-random"};
// Seven names and seven numbers: keys using this list take -1..5, not 0..6.
constexpr std::string_view kItemSizeModes[] = {"default", "fit", "stretch", "own-size", "own-size-random",
                                               "fit-if-bigger", "fit-if-bigger-random"};
// Both spellings of centre are names here, yet keys using this list take only 0..2: three modes,
// four names.
constexpr std::string_view kBackgroundModes[] = {"tile", "fit", "centre", "center"};
// Ten names for seven positions (top-centre, bottom-centre and centre are each spelled two ways),
// so keys using this list take the numbers 0..6.
constexpr std::string_view kPositions[] = {"top-left",      "top-right",     "top-centre", "top-center",
                                           "bottom-left",   "bottom-right",  "bottom-centre",
                                           "bottom-center", "centre",        "center"};
// Read through kNames, which offers the names only; a list of tabs has no number form.
constexpr std::string_view kTabs[] = {"general", "position", "effects", "sound", "behavior"};
// Orders for the files that [[items]] patterns find.
constexpr std::string_view kItemOrders[] = {"name", "date-taken", "random"};
constexpr std::string_view kDrifts[] = {"off", "gentle", "strong"};
constexpr std::string_view kFills[] = {"none", "blur"};

// Fields run key, kind, help, example, then min, max, names and sub as needed. Value reads min and
// max only for the integer, index, choice and texts kinds, so the 0, 0 before a names list only
// fills those places. Help that starts with "Required." is what makes a key required in the
// schema, so that prefix must stay exact.
constexpr KeySpec kSaverKeys[] = {
    {"title", K::kText, "Required. The screen saver's name: window caption and settings key (at most 255 characters, no backslash)", "\"My Photos\""},
    {"code_page", K::kInteger, "Windows code page the package's texts are written in, the ANSI code page of the systems the saver is made for: 1250, 1251, 1252, 1253, 1254 or 1257 (default 1252)", "1251", 1250, 1257},
    {"about", K::kText, "Text of the About window", "\"About\""},
    {"website", K::kText, "Web address behind the Website button", "\"https://example.org\""},
    {"exit_link", K::kText, "Web address opened when the saver ends", "\"https://example.org\""},
    {"banner_link", K::kText, "Web address of the configuration box's banner", "\"https://example.org\""},
    {"exit_banner_link", K::kText, "Web address of the exit banner", "\"https://example.org\""},
    {"effects", K::kEffects, "The default effect set (default \"all\")", "\"all\""},
    {"language", K::kFile, "A localisation table file (at most 65535 bytes)", "\"lang.txt\""},
    {"preview", K::kFile, "BMP shown in the Display Properties preview", "\"preview.bmp\""},
    {"config_banner", K::kFile, "Banner strip of the configuration box", "\"banner.bmp\""},
    {"exit_banner", K::kFile, "Picture shown when the saver ends", "\"exit.png\""},
    {"flash_control", K::kFile, "The Flash control file", "\"flash.ocx\""},
    {"intro_item", K::kBool, "Item 0 shows once at the start (default false)", "true"},
    {"mute_video", K::kBool, "Videos play without sound (default false)", "true"},
    {"allow_own_playlist", K::kBool, "The user may choose an own playlist (default true)", "false"},
    {"f2_wallpaper", K::kBool, "F2 makes the shown picture the wallpaper (default false)", "true"},
    {"allow_standalone", K::kBool, "A copy named .exe runs as a slideshow (default false)", "true"},
    {"hide_tabs", K::kNames, "Tabs of the configuration box to hide", "[\"sound\"]", 0, 0, kTabs},
    {"fit", K::kFit, "Pictures larger than this are reduced to fit it when building (default \"none\")", "\"3840x2160\""},
    {"fit_quality", K::kInteger, "JPEG quality of fitted pictures (default 90)", "85", 1, 100},
};
// Each choice key here takes numbers from 0 up to its count of distinct choices less one, e.g.
// order takes 0..2 for its three names.
constexpr KeySpec kDefaultsKeys[] = {
    {"seconds", K::kInteger, "Seconds per item (default 10)", "8", 1, 60},
    {"order", K::kChoice, "Item order (default \"sequential\")", "\"shuffle\"", 0, 2, kOrders},
    {"size_mode", K::kChoice, "Size and position of pictures (default \"fit\")", "\"fit\"", 0, 5, kSizeModes},
    {"effect_speed", K::kInteger, "1 (smoothest) .. 10 (fastest) (default 4)", "5", 1, 10},
    {"desktop_start", K::kBool, "The first picture appears over the desktop (default false)", "true"},
    {"loop", K::kBool, "Repeat the playlist (default true)", "false"},
    {"mute", K::kBool, "No music (default false)", "true"},
    {"shuffle_melody", K::kBool, "Shuffle the playlist (default false)", "true"},
    {"play_one_random", K::kBool, "Play one random melody (default false)", "true"},
    {"exit_mouse_move", K::kBool, "Moving the mouse ends the saver (default true)", "false"},
    {"exit_mouse_button", K::kBool, "A mouse button ends the saver (default true)", "false"},
    {"exit_keyboard", K::kBool, "Any key ends the saver (default true)", "false"},
    {"exit_esc", K::kBool, "ESC ends the saver (default true)", "false"},
    {"disable_two_monitors", K::kBool, "Use one monitor only (default false)", "true"},
    {"drift", K::kChoice, "Slow pan and zoom of still pictures: \"gentle\" zooms at most 1.15 x, \"strong\" 1.35 x (default \"off\")", "\"gentle\"", 0, 2, kDrifts},
    {"fill", K::kChoice, "Behind pictures that leave bars: \"blur\", the picture itself blurred and darkened (default \"none\")", "\"blur\"", 0, 1, kFills},
    {"portrait_pairs", K::kBool, "Two portrait pictures in a row share a landscape screen (default false)", "true"},
    {"portrait_pairs_same_day", K::kBool, "Pair only pictures taken on the same day (default false)", "true"},
};
constexpr KeySpec kBackgroundKeys[] = {
    {"color1", K::kColour, "First gradient colour (default \"#000000\")", "\"#102030\""},
    {"color2", K::kColour, "Second gradient colour (default \"#000000\")", "\"#405060\""},
    {"gradient", K::kInteger, "Gradient style 1..8 (default 1)", "3", 1, 8},
    {"random_colors", K::kBool, "Random colours (default false)", "true"},
    {"random_gradient", K::kBool, "Random gradient style (default false)", "true"},
    {"desktop", K::kBool, "The desktop's picture as background (default false)", "true"},
    {"renew", K::kBool, "Repaint the background for every item (default false)", "true"},
    {"picture", K::kFile, "Background picture", "\"bg.jpg\""},
    {"mode", K::kChoice, "How the background picture is drawn (default \"centre\")", "\"tile\"", 0, 2, kBackgroundModes},
};
// file is the only required key of [logo]. Because [logo] itself is optional, that rule applies
// only when the table is present.
constexpr KeySpec kLogoKeys[] = {
    {"file", K::kFile, "Required. The logo picture", "\"logo.png\""},
    {"position", K::kChoice, "Where the logo goes (default \"bottom-right\")", "\"top-left\"", 0, 6, kPositions},
    {"margin_x", K::kInteger, "Horizontal margin in pixels (default 10)", "5", -10000, 10000},
    {"margin_y", K::kInteger, "Vertical margin in pixels (default 10)", "5", -10000, 10000},
    {"transparent_color", K::kColour, "Colour drawn transparent (default \"none\")", "\"#FF00FF\""},
};
// No help here starts with "Required.", so the schema requires nothing inside [setup].
constexpr KeySpec kSetupKeys[] = {
    {"title", K::kText, "May only repeat the saver's title, which the installer takes (at most 32 characters)",
     "\"Ocean Waves\""},
    {"file_name", K::kText, "The installed file's name (default: title + \".scr\")", "\"Ocean Waves.scr\""},
    {"link", K::kText, "Web address shown at the bottom of the wizard", "\"https://example.com\""},
    {"uninstall_entry", K::kBool, "Write the uninstall entry (default true)", "true"},
    {"programs_group", K::kBool, "Make the Start-menu group (default true)", "true"},
    {"desktop_shortcut", K::kBool, "Make the desktop Preview shortcut (default true)", "false"},
    {"needs_flash", K::kBool, "The saver needs the Flash control (default false)", "false"},
    {"base_directory", K::kText,
     "Default folder: <Windows>, <Program Files> (the system's folders), a drive or a network share, then folder names",
     "\"<Program Files>\""},
    {"sub_directory", K::kText, "Folder names appended to base_directory (default: the title)", "\"Ocean Waves\""},
    {"readme", K::kFile, "Text shown after the installation and written as \"TITLE Readme.txt\"", "\"readme.txt\""},
    {"licence", K::kFile, "Text the user must accept before choosing the folder", "\"licence.txt\""},
    {"language", K::kFile, "Localisation table with a Setup section; its Readme, Uninstall and Preview become parts of file names",
     "\"language.txt\""},
};
// One key list serves [[mask]], [[sound]] and [[melody]]; each entry needs its file.
constexpr KeySpec kFileKey[] = {{"file", K::kFile, "Required. The file", "\"m.png\""}};
// The sub-table of the item field caption, written through kTable. None of these keys is required,
// and bold, italic, underline and strikeout have empty help, so their schema has no description.
constexpr KeySpec kCaptionKeys[] = {
    {"text", K::kText,
     "Caption text, at most 251 characters (default none). Fields filled in from each file: {date} or "
     "{date:FORMAT} (%Y %y %m %d %e %B %b %A %a %H %I %M %S %p %%), {title}, {description}, {keywords}, {camera}, "
     "{gps}, {file}, {folder}; {title|TEXT} shows TEXT when the field is empty; {{ and }} write braces",
     "\"{date:%e %B %Y} {title|Untitled}\""},
    {"font", K::kText, "Font name (default Verdana)", "\"Arial\""},
    {"size", K::kInteger, "Font size in points (default 12)", "14", 1, 1000},
    {"bold", K::kBool, "", "true"},
    {"italic", K::kBool, "", "true"},
    {"underline", K::kBool, "", "true"},
    {"strikeout", K::kBool, "", "true"},
    {"color", K::kColour, "Text colour (default \"#FFFFFF\")", "\"#FFFFFF\""},
    {"back_color", K::kColour, "Box colour (default \"#000000\")", "\"#000000\""},
    {"position", K::kChoice, "Where the caption goes (default \"bottom-centre\")", "\"top-left\"", 0, 6, kPositions},
    {"margin_x", K::kInteger, "Horizontal margin in pixels (default 10)", "12", -10000, 10000},
    {"margin_y", K::kInteger, "Vertical margin in pixels (default 10)", "12", -10000, 10000},
    {"box", K::kBool, "Draw the box behind the text (default true)", "false"},
    {"antialias", K::kBool, "Smoothed text (default true)", "false"},
    {"shadow", K::kBool, "Shadowed text (default false)", "true"},
};
// The item fields; [[items]] tables share them with every file they find.
constexpr KeySpec kItemFields[] = {
    {"duration", K::kInteger, "Seconds this item stays; 0 uses seconds (default 0)", "5", 0, 86400},
    {"size_mode", K::kChoice, "Size and position (default \"default\": the setting)", "\"own-size\"", -1, 5, kItemSizeModes},
    {"mask", K::kIndex, "Position of a [[mask]], from 0", "0", 0, 0x7FFFFFFF},
    {"enter_sound", K::kIndex, "Position of a [[sound]], from 0", "0", 0, 0x7FFFFFFF},
    {"mirror", K::kBool, "", "true"},
    {"upside_down", K::kBool, "", "true"},
    {"greyscale", K::kBool, "", "true"},
    {"effects", K::kEffects, "The item's own effect set", "[\"Crossfade\", 3]"},
    {"effect_speed", K::kInteger, "Speed of the item's own effects (with effects only)", "6", 1, 10},
    {"fit", K::kFit, "Fit size for this table's pictures, over [saver] fit", "\"1920x1080\""},
    {"fit_quality", K::kInteger, "JPEG quality of fitted pictures", "80", 1, 100},
    {"caption", K::kTable, "The caption", "{ text = \"Hi\" }", 0, 0, {}, kCaptionKeys},
    {"drift", K::kChoice, "This item's drift, over [defaults] drift", "\"strong\"", 0, 2, kDrifts},
    {"fill", K::kChoice, "This item's fill, over [defaults] fill", "\"none\"", 0, 1, kFills},
    {"focus", K::kPoint, "Where drift zooms to: fractions of the picture's width and height (default: where the detail is)", "[0.3, 0.4]"},
};
// [[item]] and [[items]] each pair their own keys with kItemFields as shared keys. Only own keys
// are scanned for "Required.", so file and files are required and no item field is.
constexpr KeySpec kItemKeys[] = {
    {"file", K::kFile, "Required. The picture, GIF or video; its extension decides the kind", "\"a.png\""},
};
// seed's maximum is INT64_MAX, the largest value the int64_t max field can hold.
constexpr KeySpec kItemsKeys[] = {
    {"files", K::kPatterns, "Required. File patterns: * and ? within a name (any letter case), ** for any folders",
     "[\"photos/**/*.png\"]"},
    {"order", K::kChoice, "Order of the files found (default \"name\")", "\"random\"", 0, 2, kItemOrders},
    {"seed", K::kInteger, "Seed of the random order (default 1)", "7", 0, INT64_MAX},
};

// Here min and max count entries: exactly twelve month names and exactly seven day names.
constexpr KeySpec kCaptionNameKeys[] = {
    {"months", K::kTexts, "The twelve month names from January (default English)",
     "[\"januari\", \"februari\", \"maart\", \"april\", \"mei\", \"juni\", \"juli\", \"augustus\", "
     "\"september\", \"oktober\", \"november\", \"december\"]",
     12, 12},
    {"days", K::kTexts, "The seven day names from Monday (default English)",
     "[\"lundi\", \"mardi\", \"mercredi\", \"jeudi\", \"vendredi\", \"samedi\", \"dimanche\"]", 7, 7},
};
// The schema lists tables in this order. The fifth field is true only for [saver], so it is the
// one table a manifest must have. The array flag marks the [[name]] tables.
constexpr TableSpec kTables[] = {
    {"saver", false, "Title, texts, links, effects, pictures and package options", kSaverKeys, true},
    {"defaults", false, "The user settings as first shown", kDefaultsKeys},
    {"background", false, "Background colours and picture", kBackgroundKeys},
    {"logo", false, "A logo stamped on every picture", kLogoKeys},
    {"mask", true, "A grey mask (.bmp, .png or .gif); items refer to masks by position from 0", kFileKey},
    {"sound", true, "An enter sound; items refer to sounds by position from 0", kFileKey},
    {"melody", true, "A melody of the playlist", kFileKey},
    {"item", true, "One slideshow item", kItemKeys, false, kItemFields},
    {"items", true, "Many items at once: every file the patterns find, with shared item fields", kItemsKeys, false,
     kItemFields},
    {"setup", false, "The installer that scrpack setup wraps around the saver", kSetupKeys},
    {"captions", false, "Month and day names the caption fields {date:%B}, %b, %A and %a write", kCaptionNameKeys},
};

// Writes only the "enum" key and its array, so the caller must open and close the object around
// it.
void StringEnum(JsonWriter& w, std::span<const std::string_view> names) {
    w.Key("enum");
    w.BeginArray();
    for (std::string_view n : names) w.String(n);
    w.EndArray();
}

// Writes a whole object, used as one branch of an anyOf; choices and colours get their number form
// through it.
void IntegerRange(JsonWriter& w, int64_t min, int64_t max) {
    w.BeginObject();
    w.Key("type");
    w.String("integer");
    w.Key("minimum");
    w.Number(min);
    w.Key("maximum");
    w.Number(max);
    w.EndObject();
}

// Declared here because Value writes kTable keys through Properties, and Properties writes each
// key through Value. shared defaults to empty for sub-tables.
void Properties(JsonWriter& w, std::span<const KeySpec> keys, std::span<const KeySpec> shared = {});

// Writes one key's schema object: its help as the description when there is any, then the
// constraint its kind calls for.
void Value(JsonWriter& w, const KeySpec& k) {
    w.BeginObject();
    if (!k.help.empty()) {
        w.Key("description");
        w.String(k.help);
    }
    switch (k.kind) {
        case K::kText:
        case K::kFile:
            w.Key("type");
            w.String("string");
            break;
        case K::kBool:
            w.Key("type");
            w.String("boolean");
            break;
        // An index has the same integer form as any other integer, e.g. mask allows 0..0x7FFFFFFF.
        case K::kInteger:
        case K::kIndex:
            w.Key("type");
            w.String("integer");
            w.Key("minimum");
            w.Number(k.min);
            w.Key("maximum");
            w.Number(k.max);
            break;
        // A choice is one of the names or a number, e.g. order accepts "shuffle" or any of 0, 1
        // and 2.
        case K::kChoice:
            w.Key("anyOf");
            w.BeginArray();
            w.BeginObject();
            StringEnum(w, k.names);
            w.EndObject();
            IntegerRange(w, k.min, k.max);
            w.EndArray();
            break;
        // The string form takes "#102030", "none" or "system:" followed by one to three digits.
        // The number form spans the 32-bit range 0..4294967295.
        case K::kColour:
            w.Key("anyOf");
            w.BeginArray();
            w.BeginObject();
            w.Key("type");
            w.String("string");
            w.Key("pattern");
            w.String("^(#[0-9A-Fa-f]{6}|none|system:[0-9]{1,3})$");
            w.EndObject();
            IntegerRange(w, 0, 0xFFFFFFFFll);
            w.EndArray();
            break;
        // Either the word "all" or "none", or an array whose entries are effect numbers
        // 1..kEffectCount or names, e.g. ["Crossfade", 3].
        case K::kEffects: {
            const std::vector<std::string_view> names(effects::EffectNames().begin(), effects::EffectNames().end());
            w.Key("anyOf");
            w.BeginArray();
            w.BeginObject();
            StringEnum(w, std::vector<std::string_view>{"all", "none"});
            w.EndObject();
            w.BeginObject();
            w.Key("type");
            w.String("array");
            w.Key("items");
            w.BeginObject();
            w.Key("anyOf");
            w.BeginArray();
            IntegerRange(w, 1, effects::kEffectCount);
            // Names compare without letter case: completion offers them, any spelling is allowed.
            w.BeginObject();
            w.Key("type");
            w.String("string");
            w.Key("examples");
            w.BeginArray();
            for (std::string_view n : names) w.String(n);
            w.EndArray();
            w.EndObject();
            w.EndArray();
            w.EndObject();
            w.EndObject();
            w.EndArray();
            break;
        }
        // A fit is a "WIDTHxHEIGHT" string with x or X, "none", or the boolean false. E.g.
        // "1920X1080" and "none" match the pattern, and "1920x" does not.
        case K::kFit:
            w.Key("anyOf");
            w.BeginArray();
            w.BeginObject();
            w.Key("type");
            w.String("string");
            w.Key("pattern");
            w.String("^([0-9]+[xX][0-9]+|none)$");
            w.Key("examples");
            w.BeginArray();
            for (const char* s : {"3840x2160", "2560x1440", "1920x1080", "none"}) w.String(s);
            w.EndArray();
            w.EndObject();
            w.BeginObject();
            w.Key("const");
            w.Bool(false);
            w.EndObject();
            w.EndArray();
            break;
        // At least one pattern, and each one a non-empty string.
        case K::kPatterns:
            w.Key("type");
            w.String("array");
            w.Key("minItems");
            w.Number(1);
            w.Key("items");
            w.BeginObject();
            w.Key("type");
            w.String("string");
            w.Key("minLength");
            w.Number(1);
            w.EndObject();
            break;
        // min and max count the texts, e.g. months must have exactly 12, and each text must be
        // non-empty.
        case K::kTexts:
            w.Key("type");
            w.String("array");
            w.Key("minItems");
            w.Number(k.min);
            w.Key("maxItems");
            w.Number(k.max);
            w.Key("items");
            w.BeginObject();
            w.Key("type");
            w.String("string");
            w.Key("minLength");
            w.Number(1);
            w.EndObject();
            break;
        // An array of names only; the numbers a choice would allow are not offered here.
        case K::kNames:
            w.Key("type");
            w.String("array");
            w.Key("items");
            w.BeginObject();
            StringEnum(w, k.names);
            w.EndObject();
            break;
        // Recurses into the sub-table's keys; a sub-table has no shared keys.
        case K::kTable:
            w.Key("type");
            w.String("object");
            Properties(w, k.sub);
            break;
        // Exactly two numbers, each in 0..1, e.g. [0.3, 0.4].
        case K::kPoint:
            w.Key("type");
            w.String("array");
            w.Key("minItems");
            w.Number(2);
            w.Key("maxItems");
            w.Number(2);
            w.Key("items");
            w.BeginObject();
            w.Key("type");
            w.String("number");
            w.Key("minimum");
            w.Number(0);
            w.Key("maximum");
            w.Number(1);
            w.EndObject();
            break;
    }
    w.EndObject();
}

// "properties", "required" and "additionalProperties" of an object with these keys.
void Properties(JsonWriter& w, std::span<const KeySpec> keys, std::span<const KeySpec> shared) {
    // Own keys come first, then shared ones, so an [[item]] lists file before the item fields.
    w.Key("properties");
    w.BeginObject();
    for (const std::span<const KeySpec> list : {keys, shared}) {
        for (const KeySpec& k : list) {
            w.Key(k.key);
            Value(w, k);
        }
    }
    w.EndObject();
    // Any key that is not listed fails the schema, so an editor marks a misspelt key.
    w.Key("additionalProperties");
    w.Bool(false);
    // Only own keys are scanned for the "Required." prefix. When none is found, no required list
    // is written at all, e.g. for [defaults].
    std::vector<std::string_view> required;
    for (const KeySpec& k : keys) {
        if (k.help.starts_with("Required.")) required.push_back(k.key);
    }
    if (required.empty()) return;
    w.Key("required");
    w.BeginArray();
    for (std::string_view r : required) w.String(r);
    w.EndArray();
}

}  // namespace

// Returns a span over the constexpr table list, which lasts for the whole program.
std::span<const TableSpec> ManifestTables() { return kTables; }

// Builds the schema from the top down: one property per table in kTables order, each an object, or
// for array tables an array whose items are that object.
std::string ManifestJsonSchema() {
    JsonWriter w;
    w.BeginObject();
    w.Key("$schema");
    w.String("http://json-schema.org/draft-07/schema#");
    w.Key("title");
    w.String("scrpack screen saver manifest");
    w.Key("type");
    w.String("object");
    w.Key("properties");
    w.BeginObject();
    for (const TableSpec& t : kTables) {
        w.Key(t.name);
        w.BeginObject();
        w.Key("description");
        w.String(t.help);
        // For [[name]] tables the description sits on the array, and the keys go into its item
        // object, which the if below closes again.
        if (t.array) {
            w.Key("type");
            w.String("array");
            w.Key("items");
            w.BeginObject();
        }
        w.Key("type");
        w.String("object");
        Properties(w, t.keys, t.shared);
        if (t.array) w.EndObject();
        w.EndObject();
    }
    w.EndObject();
    // Unknown top-level tables fail the schema. The required list holds only tables marked
    // required, which is [saver] alone.
    w.Key("additionalProperties");
    w.Bool(false);
    w.Key("required");
    w.BeginArray();
    for (const TableSpec& t : kTables) {
        if (t.required) w.String(t.name);
    }
    w.EndArray();
    w.EndObject();
    // The text ends with a newline.
    return w.text() + "\n";
}

}  // namespace scrpack

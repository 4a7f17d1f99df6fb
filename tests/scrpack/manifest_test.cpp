/*
 * Tests ParseManifest, which reads a TOML manifest into the package's string and trailer records
 * and into lists of masks, sounds, melodies and items. The tests check how values map, which
 * defaults apply, and how error text names the file, the line and the key. Other tests cover the
 * helpers the parser leans on: AsciiTomlText, which gives the TOML library ASCII-only text with
 * the same meaning, and FlashWarning. The file pattern matcher and expander are tested too, along
 * with the ordering of matched files by name, by date or by seeded shuffle.
 */
#include "tools/scrpack/manifest/manifest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>

#include "tests/support/temp_dir.h"
#include "tools/scrpack/build/flash_warning.h"
#include "tools/scrpack/manifest/file_patterns.h"
#include "tools/scrpack/manifest/item_order.h"
#include "tools/scrpack/manifest/toml_text.h"

namespace {

using scrpack::ManifestError;
using scrpack::ParseManifest;

// Every manifest is parsed as show.toml in /media, so relative paths resolve under /media and
// error messages begin with "show.toml:".
scrpack::Manifest Parse(std::string_view toml) { return ParseManifest(toml, "/media", "show.toml"); }

TEST(Manifest, FullManifestFillsRecordsAndStrings) {
    const scrpack::Manifest m = Parse(R"(
[saver]
title = "Ocean Waves"
about = "First\nSecond"
website = "https://example.org"
exit_link = "https://example.org/bye"
effects = ["Crossfade", 3, "slide from up left", 3]
preview = "preview.bmp"
exit_banner = "art/banner.PNG"
language = "/abs/german.txt"
allow_standalone = true
hide_tabs = ["sound", "behavior"]

[defaults]
seconds = 25
order = "random"
size_mode = "fit-if-bigger-random"
effect_speed = 7
loop = false
exit_mouse_move = false

[background]
color1 = "#102030"
color2 = "system:5"
gradient = 8
mode = "tile"
picture = "bg.jpeg"
random_gradient = true

[logo]
file = "logo.gif"
position = "top-centre"
margin_x = -3
transparent_color = "#FF00FF"

[[mask]]
file = "soft.PNG"
[[mask]]
file = "hard.bmp"

[[sound]]
file = "chime.wave2"

[[melody]]
file = "theme.mp3"

[[item]]
file = "one.jpg"
mask = 1
enter_sound = 0
mirror = true
greyscale = true
duration = 30
size_mode = "stretch"
effects = [120]
[item.caption]
text = "Line\nbreak"
font = "Georgia"
size = 20
bold = true
italic = true
color = "#FFFF00"
position = "center"
box = false
shadow = true

[[item]]
file = "two.avi"
effects = "none"
effect_speed = 2
)");
    const auto& t = m.trailer;
    EXPECT_EQ(m.strings.Title, "Ocean Waves");
    // A line feed in a text is stored as CR LF in the package.
    EXPECT_EQ(m.strings.AboutText, "First\r\nSecond");
    EXPECT_EQ(m.strings.ExitLink, "https://example.org/bye");
    // Effects may be named or numbered. "Crossfade" becomes 1, "slide from up left" becomes 115,
    // and the second 3 is dropped, so a repeated effect is stored only once.
    EXPECT_EQ(m.strings.EffectList, (std::string{char(1), char(3), char(115)}));
    // A relative file joins onto the manifest folder, an absolute one is kept, and key records
    // which manifest key named the file.
    EXPECT_EQ(m.preview->path, std::filesystem::path("/media/preview.bmp"));
    EXPECT_EQ(m.preview->key, "saver.preview");
    EXPECT_EQ(m.language->path, std::filesystem::path("/abs/german.txt"));
    // The trailer keeps only the extension, with its case unchanged.
    EXPECT_EQ(t.ExitBannerExt, ".PNG");
    EXPECT_EQ(t.AllowStandalone, 1);
    // AllowOwnPlaylist, HideGeneralTab and ExitESC are not set in the manifest; these are their
    // defaults.
    EXPECT_EQ(t.AllowOwnPlaylist, 1);
    EXPECT_EQ(t.HideSoundTab, 1);
    EXPECT_EQ(t.HideBehaviorTab, 1);
    EXPECT_EQ(t.HideGeneralTab, 0);
    EXPECT_EQ(t.Seconds, 25);
    // order "random" is stored as 1, and size mode "fit-if-bigger-random" as 5.
    EXPECT_EQ(t.DisplayOrder, 1);
    EXPECT_EQ(t.Stretch, 5);
    EXPECT_EQ(t.EffectSpeed, 7);
    EXPECT_EQ(t.Loop, 0);
    EXPECT_EQ(t.ExitMouseMove, 0);
    EXPECT_EQ(t.ExitESC, 1);
    // "#102030" is stored as 0x00302010, with red in the low byte and blue in the third, as in a
    // Windows COLORREF. "system:5" sets the top bit over index 5.
    EXPECT_EQ(t.BackColor1, 0x00302010);
    EXPECT_EQ(uint32_t(t.BackColor2), 0x80000005u);
    EXPECT_EQ(t.GradientStyle, 8);
    EXPECT_EQ(t.BackgroundMode, 0);
    EXPECT_EQ(t.RandomGradient, 1);
    EXPECT_EQ(t.BackgroundExt, ".jpeg");
    EXPECT_EQ(t.LogoExt, ".gif");
    EXPECT_EQ(t.LogoPosition, 2);
    EXPECT_EQ(t.LogoMarginX, -3);
    // margin_y is not given, so it keeps its default of 10.
    EXPECT_EQ(t.LogoMarginY, 10);
    EXPECT_EQ(t.LogoTransparentColor, 0x00FF00FF);
    ASSERT_EQ(m.masks.size(), 2u);
    EXPECT_EQ(m.masks[0].info.Kind, 1);
    EXPECT_EQ(m.masks[1].info.Kind, 0);
    EXPECT_EQ(m.sounds[0].info.Ext, ".wave2");
    EXPECT_EQ(m.melodies[0].info.Ext, ".mp3");
    ASSERT_EQ(m.items.size(), 2u);
    const auto& one = m.items[0].info;
    // The keys of array entries carry their zero-based index.
    EXPECT_EQ(m.items[0].file.key, "item[0].file");
    EXPECT_EQ(one.Ext, ".jpg");
    // mask and enter_sound are zero-based indexes into the mask and sound lists.
    EXPECT_EQ(one.MaskIndex, 1);
    EXPECT_EQ(one.EnterSoundIndex, 0);
    // mirror and greyscale together give 1 | 4, just as bold and italic give caption style 2 | 4
    // below.
    EXPECT_EQ(one.ImageFlags, 1 | 4);
    EXPECT_EQ(one.Duration, 30);
    EXPECT_EQ(one.SizeMode, 1);
    EXPECT_EQ(one.ItemEffects, std::string(1, char(120)));
    EXPECT_EQ(one.ItemEffectSpeed, 7);  // the default speed when the item names none
    EXPECT_EQ(one.Caption, "Line\r\nbreak");
    EXPECT_EQ(one.CaptionFont, "Georgia");
    EXPECT_EQ(one.CaptionFontSize, 20);
    EXPECT_EQ(one.CaptionStyle, 2 | 4);
    EXPECT_EQ(one.CaptionColor, 0x0000FFFF);
    // position "center" is 6. box = false sets CaptionTransparent, and antialiasing is on without
    // being asked for.
    EXPECT_EQ(one.CaptionPosition, 6);
    EXPECT_EQ(one.CaptionTransparent, 1);
    EXPECT_EQ(one.CaptionShadow, 1);
    EXPECT_EQ(one.CaptionAntialias, 1);
    const auto& two = m.items[1].info;
    // effects = "none" stores an empty list, and the item then accepts its own effect_speed.
    EXPECT_EQ(two.ItemEffects, "");
    EXPECT_EQ(two.ItemEffectSpeed, 2);
    // -1 marks an item with no mask and no size mode of its own.
    EXPECT_EQ(two.MaskIndex, -1);
    EXPECT_EQ(two.SizeMode, -1);
    EXPECT_EQ(two.Caption, "");
}

TEST(Manifest, MinimalManifestGetsEveryDefault) {
    const scrpack::Manifest m = Parse("[saver]\ntitle = \"T\"\n");
    // A manifest without an effects key gets the full list of 120.
    EXPECT_EQ(m.strings.EffectList.size(), 120u);  // all effects
    EXPECT_EQ(m.trailer.Seconds, 10);
    EXPECT_EQ(m.trailer.EffectSpeed, 4);
    EXPECT_EQ(m.trailer.GradientStyle, 1);
    EXPECT_EQ(m.trailer.LogoTransparentColor, package::kNoColor);
    EXPECT_EQ(m.trailer.ExitKeyboard, 1);
    EXPECT_FALSE(m.logo);
    EXPECT_TRUE(m.items.empty());
}

TEST(Manifest, ErrorsNameTheKeyAndLine) {
    struct Row {
        std::string toml;
        std::string message;
    };
    // Each message is matched as a substring, so a row may give only its start. Where a line is
    // named, it is the line of the offending key. The caption row hits 252 characters because its
    // line feed widens to CR LF, one past the limit of 251.
    const Row rows[] = {
        {"title = \"x\"", "show.toml:1: saver: the manifest needs a [saver] table"},
        {"[saver]\ntitle = \"\"", "show.toml:2: saver.title: is required"},
        {"[saver]\ntitle = \"a\\\\b\"", "saver.title: must not hold a backslash"},
        {"[saver]\ntitle = \"" + std::string(256, 'x') + "\"",
         "saver.title: 256 characters; the name of its settings key holds at most 255"},
        {"[saver]\ntitle = \"\xe4\xb8\xad\"", "saver.title: character U+4E2D cannot be stored"},
        {"[saver]\ntitle = \"\xd0\x9c\xd0\xbe\xd1\x80\xd0\xb5\"",
         "saver.title: character U+041C cannot be stored (package texts are Windows-1252: see saver.code_page)"},
        {"[saver]\ncode_page = 1253\ntitle = \"\xd0\x9c\"", "package texts are Windows-1253"},
        {"[saver]\ntitle = \"t\"\ncode_page = 1256", "show.toml:3: saver.code_page: 1256 is not one of 1250, 1251, 1252"},
        {"[saver]\ntitle = \"t\"\nsize = 3", "show.toml:3: saver.size: unknown key"},
        {"[saver]\ntitle = \"t\"\n[extra]\na = 1", "extra: unknown key"},
        {"[saver]\ntitle = \"t\"\neffects = [\"Swirl\"]", "saver.effects: no effect is called \"Swirl\""},
        {"[saver]\ntitle = \"t\"\neffects = [121]", "saver.effects: 121 is out of range 1 to 120"},
        {"[saver]\ntitle = \"t\"\nhide_tabs = [\"colours\"]", "saver.hide_tabs: expects tab names"},
        {"[saver]\ntitle = \"t\"\nexit_banner = \"b.jpeg2\"", "saver.exit_banner: the extension \".jpeg2\" must be"},
        {"[saver]\ntitle = \"t\"\n[defaults]\nseconds = 0", "show.toml:4: defaults.seconds: 0 is out of range 1 to 60"},
        {"[saver]\ntitle = \"t\"\n[defaults]\norder = \"backwards\"", "defaults.order: unknown value \"backwards\""},
        {"[saver]\ntitle = \"t\"\n[defaults]\nloop = 1", "defaults.loop: expects true or false"},
        {"[saver]\ntitle = \"t\"\n[background]\ncolor1 = \"#12345\"", "background.color1: expects a colour"},
        {"[saver]\ntitle = \"t\"\n[background]\ngradient = 9", "background.gradient: 9 is out of range 1 to 8"},
        {"[saver]\ntitle = \"t\"\n[logo]\nposition = 1", "logo.file: is required"},
        {"[saver]\ntitle = \"t\"\n[[mask]]\nfile = \"m.jpg\"", "mask[0].file: a mask must be a .bmp, .png or .gif"},
        {"[saver]\ntitle = \"t\"\n[[sound]]\nfile = \"s.abcdefgh\"", "sound[0].file: the extension"},
        {"[saver]\ntitle = \"t\"\n[[item]]\ncaption = {}", "item[0].file: is required"},
        {"[saver]\ntitle = \"t\"\n[[item]]\nfile = \"noext\"", "item[0].file: the extension \"\" must be"},
        {"[saver]\ntitle = \"t\"\n[[item]]\nfile = \"a.jpg\"\nmask = 0", "item[0].mask: refers to mask 0, but the manifest has 0"},
        {"[saver]\ntitle = \"t\"\n[[item]]\nfile = \"a.jpg\"\neffect_speed = 3", "item[0].effect_speed: applies only"},
        {"[saver]\ntitle = \"t\"\n[[item]]\nfile = \"a.jpg\"\neffects = [1]\neffect_speed = 11", "item[0].effect_speed: 11 is out"},
        {"[saver]\ntitle = \"t\"\n[[item]]\nfile = \"a.jpg\"\n[[item]]\nfile = \"b.jpg\"\n[item.caption]\ncolour = \"#000000\"",
         "show.toml:8: item[1].caption.colour: unknown key"},
        {"[saver]\ntitle = \"t\"\n[[item]]\nfile = \"a.jpg\"\ncaption.text = \"" + std::string(250, 'x') + "\\n\"",
         "item[0].caption.text: 252 characters; the field holds at most 251"},
        {"[saver\ntitle = \"t\"", "show.toml:1: "},
        {"[saver]\ntitle = \"t\"\n[[item]]\nfile = \"notes.txt\"", "item[0].file: the saver shows no \".txt\" files"},
        {"[saver]\ntitle = \"t\"\nfit = \"3840\"", "saver.fit: expects a screen size"},
        {"[saver]\ntitle = \"t\"\nfit = \"8x8\"", "saver.fit: expects a screen size"},
        {"[saver]\ntitle = \"t\"\nfit_quality = 0", "saver.fit_quality: 0 is out of range 1 to 100"},
        {"[saver]\ntitle = \"t\"\n[[items]]\nmirror = true", "items[0].files: is required"},
        {"[saver]\ntitle = \"t\"\n[[items]]\nfiles = []", "items[0].files: expects a list of file patterns"},
        {"[saver]\ntitle = \"t\"\n[[items]]\nfiles = [\"*.jpg\"]\nseed = 3", "items[0].seed: applies only to order"},
        {"[saver]\ntitle = \"t\"\n[[items]]\nfiles = [\"*.jpg\"]\norder = \"size\"", "items[0].order: unknown value \"size\""},
        {"[saver]\ntitle = \"t\"\n[[items]]\nfiles = [\"nowhere/*.jpg\"]", "show.toml:4: items[0].files: \"nowhere/*.jpg\" matches no file"},
        {"[saver]\ntitle = \"t\"\n[defaults]\ndrift = \"wild\"", "defaults.drift: unknown value \"wild\" (known: off, gentle, strong)"},
        {"[saver]\ntitle = \"t\"\n[defaults]\nfill = true", "defaults.fill: expects an integer"},
        {"[saver]\ntitle = \"t\"\n[[item]]\nfile = \"a.jpg\"\nfocus = [0.5]", "item[0].focus: expects [x, y]"},
        {"[saver]\ntitle = \"t\"\n[[item]]\nfile = \"a.jpg\"\nfocus = [0.5, 1.2]", "item[0].focus: expects [x, y]"},
        {"[saver]\ntitle = \"t\"\n[[item]]\nfile = \"a.jpg\"\nfocus = \"top\"", "item[0].focus: expects [x, y]"},
        {"[saver]\ntitle = \"t\"\n[[item]]\nfile = \"a.jpg\"\nportrait_pairs = true", "item[0].portrait_pairs: unknown key"},
        // A bare key with a character the TOML library cannot classify (found by fuzzing).
        {"[saver]\ntil\xcf\xa4 =\"Waves\"", "show.toml:2: a character outside ASCII stands outside a string"},
    };
    for (const Row& r : rows) {
        try {
            Parse(r.toml);
            ADD_FAILURE() << "accepted: " << r.toml;
        } catch (const ManifestError& e) {
            EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what() << "\nwanted: " << r.message;
        }
    }
    // 255 characters is the longest title accepted, one short of the refused row above.
    EXPECT_NO_THROW(Parse("[saver]\ntitle = \"" + std::string(255, 'x') + "\""));
}

TEST(Manifest, PhotoFrameKeysInDefaultsAndItems) {
    const scrpack::Manifest plain = Parse("[saver]\ntitle = \"T\"\n[[item]]\nfile = \"a.jpg\"\n");
    EXPECT_FALSE(plain.usesFrame);
    EXPECT_EQ(plain.frame, package::FrameOptions{});
    // With no photo-frame key, usesFrame stays false, the frame options stay default, and each
    // item follows the show.
    EXPECT_EQ(plain.items[0].drift, package::kFollowShow);

    const scrpack::Manifest m = Parse(R"(
[saver]
title = "T"
[defaults]
drift = "gentle"
fill = "blur"
portrait_pairs = true
portrait_pairs_same_day = true
[[item]]
file = "a.jpg"
[[item]]
file = "b.jpg"
drift = "strong"
fill = "none"
focus = [0.25, 1]
)");
    EXPECT_TRUE(m.usesFrame);
    EXPECT_EQ(m.frame.drift, package::DriftStrength::kGentle);
    EXPECT_EQ(m.frame.fill, package::FillMode::kBlur);
    EXPECT_TRUE(m.frame.portraitPairs);
    EXPECT_TRUE(m.frame.pairsSameDayOnly);
    EXPECT_EQ(m.items[0].drift, package::kFollowShow);
    EXPECT_EQ(m.items[0].fill, package::kFollowShow);
    // An item that sets no key of its own keeps kFollowShow and has no focus. focus [0.25, 1] is
    // accepted with y at 1, while 1.2 is refused above.
    EXPECT_FALSE(m.items[0].focus);
    EXPECT_EQ(m.items[1].drift, uint8_t(package::DriftStrength::kStrong));
    EXPECT_EQ(m.items[1].fill, uint8_t(package::FillMode::kNone));
    ASSERT_TRUE(m.items[1].focus);
    EXPECT_EQ(m.items[1].focus->x, 0.25);
    EXPECT_EQ(m.items[1].focus->y, 1.0);

    // One key on one item is enough for the package to carry the entry.
    EXPECT_TRUE(Parse("[saver]\ntitle = \"T\"\n[[item]]\nfile = \"a.jpg\"\nfocus = [0, 0]\n").usesFrame);
    // Setting a key is enough to turn the frame on, even when its value is "off".
    EXPECT_TRUE(Parse("[saver]\ntitle = \"T\"\n[defaults]\ndrift = \"off\"\n").usesFrame);
}

TEST(Manifest, TomlLibrarySeesAsciiWithTheSameMeaning) {
    struct Row {
        std::string text;
        std::string ascii;  // empty: refused
    };
    const Row rows[] = {
        {"a = \"caf\xc3\xa9\"  # caf\xc3\xa9\n", "a = \"caf\\u00E9\"  # caf?\n"},
        {"a = 'caf\xc3\xa9 \"x\\y\"'", "a = \"caf\\u00E9 \\\"x\\\\y\\\"\""},
        {"a = 'plain \\ text'", "a = 'plain \\ text'"},
        {"a = \"\"\"\nx\xd0\x9f\n\"\"\"\nb = '''\n\xf0\x9f\x98\x80'''", "a = \"\"\"\nx\\u041F\n\"\"\"\nb = \"\"\"\n\\U0001F600\"\"\""},
        {"\"k\xc3\xa9y\" = \"\\\"\xc3\xa9\"", "\"k\\u00E9y\" = \"\\\"\\u00E9\""},
        {"a = 1\nk\xc3\xa9y = 1", ""},
        {"a = \"\"\"\n\n\"\"\" \xc3\xa9", ""},
        {"a = \"\"\"\\\xc3\xa9\"\"\"", ""},
        {"a = \"\xff\"", ""},
        {"a = 'open \xc3\xa9\nb = 1", ""},
        {"a = \"open\n\xc3\xa9 = 1", ""},  // an unterminated string ends at its line
    };
    for (const Row& r : rows) {
        if (r.ascii.empty()) {
            EXPECT_THROW(scrpack::AsciiTomlText(r.text, "show.toml"), scrpack::ManifestError) << r.text;
        } else {
            EXPECT_EQ(scrpack::AsciiTomlText(r.text, "show.toml"), r.ascii) << r.text;
        }
    }
    // Both found by fuzzing: the TOML library reached an impossible branch on these.
    EXPECT_THROW(Parse("[saver]\ntil\xcf\xa4 =\"Waves\""), ManifestError);
    EXPECT_THROW(Parse("[saver]\nmargin_y = 16nspar=n[asv\"media\xd1\x88hem.caption]\ntext= \"b\"\n"), ManifestError);
    // The non-ASCII characters in the comment after [saver] do no harm, and the literal title
    // holds three of them.
    const scrpack::Manifest m = Parse("[saver]  # caf\xc3\xa9\ntitle = 'Caf\xc3\xa9 \xc2\xa1Ol\xc3\xa9!'");
    EXPECT_EQ(m.strings.Title, "Caf\xe9 \xa1Ol\xe9!");  // Windows-1252 in the package
}

TEST(Manifest, CodePageChoosesHowEveryTextIsStored) {
    // "Море" in the title and a caption, written after the texts: the page applies to all of them.
    const scrpack::Manifest m = Parse("[saver]\ntitle = \"\xd0\x9c\xd0\xbe\xd1\x80\xd0\xb5\"\ncode_page = 1251\n"
                                      "[[item]]\nfile = \"a.jpg\"\ncaption.text = \"\xd0\x9c\xd0\xbe\xd1\x80\xd0\xb5!\"\n");
    EXPECT_EQ(m.codePage, 1251);
    EXPECT_EQ(m.strings.Title, "\xcc\xee\xf0\xe5");
    ASSERT_EQ(m.items.size(), 1u);
    EXPECT_EQ(m.items[0].info.Caption, "\xcc\xee\xf0\xe5!");
    // Without code_page, texts are stored as Windows-1252.
    EXPECT_EQ(Parse("[saver]\ntitle = \"t\"").codePage, 1252);
}

TEST(Manifest, FlashItemsTheControlAndNeedsFlashAreWarnedAbout) {
    struct Row {
        std::string toml;
        bool needsFlash;
        const char* what;  // nullptr: no warning
    };
    const std::string head = "[saver]\ntitle = \"t\"\n";
    // what is the cause the warning must name: an item file ending in .SWF (in any case) or .fla,
    // a flash_control key, or needs_flash passed in by the caller.
    const Row rows[] = {
        {head + "[[item]]\nfile = \"a.jpg\"", false, nullptr},
        {head + "[[item]]\nfile = \"a.jpg\"\n[[item]]\nfile = \"movie.SWF\"", false, "(Flash items)"},
        {head + "[[item]]\nfile = \"movie.fla\"", false, "(Flash items)"},
        {head + "flash_control = \"flash.ocx\"\n[[item]]\nfile = \"a.jpg\"", false, "(saver.flash_control)"},
        {head + "[[item]]\nfile = \"a.jpg\"", true, "(setup.needs_flash)"},
    };
    for (const Row& r : rows) {
        const std::optional<std::string> warning = scrpack::FlashWarning(Parse(r.toml), r.needsFlash);
        if (!r.what) {
            EXPECT_FALSE(warning) << r.toml;
        } else {
            ASSERT_TRUE(warning) << r.toml;
            EXPECT_NE(warning->find(r.what), std::string::npos) << *warning;
        }
    }
}

TEST(FilePatterns, SegmentsMatchWithoutCaseAndFoldersOnlyThroughDoubleStars) {
    // ? matches exactly one character, * matches any run including an empty one, and case is
    // ignored.
    const std::tuple<const char*, const char*, bool> names[] = {
        {"*.jpg", "IMG_0001.JPG", true}, {"*.jpg", "a.jpeg", false}, {"img?.png", "img7.png", true},
        {"img?.png", "img10.png", false}, {"*", "", true}, {"a*b*c", "aXbYbZc", true}, {"a*b*c", "aXbYbZ", false},
    };
    for (const auto& [pattern, name, match] : names) EXPECT_EQ(scrpack::MatchName(pattern, name), match) << pattern << " " << name;

    test_support::TempDir dir;
    for (const char* f : {"top.jpg", "a/one.jpg", "a/b/two.JPG", "a/.hidden.jpg", ".cache/three.jpg", "a/b/skip.png"}) {
        std::filesystem::create_directories((dir.path() / f).parent_path());
        std::ofstream(dir.path() / f) << "x";
    }
    const auto relative = [&](const scrpack::PatternFiles& found) {
        std::set<std::string> out;
        for (const auto& f : found.files) out.insert(f.lexically_relative(dir.path()).generic_string());
        return out;
    };
    // ** also matches zero folders, so top.jpg is found. The .cache folder and a/.hidden.jpg are
    // left out because their names start with a dot.
    EXPECT_EQ(relative(scrpack::ExpandPattern(dir.path(), "**/*.jpg")),
              (std::set<std::string>{"top.jpg", "a/one.jpg", "a/b/two.JPG"}));
    // A single * does not cross into subfolders.
    EXPECT_EQ(relative(scrpack::ExpandPattern(dir.path(), "a/*.jpg")), (std::set<std::string>{"a/one.jpg"}));
    EXPECT_EQ(relative(scrpack::ExpandPattern(dir.path(), "a/**/*")),
              (std::set<std::string>{"a/one.jpg", "a/b/two.JPG", "a/b/skip.png"}));
    // An absolute pattern is used as it stands rather than joined onto the base folder.
    EXPECT_EQ(relative(scrpack::ExpandPattern(dir.path(), (dir.path() / "a" / "b" / "*.jpg").string())),
              (std::set<std::string>{"a/b/two.JPG"}));
    const scrpack::PatternFiles hidden = scrpack::ExpandPattern(dir.path(), "a/*.jpg");
    // A hidden file the pattern would have matched is listed in skipped with its relative path and
    // the reason.
    EXPECT_EQ(hidden.skipped, (std::vector<std::string>{"a/.hidden.jpg: hidden"}));
}

TEST(ItemOrder, NamesByNumberDatesAndSeededShuffles) {
    // Digit runs compare by value and letters ignore case. The folder part decides first, and a
    // name that is a prefix of another sorts before it.
    EXPECT_TRUE(scrpack::NaturalLess("img2.jpg", "img10.jpg"));
    EXPECT_TRUE(scrpack::NaturalLess("IMG2.jpg", "img10.jpg"));
    EXPECT_FALSE(scrpack::NaturalLess("img10.jpg", "img2.jpg"));
    EXPECT_TRUE(scrpack::NaturalLess("a/z.jpg", "b/a.jpg"));
    EXPECT_TRUE(scrpack::NaturalLess("img.jpg", "img1.jpg"));

    test_support::TempDir dir;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i <= 12; ++i) {
        files.push_back(dir.path() / ("p" + std::to_string(i) + ".png"));
        std::ofstream(files.back()) << "x";
        // File times run backwards: the date order is the reverse of the name order.
        std::filesystem::last_write_time(files.back(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(i));
    }
    std::vector<std::filesystem::path> byName = files;
    std::reverse(byName.begin(), byName.end());
    // By name, the reversed list comes back as p1 to p12, with p10 after p9.
    scrpack::OrderFiles(byName, scrpack::ItemOrder::kName, 0, dir.path());
    EXPECT_EQ(byName, files);
    std::vector<std::filesystem::path> byDate = files;
    // By date the oldest comes first. p12 was set 12 hours back, so it leads and the list runs p12
    // down to p1.
    scrpack::OrderFiles(byDate, scrpack::ItemOrder::kDateTaken, 0, dir.path());
    EXPECT_EQ(byDate, std::vector<std::filesystem::path>(files.rbegin(), files.rend()));
    std::vector<std::filesystem::path> a = files, b = byDate, c = files;
    scrpack::OrderFiles(a, scrpack::ItemOrder::kRandom, 7, dir.path());
    scrpack::OrderFiles(b, scrpack::ItemOrder::kRandom, 7, dir.path());
    scrpack::OrderFiles(c, scrpack::ItemOrder::kRandom, 8, dir.path());
    EXPECT_EQ(a, b);  // the seed alone decides, not the order found
    EXPECT_NE(a, c);
    // The seed-7 shuffle differs from the name order but holds the same twelve files.
    EXPECT_NE(a, files);
    EXPECT_TRUE(std::is_permutation(a.begin(), a.end(), files.begin()));
}

}  // namespace

// Runs the scrpack program the way a user does.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sys/wait.h>

#include "gfx/codec/png_encoder.h"
#include "project_version.h"
#include "tests/support/file_bytes.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bytes.h"

namespace {

using test_support::Noise;
using test_support::Quote;
using test_support::Ran;
using test_support::Scrpack;
using test_support::Slurp;
using test_support::Spill;
using test_support::SpillText;
using test_support::TempDir;
using test_support::Text;

// Each subcommand's --help must exit 0 with a usage text; running with no arguments or with an
// unknown command must exit nonzero.
TEST(ScrpackCli, EverySubcommandHasHelp) {
    for (const char* command : {"build", "inspect", "extract"}) {
        const Ran r = Scrpack(std::string(command) + " --help");
        EXPECT_EQ(r.status, 0) << command;
        EXPECT_NE(r.output.find("Usage:"), std::string::npos) << r.output;
    }
    EXPECT_NE(Scrpack("").status, 0);
    EXPECT_NE(Scrpack("explode").status, 0);
}

// The one version of the project, as semantic major.minor.patch; the options after it are not run.
TEST(ScrpackCli, VersionFlagPrintsTheProjectVersion) {
    // --version prints and exits before the rest is read, so the missing nothing.scr after it is
    // never opened.
    for (const char* args : {"--version", "--version inspect nothing.scr"}) {
        const Ran r = Scrpack(args);
        EXPECT_EQ(r.status, 0) << args;
        EXPECT_EQ(r.output, std::string("scrpack ") + PROJECT_VERSION_TEXT + "\n") << args;
    }
    int major = -1, minor = -1, patch = -1;
    char end = 0;
    // sscanf returns 3 only for exactly three numbers: anything after the patch fills the %c
    // conversion and makes the count 4.
    EXPECT_EQ(std::sscanf(PROJECT_VERSION_TEXT, "%d.%d.%d%c", &major, &minor, &patch, &end), 3);
    EXPECT_GE(major, 0);
    EXPECT_GE(minor, 0);
    EXPECT_GE(patch, 0);
}

// SetUp writes the media, a noise engine and show.toml into dir_, then builds scr_ through the
// command line. --keep-broken is needed because a.jpg is noise; a failed build stops every test of
// this fixture.
class ScrpackShow : public ::testing::Test {
protected:
    void SetUp() override {
        // The preview gets "BM" as its first bytes so it passes the BMP check.
        std::vector<uint8_t> preview = Noise(800, 1);
        preview[0] = 'B';
        preview[1] = 'M';
        media_ = {{"preview.bmp", preview}, {"logo.png", Noise(300, 2)}, {"bg.jpg", Text(4000, 3)},
                  {"a.jpg", Noise(5000, 4)}, {"b.avi", Text(30000, 5)},  {"m.png", Text(700, 6)},
                  {"s.wav", Noise(200, 7)},  {"t.mp3", Text(9000, 8)}};
        for (const auto& [name, bytes] : media_) Spill(dir_.path() / name, bytes);
        Spill(dir_.path() / "saver.exe", Noise(3000, 9));
        SpillText(dir_.path() / "show.toml", R"([saver]
title = "Caf\u00e9 Waves"
effects = ["Crossfade", 1]
preview = "preview.bmp"
[defaults]
seconds = 9
[background]
picture = "bg.jpg"
[logo]
file = "logo.png"
[[mask]]
file = "m.png"
[[sound]]
file = "s.wav"
[[melody]]
file = "t.mp3"
[[item]]
file = "a.jpg"
mask = 0
enter_sound = 0
caption.text = "Two\nlines"
[[item]]
file = "b.avi"
)");
        // The output's name is the title's UTF-8 bytes followed by ".scr".
        scr_ = dir_.path() / "Caf\xc3\xa9 Waves.scr";
        const Ran r = Scrpack("build --keep-broken " + Quote((dir_.path() / "show.toml").string()) + " -o " + Quote(scr_.string()) +
                              " --engine " + Quote((dir_.path() / "saver.exe").string()));
        ASSERT_EQ(r.status, 0) << r.output;
    }

    TempDir dir_;
    std::map<std::string, std::vector<uint8_t>> media_;
    std::filesystem::path scr_;
};

TEST_F(ScrpackShow, InspectShowsTextsInTheCodePageTheSaverWasBuiltFor) {
    // The title's byte 0xE9 is "\u00e9" in Windows-1252 and "\u0439" in Windows-1251.
    const Ran western = Scrpack("inspect " + Quote(scr_.string()));
    ASSERT_EQ(western.status, 0) << western.output;
    EXPECT_NE(western.output.find("\"Caf\xc3\xa9 Waves\""), std::string::npos) << western.output;
    const Ran cyrillic = Scrpack("inspect --code-page 1251 " + Quote(scr_.string()));
    ASSERT_EQ(cyrillic.status, 0) << cyrillic.output;
    EXPECT_NE(cyrillic.output.find("\"Caf\xd0\xb9 Waves\""), std::string::npos) << cyrillic.output;
    // Only 1250, 1251 and 1252 are accepted; any other page exits with status 1 and a message
    // listing them.
    const Ran unknown = Scrpack("inspect --code-page 1256 " + Quote(scr_.string()));
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.output.find("--code-page 1256 is not one of 1250, 1251, 1252"), std::string::npos) << unknown.output;
}

TEST_F(ScrpackShow, InspectPrintsValidJsonWithTheFields) {
    // --verify adds a "verify" list to the JSON, empty when no problem was found.
    const Ran r = Scrpack("inspect --json --verify " + Quote(scr_.string()));
    ASSERT_EQ(r.status, 0) << r.output;
    SpillText(dir_.path() / "inspect.json", r.output);
    // An independent JSON reader checks the document and picks fields from it.
    const Ran py = Scrpack(
        "-c 'import json,sys; d=json.load(open(sys.argv[1])); "
        "print(d[\"strings\"][\"Title\"], d[\"strings\"][\"EffectList\"], d[\"trailer\"][\"Seconds\"], "
        "len(d[\"items\"]), d[\"items\"][0][\"Caption\"].encode(), d[\"items\"][0][\"MaskIndex\"], "
        "d[\"trailer\"][\"LogoSize\"], d[\"packageStart\"], d[\"verify\"], d[\"engine\"])' " +
            Quote((dir_.path() / "inspect.json").string()),
        "python3");
    // The second argument to Scrpack names the program to run, so the -c script runs under
    // python3.
    ASSERT_EQ(py.status, 0) << py.output;
    // The stand-in engine is no Windows program, so there is no version to name.
    EXPECT_EQ(py.output, "Caf\xc3\xa9 Waves [1, 115] 9 2 b'Two\\r\\nlines' 0 300 3000 [] "
                         "{'version': None, 'note': 'none (not a Windows program)'}\n");

    const Ran text = Scrpack("inspect " + Quote(scr_.string()));
    ASSERT_EQ(text.status, 0) << text.output;
    // The text form pads each label to a fixed column before its value.
    EXPECT_NE(text.output.find("Title                   \"Caf\xc3\xa9 Waves\""), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("items (2)"), std::string::npos);
    EXPECT_NE(text.output.find("engine version          none (not a Windows program)\n"), std::string::npos);
}

TEST_F(ScrpackShow, ExtractWritesEachEntryAsItsSourceFile) {
    // Each row pairs an extract option with the source file its output must match byte for byte.
    const std::pair<std::string, std::string> rows[] = {
        {"--preview", "preview.bmp"}, {"--logo", "logo.png"}, {"--background", "bg.jpg"},
        {"--item 0", "a.jpg"},        {"--item 1", "b.avi"},  {"--mask 0", "m.png"},
        {"--sound 0", "s.wav"},       {"--melody 0", "t.mp3"},
    };
    for (const auto& [option, source] : rows) {
        const auto out = dir_.path() / ("out-" + source);
        const Ran r = Scrpack("extract " + Quote(scr_.string()) + " " + option + " -o " + Quote(out.string()));
        ASSERT_EQ(r.status, 0) << option << r.output;
        EXPECT_EQ(Slurp(out), media_.at(source)) << option;
    }
    const auto none = dir_.path() / "none";
    // There is no item 2 (the show has two items), no exit banner in the manifest, and two
    // selections at once are refused; none of these runs may create the output.
    EXPECT_NE(Scrpack("extract " + Quote(scr_.string()) + " --item 2 -o " + Quote(none.string())).status, 0);
    EXPECT_NE(Scrpack("extract " + Quote(scr_.string()) + " --exit-banner -o " + Quote(none.string())).status, 0);
    EXPECT_NE(Scrpack("extract " + Quote(scr_.string()) + " --logo --item 0 -o " + Quote(none.string())).status, 0);
    EXPECT_FALSE(std::filesystem::exists(none));
}

TEST_F(ScrpackShow, InspectRefusesWhatTheSaverWouldRefuse) {
    // One byte after the package moves the end-of-file magic, so inspect must refuse the file with
    // status 1; a file that does not exist also gives 1.
    std::vector<uint8_t> bytes = Slurp(scr_);
    bytes.push_back('\n');
    Spill(dir_.path() / "trailing.scr", bytes);
    const Ran r = Scrpack("inspect " + Quote((dir_.path() / "trailing.scr").string()));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("not a usable screen saver package: the file does not end with the package magic"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(Scrpack("inspect " + Quote((dir_.path() / "nothing.scr").string())).status, 1);
}

// With no --engine given, a copy of scrpack in build/native/bin looks for the engine in the
// sibling build/win64/bin folder, and a release/linux copy looks in release/windows.
TEST(ScrpackCli, FindsTheEngineOfTheWindowsBuildTree) {
    TempDir dir;
    const auto bin = dir.path() / "build" / "native" / "bin";
    const auto winBin = dir.path() / "build" / "win64" / "bin";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(winBin);
    std::filesystem::copy_file(SCRPACK_EXE, bin / "scrpack");
    // This is a real 2 × 2 PNG because the build runs without --keep-broken, so the decode check
    // applies.
    const std::vector<uint8_t> picture = gfx::codec::EncodePng(gfx::Bitmap32(2, 2), gfx::codec::PngChannels::kRgb);
    Spill(dir.path() / "a.png", picture);
    SpillText(dir.path() / "a.toml", "[saver]\ntitle = \"A\"\n[[item]]\nfile = \"a.png\"\n");
    const std::string build = "build " + Quote((dir.path() / "a.toml").string()) + " -q -o " + Quote((dir.path() / "a.scr").string());

    const Ran missing = Scrpack(build, (bin / "scrpack").string());
    // With no saver.exe in win64/bin yet, the build exits 1 and says no engine was found.
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("no engine found"), std::string::npos) << missing.output;

    const std::vector<uint8_t> engine = Noise(512, 1);
    Spill(winBin / "saver.exe", engine);
    const Ran found = Scrpack(build, (bin / "scrpack").string());
    ASSERT_EQ(found.status, 0) << found.output;
    const std::vector<uint8_t> scr = Slurp(dir.path() / "a.scr");
    // Engine, empty package, one-letter title, all effects, one item (record and raw PNG).
    EXPECT_EQ(scr.size(), 512u + 266u + 1u + 120u + 840u + picture.size());
    EXPECT_TRUE(std::equal(engine.begin(), engine.end(), scr.begin()));

    // The release folder: linux/scrpack takes windows/saver.exe.
    const auto linuxFolder = dir.path() / "release" / "linux";
    std::filesystem::create_directories(linuxFolder);
    std::filesystem::create_directories(dir.path() / "release" / "windows");
    std::filesystem::copy_file(SCRPACK_EXE, linuxFolder / "scrpack");
    // release/windows is still empty at this point, so the build fails.
    EXPECT_EQ(Scrpack(build, (linuxFolder / "scrpack").string()).status, 1);
    Spill(dir.path() / "release" / "windows" / "saver.exe", engine);
    const Ran released = Scrpack(build, (linuxFolder / "scrpack").string());
    ASSERT_EQ(released.status, 0) << released.output;
    // The same manifest and the same engine, found in the other layout, give identical output
    // bytes.
    EXPECT_EQ(Slurp(dir.path() / "a.scr"), scr);
}

}  // namespace

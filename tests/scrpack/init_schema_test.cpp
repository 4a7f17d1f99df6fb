// `scrpack init` writes a manifest that builds; `scrpack schema` describes every key the parser
// takes.

#include <gtest/gtest.h>

#include "gfx/codec/jpeg_encoder.h"
#include "gfx/codec/png_encoder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bytes.h"
#include "tools/scrpack/manifest/manifest.h"
#include "tools/scrpack/manifest/manifest_schema.h"
#include "tools/scrpack/setup/setup_manifest.h"

namespace {

using test_support::Quote;
using test_support::Ran;
using test_support::Scrpack;
using test_support::Spill;

// The example text is pasted verbatim as the right-hand side, so each example in the schema must
// already be a valid TOML value.
std::string Value(const scrpack::KeySpec& k) { return std::string(k.example); }

// A manifest that sets every key the schema lists to its example value.
std::string EveryKey() {
    std::string text;
    for (const scrpack::TableSpec& t : scrpack::ManifestTables()) {
        // Array tables get the double-bracket header and the others the single one, so each table
        // appears exactly once.
        text += t.array ? "[[" + std::string(t.name) + "]]\n" : "[" + std::string(t.name) + "]\n";
        // The table's own keys and its shared keys are both written, so the parser must accept
        // every one of them.
        for (const auto list : {t.keys, t.shared}) {
            for (const scrpack::KeySpec& k : list) text += std::string(k.key) + " = " + Value(k) + "\n";
        }
    }
    return text;
}

TEST(ManifestSchema, EveryKeyItListsIsOneTheParserTakes) {
    test_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "photos");
    // One picture under photos gives the example file patterns something to match, because a
    // pattern that matches nothing is refused.
    Spill(dir.path() / "photos" / "x.png", {1});
    const std::string text = EveryKey();
    try {
        const scrpack::Manifest m = scrpack::ParseManifest(text, dir.path(), "every.toml");
        // Parsed together, the example values yield two items.
        EXPECT_EQ(m.items.size(), 2u);
    } catch (const scrpack::ManifestError& e) {
        ADD_FAILURE() << e.what() << "\n" << text;
    }
    // The [setup] table is read by the installer's own parser.
    for (const char* name : {"readme.txt", "licence.txt", "language.txt"}) Spill(dir.path() / name, {'x'});
    try {
        // The last argument is the saver's name, and the record's FileName is that name with
        // ".scr" appended.
        const scrpack::SetupManifest s = scrpack::ParseSetupManifest(text, dir.path(), "every.toml", "Ocean Waves");
        EXPECT_EQ(s.record.FileName, "Ocean Waves.scr");
        EXPECT_FALSE(s.record.MakeDesktopShortcut);
        EXPECT_TRUE(s.licence.has_value());
    } catch (const scrpack::ManifestError& e) {
        ADD_FAILURE() << e.what() << "\n" << text;
    }
    // A key the schema does not list is unknown to the parser as well.
    EXPECT_THROW(scrpack::ParseManifest(text + "[[items]]\nfiles = [\"photos/*\"]\nshuffle = true\n", dir.path(), "x.toml"),
                 scrpack::ManifestError);
}

TEST(ManifestSchema, PrintsJsonSchemaWithTheTablesAndTheirKeys) {
    test_support::TempDir dir;
    const Ran r = Scrpack("schema");
    ASSERT_EQ(r.status, 0) << r.output;
    test_support::SpillText(dir.path() / "schema.json", r.output);
    // python3 loads the printed schema and prints five probes: the top-level required list, the
    // first four sorted property names of an items entry, that entry's required list, the enum of
    // the first anyOf branch of defaults.order, and saver's additionalProperties. The expected
    // text is Python's printed form of those values, so False means saver takes no unlisted keys.
    const std::string check =
        "python3 -c 'import json,sys; s=json.load(open(sys.argv[1])); p=s[\"properties\"]; "
        "print(s[\"required\"], sorted(p[\"items\"][\"items\"][\"properties\"])[:4], p[\"items\"][\"items\"][\"required\"], "
        "p[\"defaults\"][\"properties\"][\"order\"][\"anyOf\"][0][\"enum\"], p[\"saver\"][\"additionalProperties\"])' " +
        Quote(dir.path() / "schema.json");
    const Ran printed = test_support::RunCommand(check);
    EXPECT_EQ(printed.status, 0) << printed.output;
    EXPECT_EQ(printed.output,
              "['saver'] ['caption', 'drift', 'duration', 'effect_speed'] ['files'] ['sequential', 'random', 'shuffle'] "
              "False\n");
}

TEST(ScrpackInit, WritesAManifestThatBuildsTheFolder) {
    test_support::TempDir dir;
    const auto photos = dir.path() / "My Photos";
    std::filesystem::create_directories(photos / "2024");
    std::filesystem::create_directories(photos / ".cache");
    const gfx::Bitmap32 picture(8, 6, 0xFF336699u);
    Spill(photos / "a.jpg", gfx::codec::EncodeJpeg(picture, 90));
    Spill(photos / "2024" / "b.PNG", gfx::codec::EncodePng(picture, gfx::codec::PngChannels::kRgb));
    Spill(photos / ".cache" / "c.jpg", {1, 2, 3});  // hidden: never packed
    Spill(photos / "notes.txt", {'x'});
    // tune.mp3 becomes the one melody, and notes.txt is neither picture nor melody.
    Spill(photos / "tune.mp3", test_support::Noise(500, 1));
    Spill(dir.path() / "saver.exe", test_support::Noise(100, 2));
    const auto manifest = dir.path() / "out" / "screensaver.toml";

    const Ran init = Scrpack("init " + Quote(photos) + " -o " + Quote(manifest));
    ASSERT_EQ(init.status, 0) << init.output;
    // init suggests a build command whose output file is named after the folder.
    EXPECT_NE(init.output.find("-o \"My Photos.scr\""), std::string::npos) << init.output;
    const Ran build = Scrpack("build " + Quote(manifest) + " -o " + Quote(dir.path() / "p.scr") + " --engine " +
                              Quote(dir.path() / "saver.exe"));
    ASSERT_EQ(build.status, 0) << build.output;
    // The two items are a.jpg and 2024/b.PNG. init therefore descends into subfolders and matches
    // extensions regardless of case, while it leaves out the .cache folder and the text file.
    EXPECT_NE(build.output.find("2 items, 1 melodies"), std::string::npos) << build.output;
    const Ran inspect = Scrpack("inspect " + Quote(dir.path() / "p.scr"));
    // The package title is taken from the folder's name.
    EXPECT_NE(inspect.output.find("\"My Photos\""), std::string::npos) << inspect.output;

    // An existing manifest stays unless --force; a folder without pictures is refused.
    EXPECT_EQ(Scrpack("init " + Quote(photos) + " -o " + Quote(manifest)).status, 1);
    // --force lets init overwrite the manifest it refused to replace a moment earlier.
    EXPECT_EQ(Scrpack("init " + Quote(photos) + " -o " + Quote(manifest) + " --force").status, 0);
    std::filesystem::create_directories(dir.path() / "empty" / ".hidden");
    Spill(dir.path() / "empty" / ".hidden" / "d.jpg", {1, 2, 3});
    // The only picture lies in a hidden folder, so the folder counts as having no pictures.
    const Ran empty = Scrpack("init " + Quote(dir.path() / "empty") + " -o " + Quote(dir.path() / "e.toml"));
    EXPECT_EQ(empty.status, 1);
    EXPECT_NE(empty.output.find("holds no pictures"), std::string::npos) << empty.output;
}

}  // namespace

namespace {

// What `init` writes for a folder with an odd name builds the same files, whether the manifest lies
// inside the folder or beside it; where a manifest cannot name the folder, init refuses with the
// reason and writes nothing.
TEST(ScrpackInit, OddFolderNamesBuildOrAreRefusedWithTheReason) {
    struct Case {
        const char* name;
        const char* refusedBeside;  // the reason init gives for a manifest beside the folder; null: it builds
        bool melodyNamed;           // the melody, named after the folder, can stand in a manifest
    };
    // Each name is tried twice, once with the manifest beside the folder and once inside it. Only
    // the placement beside the folder has to name the folder, so only that one can be refused.
    const Case cases[] = {
        {"new\nline", nullptr, true},
        {"quote\" and tab\t", nullptr, true},
        {"not utf-8 \xff", "not valid UTF-8", false},
        {"back\\slash", "folder separator", true},
        {"what?", "wildcards", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TempDir dir;
        const auto photos = dir.path() / c.name;
        std::filesystem::create_directories(photos / "sub");
        const gfx::Bitmap32 picture(8, 6, 0xFF336699u);
        Spill(photos / "a.jpg", gfx::codec::EncodeJpeg(picture, 90));
        // The picture in sub and the melody carry the odd name as well, so the name is tried in
        // file names and not only in the folder.
        Spill(photos / "sub" / (std::string(c.name) + ".png"), gfx::codec::EncodePng(picture, gfx::codec::PngChannels::kRgb));
        Spill(photos / (std::string(c.name) + ".mp3"), test_support::Noise(500, 1));
        Spill(dir.path() / "saver.exe", test_support::Noise(100, 2));
        // When the melody cannot be named it is passed over, so the build counts no melody, but
        // both pictures still come through.
        const std::string built = c.melodyNamed ? "2 items, 1 melodies" : "2 items, 0 melodies";

        for (const auto& manifest : {dir.path() / "screensaver.toml", photos / "screensaver.toml"}) {
            const bool beside = manifest.parent_path() == dir.path();
            const Ran init = Scrpack("init " + Quote(photos) + " -o " + Quote(manifest));
            if (beside && c.refusedBeside) {
                EXPECT_EQ(init.status, 1) << init.output;
                EXPECT_NE(init.output.find(c.refusedBeside), std::string::npos) << init.output;
                // A refused init leaves no manifest behind.
                EXPECT_FALSE(std::filesystem::exists(manifest));
                continue;
            }
            ASSERT_EQ(init.status, 0) << init.output;
            // The note about passing over the melody appears exactly when melodyNamed is false.
            EXPECT_EQ(init.output.find("passed over the melody") == std::string::npos, c.melodyNamed) << init.output;
            const Ran build = Scrpack("build " + Quote(manifest) + " -o " + Quote(dir.path() / "p.scr") + " --engine " +
                                      Quote(dir.path() / "saver.exe"));
            ASSERT_EQ(build.status, 0) << (beside ? "beside" : "inside") << "\n" << build.output;
            EXPECT_NE(build.output.find(built), std::string::npos) << build.output;
        }
    }
}

}  // namespace

/*
 * Checks BuildScreenSaver end to end. Each test parses a TOML manifest with ParseManifest, writes
 * its media and an engine into a TempDir, builds a .scr, and reads the result back with
 * package::ReadPackage and ExtractEntry. The round-trip test checks that the engine bytes lead the
 * file, that the settings and strings match the manifest, and that every entry extracts identical
 * to its source. The failure test expects a BuildError with a given message, the previous output
 * left byte for byte, and no stray files. The last test pushes entries past kInMemoryLimit.
 */
#include "tools/scrpack/build/builder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <map>

#include "common/package/extract.h"
#include "common/package/file_io.h"
#include "common/package/reader.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bytes.h"
#include "tools/scrpack/inspect/inspect.h"

namespace {

using test_support::Noise;
using test_support::Slurp;
using test_support::Spill;
using test_support::TempDir;
using test_support::Text;
using scrpack::BuildError;
using scrpack::BuildScreenSaver;
using scrpack::ParseManifest;

// These fixtures pack noise under picture names: the decode check would refuse it.
const scrpack::BuildOptions kKeepBroken{.keepBroken = true};

// Noise whose first two bytes are set to 'B' and 'M', so preview.bmp and config.bmp pass the
// builder's BMP check; plain noise fails it, as the fake.bmp row below shows. n must be at least 2
// or the two writes go out of range.
std::vector<uint8_t> Bmp(size_t n, uint32_t seed) {
    std::vector<uint8_t> v = Noise(n, seed);
    v[0] = 'B';
    v[1] = 'M';
    return v;
}

// A manifest with every kind of entry; its media written into `dir` (name -> bytes).
const char* kEverything = R"(
[saver]
title = "Round Trip"
about = "About\nthis"
website = "https://example.org"
exit_link = "https://example.org/exit"
banner_link = "https://example.org/banner"
exit_banner_link = "https://example.org/eb"
language = "lang.txt"
effects = [2, "Crossfade"]
preview = "preview.bmp"
config_banner = "config.bmp"
exit_banner = "exit.png"
flash_control = "flash.ocx"
intro_item = true
mute_video = true
f2_wallpaper = true
allow_standalone = true
hide_tabs = ["general"]

[defaults]
seconds = 7
order = "shuffle"
size_mode = 3
desktop_start = true
mute = true
shuffle_melody = true
play_one_random = true
effect_speed = 9
exit_keyboard = false
disable_two_monitors = true

[background]
color1 = "#0000FF"
color2 = "#00FF00"
gradient = 4
mode = "fit"
desktop = true
renew = true
random_colors = true
picture = "bg.jpg"

[logo]
file = "logo.png"
position = "bottom-left"
margin_x = 5
margin_y = 6
transparent_color = "#000000"

[[mask]]
file = "m0.png"
[[mask]]
file = "m1.gif"

[[sound]]
file = "s0.wav"

[[melody]]
file = "t0.mp3"
[[melody]]
file = "t1.mid"

[[item]]
file = "i0.jpg"
mask = 1
enter_sound = 0
upside_down = true
size_mode = 2
duration = 12
effects = [117, 118]
effect_speed = 10
caption = { text = "Hello\nworld", font = "Arial", size = 18, underline = true, strikeout = true, color = "#C0C0C0", back_color = "#202020", position = 1, margin_x = 3, margin_y = 4, antialias = false }

[[item]]
file = "i1.gif"

[[item]]
file = "i2.avi"
)";

// Text gives compressible content and Noise content that will not shrink. The StoredSize checks at
// the end of the round trip rely on which helper made each file; for example s0.wav is Text and is
// expected compressed, while i0.jpg is Noise and is expected raw.
std::map<std::string, std::vector<uint8_t>> EverythingMedia() {
    return {
        {"lang.txt", Text(300, 1)},   {"preview.bmp", Bmp(2000, 2)}, {"config.bmp", Bmp(500, 3)},
        {"exit.png", Noise(700, 4)},  {"flash.ocx", Noise(900, 5)},  {"bg.jpg", Text(5000, 6)},
        {"logo.png", Noise(400, 7)},  {"m0.png", Text(800, 8)},      {"m1.gif", Noise(90, 9)},
        {"s0.wav", Text(1500, 10)},   {"t0.mp3", Noise(3000, 11)},   {"t1.mid", Text(2500, 12)},
        {"i0.jpg", Noise(10000, 13)}, {"i1.gif", Text(20000, 14)},   {"i2.avi", Text(40000, 15)},
    };
}

// The engine is 7000 bytes, so the package must begin at offset 7000 and the file must be exactly
// those 7000 bytes plus r.packageSize bytes of package.
TEST(BuildScreenSaver, EveryEntryAndFieldRoundTrips) {
    TempDir dir;
    const auto media = EverythingMedia();
    for (const auto& [name, bytes] : media) Spill(dir.path() / name, bytes);
    const std::vector<uint8_t> engine = Noise(7000, 20);
    Spill(dir.path() / "saver.exe", engine);
    // Relative names in the manifest, such as "lang.txt" or "i0.jpg", resolve against dir.path(),
    // where the loop above wrote them.
    const scrpack::Manifest m = ParseManifest(kEverything, dir.path(), "everything.toml");
    const auto out = dir.path() / "Round Trip.scr";

    // The BuildResult reports the file and package sizes, which are checked below against what the
    // reader sees on disk.
    const scrpack::BuildResult r = BuildScreenSaver(m, dir.path() / "saver.exe", out, kKeepBroken);
    const auto in = package::InputFile::Open(out);
    ASSERT_TRUE(in);
    EXPECT_EQ(r.fileSize, in->Size());
    const package::Package p = package::ReadPackage(*in);
    EXPECT_EQ(p.PackageStart, 7000);
    EXPECT_EQ(uint64_t(p.Trailer.PackageSize), r.packageSize);
    EXPECT_EQ(Slurp(out).size(), 7000 + r.packageSize);
    // The engine must be copied unchanged to the front of the output.
    EXPECT_TRUE(std::equal(engine.begin(), engine.end(), Slurp(out).begin()));

    // Every setting field comes out as the manifest set it; only sizes and counts are the writer's.
    package::TSCFixedSizeInfo settings = p.Trailer;
    package::TSCFixedSizeInfo want = m.trailer;
    // FieldsOf walks the trailer's fields by name. Copying every field ending in "Size" or "Count"
    // from the read trailer into want makes those fields equal, so the comparison that follows
    // checks every other field exactly; for example LogoSize takes the 400 the writer stored.
    for (const auto& f : package::FieldsOf<package::TSCFixedSizeInfo>()) {
        if (f.name.ends_with("Size") || f.name.ends_with("Count")) f.setNumber(want, f.number(settings));
    }
    EXPECT_EQ(settings, want);
    package::TSCVarSizeInfo strings = m.strings;
    // The manifest names the language file, but the package holds its text, so the expected
    // strings carry the 300 bytes of lang.txt.
    strings.LanguageText = std::string(media.at("lang.txt").begin(), media.at("lang.txt").end());
    EXPECT_EQ(p.Strings, strings);
    // kEverything has three [[item]] tables: i0.jpg, i1.gif and i2.avi, in that order.
    ASSERT_EQ(p.ItemInfos.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        package::TSCItemInfo got = p.ItemInfos[i];
        // These are layout values the writer fills in, so they are zeroed before comparing the
        // rest of the record with the manifest's.
        got.Offset = got.Size = got.StoredSize = 0;
        EXPECT_EQ(got, m.items[i].info) << i;
    }
    EXPECT_EQ(p.MaskInfos[1].Kind, 2);
    // Ext keeps the leading dot and the source file's own extension.
    EXPECT_EQ(p.SoundInfos[0].Ext, ".wav");
    EXPECT_EQ(p.MelodyInfos[1].Ext, ".mid");

    // Entries extract byte-identical to their files.
    const std::map<std::string, std::string> sourceOf = {
        {"flash-control", "flash.ocx"}, {"preview", "preview.bmp"}, {"config-banner", "config.bmp"},
        {"exit-banner", "exit.png"},    {"logo", "logo.png"},       {"background", "bg.jpg"},
        {"item 0", "i0.jpg"},           {"item 1", "i1.gif"},       {"item 2", "i2.avi"},
        {"mask 0", "m0.png"},           {"mask 1", "m1.gif"},       {"sound 0", "s0.wav"},
        {"melody 0", "t0.mp3"},         {"melody 1", "t1.mid"},
    };
    // PackageEntries names each stored entry ("item 0", "flash-control", ...) with its location.
    // Its count must equal sourceOf's 14, so the language text, which lives in Strings, is not
    // listed as an entry.
    const auto entries = scrpack::PackageEntries(p);
    EXPECT_EQ(entries.size(), sourceOf.size());
    for (const scrpack::NamedEntry& e : entries) {
        package::VectorSink sink;
        // complete is false when extraction stops short; e.name in the message shows which entry
        // failed.
        EXPECT_TRUE(package::ExtractEntry(*in, e.location, sink).complete) << e.name;
        EXPECT_EQ(sink.bytes(), media.at(sourceOf.at(e.name))) << e.name;
    }
    // Noise is stored raw, compressible data compressed; GIFs and videos are raw without a try
    // however well they would compress; the always-compressed sections are compressed.
    EXPECT_EQ(p.ItemInfos[0].StoredSize, 0);
    // i1.gif is 20000 bytes of Text and would compress, yet it is stored raw because of its kind.
    EXPECT_EQ(p.ItemInfos[1].StoredSize, 0);
    // i2.avi is 40000 bytes of Text, which also compresses, yet it is stored raw like the GIF.
    EXPECT_EQ(p.ItemInfos[2].StoredSize, 0);
    EXPECT_GT(p.SoundInfos[0].StoredSize, 0);
    EXPECT_GT(p.MelodyInfos[1].StoredSize, 0);
    // The logo is Noise, yet its section is compressed regardless, while LogoSize keeps the
    // original 400 bytes.
    EXPECT_GT(p.Trailer.LogoStoredSize, 0);
    EXPECT_EQ(p.Trailer.LogoSize, 400);
}

// Each row is a manifest that must fail; the BuildError text must contain the row's message, and
// show.scr must still hold its three "old" bytes.
TEST(BuildScreenSaver, FailuresLeaveNoOutputAndNoLeftovers) {
    TempDir dir;
    Spill(dir.path() / "saver.exe", Noise(100, 1));
    Spill(dir.path() / "a.jpg", Noise(100, 2));
    // An empty file, a FIFO and a folder, all with .jpg names, must each be refused for what they
    // are before anything is written; mkfifo needs a POSIX system.
    Spill(dir.path() / "empty.jpg", {});
    Spill(dir.path() / "fake.bmp", Noise(100, 3));
    ASSERT_EQ(mkfifo((dir.path() / "pipe.jpg").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.path() / "folder.jpg");
    const auto out = dir.path() / "show.scr";
    Spill(out, {'o', 'l', 'd'});
    struct Row {
        std::string saverKeys;
        std::string items;
        std::string message;
        // The default true keeps the decode check off in every row but the last one, where a.jpg
        // (noise) must fail with "does not decode: JPEG".
        bool keepBroken = true;
    };
    const std::string one = "[[item]]\nfile = \"a.jpg\"\n";
    // Messages name resolved absolute paths, so the expected texts are built from the folder's
    // path.
    const std::string at = dir.path().string() + "/";
    const Row rows[] = {
        {"", one + "[[item]]\nfile = \"missing.jpg\"\n", "item[1].file: cannot open"},
        {"", one + "[[item]]\nfile = \"empty.jpg\"\n", "item[1].file: " + at + "empty.jpg is empty"},
        {"preview = \"fake.bmp\"\n", one, "saver.preview: " + at + "fake.bmp is not a BMP"},
        {"language = \"nope.txt\"\n", one, "saver.language: cannot open"},
        {"", "", "the show has no items"},
        {"", one + "[[item]]\nfile = \"pipe.jpg\"\n", "item[1].file: " + at + "pipe.jpg is a FIFO"},
        {"", one + "[[item]]\nfile = \"folder.jpg\"\n", "item[1].file: " + at + "folder.jpg is a folder"},
        {"", one, "item[0].file: " + at + "a.jpg does not decode: JPEG", false},
    };
    for (const Row& r : rows) {
        // The row's saver keys land inside the [saver] table because they come before the item
        // tables.
        const std::string toml = "[saver]\ntitle = \"T\"\n" + r.saverKeys + r.items;
        const scrpack::Manifest m = ParseManifest(toml, dir.path(), "t.toml");
        try {
            BuildScreenSaver(m, dir.path() / "saver.exe", out, {.keepBroken = r.keepBroken});
            ADD_FAILURE() << "built: " << toml;
        } catch (const BuildError& e) {
            EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
        }
        // A failed build must neither replace nor truncate an existing output.
        EXPECT_EQ(Slurp(out), (std::vector<uint8_t>{'o', 'l', 'd'}));
    }
    // Only the files this test wrote are there: no temporary output, no work folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 7);

    const std::string head = "[saver]\ntitle = \"T\"\n" + one;
    const scrpack::Manifest ok = ParseManifest(head, dir.path(), "t.toml");
    // A missing engine file must fail with a BuildError.
    EXPECT_THROW(BuildScreenSaver(ok, dir.path() / "no-engine.exe", out, kKeepBroken), BuildError);
    // This build succeeds, so out becomes a complete saver: an engine with a package after it.
    BuildScreenSaver(ok, dir.path() / "saver.exe", out, kKeepBroken);
    try {
        // Using that saver as the engine must be refused, since it already ends in a package.
        BuildScreenSaver(ok, out, dir.path() / "twice.scr", kKeepBroken);
        ADD_FAILURE() << "an engine that already carries a package was taken";
    } catch (const BuildError& e) {
        EXPECT_NE(std::string(e.what()).find("already carries a package"), std::string::npos) << e.what();
    }

    // An output that names the manifest or an input is refused, whatever the spelling, and the
    // file stays as it was.
    Spill(dir.path() / "t.toml", std::vector<uint8_t>(head.begin(), head.end()));
    // LoadManifest reads t.toml from disk, so the manifest file is among the files the build reads
    // and must be protected like any input.
    const scrpack::Manifest loaded = scrpack::LoadManifest(dir.path() / "t.toml");
    // "./a.jpg" names the same file as "a.jpg" in another spelling; saver.exe is the engine, which
    // the build also reads.
    for (const auto& target : {dir.path() / "t.toml", dir.path() / "." / "a.jpg", dir.path() / "saver.exe"}) {
        const std::vector<uint8_t> before = Slurp(target);
        try {
            BuildScreenSaver(loaded, dir.path() / "saver.exe", target, kKeepBroken);
            ADD_FAILURE() << "wrote over " << target;
        } catch (const BuildError& e) {
            EXPECT_NE(std::string(e.what()).find("which the build reads"), std::string::npos) << e.what();
        }
        EXPECT_EQ(Slurp(target), before);
    }
    // So is a file the caller writes from the result afterwards (an installer around the saver),
    // before anything is written.
    const std::vector<uint8_t> picture = Slurp(dir.path() / "a.jpg");
    scrpack::BuildOptions wrapped = kKeepBroken;
    // laterOutputs lists files the caller will write after the build. Naming an input there must
    // be refused as well.
    wrapped.laterOutputs = {dir.path() / "." / "a.jpg"};
    // out is removed first so that the check below can show the refused build created nothing at
    // all.
    std::filesystem::remove(out);
    EXPECT_THROW(BuildScreenSaver(loaded, dir.path() / "saver.exe", out, wrapped), BuildError);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(Slurp(dir.path() / "a.jpg"), picture);
}

TEST(BuildScreenSaver, LargeEntriesGoThroughAWorkFileAndComeOutIdentical) {
    TempDir dir;
    Spill(dir.path() / "saver.exe", Noise(10, 1));
    // This Text is compressible and exceeds kInMemoryLimit by 12345 bytes; the Noise below exceeds
    // it by one byte. Both entries therefore take the work-file path, one coming out compressed
    // and the other raw.
    const std::vector<uint8_t> video = Text(size_t(scrpack::kInMemoryLimit) + 12345, 3);
    const std::vector<uint8_t> noise = Noise(size_t(scrpack::kInMemoryLimit) + 1, 4);
    Spill(dir.path() / "big.bmp", video);
    Spill(dir.path() / "big.jpg", noise);
    const scrpack::Manifest m = ParseManifest(
        "[saver]\ntitle = \"T\"\n[[item]]\nfile = \"big.bmp\"\n[[item]]\nfile = \"big.jpg\"\n", dir.path(), "t.toml");
    const auto out = dir.path() / "big.scr";
    BuildScreenSaver(m, dir.path() / "saver.exe", out, kKeepBroken);
    const auto in = package::InputFile::Open(out);
    const package::Package p = package::ReadPackage(*in);
    EXPECT_GT(p.ItemInfos[0].StoredSize, 0);
    EXPECT_EQ(p.ItemInfos[1].StoredSize, 0);
    package::VectorSink a, b;
    package::ExtractEntry(*in, package::ItemEntry(p, 0), a);
    package::ExtractEntry(*in, package::ItemEntry(p, 1), b);
    EXPECT_EQ(a.bytes(), video);
    EXPECT_EQ(b.bytes(), noise);
    // The 4 files are saver.exe, big.bmp, big.jpg and big.scr; the work file must be gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 4);
}

}  // namespace

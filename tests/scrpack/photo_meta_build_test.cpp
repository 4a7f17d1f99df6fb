// A folder of phone photos in every format we take and camera JPEGs, each saying different things
// about itself (EXIF dates, an IPTC caption, XMP titles, a camera, a place, nothing at all), built
// in date order with captions written as templates: the package lists its items by date with what
// each photo said, and every caption reads as written, a missing field by its fallback.

#include <gtest/gtest.h>

#include <algorithm>

#include "common/package/extract.h"
#include "common/package/file_io.h"
#include "common/package/reader.h"
#include "gfx/codec/png_encoder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bytes.h"

namespace {

using test_support::Quote;
using test_support::Ran;
using test_support::RunCommand;
using test_support::Scrpack;

// One source photo: the file it becomes under the test folder, the command that makes it from the
// shared PNG, and the tags exiftool writes into it afterwards.
struct Photo {
    const char* name;
    const char* make;  // {in} is a PNG, {out} the file
    const char* tags;  // exiftool's arguments; empty: none
};

// Listed by name; their dates put them in another order.
const Photo kPhotos[] = {
    {"cam/DSC_0001.jpg", "convert {in} -quality 90 {out}",
     "-DateTimeOriginal='2022:01:01 10:00:00' -OffsetTimeOriginal='+01:00' -Make=Canon -Model='Canon EOS R6' "
     "-IPTC:Caption-Abstract='Lanterns in the rain' -XMP-dc:Title='Old town'"},
    {"cam/DSC_0002.jpg", "convert {in} -quality 90 {out}", "-DateTimeOriginal='2022:02:01 10:00:00'"},
    {"phone/IMG_0001.heic", "heif-enc -q 60 -o {out} {in}",
     "-DateTimeOriginal='2022:06:01 09:00:00' -Make=Apple -Model='iPhone 13' -GPSLatitude=48.8566 "
     "-GPSLatitudeRef=N -GPSLongitude=2.3522 -GPSLongitudeRef=E"},
    {"phone/IMG_0002.avif", "convert {in} -quality 60 {out}", "-DateTimeOriginal='2022:05:01 09:00:00'"},
    {"phone/IMG_0003.webp", "cwebp -quiet {in} -o {out}",
     "-DateTimeOriginal='2022:04:01 09:00:00' -XMP-dc:Title='\xE6\x9D\xB1\xE4\xBA\xAC'"},  // a title 1252 cannot hold
    {"phone/IMG_0004.jxl", "cjxl -q 90 {in} {out}", "-DateTimeOriginal='2022:03:01 09:00:00'"},
    {"phone/IMG_0005.webp", "img2webp -loop 0 -lossless -d 300 {in} -d 300 {in} -o {out}", ""},  // animated, says nothing
};

// What the built package and inspect --json must show for one photo; name serves only the trace,
// and the row's place in kInDateOrder is its item index.
struct Expected {
    const char* name;
    const char* date;        // as inspect --json writes it; nullptr for none
    const char* dateSource;  // of the stored item: converted photos carry theirs in XMP
    const char* caption;
};

const Expected kInDateOrder[] = {
    {"DSC_0001", "2022-01-01T10:00:00+01:00", "EXIF", "1 January 2022 \xB7 Old town \xB7 Canon EOS R6"},
    {"DSC_0002", "2022-02-01T10:00:00", "EXIF", "1 February 2022 \xB7 Untitled \xB7 no camera"},
    {"IMG_0004", "2022-03-01T09:00:00", "XMP", "1 March 2022 \xB7 Untitled \xB7 no camera"},
    {"IMG_0003", "2022-04-01T09:00:00", "XMP", "1 April 2022 \xB7 ?? \xB7 no camera"},
    {"IMG_0002", "2022-05-01T09:00:00", "XMP", "1 May 2022 \xB7 Untitled \xB7 no camera"},
    {"IMG_0001", "2022-06-01T09:00:00", "XMP", "1 June 2022 \xB7 Untitled \xB7 Apple iPhone 13"},
    {"IMG_0005", nullptr, "none", "1 August 2022 \xB7 Untitled \xB7 no camera"},  // its file time
};

// Replaces every occurrence of key in text, searching again from the start after each replacement,
// and returns the changed copy.
std::string Replace(std::string text, const std::string& key, const std::string& value) {
    for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
    return text;
}

// The JSON text of `key` in the first object member after `from`; tests read only simple values.
std::string JsonValue(const std::string& json, const std::string& key, size_t from, size_t before) {
    // The key is matched with its quotes, colon and one space, as inspect --json writes them; a
    // match at or past before belongs to a later object and counts as missing.
    const size_t at = json.find("\"" + key + "\": ", from);
    if (at == std::string::npos || at >= before) return "(missing)";
    // Skips the opening quote, the key, the closing quote, the colon and the space: for key date
    // that is 4 + 4 = 8 characters past at.
    const size_t start = at + key.size() + 4;
    // A string value ends just after its closing quote, so it comes back with both quotes, which
    // is why the expectations wrap theirs in quotes; any other value runs to the next comma, line
    // end or closing brace.
    const size_t end = json[start] == '"' ? json.find('"', start + 1) + 1 : json.find_first_of(",\n}", start);
    return json.substr(start, end - start);
}

class PhotoFacts : public ::testing::Test {
protected:
    // Makes each photo in kPhotos from one 48 x 32 PNG with its own tool, then writes its tags; a
    // failing command stops SetUp and reports the command line and its output.
    void SetUp() override {
        test_support::Spill(dir_ / "saver.exe", test_support::Noise(1000, 3));
        const std::filesystem::path png = dir_ / "source.png";
        test_support::Spill(png, gfx::codec::EncodePng(gfx::Bitmap32(48, 32, gfx::MakePixel(255, 40, 120, 200)),
                                                       gfx::codec::PngChannels::kRgb));
        for (const Photo& p : kPhotos) {
            const std::filesystem::path out = dir_ / p.name;
            std::filesystem::create_directories(out.parent_path());
            const std::string command = Replace(Replace(p.make, "{in}", Quote(png)), "{out}", Quote(out));
            Ran r = RunCommand(command);
            ASSERT_EQ(r.status, 0) << command << "\n" << r.output;
            // An empty tags string skips exiftool, so IMG_0005 keeps no tags at all.
            if (*p.tags) {
                r = RunCommand(std::string("exiftool -m -q -overwrite_original ") + p.tags + " " + Quote(out));
                ASSERT_EQ(r.status, 0) << r.output;
            }
        }
        // Runs after every photo is made and gives the undated one 1 August 2022 at noon UTC: the
        // time its kInDateOrder row and the single-file inspect expect.
        const Ran touched = RunCommand("touch -d '2022-08-01 12:00:00Z' " + Quote(dir_ / "phone/IMG_0005.webp"));
        ASSERT_EQ(touched.status, 0) << touched.output;
    }

    test_support::TempDir dir_{"photo-facts"};
};

TEST_F(PhotoFacts, BuiltInDateOrderWithWhatEachSaidAndCaptionsAsWritten) {
    test_support::SpillText(dir_ / "show.toml", R"([saver]
title = "Trip"
[[items]]
files = ["cam/*.jpg", "phone/*"]
order = "date-taken"
caption = { text = "{date:%e %B %Y} · {title|Untitled} · {camera|{file} in {folder}}" }
)");
    // "{file} in {folder}" inside a fallback is text, not fields: fields do not nest.
    Ran built = Scrpack("build " + Quote(dir_ / "show.toml") + " -o " + Quote(dir_ / "show.scr") + " --engine " +
                        Quote(dir_ / "saver.exe"));
    // A fallback holding braces is refused for the whole build, and the message gives the manifest
    // path of the text that holds them.
    EXPECT_NE(built.status, 0);
    EXPECT_NE(built.output.find("items[0].caption.text: fields do not nest"), std::string::npos) << built.output;

    test_support::SpillText(dir_ / "show.toml", R"([saver]
title = "Trip"
[[items]]
files = ["cam/*.jpg", "phone/*"]
order = "date-taken"
caption = { text = "{date:%e %B %Y} · {title|Untitled} · {camera|no camera}" }
)");
    built = Scrpack("build " + Quote(dir_ / "show.toml") + " -o " + Quote(dir_ / "show.scr") + " --engine " +
                    Quote(dir_ / "saver.exe"));
    ASSERT_EQ(built.status, 0) << built.output;
    // The title 1252 cannot hold, reported once for the whole build.
    const std::string warning = "scrpack: warning: captions: 2 characters the package's code page (Windows-1252, "
                                "saver.code_page) cannot hold were written as \"?\" (the first: U+6771 in the caption of ";
    EXPECT_NE(built.output.find(warning), std::string::npos) << built.output;
    // find and rfind agree only when captions: occurs once, so both characters are reported in one
    // warning rather than once per caption.
    EXPECT_EQ(built.output.find("captions:"), built.output.rfind("captions:")) << built.output;

    const Ran inspected = Scrpack("inspect --json " + Quote(dir_ / "show.scr"));
    ASSERT_EQ(inspected.status, 0) << inspected.output;
    const std::string& json = inspected.output;
    // Read directly as well: inspect --json gives dates and their sources, the reader gives the
    // captions as stored.
    const auto in = package::InputFile::Open(dir_ / "show.scr");
    ASSERT_TRUE(in);
    const package::Package p = package::ReadPackage(*in);
    ASSERT_EQ(p.ItemInfos.size(), std::size(kInDateOrder));
    // Searches stay inside the items array, before the masks array that follows it.
    size_t from = json.find("\"items\": [");
    const size_t end = json.find("\"masks\": [");
    for (const Expected& e : kInDateOrder) {
        SCOPED_TRACE(e.name);
        // Each item is found by its Caption key, and next bounds the search so date and dateSource
        // are taken from this item and not the one after; the JSON lists items in package order,
        // matching the rows.
        const size_t item = json.find("\"Caption\": ", from);
        ASSERT_LT(item, end);
        const size_t next = std::min(json.find("\"Caption\": ", item + 1), end);
        // The captions as the package stores them (Windows-1252).
        EXPECT_EQ(p.ItemInfos[size_t(&e - kInDateOrder)].Caption, e.caption);
        // A photo without a date must show JSON null, not a missing key or an empty string.
        EXPECT_EQ(JsonValue(json, "date", item, next), e.date ? "\"" + std::string(e.date) + "\"" : "null");
        EXPECT_EQ(JsonValue(json, "dateSource", item, next), "\"" + std::string(e.dateSource) + "\"");
        from = next;
    }
    // What the first photos said beyond their dates.
    const size_t first = json.find("\"photo\": ");
    EXPECT_EQ(JsonValue(json, "title", first, json.size()), "\"Old town\"");
    EXPECT_EQ(JsonValue(json, "description", first, json.size()), "\"Lanterns in the rain\"");
    // The HEIC item is found by its camera, Make and Model joined by a space; its place text
    // follows. 48.8566 is 48 degrees and 0.8566 x 60 = 51.4 minutes; 2.3522 is 2 degrees and 21.1
    // minutes.
    const size_t heic = json.find("\"camera\": \"Apple iPhone 13\"");
    ASSERT_NE(heic, std::string::npos) << json;
    EXPECT_EQ(JsonValue(json, "text", heic, json.size()), "\"48\xC2\xB0" "51.4'N 2\xC2\xB0" "21.1'E\"");

    // The photo that says nothing of its date: inspect on the file names the file time.
    const Ran single = Scrpack("inspect --json " + Quote(dir_ / "phone/IMG_0005.webp"));
    ASSERT_EQ(single.status, 0) << single.output;
    EXPECT_EQ(JsonValue(single.output, "date", 0, single.output.size()), "\"2022-08-01T12:00:00Z\"");
    EXPECT_EQ(JsonValue(single.output, "dateSource", 0, single.output.size()), "\"file time\"");
}

// The names come from the manifest's [captions] table: DSC_0002 was taken on Tuesday 1 February
// 2022, so %A takes the second of the Monday-first days and %B the second month.
TEST_F(PhotoFacts, MonthAndDayNamesOfTheManifest) {
    test_support::SpillText(dir_ / "show.toml", R"([saver]
title = "Reise"
[[item]]
file = "cam/DSC_0002.jpg"
caption = { text = "{date:%A, %e. %B %Y}" }
[captions]
months = ["Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
          "November", "Dezember"]
days = ["Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"]
)");
    Ran built = Scrpack("build " + Quote(dir_ / "show.toml") + " -o " + Quote(dir_ / "show.scr") + " --engine " +
                        Quote(dir_ / "saver.exe"));
    ASSERT_EQ(built.status, 0) << built.output;
    const auto in = package::InputFile::Open(dir_ / "show.scr");
    EXPECT_EQ(package::ReadPackage(*in).ItemInfos[0].Caption, "Dienstag, 1. Februar 2022");

    // Names the package's code page cannot hold are the user's own text: refused, not replaced.
    const std::pair<const char*, const char*> mistakes[] = {
        {"months = [\"Jan\"]", "captions.months: expects a list of 12 names"},
        {"days = [\"\xD0\x9F\xD0\xBD\", \"b\", \"c\", \"d\", \"e\", \"f\", \"g\"]",
         "captions.days: character U+041F cannot be stored"},
        {"weeks = []", "captions.weeks: unknown key"},
    };
    for (const auto& [line, message] : mistakes) {
        // A fresh manifest each time, with a valid item, so only the [captions] line can be at
        // fault.
        test_support::SpillText(dir_ / "bad.toml", std::string("[saver]\ntitle = \"T\"\n[[item]]\nfile = \"cam/DSC_0002.jpg\"\n"
                                                               "[captions]\n") + line + "\n");
        built = Scrpack("build " + Quote(dir_ / "bad.toml") + " -o " + Quote(dir_ / "bad.scr") + " --engine " +
                        Quote(dir_ / "saver.exe"));
        EXPECT_NE(built.status, 0) << line;
        EXPECT_NE(built.output.find(message), std::string::npos) << line << "\n" << built.output;
    }
}

// init writes the caption template as a commented line; removing its leading comment mark must
// give a manifest that builds, its captions taken from the two camera JPEGs' dates and titles,
// with Untitled where DSC_0002 has none.
TEST_F(PhotoFacts, InitWritesACaptionTemplateThatBuildsWhenUncommented) {
    const Ran init = Scrpack("init " + Quote(dir_ / "cam") + " -o " + Quote(dir_ / "screensaver.toml"));
    ASSERT_EQ(init.status, 0) << init.output;
    const std::vector<uint8_t> bytes = test_support::Slurp(dir_ / "screensaver.toml");
    std::string manifest(bytes.begin(), bytes.end());
    const size_t line = manifest.find("# caption = { text = ");
    ASSERT_NE(line, std::string::npos) << manifest;
    // The two characters the find matched at the line's start: the comment sign and its space.
    manifest.erase(line, 2);
    test_support::SpillText(dir_ / "screensaver.toml", manifest);
    const Ran built = Scrpack("build " + Quote(dir_ / "screensaver.toml") + " -o " + Quote(dir_ / "cam.scr") + " --engine " +
                              Quote(dir_ / "saver.exe"));
    ASSERT_EQ(built.status, 0) << built.output;
    const auto in = package::InputFile::Open(dir_ / "cam.scr");
    const package::Package p = package::ReadPackage(*in);
    ASSERT_EQ(p.ItemInfos.size(), 2u);
    EXPECT_EQ(p.ItemInfos[0].Caption, "1 January 2022 - Old town");
    EXPECT_EQ(p.ItemInfos[1].Caption, "1 February 2022 - Untitled");
}

}  // namespace

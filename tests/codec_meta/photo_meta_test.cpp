// Every format we take, made by its own encoder and tagged by exiftool: the reader finds the same
// date, camera, place and texts in each, and the files people actually make (several blocks
// saying different things, camera defaults, no metadata at all, a cut-off file) come out right.
#include "gfx/codec/meta/photo_meta.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/codec/png_encoder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace gfx::codec::meta;
using test_support::Quote;
using test_support::Ran;
using test_support::RunCommand;

// One format under test: the file name whose extension picks the format, and the shell command
// that produces it from the source PNG.
struct Format {
    const char* name;
    const char* make;  // {in} is a PNG, {out} the file
};

// Each of these is built from the same PNG and then tagged with kTags, so every format is expected
// to yield identical metadata.
const Format kFormats[] = {
    {"photo.jpg", "convert {in} -quality 90 {out}"},
    {"photo.png", "cp {in} {out}"},
    {"photo.tif", "convert {in} {out}"},
    {"photo.webp", "cwebp -quiet {in} -o {out}"},
    {"photo.heic", "heif-enc -q 60 -o {out} {in}"},
    {"photo.avif", "convert {in} -quality 60 {out}"},
    {"photo.jxl", "cjxl -q 90 {in} {out}"},
};

// Tags of every kind; the Windows tags and IPTC only where exiftool writes them (TIFF and JPEG).
constexpr const char* kTags =
    "-DateTimeOriginal='2021:03:04 05:06:07' -OffsetTimeOriginal='+02:00' -Make=Canon -Model='Canon EOS R6' "
    "-GPSLatitude=48.8566 -GPSLatitudeRef=N -GPSLongitude=2.3522 -GPSLongitudeRef=W "
    "-XMP-dc:Title='Harbour' -XMP-dc:Description='Boats at dawn' -XMP-dc:Subject=sea -XMP-dc:Subject=boats";

// Swaps every occurrence of key for value; fills the {in} and {out} placeholders of a Format's
// command.
std::string Replace(std::string text, const std::string& key, const std::string& value) {
    for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
    return text;
}

class TaggedFiles : public ::testing::Test {
protected:
    // Writes a flat 48 x 32 PNG, runs the format's command on it, then tags the result with
    // exiftool unless tags is empty. Failures are EXPECTs, not ASSERTs, so the path is returned
    // even if a command failed.
    std::filesystem::path Make(const char* name, const std::string& makeCommand, const std::string& tags) {
        const std::filesystem::path png = dir_ / "source.png";
        // Rewritten on each call, so every case starts from the same untagged picture.
        test_support::Spill(png, gfx::codec::EncodePng(gfx::Bitmap32(48, 32, gfx::MakePixel(255, 200, 120, 40)),
                                                       gfx::codec::PngChannels::kRgb));
        const std::filesystem::path out = dir_ / name;
        // Paths are quoted before substitution so the temporary directory's path survives the
        // shell.
        const std::string command = Replace(Replace(makeCommand, "{in}", Quote(png)), "{out}", Quote(out));
        Ran r = RunCommand(command);
        EXPECT_EQ(r.status, 0) << command << "\n" << r.output;
        // An empty tag string leaves the file as its encoder wrote it, which the "nothing at all"
        // case relies on.
        if (!tags.empty()) {
            // -m: exiftool wraps a bare JPEG XL codestream into a container to tag it, with a warning.
            r = RunCommand("exiftool -m -q -overwrite_original " + tags + " " + Quote(out));
            EXPECT_EQ(r.status, 0) << r.output;
        }
        return out;
    }
    // The reader is given only the bytes, not the path.
    PhotoMeta Read(const std::filesystem::path& file) { return ReadPhotoMeta(test_support::Slurp(file)); }

    // Each test gets its own temporary directory, so files made by one test cannot leak into
    // another.
    test_support::TempDir dir_{"photo-meta"};
};

TEST_F(TaggedFiles, EveryFormatSaysTheSame) {
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        const PhotoMeta m = Read(Make(f.name, f.make, kTags));
        ASSERT_TRUE(m.taken);
        // The +02:00 comes from OffsetTimeOriginal, which is tagged separately from the date
        // itself.
        EXPECT_EQ(FormatIsoDate(*m.taken), "2021-03-04T05:06:07+02:00");
        EXPECT_EQ(m.dateSource, DateSource::kExif);
        EXPECT_EQ(m.Camera(), "Canon EOS R6");
        ASSERT_TRUE(m.position);
        // The 1e-4 tolerance covers the rational degrees, minutes and seconds that EXIF GPS values
        // are stored as.
        EXPECT_NEAR(m.position->latitude, 48.8566, 1e-4);
        // Positive 2.3522 with GPSLongitudeRef=W must come back as a negative longitude.
        EXPECT_NEAR(m.position->longitude, -2.3522, 1e-4);
        // Worked: 0.8566 degrees x 60 = 51.396 minutes, shown as 51.4'; 0.3522 x 60 = 21.132,
        // shown as 21.1'. The sign becomes the W letter.
        EXPECT_EQ(FormatPosition(*m.position), "48\xC2\xB0" "51.4'N 2\xC2\xB0" "21.1'W");
        EXPECT_EQ(m.title, "Harbour");
        EXPECT_EQ(m.description, "Boats at dawn");
        // Keywords keep the order in which they were tagged.
        EXPECT_EQ(m.keywords, (std::vector<std::string>{"sea", "boats"}));
    }
}

TEST_F(TaggedFiles, BlocksOfAJpegInTheirOrderOfTrust) {
    struct Case {
        const char* what;
        std::string tags;
        std::string title, description;
        std::vector<std::string> keywords;
        DateSource source;
        std::string date;
    };
    // Each case tags a fresh JPEG with one mix of blocks and states which block's title,
    // description, keywords and date must win.
    const Case cases[] = {
        {"IPTC alone", "-IPTC:ObjectName='Old town' -IPTC:Caption-Abstract='Lanterns' -IPTC:Keywords=street "
                       "-IPTC:DateCreated=2018:09:10 -IPTC:TimeCreated=19:30:00+01:00",
         "Old town", "Lanterns", {"street"}, DateSource::kIptc, "2018-09-10T19:30:00+01:00"},
        {"XMP over IPTC over EXIF over the Windows tags",
         "-XMP-dc:Description=xmp -IPTC:Caption-Abstract=iptc -EXIF:ImageDescription=exif -XPComment=windows "
         "-XPTitle='Windows title' -XPKeywords='a;b' -XMP-xmp:CreateDate='2010:01:01 00:00:00'",
         "Windows title", "xmp", {"a", "b"}, DateSource::kXmp, "2010-01-01T00:00:00"},
        {"the Windows tags alone, in UTF-16", "-XPComment='Sch\xC3\xB6n' -XPSubject=ignored",
         "", "Sch\xC3\xB6n", {}, DateSource::kNone, ""},
        {"a camera's default description is no description",
         "-EXIF:ImageDescription='OLYMPUS DIGITAL CAMERA         ' -EXIF:ModifyDate='2015:05:05 05:05:05'",
         "", "", {}, DateSource::kExif, "2015-05-05T05:05:05"},
        {"DateTimeOriginal over the modification date",
         "-EXIF:ModifyDate='2015:05:05 05:05:05' -EXIF:DateTimeOriginal='2014:04:04 04:04:04' "
         "-XMP-exif:DateTimeOriginal='2013-03-03T03:03:03'",
         "", "", {}, DateSource::kExif, "2014-04-04T04:04:04"},
        {"nothing at all", "", "", "", {}, DateSource::kNone, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same file name is reused for every case, so the file is removed at the end of each
        // iteration.
        const PhotoMeta m = Read(Make("case.jpg", "convert {in} {out}", c.tags));
        EXPECT_EQ(m.title, c.title);
        EXPECT_EQ(m.description, c.description);
        EXPECT_EQ(m.keywords, c.keywords);
        EXPECT_EQ(m.dateSource, c.source);
        // An absent date compares as the empty string, matching the kNone cases.
        EXPECT_EQ(m.taken ? FormatIsoDate(*m.taken) : "", c.date);
        std::filesystem::remove(dir_ / "case.jpg");
    }
}

TEST_F(TaggedFiles, AVideoByItsMovieHeader) {
    const std::filesystem::path clip = dir_ / "clip.mp4";
    // The file is a 0.2 second red clip whose only date is the container's creation_time.
    const Ran made = RunCommand("ffmpeg -loglevel error -f lavfi -i color=c=red:s=32x32:d=0.2 -pix_fmt yuv420p "
                                "-metadata creation_time=2020-01-02T03:04:05Z " + Quote(clip));
    ASSERT_EQ(made.status, 0) << made.output;
    const PhotoMeta m = Read(clip);
    ASSERT_TRUE(m.taken);
    EXPECT_EQ(m.dateSource, DateSource::kQuickTime);
    // The Z suffix from creation_time is kept rather than turned into a numeric offset.
    EXPECT_EQ(FormatIsoDate(*m.taken), "2020-01-02T03:04:05Z");
}

TEST_F(TaggedFiles, CutOffFilesNeverReadPastTheirEnd) {
    // Each format cut at every length on a coarse grid and near the start: under the sanitizers
    // a read past the bytes given fails here.
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        const std::vector<uint8_t> whole = test_support::Slurp(Make(f.name, f.make, kTags));
        // Every length from 0 to 255 is tried, then every seventh: 0, 1, …, 255, 256, 263, 270 and
        // so on. The whole file is never passed, only strict prefixes.
        for (size_t cut = 0; cut < whole.size(); cut += cut < 256 ? 1 : 7) {
            // A fresh vector holds exactly the prefix, so any read beyond it lands outside the
            // allocation.
            const std::vector<uint8_t> part(whole.begin(), whole.begin() + ptrdiff_t(cut));
            const PhotoMeta m = ReadPhotoMeta(part);
            // A cut file may or may not still yield a date; only a date that is reported must be
            // valid.
            if (m.taken) {
                EXPECT_TRUE(m.taken->Valid());
            }
        }
    }
}

TEST(PhotoMeta, CameraNamesAsPeopleSayThem) {
    // Each case gives make, model and the expected Camera(). The make is prefixed only when the
    // model does not already carry it, and an empty make or model leaves the other alone.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Canon", "Canon EOS R6", "Canon EOS R6"},
        {"NIKON CORPORATION", "NIKON D750", "NIKON D750"},
        {"Apple", "iPhone 13", "Apple iPhone 13"},
        {"", "DMC-GX80", "DMC-GX80"},
        {"SONY", "", "SONY"},
    };
    for (const auto& [make, model, expected] : cases) {
        PhotoMeta m;
        // The comma operator makes both assignments one statement.
        m.make = make, m.model = model;
        EXPECT_EQ(m.Camera(), expected);
    }
}

TEST(PhotoMeta, PositionsInDegreesAndMinutes) {
    // Each position is paired with its expected text. The hemisphere letter replaces the sign, and
    // {0, 0} counts as N and E.
    const std::pair<GeoPosition, const char*> cases[] = {
        {{-33.99999, 151.2}, "34\xC2\xB0" "0.0'S 151\xC2\xB0" "12.0'E"},  // 59.9994' rounds into the next degree
        {{51.5, -0.1275}, "51\xC2\xB0" "30.0'N 0\xC2\xB0" "7.7'W"},
        {{0, 0}, "0\xC2\xB0" "0.0'N 0\xC2\xB0" "0.0'E"},
    };
    for (const auto& [position, expected] : cases) EXPECT_EQ(FormatPosition(position), expected);
}

}  // namespace

// Caption templates: every field and date format, the fallback of an empty field, names in other
// languages, the mistakes a user can make, and characters a code page cannot hold.
#include "tools/scrpack/manifest/caption_template.h"

#include <gtest/gtest.h>

namespace {

using namespace scrpack;
using gfx::codec::meta::DateTime;
using gfx::codec::meta::PhotoMeta;

PhotoMeta Known() {
    PhotoMeta m;
    m.taken = DateTime{2021, 3, 4, 17, 6, 9, std::nullopt};  // a Thursday
    m.make = "NIKON CORPORATION";
    m.model = "NIKON D750";
    m.position = gfx::codec::meta::GeoPosition{48.8566, 2.3522};
    m.title = "Harbour";
    m.description = "Boats at dawn";
    m.keywords = {"sea", "boats"};
    return m;
}

// {file} and {folder} expand to the "IMG_0001" and "Holidays" passed here. The day and month names
// default to English.
std::string Expand(const char* text, const PhotoMeta& meta, const DateNames& names = DateNames::English()) {
    return CaptionTemplate(text).Expand({meta, "IMG_0001", "Holidays"}, names);
}

TEST(CaptionTemplate, FieldsAndTheirFallbacks) {
    const PhotoMeta known = Known();
    const PhotoMeta nothing;
    // Each case is a template, its metadata and the expected text. With `nothing`,
    // "{title|Untitled}" falls back to the text after the bar, and a field with no fallback
    // expands to empty, so "{description}." gives ".". A doubled brace gives one literal brace.
    const std::tuple<const char*, const PhotoMeta*, const char*> cases[] = {
        {"{date:%e %B %Y} \xC2\xB7 {title}", &known, "4 March 2021 \xC2\xB7 Harbour"},
        {"{date}", &known, "4 March 2021"},
        {"{date:%a %d.%m.%y %H:%M:%S}", &known, "Thu 04.03.21 17:06:09"},
        {"{date:%A, %b %e, %I %p %%}", &known, "Thursday, Mar 4, 05 PM %"},
        {"{camera} at {gps}", &known, "NIKON D750 at 48\xC2\xB0" "51.4'N 2\xC2\xB0" "21.1'E"},
        {"{description} ({keywords})", &known, "Boats at dawn (sea, boats)"},
        {"{file} in {folder}", &nothing, "IMG_0001 in Holidays"},
        {"{title|Untitled}: {date:%Y|undated}", &nothing, "Untitled: undated"},
        {"{title|Untitled}", &known, "Harbour"},
        {"{description}.", &nothing, "."},
        {"{{title}} = {title}}}", &known, "{title} = Harbour}"},
        {"no fields", &nothing, "no fields"},
    };
    for (const auto& [text, meta, expected] : cases) EXPECT_EQ(Expand(text, *meta), expected) << text;

    // Hour 0 must print as 12 under %I, with AM.
    PhotoMeta midnight;
    midnight.taken = DateTime{2020, 1, 5, 0, 30, 0, std::nullopt};
    EXPECT_EQ(Expand("{date:%A %I:%M %p}", midnight), "Sunday 12:30 AM");
}

TEST(CaptionTemplate, NamesInTheManifestsLanguage) {
    // Both tables count from zero: months[2] is March, and days[3] is the Thursday of Known(), so
    // days start with Monday at 0.
    DateNames german = DateNames::English();
    german.months[2] = "M\xC3\xA4rz";
    german.days[3] = "Donnerstag";
    // The short forms are the first three characters, not bytes: "Mär", not "M\xC3".
    EXPECT_EQ(Expand("{date:%A, %e. %B %Y (%a, %b)}", Known(), german), "Donnerstag, 4. M\xC3\xA4rz 2021 (Don, M\xC3\xA4r)");
}

TEST(CaptionTemplate, MistakesAreNamed) {
    // Each malformed template is paired with a piece of the message it must raise. The constructor
    // throws, so mistakes are found before any Expand.
    const std::pair<const char*, const char*> cases[] = {
        {"{titel}", "unknown field {titel}"},
        {"{date:%Q}", "unknown date format \"%Q\""},
        {"{date:%}", "unknown date format \"%\""},
        {"{title:%Y}", "only {date} takes a format"},
        {"a } b", "closes no field"},
        {"{title", "never closes"},
        {"{ti{tle}}", "do not nest"},
    };
    for (const auto& [text, message] : cases) {
        try {
            CaptionTemplate t(text);
            ADD_FAILURE() << text << " was taken";
        } catch (const CaptionTemplateError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << text << ": " << e.what();
        }
    }
    // Doubled braces are literal text, so a template made only of them has no fields.
    EXPECT_FALSE(CaptionTemplate("{{just braces}}").HasFields());
    EXPECT_TRUE(CaptionTemplate("{file}").HasFields());
}

TEST(CaptionTemplate, CharactersThePageCannotHoldShowAsQuestionMarks) {
    const common::CodePage western = *common::CodePage::Find(1252);
    const common::CodePage central = *common::CodePage::Find(1250);
    // Three characters here are missing from 1252. Each becomes '?', replaced counts them, and
    // first holds the code point of the first one found.
    const PageText inWestern = ToPageReplacing("\xC5\x81\xC3\xB3\x64\xC5\xBA \xE6\x9D\xB1", western);  // "Łódź 東"
    EXPECT_EQ(inWestern.bytes, "?\xF3" "d? ?");
    EXPECT_EQ(inWestern.replaced, 3u);
    EXPECT_EQ(inWestern.first, U'\u0141');
    // 1250 holds every character of this text, so nothing is replaced, and ToUtf8 gives the
    // original UTF-8 back.
    const PageText inCentral = ToPageReplacing("\xC5\x81\xC3\xB3\x64\xC5\xBA", central);
    EXPECT_EQ(inCentral.replaced, 0u);
    EXPECT_EQ(central.ToUtf8(inCentral.bytes), "\xC5\x81\xC3\xB3\x64\xC5\xBA");
}

}  // namespace

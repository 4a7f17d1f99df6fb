/*
 * Tests how package records become slide and compose values: KindOfExtension classifies an item's
 * extension, SizeModeOf picks the item's size mode or falls back to the trailer's, and CaptionOf
 * and BackgroundSettingsOf copy record fields into compose structures.
 */
#include "gfx/slide/package_media.h"

#include <gtest/gtest.h>

namespace {

TEST(PackageMedia, KindOfExtensionIgnoresCase) {
    const struct {
        const char* ext;
        slide::ItemKind kind;
    } rows[] = {
        {".gif", slide::ItemKind::kGif},     {".GIF", slide::ItemKind::kGif},    {".avi", slide::ItemKind::kVideo},
        {".Mpeg", slide::ItemKind::kVideo},  {".wmv", slide::ItemKind::kVideo},  {".asf", slide::ItemKind::kVideo},
        {".mpg", slide::ItemKind::kVideo},   {".swf", slide::ItemKind::kFlash},  {".fla", slide::ItemKind::kFlash},
        {".jpg", slide::ItemKind::kPicture}, {".gi", slide::ItemKind::kPicture}, {"", slide::ItemKind::kPicture},
        {".mp4", slide::ItemKind::kPicture},
    };
    // Only known extensions match, ignoring case; ".gi", ".mp4" and an empty string all fall back
    // to picture.
    for (const auto& row : rows) EXPECT_EQ(slide::KindOfExtension(row.ext), row.kind) << row.ext;
}

TEST(PackageMedia, ItemSizeModeOverridesTheSettingUnlessMinusOne) {
    package::TSCFixedSizeInfo trailer;
    trailer.Stretch = 3;
    package::TSCItemInfo item;
    // -1 means the item has no size mode of its own, so the trailer's Stretch of 3 is used; every
    // other value, including 0 and 7, is kept.
    for (int own : {-1, 0, 1, 5, 7}) {
        item.SizeMode = own;
        EXPECT_EQ(slide::SizeModeOf(item, trailer), own == -1 ? 3 : own);
    }
}

TEST(PackageMedia, CaptionCarriesEveryRecordField) {
    package::TSCItemInfo item;
    item.Caption = "Line\r\ntwo";
    item.CaptionColor = 0x0000FF;
    item.CaptionBackColor = 0x102030;
    item.CaptionFont = "Arial";
    item.CaptionFontSize = 18;
    // 2 | 4 is 6, which must reach the caption's style unchanged.
    item.CaptionStyle = 2 | 4;
    item.CaptionPosition = 5;
    item.CaptionMarginX = 7;
    item.CaptionMarginY = 40;
    item.CaptionTransparent = 1;
    item.CaptionAntialias = 1;
    item.CaptionShadow = 0;
    // Every field has a distinct value, so two swapped fields would show; the record's 1 and 0
    // must become true and false.
    const compose::OverlayText c = slide::CaptionOf(item);
    EXPECT_EQ(c.text, "Line\r\ntwo");
    EXPECT_EQ(c.colour, 0x0000FFu);
    EXPECT_EQ(c.boxColour, 0x102030u);
    EXPECT_EQ(c.font, "Arial");
    EXPECT_EQ(c.points, 18);
    EXPECT_EQ(c.style, 6u);
    EXPECT_EQ(c.place.position, 5);
    EXPECT_EQ(c.place.marginX, 7);
    EXPECT_EQ(c.place.marginY, 40);
    EXPECT_TRUE(c.transparent);
    EXPECT_TRUE(c.antialias);
    EXPECT_FALSE(c.shadow);
}

TEST(PackageMedia, BackgroundSettingsFromTheTrailer) {
    package::TSCFixedSizeInfo t;
    t.BackColor1 = 0x112233;
    t.BackColor2 = 0x445566;
    t.GradientStyle = 7;
    t.BackgroundMode = 1;
    t.DesktopBackground = 1;
    t.RandomColors = 0;
    t.RandomGradient = 1;
    t.RenewBackground = 1;
    // The trailer's int flags become bools, with RandomColors 0 the only one expected false.
    const compose::BackgroundSettings s = slide::BackgroundSettingsOf(t);
    EXPECT_EQ(s.colour1, 0x112233u);
    EXPECT_EQ(s.colour2, 0x445566u);
    EXPECT_EQ(s.gradientStyle, 7);
    EXPECT_EQ(s.pictureMode, 1);
    EXPECT_TRUE(s.desktopBackground);
    EXPECT_FALSE(s.randomColours);
    EXPECT_TRUE(s.randomGradient);
    EXPECT_TRUE(s.renewBackground);
}

}  // namespace

/*
 * Checks the pure wallpaper helpers: the four desktop values written for a style, the style chosen
 * for a picture size setting, the candidate paths for the saved wallpaper file, and which
 * extensions need converting to BMP. Each is tested with table rows or loops over inputs.
 */
#include "show/wallpaper.h"

#include <gtest/gtest.h>

namespace {

// Style 0 sets tile to "1" and writes "0", style 3 writes "0" but carries the given origin, and
// every other style writes itself with a zero origin; for example style 2 writes "2" and origin 0,
// 0 although x and y are 5 and 6.
TEST(Wallpaper, StyleTableGivesTheDesktopValues) {
    const struct {
        int style, x, y;
        const char* tile;
        const char* written;
        const char* originX;
        const char* originY;
    } rows[] = {
        {0, 5, 6, "1", "0", "0", "0"},      // tiled
        {1, 5, 6, "0", "0", "0", "0"},      // centred
        {2, 5, 6, "0", "2", "0", "0"},      // stretched
        {3, 5, 6, "0", "0", "5", "6"},      // centred at an origin
        {3, -7, 0, "0", "0", "-7", "0"},
        {6, 5, 6, "0", "6", "0", "0"},      // any other value: itself
        {10, 5, 6, "0", "10", "0", "0"},
        {-1, 5, 6, "0", "-1", "0", "0"},
    };
    for (const auto& r : rows) {
        const auto values = show::WallpaperStyleValues(r.style, r.x, r.y);
        // The four values always come in this order, and the names are checked on every row, not
        // only the values.
        EXPECT_EQ(values[0].name, "TileWallpaper");
        EXPECT_EQ(values[1].name, "WallpaperStyle");
        EXPECT_EQ(values[2].name, "WallpaperOriginX");
        EXPECT_EQ(values[3].name, "WallpaperOriginY");
        EXPECT_EQ(values[0].value, r.tile) << r.style;
        EXPECT_EQ(values[1].value, r.written) << r.style;
        EXPECT_EQ(values[2].value, r.originX) << r.style;
        EXPECT_EQ(values[3].value, r.originY) << r.style;
    }
}

TEST(Wallpaper, OnlyStretchToFitScreenStretchesTheWallpaper) {
    // Size settings: 0 fit, 1 stretch, 2 own size, 3 own size random, 4 fit if bigger, 5 ...
    for (int setting = 0; setting <= 5; ++setting)
        EXPECT_EQ(show::WallpaperStyleForSizeMode(setting), setting == 1 ? 2 : 1) << setting;
}

// Each non-empty folder yields one candidate, the Windows folder first; an empty path is left out
// instead of giving a bare file name.
TEST(Wallpaper, FileGoesToTheWindowsFolderThenToTheUsersOwn) {
    const std::filesystem::path windows = "windows";
    const std::filesystem::path local = "local";
    EXPECT_EQ(show::WallpaperFileCandidates(windows, local),
              (std::vector<common::FilePath>{windows / "Screen Saver Wallpaper.bmp",
                                                  local / "Screen Saver Wallpaper.bmp"}));
    EXPECT_EQ(show::WallpaperFileCandidates(windows, {}),
              (std::vector<common::FilePath>{windows / "Screen Saver Wallpaper.bmp"}));
    EXPECT_EQ(show::WallpaperFileCandidates({}, local),
              (std::vector<common::FilePath>{local / "Screen Saver Wallpaper.bmp"}));
}

TEST(Wallpaper, OnlyBmpFilesAreCopiedAsTheyAre) {
    // Case is ignored but the dot is required, so ".Bmp" is copied as it is while "bmp", ".bmpx",
    // ".dib" and an empty extension all need conversion.
    for (const char* ext : {".bmp", ".BMP", ".Bmp"}) EXPECT_FALSE(show::NeedsBmpConversion(ext)) << ext;
    for (const char* ext : {".jpg", ".png", ".dib", ".bmpx", "bmp", ""}) EXPECT_TRUE(show::NeedsBmpConversion(ext)) << ext;
}

}  // namespace

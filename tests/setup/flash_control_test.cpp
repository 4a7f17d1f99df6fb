/*
 * Tests how setup finds the flash-control section in a built package and builds its registration
 * command. SaverWith builds a package behind a 777-byte engine, adding a raw flash section when
 * one is given. FlashControlRange returns that section's offset and size, or nothing.
 */
#include <gtest/gtest.h>

#include "common/package/writer.h"
#include "common/setup/flash_control.h"

namespace {

using namespace package;

std::vector<uint8_t> SaverWith(std::vector<uint8_t> flash) {
    PackageContent c;
    c.strings.Title = "Flash Test";
    // An empty vector adds no flash section at all.
    if (!flash.empty()) c.flashControl = StoreBytes(std::move(flash), Storage::Raw);
    const std::vector<uint8_t> engine(777, 'E');
    return BuildPackageBytes(c, engine);
}

TEST(FlashControl, TheFirstSectionOfThePackage) {
    const std::vector<uint8_t> flash = {'M', 'Z', 1, 2, 3, 4, 5};
    const auto saver = SaverWith(flash);
    const auto range = setup::FlashControlRange(MemorySource(saver));
    ASSERT_TRUE(range);
    // The flash section comes right after the 777-byte engine, so its offset is 777.
    EXPECT_EQ(range->offset, 777u);
    EXPECT_EQ(range->size, flash.size());
    EXPECT_TRUE(std::equal(flash.begin(), flash.end(), saver.begin() + 777));
}

TEST(FlashControl, NoneWhenAbsentOrUntrusted) {
    EXPECT_FALSE(setup::FlashControlRange(MemorySource(SaverWith({}))));
    auto damaged = SaverWith({1, 2, 3});
    damaged.back() ^= 0x20;  // the marker
    EXPECT_FALSE(setup::FlashControlRange(MemorySource(damaged)));
    const std::vector<uint8_t> tiny(100, 0);
    // A file of 100 zero bytes yields no range.
    EXPECT_FALSE(setup::FlashControlRange(MemorySource(tiny)));
}

TEST(FlashControl, RegisterCommandQuotesBothPaths) {
    EXPECT_EQ(setup::RegisterCommandLine("C:\\WINDOWS\\system32", "C:\\WINDOWS\\system32\\FLASH.OCX"),
              "\"C:\\WINDOWS\\system32\\regsvr32.exe\" /s \"C:\\WINDOWS\\system32\\FLASH.OCX\"");
}

}  // namespace

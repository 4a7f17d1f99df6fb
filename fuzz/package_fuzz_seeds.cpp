// Writes a starting corpus for package_reader_fuzz into the folder given as the only argument.

#include <filesystem>
#include <string>
#include <vector>

#include "common/package/frame_entry.h"
#include "common/package/writer.h"
#include "seed_files.h"

namespace {

using fuzz::Repeat;
using fuzz::Save;

using namespace package;

// Builds one package that fills every section this seed covers, with the three storage kinds Raw,
// Compressed and Smaller spread over them. Every payload is made by Repeat, so the bytes are easy
// to recognise in a hex view.
PackageContent Everything() {
    PackageContent c;
    c.strings.Title = "Seed";
    c.strings.EffectList = std::string{char(1), char(115)};
    c.trailer.LogoExt = ".png";
    c.preview = StoreBytes(Repeat("BM preview", 40), Storage::Raw);
    c.configBanner = StoreBytes(Repeat("banner", 12), Storage::Raw);
    c.exitBanner = StoreBytes(Repeat("exit banner ", 60), Storage::Compressed);
    c.logo = StoreBytes(Repeat("logo", 30), Storage::Compressed);
    c.background = StoreBytes(Repeat("background", 50), Storage::Compressed);
    TSCItemInfo item;
    item.Ext = ".jpg";
    item.Caption = "Caption";
    // Points at the single mask pushed further down, so this item's mask index lands inside the
    // mask list.
    item.MaskIndex = 0;
    item.EnterSoundIndex = 0;
    c.items.push_back({item, StoreBytes(Repeat("picture one ", 80), Storage::Smaller)});
    item.Ext = ".gif";
    // The second item reuses the same info with a new extension and -1 as its mask index, so the
    // seed holds one index inside the mask list and one outside it.
    item.MaskIndex = -1;
    // Repeat gives 7 bytes here, 01 7F 33 01 7F 33 01, because the text restarts after every third
    // byte.
    c.items.push_back({item, StoreBytes(Repeat("\x01\x7f\x33", 7), Storage::Raw)});
    c.masks.push_back({TSCMaskInfo{}, StoreBytes(Repeat("mask", 25), Storage::Smaller)});
    TSCSoundInfo sound;
    sound.Ext = ".wav";
    c.sounds.push_back({sound, StoreBytes(Repeat("RIFF", 9), Storage::Raw)});
    TSCMelodyInfo melody;
    melody.Ext = ".mp3";
    c.melodies.push_back({melody, StoreBytes(Repeat("ID3 melody ", 40), Storage::Compressed)});
    return c;
}

}  // namespace

// Returns 2 when the argument is wrong and 1 when any seed failed to save. Writing `Save(...) &&
// ok` calls Save first, so one failure does not stop the seeds after it from being written.
int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> corpus = fuzz::CorpusFolder(argc, argv);
    if (!corpus) return 2;
    const std::filesystem::path& folder = *corpus;
    const std::vector<uint8_t> engine = Repeat("MZ engine ", 64);
    bool ok = Save(folder / "seed-empty", BuildPackageBytes(PackageContent{}));
    ok = Save(folder / "seed-everything", BuildPackageBytes(Everything(), engine)) && ok;
    PackageContent items;
    // Three items with bodies of 10, 11 and 12 bytes of "x" and default infos.
    for (int i = 0; i < 3; ++i) items.items.push_back({TSCItemInfo{}, StoreBytes(Repeat("x", size_t(10 + i)), Storage::Raw)});
    ok = Save(folder / "seed-items", BuildPackageBytes(items)) && ok;
    FrameOptions frame;
    frame.drift = DriftStrength::kGentle;
    frame.fill = FillMode::kBlur;
    frame.portraitPairs = true;
    // One record per item, because package_reader_fuzz checks that the frame options hold exactly
    // as many records as the package has items.
    frame.items.resize(items.items.size());
    // Only the second record is set; records 0 and 2 keep their defaults, so the seed mixes set
    // and default records.
    frame.items[1] = {uint8_t(DriftStrength::kStrong), kFollowShow, true, 1000, 60000, 3000, 4000, 19000};
    // seed-items has already been written without this tail, so seed-photo-frame is the same three
    // items plus the serialized frame options.
    items.itemsTail = SerializeFrameOptions(frame);
    ok = Save(folder / "seed-photo-frame", BuildPackageBytes(items)) && ok;
    return ok ? 0 : 1;
}

// Feeds arbitrary files to the builder's picture step as it takes a phone photo: PreparePicture for
// a photo item (HEIC/AVIF, WebP, JPEG XL, a camera RAW's preview, or any other picture a photo
// extension names), with or without a fit. The first byte chooses the extension, the second the fit; the rest is the file. A
// photo must come out as a picture the saver's own decoders show at no more than the fit size, or
// fail with a reason.

#include <array>
#include <string_view>

#include "fuzz_input.h"
#include "gfx/codec/decode.h"
#include "tools/scrpack/build/picture_prep.h"

namespace {

constexpr std::array<std::string_view, 9> kExtensions = {".heic", ".avif", ".webp", ".jxl", ".HEIF", "", ".dng", ".raf", ".cr3"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const std::string_view extension = kExtensions[input.Choose(kExtensions.size())];
    scrpack::PictureWork work;
    if (input.Choose(2) == 1) work.fit = scrpack::FitTarget{64, 48};
    const scrpack::PreparedPicture p = scrpack::PreparePicture(input.rest(), extension, scrpack::MediaKind::kPhoto, work);
    if (!p.problem.empty()) {
        fuzz::Check(p.fitted.empty());
        return 0;
    }
    fuzz::Check(p.converted && !p.fitted.empty());
    fuzz::Check(p.fittedExt == ".jpg" || p.fittedExt == ".png" || p.fittedExt == ".gif");
    const gfx::codec::DecodeResult shown = gfx::codec::DecodePicture(p.fitted, p.fittedExt);
    fuzz::Check(shown.ok());
    fuzz::Check(shown->bitmap.width() == p.width && shown->bitmap.height() == p.height);
    if (work.fit) fuzz::Check(p.width <= work.fit->width && p.height <= work.fit->height);
    return 0;
}

// ICC profiles to sRGB through lcms2. Photos from phones often carry Display P3 or similar wide
// profiles; shown as sRGB without conversion their colours would look washed out or too strong.
#include <lcms2.h>

#include <memory>

#include "common/debug_output.h"
#include "gfx/codec/photo/photo_decoders.h"

namespace gfx::codec::detail {
namespace {

struct ProfileCloser {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
struct TransformDeleter {
    void operator()(void* t) const { cmsDeleteTransform(t); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;
using Transform = std::unique_ptr<void, TransformDeleter>;

}  // namespace

void ConvertProfileToSrgb(Bitmap32& bitmap, Bytes iccProfile) {
    if (iccProfile.empty() || bitmap.empty()) return;
    const Profile source(cmsOpenProfileFromMem(iccProfile.data(), cmsUInt32Number(iccProfile.size())));
    if (!source) {
        common::DebugOutput("colour profile: the embedded ICC profile does not open; colours left as stored");
        return;
    }
    if (cmsGetColorSpace(source.get()) != cmsSigRgbData) {
        common::DebugOutput("colour profile: not an RGB profile; colours left as stored");
        return;
    }
    const Profile srgb(cmsCreate_sRGBProfile());
    // Bitmap32's bytes are B, G, R, A; alpha passes through unchanged.
    const Transform transform(cmsCreateTransform(source.get(), TYPE_BGRA_8, srgb.get(), TYPE_BGRA_8,
                                                 INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA));
    if (!transform) {
        common::DebugOutput("colour profile: no transform from the embedded profile to sRGB; colours left as stored");
        return;
    }
    for (int y = 0; y < bitmap.height(); ++y) {
        cmsDoTransform(transform.get(), bitmap.row(y), bitmap.row(y), cmsUInt32Number(bitmap.width()));
    }
}

}  // namespace gfx::codec::detail

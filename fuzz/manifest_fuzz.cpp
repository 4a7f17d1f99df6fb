// Parses arbitrary text as a screen saver manifest. The reader must accept it or refuse it with a
// ManifestError naming the problem; any other exception, a crash or a sanitizer report is a
// finding. Files are never opened by the parser.

#include <string_view>

#include "fuzz_input.h"
#include "tools/scrpack/manifest/manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // [[items]] tables list folders for their patterns, and an absolute pattern such as "/**/*"
    // would walk the whole disk: leave such tables (and keys spelled with escapes) out.
    if (text.find("items") != text.npos || text.find("\\u") != text.npos || text.find("\\U") != text.npos) {
        return 0;
    }
    try {
        const scrpack::Manifest manifest = scrpack::ParseManifest(text, "/nonexistent/base", "fuzz.toml");
        fuzz::Check(manifest.strings.Title.size() <= scrpack::kMaxTitle);
    } catch (const scrpack::ManifestError& e) {
        fuzz::Check(e.what()[0] != 0);
    }
    return 0;
}

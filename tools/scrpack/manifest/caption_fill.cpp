/*
 * Expands each item's caption template with facts about its file, converts the result to the
 * package's code page and caps its length. Replaced characters and cut captions are tallied across
 * all items. At most one warning is added for each, naming the first case and the total.
 */
#include "tools/scrpack/manifest/caption_fill.h"

#include <cstdio>

#include "tools/scrpack/common/paths.h"

namespace scrpack {

namespace {

// The limit is in encoded bytes of the single-byte code page, so it equals the number of
// characters.
constexpr size_t kMaxCaption = 251;

std::string CodePoint(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", unsigned(c));
    return text;
}

}  // namespace

void FillCaptions(Manifest& m, const DateNames& names, const common::CodePage& page, PhotoFacts& facts) {
    size_t replaced = 0, cut = 0;
    std::string firstReplaced, firstCut;
    for (ManifestItem& item : m.items) {
        if (!item.captionTemplate) continue;
        const std::filesystem::path& path = item.file.path;
        const CaptionSubject subject{facts.Of(path), PathToUtf8(path.stem()),
                                     PathToUtf8(path.parent_path().filename())};
        // Line breaks are made CRLF before encoding, so they count toward the length limit.
        PageText text = ToPageReplacing(common::WithCrLf(item.captionTemplate->Expand(subject, names)), page);
        if (text.replaced > 0) {
            // Only the first item with replacements is recorded; later ones only add to the count.
            if (replaced == 0) firstReplaced = CodePoint(text.first) + " in the caption of " + PathToUtf8(path);
            replaced += text.replaced;
        }
        if (text.bytes.size() > kMaxCaption) {
            // cut++ == 0 records only the first path while still counting every cut.
            if (cut++ == 0) firstCut = PathToUtf8(path);
            // Cuts the encoded bytes, never the UTF-8 text, so no multi-byte sequence can be
            // split.
            text.bytes.resize(kMaxCaption);
        }
        item.info.Caption = std::move(text.bytes);
    }
    const std::string pageName = "Windows-" + std::to_string(page.number());
    if (replaced > 0) {
        m.warnings.push_back("captions: " + std::to_string(replaced) + " character" + (replaced == 1 ? "" : "s") +
                             " the package's code page (" + pageName + ", saver.code_page) cannot hold " +
                             (replaced == 1 ? "was" : "were") + " written as \"?\" (the first: " + firstReplaced + ")");
    }
    if (cut > 0) {
        m.warnings.push_back("captions: " + std::to_string(cut) + " caption" + (cut == 1 ? " was" : "s were") +
                             " longer than " + std::to_string(kMaxCaption) + " characters and cut there (the first: " +
                             firstCut + ")");
    }
}

}  // namespace scrpack

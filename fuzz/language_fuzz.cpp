// Loads arbitrary language tables and translates through them. The input is the section name, a
// NUL, the table text; every key=value line of the text is then looked up. A lookup gives the
// English text back or a value the text holds (with its "#13" codes as line breaks); a table with
// nothing loaded gives the English text back.

#include <string>
#include <string_view>

#include "common/language.h"
#include "fuzz_input.h"

namespace {

// `english` itself, or a value written in `text`.
bool IsTranslationFrom(std::string_view text, const std::string& english, const std::string& got) {
    return got == english || text.find(common::ReplaceAll(got, "\r\n", "#13")) != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const size_t nul = all.find('\0');
    const std::string_view section = nul == std::string_view::npos ? std::string_view() : all.substr(0, nul);
    const std::string_view text = nul == std::string_view::npos ? all : all.substr(nul + 1);

    const common::LanguageTable table = common::LanguageTable::Parse(text, section);
    const common::LanguageTable nothing;
    size_t lines = 0;
    for (size_t start = 0; start < text.size() && lines < 256; ++lines) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        const std::string key(line.substr(0, line.find('=')));
        const std::string probe = common::ReplaceAll(key, "#13", "\r\n");
        fuzz::Check(IsTranslationFrom(text, probe, table.Translate(probe)));
        fuzz::Check(IsTranslationFrom(text, key, table.Translate(key)));
        fuzz::Check(nothing.Translate(key) == key);
        start = end + 1;
    }
    fuzz::Check(IsTranslationFrom(text, "", table.Translate("")));
    return 0;
}

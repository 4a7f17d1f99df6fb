// Loads arbitrary language tables and translates through them. The input is the section name, a
// NUL, the table text; every key=value line of the text is then looked up. A lookup gives the
// English text back or a translation; the table object and the process-wide table must agree.

#include <string>
#include <string_view>

#include "common/language.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const size_t nul = all.find('\0');
    const std::string_view section = nul == std::string_view::npos ? std::string_view() : all.substr(0, nul);
    const std::string_view text = nul == std::string_view::npos ? all : all.substr(nul + 1);

    const common::LanguageTable table = common::LanguageTable::Parse(text, section);
    common::LoadLanguageTable(text, section);
    size_t lines = 0;
    for (size_t start = 0; start < text.size() && lines < 256; ++lines) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        const std::string key(line.substr(0, line.find('=')));
        const std::string probe = common::ReplaceAll(key, "#13", "\r\n");
        fuzz::Check(common::Translate(probe) == table.Translate(probe));
        fuzz::Check(common::Translate(key) == table.Translate(key));
        start = end + 1;
    }
    fuzz::Check(common::Translate("") == table.Translate(""));
    common::FreeLanguageTable();
    fuzz::Check(common::Translate("OK") == "OK");
    return 0;
}

// saverfixture <engine> <output> [name=value ...]
//
// Names: the trailer's setting and option fields by their record names (Seconds=90, Loop=0,
// HideSoundTab=1, ...); the strings Title, AboutText, Website, BannerLink; Effects=<numbers
// separated by commas, or empty>; Language=<file whose text becomes the language table>;
// Preview=<file> and ConfigBanner=<file> for those raw sections; Melodies=<count of one-byte
// melodies>. Exit code 0 when the file was written, 1 with a message otherwise.

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "common/package/writer.h"

namespace {

using package::TSCFixedSizeInfo;
using Field = std::variant<int32_t TSCFixedSizeInfo::*, uint8_t TSCFixedSizeInfo::*>;

// Binds a command-line name to one trailer member, which is either 32-bit or one byte wide.
struct NamedField {
    const char* name;
    Field field;
};

// Searched by Apply before the string names; names must match exactly, case included.
const NamedField kFields[] = {
    {"Seconds", &TSCFixedSizeInfo::Seconds},
    {"DisplayOrder", &TSCFixedSizeInfo::DisplayOrder},
    {"Stretch", &TSCFixedSizeInfo::Stretch},
    {"EffectSpeed", &TSCFixedSizeInfo::EffectSpeed},
    {"BackColor1", &TSCFixedSizeInfo::BackColor1},
    {"Loop", &TSCFixedSizeInfo::Loop},
    {"Mute", &TSCFixedSizeInfo::Mute},
    {"ShuffleMelody", &TSCFixedSizeInfo::ShuffleMelody},
    {"DesktopStart", &TSCFixedSizeInfo::DesktopStart},
    {"AllowOwnPlaylist", &TSCFixedSizeInfo::AllowOwnPlaylist},
    {"PlayOneRandom", &TSCFixedSizeInfo::PlayOneRandom},
    {"ExitMouseMove", &TSCFixedSizeInfo::ExitMouseMove},
    {"ExitMouseButton", &TSCFixedSizeInfo::ExitMouseButton},
    {"ExitKeyboard", &TSCFixedSizeInfo::ExitKeyboard},
    {"ExitESC", &TSCFixedSizeInfo::ExitESC},
    {"DisableTwoMonitors", &TSCFixedSizeInfo::DisableTwoMonitors},
    {"HideGeneralTab", &TSCFixedSizeInfo::HideGeneralTab},
    {"HidePositionTab", &TSCFixedSizeInfo::HidePositionTab},
    {"HideEffectsTab", &TSCFixedSizeInfo::HideEffectsTab},
    {"HideSoundTab", &TSCFixedSizeInfo::HideSoundTab},
    {"HideBehaviorTab", &TSCFixedSizeInfo::HideBehaviorTab},
    {"AllowStandalone", &TSCFixedSizeInfo::AllowStandalone},
};

// Keeps only the low byte of each UTF-16 unit.
std::string Narrow(const wchar_t* text) {
    std::string out;
    for (; *text; ++text) out += char(*text);  // the tests pass ASCII names and values
    return out;
}

// Reads the whole file as bytes. A file that cannot be opened throws, and wmain turns that into
// exit code 1.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Trailer names are tried first: a match sets that member from the integer value and returns. Any
// other name must be one of the strings or sections below, or Apply throws.
void Apply(package::PackageContent& c, const std::string& name, const std::string& value) {
    for (const NamedField& f : kFields) {
        if (name != f.name) continue;
        // std::stoi throws on text that is not a number. For a one-byte member the value is cut to
        // 8 bits, so 300 stores 44.
        const int v = std::stoi(value);
        if (auto m = std::get_if<int32_t TSCFixedSizeInfo::*>(&f.field)) c.trailer.**m = v;
        else c.trailer.*std::get<uint8_t TSCFixedSizeInfo::*>(f.field) = uint8_t(v);
        return;
    }
    auto& s = c.strings;
    if (name == "Title") s.Title = value;
    else if (name == "AboutText") s.AboutText = value;
    else if (name == "Website") s.Website = value;
    else if (name == "BannerLink") s.BannerLink = value;
    else if (name == "Effects") {
        // The list is rebuilt, so an empty value leaves no effects and a repeated name replaces
        // the earlier list.
        s.EffectList.clear();
        for (size_t start = 0; start < value.size();) {
            size_t comma = value.find(',', start);
            if (comma == std::string::npos) comma = value.size();
            // Each number becomes one byte, so "3,12" gives bytes 3 and 12. Two adjacent commas
            // hand stoi an empty string, which throws. A trailing comma ends the loop without
            // adding a byte.
            s.EffectList += char(std::stoi(value.substr(start, comma - start)));
            start = comma + 1;
        }
    } else if (name == "Language") {
        const std::vector<uint8_t> text = ReadFile(value);
        s.LanguageText.assign(text.begin(), text.end());
    } else if (name == "Preview") {
        c.preview = package::StoreBytes(ReadFile(value), package::Storage::Raw);
    } else if (name == "ConfigBanner") {
        c.configBanner = package::StoreBytes(ReadFile(value), package::Storage::Raw);
    } else if (name == "Melodies") {
        // Each melody gets a one-byte raw payload with a .wav extension. A count of 0 or less adds
        // none.
        for (int i = std::stoi(value); i > 0; --i) {
            package::ContentMelody m;
            m.info.Ext = ".wav";
            m.data = package::StoreBytes({0}, package::Storage::Raw);
            c.melodies.push_back(m);
        }
    } else {
        throw std::runtime_error("unknown name " + name);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fputs("usage: saverfixture <engine> <output> [name=value ...]\n", stderr);
        return 1;
    }
    try {
        package::PackageContent content;
        // Defaults are set before the arguments are read, so any name=value can override them.
        content.trailer.Seconds = 5;
        content.trailer.EffectSpeed = 4;
        content.trailer.Loop = 1;
        content.trailer.AllowOwnPlaylist = 1;
        content.trailer.ExitMouseMove = content.trailer.ExitMouseButton = content.trailer.ExitKeyboard = 1;
        content.strings.Title = "Test Saver";
        // Arguments are applied in order, so when a name repeats, the later value wins.
        for (int i = 3; i < argc; ++i) {
            const std::string arg = Narrow(argv[i]);
            const size_t eq = arg.find('=');
            if (eq == std::string::npos) throw std::runtime_error("expected name=value: " + arg);
            Apply(content, arg.substr(0, eq), arg.substr(eq + 1));
        }
        // The engine is read only after all settings are applied, so a bad argument is reported
        // before the engine path is checked.
        const std::vector<uint8_t> engine = ReadFile(Narrow(argv[1]));
        const std::vector<uint8_t> file = package::BuildPackageBytes(content, engine);
        std::ofstream out(Narrow(argv[2]), std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        // The stream's state after the write catches both a file that could not be created and a
        // write that failed.
        if (!out) throw std::runtime_error("cannot write " + Narrow(argv[2]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "saverfixture: %s\n", e.what());
        return 1;
    }
    return 0;
}

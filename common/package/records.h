#pragma once
// The fixed-size records of a content package and the string block, with their byte layout.
//
// Every record is read and written field by field at its documented offset, little-endian, through
// the field tables below; no structure is ever overlaid on the bytes, so the compiler's padding and
// the host's byte order do not matter. Padding and reserved bytes are written as zeros and ignored
// when read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace package {

// Colour values are 0x00BBGGRR; a value with the top byte 0x80 names a system colour by its low
// byte; this one means "no colour".
inline constexpr int32_t kNoColor = 0x1FFFFFFF;

// The trailer: package sizes and counts, the defaults of the user settings, background and logo.
struct TSCFixedSizeInfo {
    static constexpr size_t kSize = 220;

    int32_t PackageSize = 0;  // bytes from the package start to the end of the file
    int32_t Reserved04 = 0;
    int32_t ItemCount = 0;
    int32_t MelodyCount = 0;
    int32_t MaskCount = 0;
    int32_t Seconds = 0;
    int32_t DisplayOrder = 0;  // 0 sequential, 1 random, 2 shuffle
    int32_t ItemsSectionSize = 0;
    int32_t BackgroundStoredSize = 0;
    int32_t BackgroundSize = 0;
    int32_t MasksSectionSize = 0;
    int32_t PreviewSize = 0;
    int32_t MelodiesSectionSize = 0;
    int32_t StringsSectionSize = 0;
    int32_t ConfigBannerSize = 0;
    int32_t FlashControlSize = 0;
    int32_t ExitBannerStoredSize = 0;
    int32_t ExitBannerSize = 0;
    int32_t LogoSize = 0;
    int32_t LogoStoredSize = 0;
    int32_t EnterSoundsSectionSize = 0;
    int32_t EnterSoundCount = 0;
    int32_t BackColor1 = 0;
    int32_t BackColor2 = 0;
    int32_t GradientStyle = 0;   // 1 .. 8
    int32_t BackgroundMode = 0;  // 0 tile, 1 fit, other centre
    uint8_t DesktopBackground = 0;
    uint8_t RandomColors = 0;
    uint8_t RandomGradient = 0;
    uint8_t RenewBackground = 0;
    int32_t Stretch = 0;  // size-and-position code 0 .. 5
    uint8_t Loop = 0;
    uint8_t Mute = 0;
    uint8_t ShuffleMelody = 0;
    uint8_t DesktopStart = 0;
    uint8_t IntroItem = 0;
    uint8_t MuteVideo = 0;
    uint8_t AllowOwnPlaylist = 0;
    uint8_t PlayOneRandom = 0;
    uint8_t ExitMouseMove = 0;
    uint8_t ExitMouseButton = 0;
    uint8_t ExitKeyboard = 0;
    uint8_t ExitESC = 0;
    uint8_t DisableTwoMonitors = 0;
    uint8_t F2Wallpaper = 0;
    uint8_t HideGeneralTab = 0;
    uint8_t HidePositionTab = 0;
    uint8_t HideEffectsTab = 0;
    uint8_t HideSoundTab = 0;
    uint8_t HideBehaviorTab = 0;
    int32_t EffectSpeed = 0;  // 1 .. 10
    std::string BackgroundExt;  // up to 5 characters, dot included
    std::string ExitBannerExt;
    std::string LogoExt;
    int32_t LogoPosition = 0;  // overlay position code
    int32_t LogoMarginX = 0;
    int32_t LogoMarginY = 0;
    int32_t LogoTransparentColor = kNoColor;
    uint8_t AllowStandalone = 0;

    bool operator==(const TSCFixedSizeInfo&) const = default;
};

// One slideshow item: where its data lies, its caption and how it is shown.
struct TSCItemInfo {
    static constexpr size_t kSize = 840;

    int32_t Offset = 0;      // from the package start
    int32_t Size = 0;        // the item file's size
    int32_t StoredSize = 0;  // 0 = stored raw
    std::string Ext;         // up to 5 characters, dot included
    int32_t CaptionPosition = 0;
    int32_t CaptionColor = 0;
    int32_t CaptionMarginX = 0;
    int32_t CaptionMarginY = 0;
    int32_t CaptionBackColor = 0;
    std::string CaptionFont;  // up to 251 characters; empty = the default font
    int32_t CaptionStyle = 0;  // 1 underline, 2 bold, 4 italic, 8 strike-out
    int32_t CaptionFontSize = 0;
    std::string Caption;  // up to 251 characters, may hold CR LF; empty = no caption
    int32_t CaptionTransparent = 0;
    int32_t CaptionAntialias = 0;
    int32_t CaptionShadow = 0;
    int32_t Duration = 0;          // seconds; <= 0 = the global setting
    int32_t SizeMode = -1;         // -1 = the global setting
    int32_t MaskIndex = -1;        // -1 = none
    int32_t EnterSoundIndex = -1;  // -1 = none
    int32_t ImageFlags = 0;        // 1 mirror, 2 upside down, 4 greyscale
    std::string ItemEffects;       // effect-set string, up to 251 characters
    int32_t ItemEffectSpeed = -1;  // -1 = the global effect set and speed

    bool operator==(const TSCItemInfo&) const = default;
};

struct TSCMelodyInfo {
    static constexpr size_t kSize = 840;

    int32_t Offset = 0;  // from the start of the melody section (not the package start)
    int32_t Size = 0;
    int32_t StoredSize = 0;
    std::string Ext;

    bool operator==(const TSCMelodyInfo&) const = default;
};

struct TSCMaskInfo {
    static constexpr size_t kSize = 16;

    int32_t Offset = 0;  // from the package start
    int32_t Size = 0;
    int32_t StoredSize = 0;
    uint8_t Kind = 0;  // 0 BMP, 1 PNG, other GIF

    bool operator==(const TSCMaskInfo&) const = default;
};

struct TSCSoundInfo {
    static constexpr size_t kSize = 20;

    int32_t Offset = 0;  // from the package start
    int32_t Size = 0;
    int32_t StoredSize = 0;
    std::string Ext;  // up to 7 characters

    bool operator==(const TSCSoundInfo&) const = default;
};

// How a field is stored.
enum class FieldKind : uint8_t {
    I32,          // signed 32-bit integer
    U8,           // one byte
    Chars,        // `width` characters, zero-padded, read up to the first zero
    ShortString,  // a length byte and up to `width` - 1 characters
};

// One field of a record: the table that parses, serialises and prints it.
template <class Record>
struct Field {
    std::string_view name;
    uint32_t offset;
    FieldKind kind;
    uint32_t width;  // bytes the field occupies
    bool colour;     // an I32 holding a colour value (printed in hexadecimal)
    // Numbers (I32, U8) or texts (Chars, ShortString); the other pair is null.
    int64_t (*number)(const Record&);
    void (*setNumber)(Record&, int64_t);
    const std::string& (*text)(const Record&);
    std::string& (*setText)(Record&);
};

// The fields of each record in offset order (TSCFixedSizeInfo, TSCItemInfo, TSCMelodyInfo,
// TSCMaskInfo, TSCSoundInfo).
template <class Record>
std::span<const Field<Record>> FieldsOf();
template <> std::span<const Field<TSCFixedSizeInfo>> FieldsOf<TSCFixedSizeInfo>();
template <> std::span<const Field<TSCItemInfo>> FieldsOf<TSCItemInfo>();
template <> std::span<const Field<TSCMelodyInfo>> FieldsOf<TSCMelodyInfo>();
template <> std::span<const Field<TSCMaskInfo>> FieldsOf<TSCMaskInfo>();
template <> std::span<const Field<TSCSoundInfo>> FieldsOf<TSCSoundInfo>();

// Reads a record from its first Record::kSize bytes. A length byte larger than its field is cut
// to the field. Throws std::out_of_range when `bytes` is shorter than the record.
template <class Record>
Record ParseRecord(std::span<const uint8_t> bytes);

// Writes the record into the first Record::kSize bytes, padding and reserved bytes zero. Throws
// std::length_error, naming the field, when a text does not fit its field, and std::out_of_range
// when `bytes` is too short.
template <class Record>
void SerializeRecord(const Record& record, std::span<uint8_t> bytes);

// The 18 strings at the end of the package, each a 16-bit length and that many 8-bit characters.
struct TSCVarSizeInfo {
    static constexpr size_t kCount = 18;

    std::string Title;      // application title and the name of the settings key
    std::string AboutText;
    std::string Website;
    std::array<std::string, 8> Reserved4To11;
    std::string ExitLink;
    std::string BannerLink;
    std::string ExitBannerLink;
    std::array<std::string, 2> Reserved15To16;
    std::string EffectList;    // effect-set string of the default effects
    std::string LanguageText;  // the localisation table; empty = English

    bool operator==(const TSCVarSizeInfo&) const = default;
};

// The 18 strings in file order, with their names ("Title", ..., "Reserved4", ...).
std::array<std::string*, TSCVarSizeInfo::kCount> StringSlots(TSCVarSizeInfo& strings);
std::array<const std::string*, TSCVarSizeInfo::kCount> StringSlots(const TSCVarSizeInfo& strings);
std::span<const std::string_view, TSCVarSizeInfo::kCount> StringNames();

// Bytes the string block takes: 2 per string plus the characters. Throws std::length_error,
// naming the string, when one is longer than 65535 characters.
size_t StringBlockSize(const TSCVarSizeInfo& strings);
std::vector<uint8_t> SerializeStrings(const TSCVarSizeInfo& strings);

}  // namespace package

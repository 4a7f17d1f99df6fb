/*
 * Reads and writes the package's fixed-size records and its string block by walking one field
 * table per record type. Each table entry pairs a name, a byte offset and a storage kind with
 * accessor functions made from a member pointer, so ParseRecord and SerializeRecord run the same
 * loop for every record and FieldsOf hands them the right table. Text fields are cut to their
 * width when read and checked against it when written. StringSlots fixes the file order of the 18
 * strings, and both the block size and the block's serialisation follow that order.
 */
#include "records.h"

#include <algorithm>
#include <stdexcept>
#include <type_traits>

#include "le.h"

namespace package {

namespace {

// Widens any integer member to int64_t, so I32 and U8 fields share one getter signature in Field.
template <auto Member, class R>
int64_t GetNumber(const R& r) {
    return int64_t(r.*Member);
}
template <auto Member, class R>
void SetNumber(R& r, int64_t v) {
    // Narrows back to the member's own type; remove_reference_t is needed because r.*Member on an
    // lvalue has a reference type. A U8 member given 300 stores 44 (300 mod 256).
    r.*Member = static_cast<std::remove_reference_t<decltype(r.*Member)>>(v);
}
// Text accessors return references, so ParseRecord assigns straight through SetText and no
// separate text setter is needed.
template <auto Member, class R>
const std::string& GetText(const R& r) {
    return r.*Member;
}
template <auto Member, class R>
std::string& SetText(R& r) {
    return r.*Member;
}

// The member pointer is a template argument, so each field gets its own instantiated accessors;
// the text pair stays null and the width is 4.
template <class R, int32_t R::*M>
constexpr Field<R> I32(std::string_view name, uint32_t offset, bool colour = false) {
    return {name, offset, FieldKind::I32, 4, colour, &GetNumber<M, R>, &SetNumber<M, R>, nullptr, nullptr};
}
// Identical to I32 except for the colour flag, which only affects how the value is printed.
template <class R, int32_t R::*M>
constexpr Field<R> Colour(std::string_view name, uint32_t offset) {
    return I32<R, M>(name, offset, true);
}
template <class R, uint8_t R::*M>
constexpr Field<R> U8(std::string_view name, uint32_t offset) {
    return {name, offset, FieldKind::U8, 1, false, &GetNumber<M, R>, &SetNumber<M, R>, nullptr, nullptr};
}
// Here `width` is the whole field, and the text may fill it with no terminating zero.
template <class R, std::string R::*M>
constexpr Field<R> Chars(std::string_view name, uint32_t offset, uint32_t width) {
    return {name, offset, FieldKind::Chars, width, false, nullptr, nullptr, &GetText<M, R>, &SetText<M, R>};
}
// Here `width` includes the length byte, so a width of 252 holds at most 251 characters.
template <class R, std::string R::*M>
constexpr Field<R> Short(std::string_view name, uint32_t offset, uint32_t width) {
    return {name, offset, FieldKind::ShortString, width, false, nullptr, nullptr, &GetText<M, R>, &SetText<M, R>};
}

using T = TSCFixedSizeInfo;
// Offsets must match the byte layout. Gaps that no entry covers (0x83, 0x97 to 0xC7, 0xD9 to 0xDB)
// are zeroed on write and ignored on read; the last entry ends at 0xD9, within kSize 220.
const Field<T> kTrailerFields[] = {
    I32<T, &T::PackageSize>("PackageSize", 0x00),
    I32<T, &T::Reserved04>("Reserved04", 0x04),
    I32<T, &T::ItemCount>("ItemCount", 0x08),
    I32<T, &T::MelodyCount>("MelodyCount", 0x0C),
    I32<T, &T::MaskCount>("MaskCount", 0x10),
    I32<T, &T::Seconds>("Seconds", 0x14),
    I32<T, &T::DisplayOrder>("DisplayOrder", 0x18),
    I32<T, &T::ItemsSectionSize>("ItemsSectionSize", 0x1C),
    I32<T, &T::BackgroundStoredSize>("BackgroundStoredSize", 0x20),
    I32<T, &T::BackgroundSize>("BackgroundSize", 0x24),
    I32<T, &T::MasksSectionSize>("MasksSectionSize", 0x28),
    I32<T, &T::PreviewSize>("PreviewSize", 0x2C),
    I32<T, &T::MelodiesSectionSize>("MelodiesSectionSize", 0x30),
    I32<T, &T::StringsSectionSize>("StringsSectionSize", 0x34),
    I32<T, &T::ConfigBannerSize>("ConfigBannerSize", 0x38),
    I32<T, &T::FlashControlSize>("FlashControlSize", 0x3C),
    I32<T, &T::ExitBannerStoredSize>("ExitBannerStoredSize", 0x40),
    I32<T, &T::ExitBannerSize>("ExitBannerSize", 0x44),
    I32<T, &T::LogoSize>("LogoSize", 0x48),
    I32<T, &T::LogoStoredSize>("LogoStoredSize", 0x4C),
    I32<T, &T::EnterSoundsSectionSize>("EnterSoundsSectionSize", 0x50),
    I32<T, &T::EnterSoundCount>("EnterSoundCount", 0x54),
    Colour<T, &T::BackColor1>("BackColor1", 0x58),
    Colour<T, &T::BackColor2>("BackColor2", 0x5C),
    I32<T, &T::GradientStyle>("GradientStyle", 0x60),
    I32<T, &T::BackgroundMode>("BackgroundMode", 0x64),
    U8<T, &T::DesktopBackground>("DesktopBackground", 0x68),
    U8<T, &T::RandomColors>("RandomColors", 0x69),
    U8<T, &T::RandomGradient>("RandomGradient", 0x6A),
    U8<T, &T::RenewBackground>("RenewBackground", 0x6B),
    I32<T, &T::Stretch>("Stretch", 0x6C),
    U8<T, &T::Loop>("Loop", 0x70),
    U8<T, &T::Mute>("Mute", 0x71),
    U8<T, &T::ShuffleMelody>("ShuffleMelody", 0x72),
    U8<T, &T::DesktopStart>("DesktopStart", 0x73),
    U8<T, &T::IntroItem>("IntroItem", 0x74),
    U8<T, &T::MuteVideo>("MuteVideo", 0x75),
    U8<T, &T::AllowOwnPlaylist>("AllowOwnPlaylist", 0x76),
    U8<T, &T::PlayOneRandom>("PlayOneRandom", 0x77),
    U8<T, &T::ExitMouseMove>("ExitMouseMove", 0x78),
    U8<T, &T::ExitMouseButton>("ExitMouseButton", 0x79),
    U8<T, &T::ExitKeyboard>("ExitKeyboard", 0x7A),
    U8<T, &T::ExitESC>("ExitESC", 0x7B),
    U8<T, &T::DisableTwoMonitors>("DisableTwoMonitors", 0x7C),
    U8<T, &T::F2Wallpaper>("F2Wallpaper", 0x7D),
    U8<T, &T::HideGeneralTab>("HideGeneralTab", 0x7E),
    U8<T, &T::HidePositionTab>("HidePositionTab", 0x7F),
    U8<T, &T::HideEffectsTab>("HideEffectsTab", 0x80),
    U8<T, &T::HideSoundTab>("HideSoundTab", 0x81),
    U8<T, &T::HideBehaviorTab>("HideBehaviorTab", 0x82),
    I32<T, &T::EffectSpeed>("EffectSpeed", 0x84),
    Chars<T, &T::BackgroundExt>("BackgroundExt", 0x88, 5),
    Chars<T, &T::ExitBannerExt>("ExitBannerExt", 0x8D, 5),
    Chars<T, &T::LogoExt>("LogoExt", 0x92, 5),
    I32<T, &T::LogoPosition>("LogoPosition", 0xC8),
    I32<T, &T::LogoMarginX>("LogoMarginX", 0xCC),
    I32<T, &T::LogoMarginY>("LogoMarginY", 0xD0),
    Colour<T, &T::LogoTransparentColor>("LogoTransparentColor", 0xD4),
    U8<T, &T::AllowStandalone>("AllowStandalone", 0xD8),
};

using I = TSCItemInfo;
// Ext ends at 17, leaving 17 to 19 as padding; ItemEffects runs from 584 to 836, and
// ItemEffectSpeed ends exactly at kSize 840.
const Field<I> kItemFields[] = {
    I32<I, &I::Offset>("Offset", 0),
    I32<I, &I::Size>("Size", 4),
    I32<I, &I::StoredSize>("StoredSize", 8),
    Chars<I, &I::Ext>("Ext", 12, 5),
    I32<I, &I::CaptionPosition>("CaptionPosition", 20),
    Colour<I, &I::CaptionColor>("CaptionColor", 24),
    I32<I, &I::CaptionMarginX>("CaptionMarginX", 28),
    I32<I, &I::CaptionMarginY>("CaptionMarginY", 32),
    Colour<I, &I::CaptionBackColor>("CaptionBackColor", 36),
    Short<I, &I::CaptionFont>("CaptionFont", 40, 252),
    I32<I, &I::CaptionStyle>("CaptionStyle", 292),
    I32<I, &I::CaptionFontSize>("CaptionFontSize", 296),
    Short<I, &I::Caption>("Caption", 300, 252),
    I32<I, &I::CaptionTransparent>("CaptionTransparent", 552),
    I32<I, &I::CaptionAntialias>("CaptionAntialias", 556),
    I32<I, &I::CaptionShadow>("CaptionShadow", 560),
    I32<I, &I::Duration>("Duration", 564),
    I32<I, &I::SizeMode>("SizeMode", 568),
    I32<I, &I::MaskIndex>("MaskIndex", 572),
    I32<I, &I::EnterSoundIndex>("EnterSoundIndex", 576),
    I32<I, &I::ImageFlags>("ImageFlags", 580),
    Short<I, &I::ItemEffects>("ItemEffects", 584, 252),
    I32<I, &I::ItemEffectSpeed>("ItemEffectSpeed", 836),
};

using M = TSCMelodyInfo;
// Only the first 17 of the 840 bytes are fields; SerializeRecord writes the rest as zeros.
const Field<M> kMelodyFields[] = {
    I32<M, &M::Offset>("Offset", 0),
    I32<M, &M::Size>("Size", 4),
    I32<M, &M::StoredSize>("StoredSize", 8),
    Chars<M, &M::Ext>("Ext", 12, 5),
};

using K = TSCMaskInfo;
// Kind is the single byte at 12; bytes 13 to 15 are padding.
const Field<K> kMaskFields[] = {
    I32<K, &K::Offset>("Offset", 0),
    I32<K, &K::Size>("Size", 4),
    I32<K, &K::StoredSize>("StoredSize", 8),
    U8<K, &K::Kind>("Kind", 12),
};

using S = TSCSoundInfo;
// A ShortString of width 8 ends at 20, which is kSize, and holds up to 7 characters.
const Field<S> kSoundFields[] = {
    I32<S, &S::Offset>("Offset", 0),
    I32<S, &S::Size>("Size", 4),
    I32<S, &S::StoredSize>("StoredSize", 8),
    Short<S, &S::Ext>("Ext", 12, 8),
};

// Must match StringSlots index for index, since StringBlockSize reports a too-long string by this
// name; reserved strings are named by their 1-based position in the file.
constexpr std::string_view kStringNames[TSCVarSizeInfo::kCount] = {
    "Title",     "AboutText",  "Website",    "Reserved4",      "Reserved5",  "Reserved6",
    "Reserved7", "Reserved8",  "Reserved9",  "Reserved10",     "Reserved11", "ExitLink",
    "BannerLink", "ExitBannerLink", "Reserved15", "Reserved16", "EffectList", "LanguageText",
};

// Chars stops at the first zero or at the field's end, so five non-zero bytes give five
// characters. For ShortString the length byte is clamped to width - 1: a length of 255 in a
// 252-byte field reads 251 characters.
std::string LoadText(std::span<const uint8_t> field, FieldKind kind) {
    if (kind == FieldKind::Chars) {
        const auto end = std::find(field.begin(), field.end(), uint8_t{0});
        return std::string(field.begin(), end);
    }
    const size_t length = std::min<size_t>(field[0], field.size() - 1);
    return std::string(field.begin() + 1, field.begin() + 1 + ptrdiff_t(length));
}

// The caller has already zeroed the field, so unused bytes stay zero. Too-long text throws before
// anything is written, with a message such as "Ext holds at most 5 characters".
void StoreText(std::span<uint8_t> field, FieldKind kind, std::string_view name, const std::string& text) {
    const size_t capacity = kind == FieldKind::Chars ? field.size() : field.size() - 1;
    if (text.size() > capacity) {
        throw std::length_error(std::string(name) + " holds at most " + std::to_string(capacity) + " characters");
    }
    auto out = field.begin();
    if (kind == FieldKind::ShortString) *out++ = uint8_t(text.size());
    std::copy(text.begin(), text.end(), out);
}

}  // namespace

// Each table converts implicitly to a span of its full length, which is what the parse and
// serialise loops walk.
template <> std::span<const Field<TSCFixedSizeInfo>> FieldsOf() { return kTrailerFields; }
template <> std::span<const Field<TSCItemInfo>> FieldsOf() { return kItemFields; }
template <> std::span<const Field<TSCMelodyInfo>> FieldsOf() { return kMelodyFields; }
template <> std::span<const Field<TSCMaskInfo>> FieldsOf() { return kMaskFields; }
template <> std::span<const Field<TSCSoundInfo>> FieldsOf() { return kSoundFields; }

// The size check comes first, so every table offset plus width, all of which lie within kSize,
// stays inside `bytes`. Any bytes past kSize are ignored.
template <class Record>
Record ParseRecord(std::span<const uint8_t> bytes) {
    if (bytes.size() < Record::kSize) throw std::out_of_range("record shorter than its layout");
    Record r;
    for (const Field<Record>& f : FieldsOf<Record>()) {
        switch (f.kind) {
        case FieldKind::I32: f.setNumber(r, LoadI32(bytes, f.offset)); break;
        // The byte is passed as an unsigned value, so U8 members read 0 to 255.
        case FieldKind::U8: f.setNumber(r, bytes[f.offset]); break;
        case FieldKind::Chars:
        case FieldKind::ShortString: f.setText(r) = LoadText(bytes.subspan(f.offset, f.width), f.kind); break;
        }
    }
    return r;
}

// Everything past kSize is left untouched. A text that does not fit throws partway through,
// leaving the earlier fields already written.
template <class Record>
void SerializeRecord(const Record& r, std::span<uint8_t> bytes) {
    if (bytes.size() < Record::kSize) throw std::out_of_range("buffer shorter than the record");
    // Zeroing the whole record first is what makes the gaps between fields and the unused text
    // bytes zero.
    std::fill_n(bytes.begin(), Record::kSize, uint8_t{0});
    for (const Field<Record>& f : FieldsOf<Record>()) {
        switch (f.kind) {
        // The I32 members are int32_t, so this cast only undoes the widening done by GetNumber.
        case FieldKind::I32: StoreI32(bytes, f.offset, int32_t(f.number(r))); break;
        case FieldKind::U8: bytes[f.offset] = uint8_t(f.number(r)); break;
        case FieldKind::Chars:
        case FieldKind::ShortString: StoreText(bytes.subspan(f.offset, f.width), f.kind, f.name, f.text(r)); break;
        }
    }
}

// Explicit instantiations let the template definitions stay in this file; any other record type
// would fail to link.
template TSCFixedSizeInfo ParseRecord<TSCFixedSizeInfo>(std::span<const uint8_t>);
template TSCItemInfo ParseRecord<TSCItemInfo>(std::span<const uint8_t>);
template TSCMelodyInfo ParseRecord<TSCMelodyInfo>(std::span<const uint8_t>);
template TSCMaskInfo ParseRecord<TSCMaskInfo>(std::span<const uint8_t>);
template TSCSoundInfo ParseRecord<TSCSoundInfo>(std::span<const uint8_t>);
template void SerializeRecord<TSCFixedSizeInfo>(const TSCFixedSizeInfo&, std::span<uint8_t>);
template void SerializeRecord<TSCItemInfo>(const TSCItemInfo&, std::span<uint8_t>);
template void SerializeRecord<TSCMelodyInfo>(const TSCMelodyInfo&, std::span<uint8_t>);
template void SerializeRecord<TSCMaskInfo>(const TSCMaskInfo&, std::span<uint8_t>);
template void SerializeRecord<TSCSoundInfo>(const TSCSoundInfo&, std::span<uint8_t>);

// The order is the file order: Reserved4To11 fills indices 3 to 10 and Reserved15To16 fills
// indices 14 and 15.
std::array<std::string*, TSCVarSizeInfo::kCount> StringSlots(TSCVarSizeInfo& s) {
    auto& r = s.Reserved4To11;
    return {&s.Title, &s.AboutText, &s.Website, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &r[7],
            &s.ExitLink, &s.BannerLink, &s.ExitBannerLink, &s.Reserved15To16[0], &s.Reserved15To16[1],
            &s.EffectList, &s.LanguageText};
}

// Reuses the mutable overload through const_cast; the pointers leave this function only as
// pointers to const.
std::array<const std::string*, TSCVarSizeInfo::kCount> StringSlots(const TSCVarSizeInfo& s) {
    const auto slots = StringSlots(const_cast<TSCVarSizeInfo&>(s));
    std::array<const std::string*, TSCVarSizeInfo::kCount> out{};
    std::copy(slots.begin(), slots.end(), out.begin());
    return out;
}

std::span<const std::string_view, TSCVarSizeInfo::kCount> StringNames() { return kStringNames; }

// Each string costs a 2-byte length plus its characters, so 18 empty strings give 36 and a Title
// of "Hi" makes it 38. A string over 65535 characters throws instead of letting its 16-bit length
// wrap.
size_t StringBlockSize(const TSCVarSizeInfo& strings) {
    size_t total = 0;
    const auto slots = StringSlots(strings);
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i]->size() > 0xFFFF) {
            throw std::length_error(std::string(kStringNames[i]) + " holds at most 65535 characters");
        }
        total += 2 + slots[i]->size();
    }
    return total;
}

std::vector<uint8_t> SerializeStrings(const TSCVarSizeInfo& strings) {
    // StringBlockSize has already rejected any string too long for its prefix, so the uint16_t
    // cast below never truncates, and the writes fill the block exactly.
    std::vector<uint8_t> block(StringBlockSize(strings));
    size_t at = 0;
    for (const std::string* s : StringSlots(strings)) {
        StoreU16(block, at, uint16_t(s->size()));
        std::copy(s->begin(), s->end(), block.begin() + ptrdiff_t(at + 2));
        at += 2 + s->size();
    }
    return block;
}

}  // namespace package

#include "MediaFileType.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

// The first 12 bytes of the data (zero after its end) and how many of them are the data's.
struct Header
{
    std::array<unsigned char, 12> bytes{};
    size_t size = 0;
};

// A signature matches only bytes the data has: the zeros after a short input are no part
// of it ("II*" is no TIFF).
bool startsWith(const Header &h, std::initializer_list<unsigned char> bytes, size_t offset = 0)
{
    return offset + bytes.size() <= h.size && std::equal(bytes.begin(), bytes.end(), h.bytes.begin() + offset);
}

} // namespace

std::optional<MediaFileType> detectMediaFileType(QByteArrayView data)
{
    Header h;
    h.size = size_t(std::min<qsizetype>(data.size(), 12));
    std::copy_n(reinterpret_cast<const unsigned char *>(data.data()), h.size, h.bytes.begin());

    const bool riff = startsWith(h, {0x52, 0x49, 0x46, 0x46});
    const bool ftyp = startsWith(h, {0x66, 0x74, 0x79, 0x70});

    if (startsWith(h, {0xFF, 0xD8}))
        return MediaFileType::jpeg;
    if (startsWith(h, {0x89, 0x50, 0x4E, 0x47}))
        return MediaFileType::png;
    if (startsWith(h, {0x47, 0x49, 0x46, 0x38}))
        return MediaFileType::gif;
    if (startsWith(h, {0x42, 0x4D}))
        return MediaFileType::bmp;
    if (startsWith(h, {0x49, 0x49, 0x2A, 0x00}) || startsWith(h, {0x4D, 0x4D, 0x00, 0x2A}))
        return MediaFileType::tiff;
    if (riff && startsWith(h, {0x57, 0x45, 0x42, 0x50}, 8))
        return MediaFileType::webp;
    if (startsWith(h, {0x00, 0x00, 0x00})
        && (startsWith(h, {0x66, 0x74, 0x79, 0x70}, 4) || startsWith(h, {0x6D, 0x70, 0x34, 0x32}, 4)))
        return MediaFileType::mp4;
    if (ftyp || startsWith(h, {0x71, 0x74, 0x20, 0x20}))
        return MediaFileType::mov;
    if (riff && startsWith(h, {0x41, 0x56, 0x49, 0x20}, 8))
        return MediaFileType::avi;
    if (startsWith(h, {0x1A, 0x45, 0xDF, 0xA3}))
        return MediaFileType::mkv;
    if (startsWith(h, {0x46, 0x4C, 0x56, 0x01}))
        return MediaFileType::flv;
    if (startsWith(h, {0xFF, 0xFB}) || startsWith(h, {0x49, 0x44, 0x33}) || startsWith(h, {0xFF, 0xF3})
        || startsWith(h, {0xFF, 0xF2}))
        return MediaFileType::mp3;
    if (riff && startsWith(h, {0x57, 0x41, 0x56, 0x45}, 8))
        return MediaFileType::wav;
    if (startsWith(h, {0x66, 0x4C, 0x61, 0x43}))
        return MediaFileType::flac;
    if (startsWith(h, {0xFF, 0xF1}) || startsWith(h, {0xFF, 0xF9}))
        return MediaFileType::aac;
    if (startsWith(h, {0x4F, 0x67, 0x67, 0x53}))
        return MediaFileType::ogg;
    if (startsWith(h, {0x00, 0x00, 0x00, 0x20}) || ftyp)
        return MediaFileType::m4a;
    if (startsWith(h, {0x30, 0x26, 0xB2, 0x75}))
        return MediaFileType::wma;
    return std::nullopt;
}

std::optional<QString> fileExtension(std::optional<MediaFileType> type)
{
    if (!type)
        return std::nullopt;
    static const char *const names[] = {"jpeg", "png", "gif", "bmp", "tiff", "webp", "mp4", "mov", "avi",
                                        "mkv",  "flv", "mp3", "wav", "flac", "aac",  "ogg", "m4a", "wma"};
    return QString::fromLatin1(names[size_t(*type)]);
}

#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

enum class MediaFileType { jpeg, png, gif, bmp, tiff, webp, mp4, mov, avi, mkv, flv, mp3, wav, flac, aac, ogg, m4a, wma };

// The kind of a media file from its first 12 bytes; none when no signature matches.
std::optional<MediaFileType> detectMediaFileType(QByteArrayView data);
// The kind's file extension (its case name); none for none.
std::optional<QString> fileExtension(std::optional<MediaFileType> type);

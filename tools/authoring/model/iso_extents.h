#pragma once
// Where a file's bytes lie in an ISO 9660 image (genisoimage writes each
// file as one extent, shared by its UDF view): read from the primary volume
// descriptor and the directories, so that a file whose content names
// absolute sectors can be filled in once the image is laid out.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace lumauth {

struct IsoExtent {
  uint32_t sector = 0;  // 2048-byte sectors from the start of the image
  uint32_t bytes = 0;
};

// The extent of the file at `path` (ISO names, e.g. {"AUDIO_TS",
// "AUDIO_PP.IFO"}); none when the image has no such file.
std::optional<IsoExtent> iso_file_extent(const QString& image, const QStringList& path);

}  // namespace lumauth

#pragma once
// The moment an image is made, as its file systems record it (UTC).
#include <ctime>
#include <string>

namespace lumauth::iso {

struct ImageTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  static ImageTime from(std::time_t t);
  // ISO 9660's 17-byte volume date: "YYYYMMDDHHMMSScc" and the zone.
  std::string volume_date() const;
  // ISO 9660's 7-byte date of a directory record.
  std::string record_date() const;
  // UDF's 12-byte timestamp.
  std::string udf_timestamp() const;
};

}  // namespace lumauth::iso

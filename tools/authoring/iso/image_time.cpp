/*
 * Splits a Unix time into UTC calendar fields, then packs those same fields into the three date
 * layouts the image's descriptors and records carry.
 */
#include "image_time.h"

#include <cstdio>

#include "field_bytes.h"

namespace lumauth::iso {

ImageTime ImageTime::from(std::time_t t) {
  std::tm tm {};
  gmtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string ImageTime::volume_date() const {
  char text[17];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d00", year, month, day, hour, minute, second);
  std::string date(text, 16);
  // The zone byte stays 0, as from() fills the fields with gmtime_r.
  date += '\0';  // offset from UTC in 15-minute steps
  return date;
}

std::string ImageTime::record_date() const {
  FieldBytes b(7);
  // One byte holds the years since 1900, so 2024 is stored as 124.
  b.u8(0, year - 1900), b.u8(1, month), b.u8(2, day), b.u8(3, hour), b.u8(4, minute), b.u8(5, second);
  return b.take();
}

std::string ImageTime::udf_timestamp() const {
  FieldBytes b(12);
  b.le16(0, 0x1000);  // local time, at offset 0 from UTC
  b.le16(2, year);
  b.u8(4, month), b.u8(5, day), b.u8(6, hour), b.u8(7, minute), b.u8(8, second);
  return b.take();
}

}  // namespace lumauth::iso

/*
 * Checks a packed form made of a four-byte mark, the unpacked length and zlib data, first by a
 * round trip and then with records altered in one way each. An unusable record unpacks to an empty
 * string, the same result as a packed empty text.
 */
#include "core/packed_record.h"

#include <gtest/gtest.h>

#include "core/encoding.h"

namespace lum {
namespace {

constexpr size_t kMax = 1 << 20;

TEST(PackedRecord, RoundTripAndLayout) {
  std::string raw = G("/home/用户/Lumarest/");
  std::string packed = pack_record(raw);
  ASSERT_GE(packed.size(), 10u);
  EXPECT_EQ(packed.substr(0, 4), std::string("\x0D\x0F\x3E\x03", 4));
  // The text is 20 bytes long in GBK, so its length fits in the first, lowest byte of the field.
  EXPECT_EQ(static_cast<unsigned char>(packed[4]), raw.size());
  EXPECT_EQ(packed[8], '\x78');  // zlib header
  EXPECT_EQ(unpack_record(packed, kMax), raw);
  EXPECT_EQ(pack_record(""), std::string("\x0D\x0F\x3E\x03\0\0\0\0", 8));
  EXPECT_EQ(unpack_record(pack_record(""), kMax), "");
}

TEST(PackedRecord, RejectsWhatItCannotTrust) {
  // The length 300 needs two bytes of the field, which is why the altered record below sets both
  // to state 10.
  std::string good = pack_record(std::string(300, 'a'));
  std::string other_magic = good;
  other_magic[0] = 0x0E;
  std::string damaged = good;
  damaged[12] ^= 0x55;
  std::string short_length = good;  // inflates to more than twice the stated size
  short_length[4] = 10;
  short_length[5] = 0;
  std::string huge = good.substr(0, 40);  // states 4 GiB in 40 bytes
  huge[4] = huge[5] = huge[6] = huge[7] = '\xFF';
  for (const auto& bad : {std::string("\x0D\x0F\x3E"), other_magic, damaged, short_length,
                          good.substr(0, good.size() - 3), huge})
    EXPECT_EQ(unpack_record(bad, kMax), "");
  // The record itself is valid, but its 300 bytes exceed the caller's limit of 100.
  EXPECT_EQ(unpack_record(good, 100), "") << "a record above the caller's bound";
}

}  // namespace
}  // namespace lum

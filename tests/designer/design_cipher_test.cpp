#include "designer/design_cipher.h"

#include <gtest/gtest.h>

#include <random>

#include "core/encoding.h"

namespace lum {
namespace {

// Expected letters worked out by hand-written code from the format's steps
// (one-based table, salt appended to the key text), not by this program.
TEST(DesignCipher, KnownAnswersForFixedSalts) {
  EXPECT_EQ(design_cipher_encode("Lumarest", "QZ"), "QZJIDNLCGJICPIKOLC");
  EXPECT_EQ(design_cipher_encode(G("专辑θ"), "AB"), "ABKAOGLCCHOHLF");
  EXPECT_EQ(design_cipher_encode("", "CD"), "CD");
  // Past 128 bytes the index starts again at the second position.
  std::string bytes;
  for (int n = 0; n < 200; ++n) bytes += static_cast<char>(n);
  std::string coded = design_cipher_encode(bytes, "ZZ");
  ASSERT_EQ(coded.size(), 402u);
  EXPECT_EQ(coded.substr(0, 40), "ZZDJAMMCGCGEMFJDHCDIDGMMBCHAJHGGOMBIIMOA");
  EXPECT_EQ(coded.substr(362), "INOEPJBLFKDLPFPNGFMGMOMCKJHHEPBDNOOFDFHP");
}

TEST(DesignCipher, DecodesWhatItEncodesWithAnySalt) {
  std::string plain = G("5.1环绕声DTS θ 真假 & \x7f\xff");
  std::string a = design_cipher_encode(plain), b = design_cipher_encode(plain);
  for (const auto& coded : {a, b}) {
    ASSERT_EQ(coded.size(), 2 + 2 * plain.size());
    for (char c : coded) EXPECT_TRUE(c >= 'A' && c <= 'Z') << coded;
    EXPECT_EQ(design_cipher_decode(coded), plain);
  }
  // Letters are read without regard to case.
  std::string lower = design_cipher_encode("Lumarest", "QZ");
  for (size_t n = 2; n < lower.size(); ++n) lower[n] = static_cast<char>(lower[n] - 'A' + 'a');
  EXPECT_EQ(design_cipher_decode(lower), "Lumarest");
}

TEST(DesignCipher, RejectsTextsThatAreNoCoding) {
  for (const char* bad : {"", "Q", "QZA", "QZAQ", "QZ1A", "QZA A", "QZ\xb0\xa1"})
    EXPECT_FALSE(design_cipher_decode(bad).has_value()) << bad;
  EXPECT_EQ(design_cipher_decode("QZ"), "");
}

TEST(DesignCipher, RandomSaltsAreCapitalLetters) {
  for (int n = 0; n < 50; ++n) {
    std::string s = random_design_salt();
    ASSERT_EQ(s.size(), 2u);
    for (char c : s) EXPECT_TRUE(c >= 'A' && c <= 'Z');
  }
}

}  // namespace
}  // namespace lum

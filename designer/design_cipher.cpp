/*
 * XORs bytes with a key stream and writes each resulting byte as two letters; decoding gathers the
 * letters into bytes and applies the same XOR, which undoes itself. Each call of xor_stream starts
 * a new KeyStream from the fixed text plus the salt, so equal salts give equal streams. The salt
 * stands readable at the front of the coded text, where decoding picks it up.
 */
#include "designer/design_cipher.h"

#include <array>
#include <cstdint>
#include <random>

namespace lum {

const std::string_view kDesignKeyText = "Lumarest-Design-v1!";

namespace {

// The table keeps the format's one-based positions: s[1] to s[256]; s[0] is
// unused.
class KeyStream {
 public:
  // The key must not be empty, since its length is a divisor; here it holds at least the fixed
  // text.
  explicit KeyStream(std::string_view key) {
    for (int p = 1; p <= 256; ++p) s_[p] = p - 1;
    int j = 0;
    const int n = static_cast<int>(key.size());
    for (int p = 1; p <= 256; ++p) {
      int k = static_cast<unsigned char>(key[(p - 1) % n]);
      // The + 1 after the modulo keeps j within 1 to 256. In the first round 0 + 0 + 76 ("L")
      // gives 77, so s[1] and s[77] change places.
      j = ((j + s_[p] + k) % 256) + 1;
      std::swap(s_[p], s_[j]);
    }
  }

  unsigned char next() {
    // Starting from 0, the positions run 2, 3, ... 256, 1, 2. This order is part of the format:
    // another start would make existing files unreadable.
    i_ = ((i_ + 1) % 256) + 1;
    j_ = ((j_ + s_[i_]) % 256) + 1;
    std::swap(s_[i_], s_[j_]);
    int t = ((s_[i_] + s_[j_]) % 256) + 1;
    return static_cast<unsigned char>(s_[t]);
  }

 private:
  std::array<int, 257> s_{};
  int i_ = 0, j_ = 0;
};

std::string xor_stream(std::string_view bytes, std::string_view salt) {
  std::string key(kDesignKeyText);
  key += salt;
  KeyStream ks(key);
  std::string out(bytes.size(), '\0');
  for (size_t n = 0; n < bytes.size(); ++n)
    out[n] = static_cast<char>(static_cast<unsigned char>(bytes[n]) ^ ks.next());
  return out;
}

int nibble_of(char c) {
  if (c >= 'A' && c <= 'P') return c - 'A';
  if (c >= 'a' && c <= 'p') return c - 'a';
  return -1;
}

}  // namespace

std::string random_design_salt() {
  static std::mt19937 gen{std::random_device{}()};
  std::uniform_int_distribution<int> letter('a', 'z');
  std::string salt;
  for (int n = 0; n < 2; ++n) salt += static_cast<char>(letter(gen) - 'a' + 'A');
  return salt;
}

std::string design_cipher_encode(std::string_view plain) {
  return design_cipher_encode(plain, random_design_salt());
}

// The salt must be two characters long, because decoding cuts off exactly two.
std::string design_cipher_encode(std::string_view plain, std::string_view salt) {
  std::string out(salt);
  for (char c : xor_stream(plain, salt)) {
    auto b = static_cast<unsigned char>(c);
    // 0x4B becomes "EL": 4 steps after "A", then 11.
    out += static_cast<char>('A' + (b >> 4));
    out += static_cast<char>('A' + (b & 0x0F));
  }
  return out;
}

std::optional<std::string> design_cipher_decode(std::string_view letters) {
  // A salt alone passes and decodes to an empty text, which is different from no result.
  if (letters.size() < 2 || letters.size() % 2 != 0) return std::nullopt;
  // Used exactly as written: unlike the letters after it, a salt in the other case gives a
  // different stream.
  std::string_view salt = letters.substr(0, 2);
  std::string bytes;
  bytes.reserve((letters.size() - 2) / 2);
  for (size_t n = 2; n < letters.size(); n += 2) {
    int hi = nibble_of(letters[n]), lo = nibble_of(letters[n + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes += static_cast<char>(hi * 16 + lo);
  }
  return xor_stream(bytes, salt);
}

}  // namespace lum

#pragma once
// The letter coding of design files: a stream cipher of the RC4 family with
// one-based table positions, keyed by a fixed text and a 2-letter salt. It
// only defines the file format; it keeps nothing secret.
#include <optional>
#include <string>
#include <string_view>

namespace lum {

// The fixed key text (19 printable ASCII characters).
extern const std::string_view kDesignKeyText;

// Two random capital letters.
std::string random_design_salt();

// The salt followed by two letters ("A" + high four bits, "A" + low four
// bits) per enciphered byte of `plain`.
std::string design_cipher_encode(std::string_view plain);
std::string design_cipher_encode(std::string_view plain, std::string_view salt);

// The plain bytes of a coded text; nothing when the text is not such a
// coding (shorter than the salt, an odd number of letters after it, or a
// character other than the letters A to P in either case).
std::optional<std::string> design_cipher_decode(std::string_view letters);

}  // namespace lum

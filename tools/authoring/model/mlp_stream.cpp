#include "mlp_stream.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "dvd_audio_ifo.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace lumauth {

namespace {

constexpr size_t kBufferBytes = 1 << 20;
// An access unit's length is 12 bits of 16-bit words.
constexpr size_t kMostUnitBytes = 0xFFF * 2;
constexpr size_t kUnitHeaderBytes = 4;

// The major sync of MLP, after the unit header (FFmpeg's mlp_parse.c reads
// it so; libdvd-audio's mlp.c reads the same fields).
namespace sync {
constexpr size_t kBytes = 28;
constexpr uint32_t kMlp = 0xF8726FBB;     // sync words and MLP's stream type
constexpr uint32_t kTrueHd = 0xF8726FBA;  // TrueHD's, which DVD-Audio does not carry
constexpr size_t kBits = 4;               // group 1 << 4 | group 2
constexpr size_t kRates = 5;              // group 1 << 4 | group 2
constexpr size_t kAssignment = 7;         // low 5 bits
constexpr size_t kFlags = 10;             // 16 bits
constexpr size_t kSubstreams = 16;        // high 4 bits
// A CRC (16 bits, polynomial 0x2D, from 0, most significant bit first) of
// the first 24 bytes, with the 16 bits after them XORed in, is the last two.
constexpr size_t kCrcCovers = 24;
constexpr size_t kCrc = 26;
constexpr int kMostSubstreams = 2;  // of MLP (TrueHD has more)
}  // namespace sync

// A substream directory entry: 16 bits after the unit header (and the
// major sync), one per substream.
namespace directory {
constexpr size_t kEntryBytes = 2;
constexpr unsigned kExtraWord = 0x8000;  // TrueHD only: MLP has none
constexpr unsigned kNoRestart = 0x4000;  // set in every unit without a major sync, clear in those with one
constexpr unsigned kCheckData = 0x2000;  // the substream ends in a parity byte and a CRC byte
constexpr unsigned kEndWords = 0x0FFF;   // where the substream ends, in words after the directory
}  // namespace directory

// A substream's check data: its bytes before the two check bytes XOR to
// the first check byte XOR 0xA9; a CRC (8 bits, polynomial 0x63, from 0x3C,
// most significant bit first) of all but the last of those bytes, XORed
// with that last, is the second check byte.
constexpr size_t kCheckBytes = 2;
constexpr uint8_t kParityMark = 0xA9;
constexpr uint8_t kCheckCrcStart = 0x3C;

uint8_t byte(std::string_view b, size_t at) { return static_cast<uint8_t>(b[at]); }
uint16_t be16(std::string_view b, size_t at) { return uint16_t(byte(b, at) << 8 | byte(b, at + 1)); }
uint32_t be32(std::string_view b, size_t at) { return uint32_t(be16(b, at)) << 16 | be16(b, at + 2); }

uint16_t crc16_2d(std::string_view bytes) {
  uint16_t crc = 0;
  for (char c : bytes) {
    crc ^= uint16_t(uint8_t(c) << 8);
    for (int bit = 0; bit < 8; ++bit) crc = uint16_t(crc & 0x8000 ? crc << 1 ^ 0x2D : crc << 1);
  }
  return crc;
}

// Every byte of every substream goes through the CRC-8, so it takes 16
// bytes a step: table k holds the CRC of a byte followed by k zero bytes,
// and only the first byte's lookup waits on the CRC so far.
constexpr size_t kCrcStep = 16;
using Crc8Tables = std::array<std::array<uint8_t, 256>, kCrcStep>;
constexpr Crc8Tables kCrc63 = [] {
  Crc8Tables t{};
  for (int i = 0; i < 256; ++i) {
    uint8_t crc = uint8_t(i);
    for (int bit = 0; bit < 8; ++bit) crc = uint8_t(crc & 0x80 ? crc << 1 ^ 0x63 : crc << 1);
    t[0][size_t(i)] = crc;
  }
  for (size_t k = 1; k < t.size(); ++k)
    for (size_t i = 0; i < 256; ++i) t[k][i] = t[0][t[k - 1][i]];
  return t;
}();

// The CRC of a step's bytes after the first, spelled out so that the
// lookups are independent instructions.
template <size_t... k>
uint8_t crc8_63_rest(const uint8_t* p, std::index_sequence<k...>) {
  return uint8_t((kCrc63[kCrcStep - 2 - k][p[k + 1]] ^ ...));
}

uint8_t crc8_63(uint8_t crc, std::string_view bytes) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t n = bytes.size();
  for (; n >= kCrcStep; p += kCrcStep, n -= kCrcStep)
    crc = kCrc63[kCrcStep - 1][crc ^ p[0]] ^ crc8_63_rest(p, std::make_index_sequence<kCrcStep - 1>());
  if (n == 0) return crc;
  // The last few bytes the same way, as a shorter step.
  uint8_t last = kCrc63[n - 1][crc ^ p[0]];
  for (size_t k = 1; k < n; ++k) last ^= kCrc63[n - 1 - k][p[k]];
  return last;
}

uint8_t xor_of(std::string_view bytes) {
  uint64_t wide = 0;
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, bytes.data() + i, 8);
    wide ^= w;
  }
  wide ^= wide >> 32, wide ^= wide >> 16, wide ^= wide >> 8;
  uint8_t x = uint8_t(wide);
  for (; i < bytes.size(); ++i) x ^= byte(bytes, i);
  return x;
}

bool check_data_holds_by_tables(std::string_view substream) {
  const std::string_view data = substream.substr(0, substream.size() - kCheckBytes);
  if ((xor_of(data) ^ byte(substream, data.size())) != kParityMark) return false;
  const uint8_t crc = crc8_63(kCheckCrcStart, data.substr(0, data.size() - 1));
  return uint8_t(crc ^ byte(data, data.size() - 1)) == byte(substream, data.size() + 1);
}

#if defined(__x86_64__) && defined(__GNUC__)
// On processors with GFNI and AVX-512, up to 64 bytes a step. One byte's
// step is a linear map A of the 8-bit register (kCrc63[0]); the CRC of n
// bytes b_j after a register c is A^n (c ^ b_0) ^ the sum over j > 0 of
// A^(n-j) b_j.
// One affine transform applies A^(n-8-8q) to every byte of qword q, the
// qwords XOR into 8 bytes i, and a second one applies A^(8-i) to byte i,
// each in a qword of its own: what is left XORs to the CRC. A has order
// 255 (the polynomial is primitive), so a negative power is A^(255-k).
constexpr int kOrderOfA = 255;

// GF2P8AFFINEQB's matrix of v -> A^times v: byte 7 - i holds the input
// bits of output bit i.
uint64_t affine_matrix(int times) {
  times = ((times % kOrderOfA) + kOrderOfA) % kOrderOfA;
  uint64_t m = 0;
  for (int in = 0; in < 8; ++in) {
    uint8_t v = uint8_t(1 << in);
    for (int i = 0; i < times; ++i) v = kCrc63[0][v];
    for (int out = 0; out < 8; ++out)
      if (v >> out & 1) m |= uint64_t(1) << (8 * (7 - out) + in);
  }
  return m;
}

struct WideMatrices {
  alignas(64) uint64_t qwords[65][8];  // by the step's length n
  alignas(64) uint64_t bytes[8];
};

const WideMatrices& wide_matrices() {
  static const WideMatrices m = [] {
    WideMatrices w{};
    for (int n = 0; n <= 64; ++n)
      for (int q = 0; q < 8; ++q) w.qwords[n][q] = affine_matrix(n - 8 - 8 * q);
    for (int i = 0; i < 8; ++i) w.bytes[i] = affine_matrix(8 - i);
    return w;
  }();
  return m;
}

#define LUMAUTH_WIDE __attribute__((target("avx512f,avx512bw,gfni")))
// GCC 12's AVX-512 headers fill "undefined" registers from themselves, and
// its -Wall then warns inside them (fixed in GCC 13).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#if !defined(__clang__)  // clang has no such group and warns of the name
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

LUMAUTH_WIDE inline uint64_t xor_of_qwords(__m512i v) {
  const __m256i h = _mm256_xor_si256(_mm512_castsi512_si256(v), _mm512_extracti64x4_epi64(v, 1));
  const __m128i x = _mm_xor_si128(_mm256_castsi256_si128(h), _mm256_extracti128_si256(h, 1));
  return uint64_t(_mm_cvtsi128_si64(x)) ^ uint64_t(_mm_extract_epi64(x, 1));
}

// The first `n` (at most 64) bytes at `p`: a mask of them.
LUMAUTH_WIDE inline __mmask64 first_bytes(size_t n) { return n == 64 ? ~__mmask64(0) : (__mmask64(1) << n) - 1; }

LUMAUTH_WIDE bool check_data_holds_wide(std::string_view substream) {
  const WideMatrices& w = wide_matrices();
  const auto* p = reinterpret_cast<const uint8_t*>(substream.data());
  const size_t covered = substream.size() - kCheckBytes;  // the bytes the check bytes cover
  // The CRC of all but the last covered byte, which is XORed in after it;
  // the parity of the same bytes as they go by, then of that last one.
  const size_t crc_bytes = covered - 1;
  const __m512i to_bytes = _mm512_load_si512(w.bytes);
  __m512i all = _mm512_setzero_si512();
  uint8_t crc = kCheckCrcStart, parity = p[crc_bytes];
  for (size_t at = 0; at < crc_bytes; at += 64) {
    const size_t n = std::min<size_t>(64, crc_bytes - at);
    if (n < kCrcStep && at > 0) {  // a few last bytes: the tables are quicker
      const std::string_view rest = substream.substr(at, n);
      crc = crc8_63(crc, rest), parity ^= xor_of(rest);
      break;
    }
    const __m512i v = _mm512_maskz_loadu_epi8(first_bytes(n), p + at);
    all = _mm512_xor_si512(all, v);
    const __m512i from_crc = _mm512_xor_si512(v, _mm512_maskz_set1_epi8(1, char(crc)));
    const uint64_t folded = xor_of_qwords(_mm512_gf2p8affine_epi64_epi8(from_crc, _mm512_load_si512(w.qwords[n]), 0));
    const __m512i spread = _mm512_cvtepu8_epi64(_mm_cvtsi64_si128(int64_t(folded)));
    crc = uint8_t(xor_of_qwords(_mm512_gf2p8affine_epi64_epi8(spread, to_bytes, 0)));
  }
  uint64_t wide = xor_of_qwords(all);
  wide ^= wide >> 32, wide ^= wide >> 16, wide ^= wide >> 8;
  parity ^= uint8_t(wide);
  return (parity ^ p[covered]) == kParityMark && uint8_t(crc ^ p[crc_bytes]) == p[covered + 1];
}
#pragma GCC diagnostic pop
#endif


size_t unit_length(std::string_view b) { return (size_t(byte(b, 0) & 0x0F) << 8 | byte(b, 1)) * 2; }

uint32_t sync_words(std::string_view unit) {
  return unit.size() >= kUnitHeaderBytes + sync::kBytes ? be32(unit, kUnitHeaderBytes) : 0;
}

bool sync_crc_holds(std::string_view unit) {
  const std::string_view s = unit.substr(kUnitHeaderBytes, sync::kBytes);
  return uint16_t(crc16_2d(s.substr(0, sync::kCrcCovers)) ^ be16(s, sync::kCrcCovers)) == be16(s, sync::kCrc);
}

}  // namespace

bool wide_check_data_available() {
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool wide = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                           __builtin_cpu_supports("gfni");
  return wide;
#else
  return false;
#endif
}

bool check_data_holds(std::string_view substream, CheckDataPath path) {
  if (substream.size() < kCheckBytes + 1) return false;
#if defined(__x86_64__) && defined(__GNUC__)
  if (path == CheckDataPath::Wide && wide_check_data_available()) return check_data_holds_wide(substream);
#endif
  return check_data_holds_by_tables(substream);
}

bool read_major_sync(std::string_view unit, MlpFormat& format) {
  if (sync_words(unit) != sync::kMlp || !sync_crc_holds(unit)) return false;
  const std::string_view s = unit.substr(kUnitHeaderBytes);
  format.bits_code = byte(s, sync::kBits);
  format.rate_code = byte(s, sync::kRates);
  format.channel_assignment = byte(s, sync::kAssignment) & 0x1F;
  const int group1_rate = format.rate_code >> 4;
  format.sample_rate = sample_rate_of_code(group1_rate);
  format.samples_per_unit = 40 << (group1_rate & 7);
  format.substreams = byte(s, sync::kSubstreams) >> 4;
  format.flags = be16(s, sync::kFlags);
  return format.sample_rate > 0 && format.substreams > 0 && format.substreams <= sync::kMostSubstreams;
}

std::string MlpReader::check_unit(std::string_view unit) const {
  // The major sync, when the unit has one: whole, and as the first.
  size_t at = kUnitHeaderBytes;
  const uint32_t words = sync_words(unit);
  const bool major_sync = words == sync::kMlp || words == sync::kTrueHd;
  if (major_sync) {
    // Most repeat the first byte for byte, which has passed already.
    if (unit.substr(kUnitHeaderBytes, sync::kBytes) != first_sync_) {
      if (words == sync::kTrueHd) return "改变了音频格式";
      if (!sync_crc_holds(unit)) return "已损坏（同步头校验不符）";
      MlpFormat seen;
      if (!read_major_sync(unit, seen) || !(seen == format_)) return "改变了音频格式";
    }
    at += sync::kBytes;
  }
  // The substream directory, and the check nibble over it and the header.
  uint8_t parity = byte(unit, 0) ^ byte(unit, 1) ^ byte(unit, 2) ^ byte(unit, 3);
  std::array<unsigned, sync::kMostSubstreams> entries{};
  for (int i = 0; i < format_.substreams; ++i, at += directory::kEntryBytes) {
    if (at + directory::kEntryBytes > unit.size()) return "已损坏（校验不符）";
    entries[size_t(i)] = be16(unit, at);
    parity ^= byte(unit, at) ^ byte(unit, at + 1);
  }
  if (((parity >> 4 ^ parity) & 0xF) != 0xF) return "已损坏（校验不符）";
  // Each substream where the directory says it ends, and its check data.
  const std::string_view data = unit.substr(at);
  size_t from = 0;
  for (int i = 0; i < format_.substreams; ++i) {
    const unsigned e = entries[size_t(i)];
    const size_t end = (e & directory::kEndWords) * 2;
    if ((e & directory::kExtraWord) || bool(e & directory::kNoRestart) == major_sync || end < from ||
        end > data.size())
      return "已损坏（子流目录不对）";
    if ((e & directory::kCheckData) && !check_data_holds(data.substr(from, end - from), CheckDataPath::Wide))
      return "已损坏（第" + std::to_string(i + 1) + "个子流校验不符）";
    from = end;
  }
  return {};
}

MlpReader::MlpReader(const QString& path) : file_(path) {}

bool MlpReader::fail(std::string why) {
  if (error_.empty()) error_ = std::move(why);
  return false;
}

bool MlpReader::open() {
  if (!file_.open(QIODevice::ReadOnly)) return fail("无法读取MLP文件");
  size_ = file_.size();
  // The format only, at first: every track is opened before any is packed.
  buffer_.resize(kUnitHeaderBytes + sync::kBytes);
  const bool whole_head = fill(buffer_.size());
  buffer_.resize(kBufferBytes);
  if (!whole_head) return fail("MLP文件太短，不是完整的MLP音频");
  const std::string_view head(buffer_.data() + begin_, end_ - begin_);
  if (!read_major_sync(head, format_)) {
    if (sync_words(head) == sync::kTrueHd) return fail("这是TrueHD音频，DVD-Audio只能放MLP");
    if (sync_words(head) == sync::kMlp)
      return fail(sync_crc_holds(head) ? "MLP文件开头的同步头不对（采样率或子流数无效）"
                                       : "MLP文件在第0字节处已损坏（同步头校验不符）");
    return fail("文件开头没有MLP同步头，不是MLP音频或已损坏");
  }
  first_sync_.assign(head.substr(kUnitHeaderBytes, sync::kBytes));
  return true;
}

bool MlpReader::fill(size_t wanted) {
  if (end_ - begin_ >= wanted) return true;
  std::copy(buffer_.begin() + begin_, buffer_.begin() + end_, buffer_.begin());
  end_ -= begin_;
  begin_ = 0;
  while (end_ < buffer_.size()) {
    const qint64 got = file_.read(buffer_.data() + end_, static_cast<qint64>(buffer_.size() - end_));
    if (got < 0) return fail("读取MLP文件出错");
    if (got == 0) break;
    end_ += static_cast<size_t>(got);
  }
  return end_ - begin_ >= wanted;
}

bool MlpReader::next(std::string_view& unit) {
  if (!error_.empty()) return false;
  if (!fill(kUnitHeaderBytes)) {
    if (end_ == begin_) return false;
    return fail("MLP文件在第" + std::to_string(position_) + "字节处被截断");
  }
  const size_t length = unit_length({buffer_.data() + begin_, end_ - begin_});
  if (length < kUnitHeaderBytes || length > kMostUnitBytes)
    return fail("MLP文件在第" + std::to_string(position_) + "字节处已损坏（单元长度不对）");
  if (!fill(length)) return fail("MLP文件在第" + std::to_string(position_) + "字节处被截断");
  unit = std::string_view(buffer_.data() + begin_, length);
  if (const std::string damage = check_unit(unit); !damage.empty())
    return fail("MLP文件在第" + std::to_string(position_) + "字节处" + damage);
  begin_ += length;
  position_ += static_cast<int64_t>(length);
  return true;
}

}  // namespace lumauth

/*
 * Builds the placeholder texts from fixed parts and, where they differ by track, a three-digit
 * number. The fixed texts are made once, on first use, and returned by reference; the numbered
 * ones are new strings on each call. Padding letters bring each numbered text to its fixed byte
 * length.
 */
#include "project/template_placeholders.h"

#include <cstdio>

#include "core/encoding.h"

namespace lum::placeholder {

namespace {

// The width is a minimum: 7 gives "007", but 1000 would give four digits and a text one byte too
// long.
std::string three_digits(int track) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", track);
  return buf;
}

}  // namespace

const std::string& dal_base_path() {
  static const std::string s = G("E:\\DTS_Music\\光碟\\5.1DTS-Audio-DVD\\");
  return s;
}

const std::string& wld_base_path() {
  static const std::string s = G("E:\\DTS_Music\\光碟\\5.1DVD-Audio\\001\\");
  return s;
}

std::string dal_track_label(int track) { return three_digits(track) + std::string(28, 'c'); }

const std::string& dal_song_title() {
  static const std::string s = G("歌曲名称歌曲名称歌曲名称歌曲名称歌曲名称歌");
  return s;
}

std::string dal_track_path(int track) {
  // In GBK the folder part takes 5 bytes, so the length is 35 + 5 + 3 + 39 = 82.
  return dal_base_path() + G("曲目\\") + three_digits(track) + std::string(39, 'q');
}

const std::string& dal_album_title() {
  static const std::string s = G("5.1环绕声DTS-Audio-DVD音乐光碟");
  return s;
}

const std::string& credit_line() {
  static const std::string s = G("Lumarest 环绕声音乐光碟制作工具");
  return s;
}

std::string wld_track_title(int track) { return three_digits(track) + std::string(26, 'c'); }

std::string wld_track_path(int track) {
  return wld_base_path() + G("曲目\\") + three_digits(track) + std::string(47, 'q');
}

std::string wld_track_picture(int track) {
  return wld_base_path() + G("图片\\") + three_digits(track) + std::string(47, 't');
}

const std::string& wld_cover_picture() {
  static const std::string s = wld_base_path() + G("图片\\") + std::string(50, 'f');
  return s;
}

}  // namespace lum::placeholder

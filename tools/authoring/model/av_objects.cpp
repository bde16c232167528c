/*
 * Opens media files through FFmpeg and puts its error codes into words.
 */
#include "av_objects.h"

#include "core/encoding.h"

namespace lumauth {

lumt::InputContextHolder open_media(const std::string& gbk_path) {
  AVFormatContext* ctx = nullptr;
  const std::string url = "file:" + lum::gbk_to_utf8(gbk_path);
  AVDictionary* options = nullptr;
  // Only plain files: no protocol a crafted name could reach.
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  const int rc = avformat_open_input(&ctx, url.c_str(), nullptr, &options);
  // FFmpeg leaves the options it did not use in the dictionary, so it is freed on success and
  // failure alike.
  av_dict_free(&options);
  if (rc < 0) return nullptr;
  // From here the holder closes the input on every return.
  lumt::InputContextHolder input(ctx);
  if (avformat_find_stream_info(ctx, nullptr) < 0) return nullptr;
  return input;
}

std::string av_error_text(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace lumauth

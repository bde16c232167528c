/*
 * Holds the output formats' description lines as one text and cuts such a text back into lines.
 * Their order counts: the main window shows the first one as its starting description.
 */
#include "app/global_setup.h"

#include "core/encoding.h"
#include "core/gbk_text.h"

namespace lum {

std::string format_description_text() {
  static const char* const kLines[] = {
      "WAV格式：制作DTS-CD光碟专用的DTSWAV格式，需安装SurCode CD DTS Encoder编码器！",
      "DTS格式：制作DTS-Audio-DVD光碟用的DTS格式，需安装SurCode DVD DTS Encoder编码器！",
      "MLP格式：制作DVD-Audio光碟专用的MLP格式，需安装SurCode MLP Encoder编码器！",
      "WAV格式：制作CD音乐光碟用的立体声WAV格式，不支持环绕(多声道自动转为立体声）！",
      "WAV格式：制作Audio-DVD音乐光碟用的WAV格式！",
      "AC3格式：制作AC3-Audio-DVD音乐光碟用的AC3格式！",
      "APE格式：不支持环绕(多声道自动转为立体声），注意音源必须是CD格式WAV。",
      "MP3格式：不支持环绕(多声道自动转为立体声），默认采样率设置为320k。",
  };
  std::string joined;
  for (const char* line : kLines) {
    // The break goes before a line, not after it, so the text does not end in one. This needs a
    // first line that is not empty.
    if (!joined.empty()) joined += "\r\n";
    joined += G(line);
  }
  return joined;
}

// The second byte of a GBK character is 0x40 or higher, so a cut at "\r\n" cannot fall inside a
// character.
std::vector<std::string> split_format_descriptions(std::string_view text) {
  return text::split(text, "\r\n");
}

}  // namespace lum

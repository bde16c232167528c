/*
 * Turns a channel index into a speaker label. The index is resolved to a channel of the layout, a
 * back surround is moved to a free side position, and the table is searched; FFmpeg's short name
 * and then the channel number serve for what the table lacks.
 */
#include "common/speaker_names.h"

#include <array>

namespace lumt {
namespace {

struct SpeakerRow {
  AVChannel channel;
  const char* eac3to;
  const char* tranzcode;
};

constexpr std::array<SpeakerRow, 6> kSpeakers{{
    {AV_CHAN_FRONT_LEFT, "L", "FL"},
    {AV_CHAN_FRONT_RIGHT, "R", "FR"},
    {AV_CHAN_SIDE_LEFT, "SL", "SL"},
    {AV_CHAN_SIDE_RIGHT, "SR", "SR"},
    {AV_CHAN_FRONT_CENTER, "C", "C"},
    {AV_CHAN_LOW_FREQUENCY, "LFE", "LFE"},
}};

bool has_channel(const AVChannelLayout& layout, AVChannel ch) {
  return av_channel_layout_index_from_channel(&layout, ch) >= 0;
}

}  // namespace

std::string speaker_name(const AVChannelLayout& layout, int index, SpeakerNaming naming) {
  AVChannel ch = av_channel_layout_channel_from_index(&layout, index);
  // In 5.1 with back surrounds BL becomes SL; 7.1 has both pairs, so there BL stays and gets
  // FFmpeg's own name, which keeps the two apart.
  if (ch == AV_CHAN_BACK_LEFT && !has_channel(layout, AV_CHAN_SIDE_LEFT)) ch = AV_CHAN_SIDE_LEFT;
  if (ch == AV_CHAN_BACK_RIGHT && !has_channel(layout, AV_CHAN_SIDE_RIGHT)) ch = AV_CHAN_SIDE_RIGHT;
  for (const auto& row : kSpeakers) {
    if (row.channel == ch) return naming == SpeakerNaming::Eac3to ? row.eac3to : row.tranzcode;
  }
  const std::string numbered = "CH" + std::to_string(index + 1);
  if (layout.order == AV_CHANNEL_ORDER_UNSPEC || ch < 0 || ch == AV_CHAN_UNUSED || ch == AV_CHAN_UNKNOWN)
    return numbered;
  char name[32] = {};
  if (av_channel_name(name, sizeof name, ch) < 0) return numbered;
  // FFmpeg's names for positions it has no short name for ("USR12") are
  // not speakers a user knows.
  const std::string text = name;
  // With position 0, rfind() can match only at the start, so this is a prefix test.
  if (text.empty() || text.rfind("USR", 0) == 0 || text == "NONE" || text == "UNK") return numbered;
  return text;
}

}  // namespace lumt

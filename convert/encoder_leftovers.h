#pragma once
// The console encoders leave log and report files (*.txt) beside what they
// write. They are swept from the folders the encoders write to — the eleven
// target folders and the tracks folder 音轨 — and nowhere else, so the track
// lists of disc folders under 光盘 and anything the user keeps below the
// output folder survive.
#include <string>

namespace lum {

// The tracks folder: output_root + "音轨/" (GBK).
std::string tracks_folder(const std::string& output_root);

// Deletes the "*.txt" files directly in `folder`.
void delete_text_files(const std::string& folder);
// Deletes them in every target folder and in the tracks folder.
void delete_encoder_text_files(const std::string& output_root);

}  // namespace lum

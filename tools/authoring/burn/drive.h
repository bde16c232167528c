#pragma once
// A drive to burn on: a burner found on the machine, or a file that acts as
// one (libburn's "stdio:" drive, as burners offer "image file" as a
// target). Grabbed for the time it is used and released after; what is in
// it is told as a Medium.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace burn {  // libburn's C++ view of itself
struct burn_drive;
struct burn_drive_info;
}  // namespace burn

namespace lumauth {

// A drive as the user picks it.
struct DriveChoice {
  std::string address;  // libburn's address: "/dev/sr0", or "stdio:" and a file's UTF-8 path
  std::string name;     // UTF-8: the burner's maker and model, or the file
  bool file = false;
};

// The burners on this machine (none where there is none); slow with real
// drives: not for the window's own thread.
std::vector<DriveChoice> scan_burners();

// What the user typed as a drive: "stdio:PATH" or a plain path is a file
// that acts as a drive, "/dev/..." a burner. A file drive must be a plain
// file or a new one in an existing folder: a device or anything else is
// never written over as if it were a disc. `error` (UTF-8) says why not.
// `text` is UTF-8 as typed.
DriveChoice drive_from_text(const std::string& text, std::string& error);

enum class MediumState {
  None,        // no disc in the drive
  Blank,       // ready to be written from the start
  HoldsData,   // written (a file drive: not empty)
  Incomplete,  // a burn that did not end: an open session, a file shorter than its volume
  Unusable,    // a disc the drive cannot write
};

struct Medium {
  MediumState state = MediumState::None;
  std::string kind;        // "DVD+RW", "CD-R", ...; "映像文件" for a file drive (UTF-8)
  int64_t capacity = 0;    // bytes that can be written
  bool erasable = false;   // can be blanked for a new burn
  bool can_simulate = false;
  std::vector<int> write_speeds;  // kB/s as the drive offers them, fastest first
};

// "DVD+RW，空白，可写入4.38 GiB", how the window and the command line say it (UTF-8).
std::string medium_text(const Medium& medium);
// "8x（11080 kB/s）": a write speed in the medium's own multiples.
std::string speed_text(int kb_per_second, const std::string& kind);

// What is in `drive` now, read in libburn's turn; `error` (UTF-8) when
// the drive cannot be used.
Medium read_medium(const DriveChoice& drive, std::string& error);

class Drive {
 public:
  // Nothing, with `error` (UTF-8) set, when the drive cannot be grabbed.
  // Grabbed and released in libburn's turn (burn_library_turn).
  static std::unique_ptr<Drive> grab(const DriveChoice& choice, std::string& error);
  ~Drive();
  Drive(const Drive&) = delete;
  Drive& operator=(const Drive&) = delete;

  burn::burn_drive* handle() const { return drive_; }
  const DriveChoice& choice() const { return choice_; }
  // The file's path (UTF-8) for a file drive, else empty.
  std::string file_path() const;
  Medium medium() const;

 private:
  Drive(DriveChoice choice, burn::burn_drive_info* info);
  DriveChoice choice_;
  burn::burn_drive_info* info_;
  burn::burn_drive* drive_;
};

}  // namespace lumauth

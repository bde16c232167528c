/*
 * Finds burners, turns typed text into a DriveChoice, and reads what a grabbed drive holds. A
 * choice comes from scan_burners or drive_from_text; Drive::grab opens it, and medium() merges
 * libburn's status, profile, capacity and speeds into a Medium. A file drive takes the same path,
 * but its state is corrected from the file itself. Drive owns the libburn handle, so the turn must
 * outlast it.
 */
#include "burn/drive.h"

#include <libburn/libburn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "burn/burn_library.h"
#include "burn/image_file.h"
#include "core/encoding.h"
#include "model/disc_capacity.h"

namespace lumauth {

using namespace burn;

namespace {

constexpr const char* kFilePrefix = "stdio:";
constexpr int kFileProfile = 0xffff;  // libburn's own profile number for a file drive

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  size_t start = 0;
  while (start < s.size() && (s[start] == ' ' || s[start] == '\t')) ++start;
  return s.substr(start);
}

// What a new burn run on `d` reports once libburn has settled on the medium.
enum burn_disc_status settled_status(burn_drive* d) {
  // Polls with 1 ms sleeps, so it waits roughly three seconds at the least before giving up. A
  // drive still unready then is returned as such, and medium() shows it as Unusable.
  enum burn_disc_status s;
  for (int i = 0; (s = burn_disc_get_status(d)) == BURN_DISC_UNREADY && i < 3000; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return s;
}

// Multiples of the medium's 1x speed, in kB/s.
double one_x(const std::string& kind) {
  // rfind at position 0 is a prefix test, so both CD-R and CD-RW match. A kind that is neither CD
  // nor BD, a file drive included, falls to the DVD rate: 11080 / 1385 gives 8x.
  if (kind.rfind("CD", 0) == 0) return 176.4;
  if (kind.rfind("BD", 0) == 0) return 4496;
  return 1385;
}

std::string profile_kind(int profile, const char* name) {
  // Profiles that differ only in how the disc is recorded share one name; a number not listed
  // keeps the name libburn gave.
  switch (profile) {
    case 0x09: return "CD-R";
    case 0x0a: return "CD-RW";
    case 0x11: return "DVD-R";
    case 0x12: return "DVD-RAM";
    case 0x13:
    case 0x14: return "DVD-RW";
    case 0x15:
    case 0x16: return "DVD-R DL";
    case 0x1a: return "DVD+RW";
    case 0x1b: return "DVD+R";
    case 0x2b: return "DVD+R DL";
    case 0x41:
    case 0x42: return "BD-R";
    case 0x43: return "BD-RE";
    case kFileProfile: return "映像文件";
    default: return name;
  }
}

}  // namespace

std::vector<DriveChoice> scan_burners() {
  std::vector<DriveChoice> found;
  if (!burn_library_ready()) return found;
  const auto turn = burn_library_turn();
  burn_drive_info* infos = nullptr;
  // The scan runs in the background and returns 0 until it has finished, so it is called again
  // with the same two variables.
  unsigned count = 0;
  while (burn_drive_scan(&infos, &count) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  for (unsigned i = 0; i < count; ++i) {
    char address[BURN_DRIVE_ADR_LEN] = {};
    if (burn_drive_get_adr(&infos[i], address) <= 0) continue;
    found.push_back({address, trimmed(infos[i].vendor) + " " + trimmed(infos[i].product) + " (" + address + ")", false});
    // Scanned drives stay locked until forgotten: others may want them.
    burn_drive_info_forget(&infos[i], 0);
  }
  if (infos) burn_drive_info_free(infos);
  return found;
}

DriveChoice drive_from_text(const std::string& typed, std::string& error) {
  const std::string text = trimmed(typed);
  if (text.empty()) {
    error = "没有选择刻录机";
    return {};
  }
  // Tested before the file branch, so a plain device path is not taken for a file. With "stdio:"
  // in front it does reach that branch, where S_ISREG turns the device away.
  if (text.rfind("/dev/", 0) == 0) {
    char address[BURN_DRIVE_ADR_LEN] = {};
    if (!burn_library_ready() || burn_drive_convert_fs_adr(const_cast<char*>(text.c_str()), address) <= 0) {
      error = text + " 不是刻录机";
      return {};
    }
    return {address, text, false};
  }
  std::string path = text.rfind(kFilePrefix, 0) == 0 ? text.substr(std::char_traits<char>::length(kFilePrefix)) : text;
  if (path.empty() || path[0] != '/') {
    error = "作为刻录目标的文件要写完整路径：" + text;
    return {};
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      error = path + " 不是普通文件，不能作为刻录目标";
      return {};
    }
  } else {
    // A new file is fine as long as its folder exists: "/data/new.iso" is checked as "/data/". The
    // leading slash tested above guarantees that rfind finds one.
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || path.back() == '/') {
      error = "文件夹不存在：" + folder;
      return {};
    }
  }
  // The prefix goes back on even when the user left it out, because Drive::file_path cuts it off
  // by length.
  return {kFilePrefix + path, path, true};
}

std::string medium_text(const Medium& m) {
  std::string state;
  switch (m.state) {
    case MediumState::None: return "没有光盘";
    case MediumState::Blank: state = "空白"; break;
    case MediumState::HoldsData: state = m.erasable ? "已有数据，可擦除" : "已有数据"; break;
    case MediumState::Incomplete: state = m.erasable ? "没有写完，可擦除" : "没有写完"; break;
    case MediumState::Unusable: return m.kind + "，不能刻录";
  }
  // Clamped at zero first, since a negative capacity would turn into a huge unsigned size.
  return m.kind + "，" + state + "，可写入" + size_text(static_cast<uint64_t>(std::max<int64_t>(m.capacity, 0)));
}

std::string speed_text(int kb_per_second, const std::string& kind) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3gx（%d kB/s）", kb_per_second / one_x(kind), kb_per_second);
  return text;
}

Medium read_medium(const DriveChoice& choice, std::string& error) {
  // Declared before the drive, so it is destroyed after it: the drive is released while the turn
  // is still held.
  const auto turn = burn_library_turn();
  const std::unique_ptr<Drive> drive = Drive::grab(choice, error);
  return drive ? drive->medium() : Medium{};
}

std::unique_ptr<Drive> Drive::grab(const DriveChoice& choice, std::string& error) {
  if (!burn_library_ready()) {
    error = "刻录库libburn不能启动";
    return nullptr;
  }
  burn_drive_info* info = nullptr;
  // Empties the queue, so that the message read after a failed grab belongs to this attempt and
  // not to an earlier one.
  burn_library_message();
  if (burn_drive_scan_and_grab(&info, const_cast<char*>(choice.address.c_str()), 1) <= 0) {
    const std::string why = burn_library_message();
    error = "不能使用刻录机 " + choice.name + (why.empty() ? std::string() : "（" + why + "）");
    if (info) burn_drive_info_free(info);
    return nullptr;
  }
  return std::unique_ptr<Drive>(new Drive(choice, info));
}

// Takes over `info`. The handle comes from its first entry, so the destructor releases the drive
// before freeing the array.
Drive::Drive(DriveChoice choice, burn_drive_info* info)
    : choice_(std::move(choice)), info_(info), drive_(info[0].drive) {}

Drive::~Drive() {
  burn_drive_release(drive_, 0);
  burn_drive_info_free(info_);
}

std::string Drive::file_path() const {
  if (!choice_.file) return {};
  // Converted to GBK, the encoding image_identity and incomplete_image_text take.
  return lum::utf8_to_gbk(choice_.address.substr(std::char_traits<char>::length(kFilePrefix)));
}

Medium Drive::medium() const {
  Medium m;
  const enum burn_disc_status status = settled_status(drive_);
  int profile = 0;
  char name[80] = {};
  burn_disc_get_profile(drive_, &profile, name);
  m.kind = profile_kind(profile, name);
  m.capacity = burn_disc_available_space(drive_, nullptr);
  m.erasable = burn_disc_erasable(drive_) != 0;
  m.can_simulate = info_[0].write_simulate != 0 || choice_.file;
  burn_speed_descriptor* speeds = nullptr;
  if (burn_drive_get_speedlist(drive_, &speeds) > 0) {
    // Keeps speeds meant for the loaded profile only, and each of them once.
    for (burn_speed_descriptor* s = speeds; s; s = s->next)
      if (s->write_speed > 0 && s->profile_loaded == profile &&
          std::find(m.write_speeds.begin(), m.write_speeds.end(), s->write_speed) == m.write_speeds.end())
        m.write_speeds.push_back(s->write_speed);
    burn_drive_free_speedlist(&speeds);
  }
  // Sorting through reverse iterators leaves the fastest speed first.
  std::sort(m.write_speeds.rbegin(), m.write_speeds.rend());
  switch (status) {
    case BURN_DISC_BLANK: m.state = MediumState::Blank; break;
    case BURN_DISC_APPENDABLE: m.state = MediumState::Incomplete; break;
    case BURN_DISC_FULL: m.state = MediumState::HoldsData; break;
    case BURN_DISC_EMPTY: m.state = MediumState::None; break;
    default: m.state = MediumState::Unusable; break;
  }
  if (choice_.file && m.state == MediumState::Blank) {
    // libburn takes a file as overwritable media, always blank; a burner
    // never writes over a file that holds something without asking. What
    // is there is emptied by blanking it.
    const std::string path = file_path();
    // A file that does not exist yet has no identity, so the size stays 0 and the medium stays
    // Blank.
    int64_t size = 0;
    if (const auto id = image_identity(path)) size = id->size;
    // A file without a volume descriptor cannot be judged short and counts as HoldsData.
    if (size > 0) m.state = incomplete_image_text(path).empty() ? MediumState::HoldsData : MediumState::Incomplete;
    m.erasable = true;
  }
  return m;
}

}  // namespace lumauth

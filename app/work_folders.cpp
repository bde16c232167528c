/*
 * Settles the output folder and prepares it on disk. A stored folder is read first, the user is
 * asked if none is found or asking is forced, and a default under the drive root replaces an empty
 * answer. The trailing separator must be in place before the subfolders are made, since their
 * paths are joined by plain concatenation.
 */
#include "app/work_folders.h"

#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/gbk_text.h"
#include "core/output_tree.h"
#include "core/packed_record.h"
#include "core/paths.h"

namespace lum {

namespace {
// A folder path is far shorter; a bigger stated length means a damaged file.
constexpr size_t kMaxSettingsBytes = 64 * 1024;
}  // namespace

// The list is built on the first call and kept, so the returned reference stays valid.
const std::vector<std::string>& work_subfolder_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const char* name : output_tree::kAll) {
      n.push_back(G(name));
      n.back().pop_back();  // the separator
    }
    return n;
  }();
  return names;
}

std::string read_settings(const std::string& bytes) {
  return unpack_record(bytes, kMaxSettingsBytes);
}

std::string settings_bytes(const std::string& output_root) { return pack_record(output_root); }

void establish_work_folders(WorkPaths& paths, IDialogs& dialogs,
                            const std::string& program_folder, bool ask) {
  const std::string settings_path = program_folder + kSettingsFileName;
  if (fs::exists(settings_path)) {
    auto bytes = fs::read_file(settings_path, kMaxSettingsBytes + 64);
    paths.output_root = bytes ? read_settings(*bytes) : std::string();
  }

  if (paths.output_root.empty() || ask) {
    dialogs.message(G("设置输出文件夹，用于存放音乐光盘或转换格式后的文件等！"),
                    G("设置输出文件夹"), MessageIcon::Information, MessageButtons::Ok);
    // The answer overwrites a folder read from the settings too, so cancelling a forced question
    // also leads to the default.
    paths.output_root = dialogs.choose_folder(G("请选择输出文件夹"));
    if (paths.output_root.empty()) {
      dialogs.message(G("输出文件夹设置失败，已经默认建立【Lumarest】文件夹！"), "",
                      MessageIcon::Exclamation, MessageButtons::Ok);
      paths.output_root = paths.drive_root + "Lumarest";
    }
  }
  paths.output_root = with_trailing_separator(paths.output_root);

  fs::write_file(settings_path, settings_bytes(paths.output_root));
  fs::make_folder(paths.output_root);
  for (const auto& name : work_subfolder_names()) fs::make_folder(paths.output_root + name);
}

}  // namespace lum

#include "app/tool_provisioning.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/registry_write.h"
#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/gbk_text.h"

namespace lum {

namespace {

namespace sfs = std::filesystem;

struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

ZipPtr open_from_memory(std::span<const unsigned char> archive) {
  if (archive.empty()) return nullptr;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  zip_error_fini(&error);
  if (!src) return nullptr;
  zip_error_init(&error);
  zip_t* z = zip_open_from_source(src, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  if (!z) zip_source_free(src);
  return ZipPtr(z);
}

std::vector<std::string> entry_names(zip_t* z) {
  std::vector<std::string> names;
  zip_int64_t n = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* name = zip_get_name(z, static_cast<zip_uint64_t>(i), 0);
    names.push_back(name ? utf8_to_gbk(name) : std::string());
  }
  return names;
}

// Only plain names at the archive's root are written: nothing may land
// outside the tools folder.
bool is_plain_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

bool is_executable_entry(zip_t* z, zip_uint64_t index, const std::string& name) {
  if (text::to_lower(text::right(name, 4)) == ".exe") return true;
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(z, index, 0, &opsys, &attributes) != 0) return false;
  return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & 0111) != 0;
}

bool is_link_entry(zip_t* z, zip_uint64_t index) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(z, index, 0, &opsys, &attributes) != 0) return false;
  return opsys == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

std::optional<std::string> read_entry(zip_t* z, zip_uint64_t index) {
  zip_file_t* f = zip_fopen_index(z, index, 0);
  if (!f) return std::nullopt;
  std::string data;
  char buf[1 << 16];
  zip_int64_t r;
  while ((r = zip_fread(f, buf, sizeof buf)) > 0) data.append(buf, static_cast<size_t>(r));
  // A damaged entry (bad CRC, short data) shows as a read error at its end.
  bool ok = r == 0 && zip_fclose(f) == 0;
  if (!ok) return std::nullopt;
  return data;
}

// Writes beside the target and renames over it, so that an existing file is
// replaced as a whole and a link in its place is replaced, not followed.
bool replace_file(const std::string& path, const std::string& data, unsigned mode) {
  std::string part = path + ".part";
  fs::remove_file(part);
  if (!fs::write_file(part, data) || !fs::set_permissions(part, mode) ||
      std::rename(gbk_to_utf8(part).c_str(), gbk_to_utf8(path).c_str()) != 0) {
    fs::remove_file(part);
    return false;
  }
  return true;
}

// The tools are one program under several names: the archive holds the
// names as links. A link is made only to another plain entry of the same
// archive, so that it never points outside the tools folder.
bool replace_with_link(const std::string& path, const std::string& target) {
  std::error_code ec;
  sfs::path part = gbk_to_utf8(path + ".part");
  sfs::remove(part, ec);
  sfs::create_symlink(gbk_to_utf8(target), part, ec);
  if (ec) return false;
  sfs::rename(part, gbk_to_utf8(path), ec);
  if (ec) sfs::remove(part, ec);
  return !ec;
}

// The file system here tells "Tranzcode.exe" from "tranzcode.exe"; the
// command lines use one spelling and the archive the other, so the missing
// spelling becomes a link to the present one.
void link_spellings(const std::string& folder, const std::string& a, const std::string& b) {
  std::error_code ec;
  for (const auto& [have, want] : {std::pair{a, b}, std::pair{b, a}}) {
    sfs::path have_path = gbk_to_utf8(folder + have), want_path = gbk_to_utf8(folder + want);
    if (!sfs::is_regular_file(have_path, ec)) continue;
    auto st = sfs::symlink_status(want_path, ec);
    if (sfs::exists(st) && sfs::exists(want_path, ec)) return;  // already resolves
    if (sfs::is_symlink(st)) sfs::remove(want_path, ec);         // a dangling link
    sfs::create_symlink(gbk_to_utf8(have), want_path, ec);
    return;
  }
}

// A "coder/" folder under the home is the leftover of old tools only when it
// holds nothing but files named like the archive's entries; a folder of the
// user's own by that name is never touched.
void remove_old_tools_folder(const std::string& folder, std::span<const unsigned char> archive) {
  std::error_code ec;
  sfs::path path = gbk_to_utf8(text::left(folder, static_cast<long>(folder.size()) - 1));
  if (!sfs::is_directory(sfs::symlink_status(path, ec))) return;
  const std::vector<std::string> archive_names = archive_entry_names(archive);
  for (sfs::directory_iterator it(path, ec), end; it != end; it.increment(ec)) {
    if (ec || !it->is_regular_file(ec) || it->is_symlink(ec)) return;
    std::string name = text::to_lower(utf8_to_gbk(it->path().filename().string()));
    bool known = false;
    for (const auto& entry : archive_names) known = known || text::to_lower(entry) == name;
    if (!known) return;
  }
  if (ec) return;
  fs::remove_tree(folder);
}

// Whether `path` already is what an entry would make of it: the same bytes
// and execute bits, or a link to the same name.
bool holds_file(const std::string& path, const std::string& data, unsigned mode) {
  struct stat st {};
  if (::lstat(gbk_to_utf8(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      (st.st_mode & 0777) != mode || static_cast<size_t>(st.st_size) != data.size())
    return false;
  return fs::read_file(path, data.size() + 1) == data;
}

bool holds_link(const std::string& path, const std::string& target) {
  std::error_code ec;
  const sfs::path native = gbk_to_utf8(path);
  return sfs::is_symlink(sfs::symlink_status(native, ec)) &&
         sfs::read_symlink(native, ec) == sfs::path(gbk_to_utf8(target)) && !ec;
}

}  // namespace

std::vector<std::string> archive_entry_names(std::span<const unsigned char> archive) {
  ZipPtr z = open_from_memory(archive);
  return z ? entry_names(z.get()) : std::vector<std::string>{};
}

int unpack_archive(std::span<const unsigned char> archive, const std::string& folder) {
  ZipPtr z = open_from_memory(archive);
  if (!z) return 0;
  int written = 0;
  std::vector<std::string> names = entry_names(z.get());
  for (size_t i = 0; i < names.size(); ++i) {
    if (!is_plain_name(names[i])) continue;
    auto data = read_entry(z.get(), i);
    if (!data) continue;
    if (is_link_entry(z.get(), i)) {
      const std::string target = utf8_to_gbk(*data);
      const bool known = std::find(names.begin(), names.end(), target) != names.end();
      if (known && is_plain_name(target) && target != names[i] && !holds_link(folder + names[i], target) &&
          replace_with_link(folder + names[i], target))
        ++written;
      continue;
    }
    unsigned mode = is_executable_entry(z.get(), i, names[i]) ? 0755 : 0644;
    if (!holds_file(folder + names[i], *data, mode) && replace_file(folder + names[i], *data, mode))
      ++written;
  }
  return written;
}

void provision_encoder_tools(const WorkPaths& paths, Platform& platform,
                             std::span<const unsigned char> archive) {
  const std::string& root = paths.drive_root;
  if (root.empty()) return;
  remove_old_tools_folder(root + "coder/", archive);

  const std::string tools = paths.tools_folder();
  fs::make_folder(tools);
  // Every start: a tool missing, damaged or left from an older version of
  // the program is written again; the ones that match are left alone.
  unpack_archive(archive, tools);
  link_spellings(tools, "Tranzcode.exe", "tranzcode.exe");

  for (const char* tool : kEncoderToolNames)
    set_compat_layer(platform, tools + tool + ".exe", kToolLayers);
  const std::string own = platform.program_file_name();
  if (text::right(own, 4) == ".exe")
    set_compat_layer(platform, platform.program_folder() + own, kProgramLayers);
}

}  // namespace lum

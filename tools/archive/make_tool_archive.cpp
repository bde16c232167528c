// Build-time helper: packs the tool stand-ins into Encoder.zip.
//   lumarest_make_tool_archive out.zip entry=path [entry=path | link:entry=target ...]
// Entries sit at the root of the archive, deflated, marked as Unix
// executables (rwxr-xr-x) so that the bits survive unpacking. A link entry
// is a Unix symbolic link to another entry: the tools are one program
// under several names.
#include <sys/stat.h>
#include <zip.h>

#include <cstdio>
#include <string>

namespace {

// Adds `src` (owned from here on) as the entry `name`, compressed with
// `method` at `level`, with the Unix file type and permissions `mode`. False,
// with a message naming `what`, when it cannot be added.
bool add_entry(zip_t* zip, const std::string& name, zip_source_t* src, zip_int32_t method,
               zip_uint32_t level, zip_uint32_t mode, const std::string& what) {
  const zip_int64_t index = src ? zip_file_add(zip, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
  if (index < 0) {
    std::fprintf(stderr, "cannot add %s: %s\n", what.c_str(), zip_strerror(zip));
    if (src) zip_source_free(src);
    return false;
  }
  zip_set_file_compression(zip, zip_uint64_t(index), method, level);
  zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, mode << 16);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s out.zip name=path...\n", argv[0]);
    return 2;
  }
  const std::string out = argv[1];
  std::remove(out.c_str());
  int err = 0;
  zip_t* zip = zip_open(out.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!zip) {
    std::fprintf(stderr, "cannot create %s\n", out.c_str());
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto eq = arg.find('=');
    if (eq == std::string::npos) {
      std::fprintf(stderr, "bad entry %s\n", arg.c_str());
      zip_discard(zip);
      return 2;
    }
    const bool link = arg.rfind("link:", 0) == 0;
    const size_t name_at = link ? 5 : 0;
    const std::string name = arg.substr(name_at, eq - name_at), path = arg.substr(eq + 1);
    bool added;
    if (link) {
      // The link's data is its target; argv outlives zip_close(), which reads it.
      added = add_entry(zip, name, zip_source_buffer(zip, argv[i] + eq + 1, path.size(), 0), ZIP_CM_STORE, 0,
                        S_IFLNK | 0777, "link " + name);
    } else {
      struct stat st {};
      added = add_entry(zip, name, stat(path.c_str(), &st) == 0 ? zip_source_file(zip, path.c_str(), 0, -1) : nullptr,
                        ZIP_CM_DEFLATE, 9, S_IFREG | 0755, path);
    }
    if (!added) {
      zip_discard(zip);
      return 1;
    }
  }
  if (zip_close(zip) != 0) {
    std::fprintf(stderr, "cannot write %s: %s\n", out.c_str(), zip_strerror(zip));
    zip_discard(zip);
    return 1;
  }
  return 0;
}

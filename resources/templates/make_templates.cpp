// Build step: writes the two template containers the program carries, the
// DVD-lab one (99 projects) and the discWelder one (192 projects).
#include <cstdio>
#include <fstream>
#include <string>

#include "project/project_templates.h"

namespace {

bool write_file(const char* path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <dal container> <wld container>\n", argv[0]);
    return 2;
  }
  const std::string dal = lum::build_template_container(lum::ProjectFamily::DvdLab);
  const std::string wld = lum::build_template_container(lum::ProjectFamily::DiscWelder);
  if (dal.empty() || wld.empty()) {
    std::fprintf(stderr, "a template could not be written or holds the delimiter\n");
    return 1;
  }
  if (!write_file(argv[1], dal) || !write_file(argv[2], wld)) {
    std::fprintf(stderr, "cannot write the containers\n");
    return 1;
  }
  return 0;
}

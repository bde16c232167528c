/*
 * Converts a project to its bytes and back. Writing emits the header and then each field in vector
 * order; reading checks the header and moves one offset through the fields until the bytes end.
 * Failure is told by the result, an empty string or nullopt, never by a partial project.
 */
#include "project/project_format.h"

namespace lum {

namespace {

constexpr std::string_view kMagic = "LMRPRJ";
constexpr char kVersion = 0x01;

char family_code(ProjectFamily family) { return family == ProjectFamily::DiscWelder ? 'W' : 'D'; }

}  // namespace

std::string write_project(const ProjectFile& project) {
  std::string out(kMagic);
  out += kVersion;
  out += family_code(project.family);
  for (const ProjectField& f : project.fields) {
    // A longer text would wrap its length byte, 256 being stored as 0, and a reader would lose its
    // place in all that follows.
    if (f.text.size() > kProjectTextMaxBytes) return {};
    out += static_cast<char>(f.role);
    out += static_cast<char>(static_cast<unsigned char>(f.text.size()));
    out += f.text;
  }
  return out;
}

std::optional<ProjectFile> read_project(std::string_view bytes) {
  if (bytes.size() < kProjectHeaderBytes || bytes.substr(0, kMagic.size()) != kMagic ||
      bytes[6] != kVersion)
    return std::nullopt;
  ProjectFile project;
  if (bytes[7] == 'D')
    project.family = ProjectFamily::DvdLab;
  else if (bytes[7] == 'W')
    project.family = ProjectFamily::DiscWelder;
  else
    return std::nullopt;
  size_t at = kProjectHeaderBytes;
  while (at < bytes.size()) {
    if (bytes.size() - at < 2) return std::nullopt;
    auto role = static_cast<ProjectRole>(static_cast<unsigned char>(bytes[at]));
    size_t length = static_cast<unsigned char>(bytes[at + 1]);
    at += 2;
    // The offset is at most the size here, so the subtraction cannot wrap; a length of exactly the
    // remaining bytes passes.
    if (bytes.size() - at < length) return std::nullopt;
    project.fields.push_back({role, std::string(bytes.substr(at, length))});
    at += length;
  }
  return project;
}

}  // namespace lum

#include "project/project_buffer.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "core/file_ops.h"

namespace lum {

void ProjectBuffer::replace(std::string_view find, std::string_view put,
                            std::optional<size_t> most) {
  if (find.empty() || most == size_t{0}) return;
  const std::string_view in = bytes_;
  std::string out;
  out.reserve(in.size());
  size_t scan = 0, done = 0;
  while (!most || done < *most) {
    const size_t hit = in.find(find, scan);
    if (hit == std::string_view::npos) break;
    out.append(in, scan, hit - scan);
    out.append(put);
    scan = hit + find.size();
    ++done;
  }
  if (done == 0) return;
  out.append(in, scan);
  bytes_ = std::move(out);
}

namespace {

// Where each text to find stands in the content, kept up to date while the
// content changes in place: a scan of the whole content at the start, then a
// scan around each written range. Positions may go stale (a later write
// destroyed the occurrence); users check them against the content.
class OccurrenceIndex {
 public:
  OccurrenceIndex(std::string_view content, std::vector<std::string_view> patterns)
      : patterns_(std::move(patterns)), positions_(patterns_.size()) {
    size_t shortest = SIZE_MAX;
    for (auto p : patterns_) {
      shortest = std::min(shortest, p.size());
      longest_ = std::max(longest_, p.size());
    }
    if (patterns_.empty()) return;
    key_len_ = std::min<size_t>(shortest, 8);
    starts_ = std::make_unique<std::bitset<65536>>();
    for (size_t id = 0; id < patterns_.size(); ++id) {
      starts_->set(pair_of(patterns_[id].data()));
      by_key_[key_of(patterns_[id].data())].push_back(id);
    }
    if (!content.empty()) scan(content, 0, content.size() - 1);
  }

  // Records the occurrences that start in [first, last] of the content.
  void scan(std::string_view content, size_t first, size_t last) {
    if (patterns_.empty() || content.size() < key_len_) return;
    last = std::min(last, content.size() - key_len_);
    const char* data = content.data();
    for (size_t i = first; i <= last; ++i) {
      if (!starts_->test(pair_of(data + i))) continue;
      auto it = by_key_.find(key_of(data + i));
      if (it == by_key_.end()) continue;
      for (size_t id : it->second) {
        const auto p = patterns_[id];
        if (i + p.size() <= content.size() && std::memcmp(data + i, p.data(), p.size()) == 0) {
          positions_[id].push_back(i);
          sorted_ = false;
        }
      }
    }
  }

  // Records what may have come up where [from, to) was written.
  void rescan_around(std::string_view content, size_t from, size_t to) {
    scan(content, from + 1 >= longest_ ? from + 1 - longest_ : 0, to - 1);
  }

  // Ascending, without repeats.
  const std::vector<size_t>& positions(size_t id) {
    if (!sorted_) {
      for (auto& list : positions_) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
      }
      sorted_ = true;
    }
    return positions_[id];
  }

 private:
  unsigned pair_of(const char* s) const {
    const auto a = static_cast<unsigned char>(s[0]);
    return key_len_ == 1 ? a : (a | static_cast<unsigned>(static_cast<unsigned char>(s[1])) << 8);
  }
  uint64_t key_of(const char* s) const {
    uint64_t k = 0;
    std::memcpy(&k, s, key_len_);
    return k;
  }

  std::vector<std::string_view> patterns_;
  std::vector<std::vector<size_t>> positions_;
  size_t key_len_ = 1, longest_ = 0;
  bool sorted_ = true;
  std::unique_ptr<std::bitset<65536>> starts_;  // first two bytes of some pattern
  std::unordered_map<uint64_t, std::vector<size_t>> by_key_;
};

}  // namespace

void ProjectBuffer::apply(const std::vector<Replacement>& steps) {
  // Where the one scan starts to pay for its index (measured in bench/).
  constexpr size_t kOneScanFrom = 128 << 10;
  if (bytes_.size() >= kOneScanFrom) {
    apply_in_one_scan(steps);
    return;
  }
  for (const auto& s : steps) replace(s.find, s.put, s.most);
}

void ProjectBuffer::apply_in_one_scan(const std::vector<Replacement>& steps) {
  for (const auto& s : steps) {
    if (s.find.size() != s.put.size()) {
      for (const auto& step : steps) replace(step.find, step.put, step.most);
      return;
    }
  }
  // Distinct texts to find, each with its slot in the index.
  std::vector<std::string_view> patterns;
  std::unordered_map<std::string_view, size_t> slot;
  for (const auto& s : steps) {
    if (s.find.empty() || s.most == size_t{0}) continue;
    if (slot.emplace(s.find, patterns.size()).second) patterns.push_back(s.find);
  }
  OccurrenceIndex index(bytes_, std::move(patterns));

  // Every step keeps the length, so the content is changed in place, and the
  // index learns what each write may have made. A step takes its occurrences
  // from the content as it stood before the step, as rebuilding from that
  // content would; what it writes is left to later steps.
  std::vector<size_t> hits;
  char* data = bytes_.data();
  const std::string_view content(data, bytes_.size());
  for (const auto& s : steps) {
    if (s.find.empty() || s.most == size_t{0}) continue;
    const size_t len = s.find.size();
    hits.clear();
    size_t scan = 0;
    for (size_t p : index.positions(slot.at(s.find))) {
      if (s.most && hits.size() == *s.most) break;
      if (p >= scan && std::memcmp(data + p, s.find.data(), len) == 0) {
        hits.push_back(p);
        scan = p + len;
      }
    }
    for (size_t p : hits) std::memcpy(data + p, s.put.data(), len);
    for (size_t p : hits) index.rescan_around(content, p, p + len);
  }
}

bool ProjectBuffer::write_to_file(const std::string& path) const {
  return fs::write_file(path, bytes_);
}

}  // namespace lum

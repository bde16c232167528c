#include "disc/project_buffer.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>

#include "platform/file_ops.h"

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

// Where each text to find stands in the content before any step ran, found in
// one scan for all of them (overlapping occurrences included).
class OccurrenceIndex {
 public:
  OccurrenceIndex(std::string_view content, const std::vector<std::string_view>& patterns) {
    size_t shortest = SIZE_MAX;
    for (auto p : patterns) shortest = std::min(shortest, p.size());
    if (patterns.empty() || shortest > content.size()) return;
    key_len_ = std::min<size_t>(shortest, 8);
    // A pattern's first two bytes (or its one byte) rule out most positions
    // before the hash of its first bytes is looked up.
    auto pair_of = [&](const char* s) {
      const auto a = static_cast<unsigned char>(s[0]);
      return key_len_ == 1 ? a : (a | static_cast<unsigned>(static_cast<unsigned char>(s[1])) << 8);
    };
    auto starts = std::make_unique<std::bitset<65536>>();
    for (size_t id = 0; id < patterns.size(); ++id) {
      starts->set(pair_of(patterns[id].data()));
      by_key_[key_of(patterns[id].data())].push_back(id);
    }
    positions_.resize(patterns.size());
    const char* data = content.data();
    const size_t last = content.size() - key_len_;
    for (size_t i = 0; i <= last; ++i) {
      if (!starts->test(pair_of(data + i))) continue;
      auto it = by_key_.find(key_of(data + i));
      if (it == by_key_.end()) continue;
      for (size_t id : it->second) {
        const auto p = patterns[id];
        if (i + p.size() <= content.size() && std::memcmp(data + i, p.data(), p.size()) == 0)
          positions_[id].push_back(i);
      }
    }
  }
  const std::vector<size_t>& positions(size_t id) const {
    static const std::vector<size_t> none;
    return id < positions_.size() ? positions_[id] : none;
  }

 private:
  uint64_t key_of(const char* s) const {
    uint64_t k = 0;
    std::memcpy(&k, s, key_len_);
    return k;
  }
  size_t key_len_ = 0;
  std::unordered_map<uint64_t, std::vector<size_t>> by_key_;
  std::vector<std::vector<size_t>> positions_;
};

// The byte ranges that earlier steps wrote, merged where they touch.
class WrittenRanges {
 public:
  void add(size_t from, size_t to) {
    auto it = ranges_.upper_bound(from);
    if (it != ranges_.begin() && std::prev(it)->second >= from) {
      --it;
      from = it->first;
      to = std::max(to, it->second);
      it = ranges_.erase(it);
    }
    while (it != ranges_.end() && it->first <= to) {
      to = std::max(to, it->second);
      it = ranges_.erase(it);
    }
    ranges_.emplace(from, to);
  }
  const std::map<size_t, size_t>& ranges() const { return ranges_; }

 private:
  std::map<size_t, size_t> ranges_;
};

}  // namespace

void ProjectBuffer::apply(const std::vector<Replacement>& steps) {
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
  const OccurrenceIndex index(bytes_, patterns);

  // Every step keeps the length, so the content is changed in place. An
  // occurrence that no step wrote into stood there from the start and is in
  // the index; any other one overlaps a written range and is searched for
  // around it. A step takes its occurrences from the content as it was
  // before the step, as rebuilding from that content would.
  WrittenRanges written;
  std::vector<size_t> hits;
  char* data = bytes_.data();
  const size_t size = bytes_.size();
  for (const auto& s : steps) {
    if (s.find.empty() || s.most == size_t{0}) continue;
    const std::string_view f = s.find;
    const size_t len = f.size();
    if (len > size) continue;
    hits.clear();
    for (size_t p : index.positions(slot.at(f)))
      if (std::memcmp(data + p, f.data(), len) == 0) hits.push_back(p);
    const std::string_view content(data, size);
    for (const auto& [from, to] : written.ranges()) {
      const size_t lo = from + 1 >= len ? from + 1 - len : 0;
      const size_t hi = std::min(to - 1, size - len);  // last start that overlaps
      if (lo > hi) continue;
      const std::string_view window = content.substr(lo, hi - lo + len);
      for (size_t p = window.find(f); p != std::string_view::npos; p = window.find(f, p + 1))
        hits.push_back(lo + p);
    }
    std::sort(hits.begin(), hits.end());
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());

    size_t scan = 0, done = 0;
    for (size_t p : hits) {
      if (s.most && done == *s.most) break;
      if (p < scan) continue;
      std::memcpy(data + p, s.put.data(), len);
      written.add(p, p + len);
      scan = p + len;
      ++done;
    }
  }
}

bool ProjectBuffer::write_to_file(const std::string& path) const {
  return fs::write_file(path, bytes_);
}

}  // namespace lum

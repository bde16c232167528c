#include "project/project_buffer.h"

#include <gtest/gtest.h>

#include <random>

#include "core/file_ops.h"
#include "support/temp_folder.h"

namespace lum {
namespace {

TEST(ProjectBuffer, ReplaceScansOnceFromTheStart) {
  struct {
    const char* content;
    const char* find;
    const char* put;
    std::optional<size_t> most;
    const char* expected;
  } cases[] = {
      {"aXbXc", "X", "YY", {}, "aYYbYYc"},
      {"aaaa", "aa", "b", {}, "bb"},            // occurrences never overlap
      {"aaa", "aa", "b", {}, "ba"},
      {"ab", "a", "aa", {}, "aab"},             // what was put is not scanned again
      {"abab", "ab", "b", {}, "bb"},            // nor joined with what follows
      {"xaxax", "a", "-", size_t{1}, "x-xax"},  // at most one: the first
      {"xaxax", "a", "-", size_t{5}, "x-x-x"},
      {"xaxax", "a", "-", size_t{0}, "xaxax"},  // none at all
      {"xaxax", "", "-", {}, "xaxax"},          // nothing to find
      {"xax", "q", "-", {}, "xax"},
      {"", "a", "b", {}, ""},
      {"axa", "a", "", {}, "x"},
  };
  for (const auto& c : cases) {
    ProjectBuffer b;
    b.set(c.content);
    b.replace(c.find, c.put, c.most);
    EXPECT_EQ(b.bytes(), c.expected) << c.content << " / " << c.find;
  }
}

// The step-by-step replacements, as the reference the fast path must match.
std::string direct(std::string content, const std::vector<Replacement>& steps) {
  ProjectBuffer b;
  b.set(std::move(content));
  for (const auto& s : steps) b.replace(s.find, s.put, s.most);
  return b.bytes();
}

TEST(ProjectBuffer, OneScanMatchesStepByStepWhereStepsInteract) {
  struct {
    const char* content;
    std::vector<Replacement> steps;
  } cases[] = {
      // A later step finds what an earlier one put, and text spanning it.
      {"..ab..", {{"ab", "cd", {}}, {"cd", "xy", {}}, {"y.", "zz", {}}}},
      // An earlier step destroys a later step's original occurrence.
      {"abcd", {{"bc", "xx", {}}, {"ab", "qq", {}}, {"cd", "rr", {}}}},
      // Overlapping candidates, one of them made by an earlier step.
      {"aab.a", {{"b.", "aa", {}}, {"aa", "bb", {}}}},
      {"xaxaxa", {{"a", "b", size_t{2}}, {"xb", "yy", size_t{1}}, {"a", "c", {}}}},
      // A step that changes the length falls back to the plain steps.
      {"abab", {{"a", "", {}}, {"bb", "c", {}}}},
  };
  for (const auto& c : cases) {
    ProjectBuffer b;
    b.set(c.content);
    b.apply_in_one_scan(c.steps);
    EXPECT_EQ(b.bytes(), direct(c.content, c.steps)) << c.content;
  }
}

// Random contents over a two-letter alphabet make every kind of overlap
// between occurrences, written bytes and later texts to find.
TEST(ProjectBuffer, OneScanMatchesStepByStepOnRandomSteps) {
  std::mt19937 rng(15);
  auto word = [&](size_t len) {
    std::string w;
    for (size_t i = 0; i < len; ++i) w += "ab"[rng() % 2];
    return w;
  };
  for (int round = 0; round < 3000; ++round) {
    const std::string content = word(rng() % 40);
    std::vector<Replacement> steps;
    for (int i = rng() % 6; i >= 0; --i) {
      const size_t len = 1 + rng() % 4;
      std::optional<size_t> most;
      if (rng() % 3 == 0) most = rng() % 3;
      steps.push_back({word(len), word(len), most});
    }
    ProjectBuffer b;
    b.set(content);
    b.apply_in_one_scan(steps);
    ASSERT_EQ(b.bytes(), direct(content, steps)) << "round " << round << ": " << content;
  }
}

TEST(ProjectBuffer, ApplyMatchesStepByStepOnSmallAndLargeContents) {
  std::mt19937 rng(151);
  for (size_t size : {size_t{2000}, size_t{300000}}) {
    std::string content;
    for (size_t i = 0; i < size; ++i) content += "abc"[rng() % 3];
    std::vector<Replacement> steps;
    for (int i = 0; i < 30; ++i) {
      std::string find, put;
      for (int j = 0; j < 5; ++j) find += "abc"[rng() % 3], put += "abc"[rng() % 3];
      steps.push_back({find, put, i % 4 ? std::nullopt : std::optional<size_t>(7)});
    }
    ProjectBuffer b;
    b.set(content);
    b.apply(steps);
    EXPECT_EQ(b.bytes(), direct(content, steps)) << size;
  }
}

TEST(ProjectBuffer, WriteCreatesOrTruncates) {
  testing::TempFolder tmp;
  const std::string path = tmp.write("p.dal", "an older and longer project");
  ProjectBuffer b;
  b.set(std::string("new\0bytes", 9));
  EXPECT_TRUE(b.write_to_file(path));
  EXPECT_EQ(fs::read_file(path, 100).value(), std::string("new\0bytes", 9));
  b.set("");
  EXPECT_TRUE(b.write_to_file(path));
  EXPECT_EQ(fs::size_of(path), 0);
  EXPECT_FALSE(b.write_to_file(tmp.path() + "missing/p.dal"));
}

}  // namespace
}  // namespace lum

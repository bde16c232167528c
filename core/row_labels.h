#pragma once
// The work label while rows are in work side by side: it shows the text
// last said of any row in work; when a row ends, the last text of another
// row still in work comes back. When the last row in work ends, the label
// keeps its text, or empties where the command says so.
#include <string>
#include <utility>
#include <vector>

#include "core/i_work_panel.h"

namespace lum {

class RowLabels {
 public:
  enum class WhenIdle { KeepText, Empty };
  RowLabels(IWorkPanel& panel, WhenIdle idle) : panel_(panel), idle_(idle) {}

  void say(int row, const std::string& text) {
    forget(row);
    said_.emplace_back(row, text);
    panel_.set_text(text);
    panel_.process_events();
  }
  // Also for a row that went into no job (an unchecked one, say).
  void row_ended(int row) {
    forget(row);
    if (said_.empty() && idle_ == WhenIdle::KeepText) return;
    panel_.set_text(said_.empty() ? std::string() : said_.back().second);
    panel_.process_events();
  }

 private:
  void forget(int row) {
    std::erase_if(said_, [row](const auto& s) { return s.first == row; });
  }

  IWorkPanel& panel_;
  const WhenIdle idle_;
  std::vector<std::pair<int, std::string>> said_;  // oldest first
};

}  // namespace lum

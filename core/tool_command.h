#pragma once
// One console tool command. It exists both as the exact command-line text
// the tool is known by (for display, logs and tests) and as the argument
// vector that is really executed: no shell ever sees it, so a file name with
// blanks, quotes, `$` or backquotes is data and never syntax.
#include <string>
#include <vector>

namespace lum {

struct ToolCommand {
  std::string program;             // path of the tool (GBK)
  std::vector<std::string> files;  // file arguments (GBK), each quoted in text()
  std::string options;             // option words, empty or starting with one blank

  // "program" "file1" "file2" options
  std::string text() const;
  // text() inside one more pair of double quotes, as the runner hands it on.
  std::string runner_text() const;
  // UTF-8 argument vector: program, files, then the option words.
  std::vector<std::string> argv() const;
};

}  // namespace lum

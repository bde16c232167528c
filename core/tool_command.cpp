/*
 * Renders one command as display text or as an argument vector, from the same three fields. Only
 * the vector is converted to UTF-8; the texts stay in GBK.
 */
#include "core/tool_command.h"

#include "core/encoding.h"
#include "core/gbk_text.h"

namespace lum {

std::string ToolCommand::text() const {
  std::string t = "\"" + program + "\"";
  for (const auto& f : files) t += " \"" + f + "\"";
  return t + options;
}

std::string ToolCommand::runner_text() const { return "\"" + text() + "\""; }

std::vector<std::string> ToolCommand::argv() const {
  std::vector<std::string> args;
  args.push_back(gbk_to_utf8(program));
  for (const auto& f : files) args.push_back(gbk_to_utf8(f));
  // Quotes don't group words here, so an option value can't contain a blank.
  for (const auto& word : text::split(options, " "))
    if (!word.empty()) args.push_back(gbk_to_utf8(word));
  return args;
}

}  // namespace lum

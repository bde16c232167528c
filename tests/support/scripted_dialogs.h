#pragma once
// IDialogs for tests: answers are queued in advance, every call is recorded.
// An empty queue answers as a user who cancels (and presses OK or No on a
// message box).
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/i_dialogs.h"

namespace lum::testing {

class ScriptedDialogs : public IDialogs {
 public:
  struct Message {
    std::string text, title;  // the title as given (empty: the standard one)
    MessageIcon icon;
    MessageButtons buttons;
  };
  struct FileDialog {
    std::string title, filter, start_folder, default_name;
    bool multiple = false;
  };
  // One entry per call, in order: "message", "open", "save", "folder", "color".
  std::vector<std::string> calls;

  std::vector<Message> messages;
  std::vector<FileDialog> open_dialogs, save_dialogs;
  std::vector<std::string> folder_prompts;
  std::vector<uint32_t> color_initials;

  std::deque<MessageAnswer> message_answers;
  std::deque<std::vector<std::string>> open_answers;
  std::deque<std::string> save_answers;
  std::deque<std::string> folder_answers;
  std::deque<std::optional<uint32_t>> color_answers;
  // Called as each message box would appear, before it is recorded.
  std::function<void(const std::string& text)> on_message;

  // The title the window shows for the message (empty: "信息：", GBK).
  static std::string shown_title(const Message& m);

  MessageAnswer message(const std::string& text, const std::string& title, MessageIcon icon,
                        MessageButtons buttons) override;
  std::vector<std::string> open_files(const std::string& title, const std::string& filter,
                                      const std::string& start_folder, bool multiple) override;
  std::string save_file(const std::string& title, const std::string& filter,
                        const std::string& start_folder,
                        const std::string& default_name) override;
  std::string choose_folder(const std::string& prompt) override;
  std::optional<uint32_t> choose_color(uint32_t initial) override;
};

}  // namespace lum::testing

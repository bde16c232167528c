#pragma once
// Message boxes and the standard dialogs. Commands use only this interface;
// the main window implements it with Qt and tests script the answers.
// Every text is GBK.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lum {

enum class MessageIcon { None, Information, Exclamation, Question };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

class IDialogs {
 public:
  virtual ~IDialogs() = default;

  // An empty title shows the standard caption "信息：".
  virtual MessageAnswer message(const std::string& text, const std::string& title,
                                MessageIcon icon, MessageButtons buttons) = 0;

  // Open-file dialog; the chosen existing files, or nothing when cancelled.
  // `filter` is "description|pattern;pattern".
  virtual std::vector<std::string> open_files(const std::string& title, const std::string& filter,
                                              const std::string& start_folder, bool multiple) = 0;

  // Save-file dialog; the chosen path, or empty when cancelled.
  virtual std::string save_file(const std::string& title, const std::string& filter,
                                const std::string& start_folder,
                                const std::string& default_name) = 0;

  // Folder chooser; the chosen folder, or empty when cancelled.
  virtual std::string choose_folder(const std::string& prompt) = 0;

  // Colour chooser; 0xRRGGBB, or nothing when cancelled.
  virtual std::optional<uint32_t> choose_color(uint32_t initial) = 0;
};

}  // namespace lum

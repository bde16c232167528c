/*
 * Answers dialog calls from queues filled by the test, without showing anything. Each call notes
 * its kind in `calls`, which keeps the order across all kinds, stores its arguments in that kind's
 * own list, and then takes the next queued answer.
 */
#include "support/scripted_dialogs.h"

#include "core/encoding.h"

namespace lum::testing {

namespace {
// Answers go out first in, first out. An empty queue gives the fallback, so a test scripts only
// the answers it cares about.
template <typename T>
T take(std::deque<T>& queue, T fallback) {
  if (queue.empty()) return fallback;
  T v = std::move(queue.front());
  queue.pop_front();
  return v;
}
}  // namespace

// The recorded title stays as passed, perhaps empty; this gives the default in its place.
std::string ScriptedDialogs::shown_title(const Message& m) {
  return m.title.empty() ? G("信息：") : m.title;
}

MessageAnswer ScriptedDialogs::message(const std::string& text, const std::string& title,
                                       MessageIcon icon, MessageButtons buttons) {
  // The hook runs before the message is recorded and before its answer is taken, so it can still
  // queue the answer to this very message.
  if (on_message) on_message(text);
  calls.push_back("message");
  messages.push_back({text, title, icon, buttons});
  // An unscripted question is answered with No.
  MessageAnswer fallback = buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
  return take(message_answers, fallback);
}

std::vector<std::string> ScriptedDialogs::open_files(const std::string& title,
                                                     const std::string& filter,
                                                     const std::string& start_folder,
                                                     bool multiple) {
  calls.push_back("open");
  open_dialogs.push_back({title, filter, start_folder, {}, multiple});
  // `multiple` is only recorded; it does not limit how many paths the answer holds.
  return take(open_answers, {});
}

std::string ScriptedDialogs::save_file(const std::string& title, const std::string& filter,
                                       const std::string& start_folder,
                                       const std::string& default_name) {
  calls.push_back("save");
  save_dialogs.push_back({title, filter, start_folder, default_name, false});
  return take(save_answers, {});
}

std::string ScriptedDialogs::choose_folder(const std::string& prompt) {
  calls.push_back("folder");
  folder_prompts.push_back(prompt);
  return take(folder_answers, {});
}

std::optional<uint32_t> ScriptedDialogs::choose_color(uint32_t initial) {
  calls.push_back("color");
  color_initials.push_back(initial);
  // The queue holds optionals, so a test can also queue "no colour" ahead of a real one.
  return take(color_answers, std::optional<uint32_t>{});
}

}  // namespace lum::testing

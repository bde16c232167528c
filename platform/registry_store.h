#pragma once
// The registry: keys, typed values and default values under five roots,
// with a separate 64-bit view, kept in one SQLite database that several
// processes may use at once. Key paths use "\" between components and are
// compared case-insensitively (ASCII); value names likewise; the empty value
// name is the key's default value. Every failure (including a damaged
// database file) is a false or empty result, never a crash.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace lum {

enum class RegistryRoot : int {
  ClassesRoot = 1,
  CurrentConfig = 2,
  CurrentUser = 3,
  LocalMachine = 4,
  Users = 5,
};

enum class RegistryType : int { Sz = 1, ExpandSz = 2, Binary = 3, Dword = 4 };

enum class RegistryView { Default, View64 };

struct RegistryValue {
  RegistryType type = RegistryType::Sz;
  std::string data;  // raw bytes as written (strings keep their zero byte)
};

// The four little-endian bytes of a REG_DWORD.
std::string dword_bytes(uint32_t value);

class RegistryStore {
 public:
  explicit RegistryStore(std::string database_path);  // GBK path
  ~RegistryStore();
  RegistryStore(const RegistryStore&) = delete;
  RegistryStore& operator=(const RegistryStore&) = delete;

  bool create_key(RegistryRoot root, RegistryView view, const std::string& key);
  bool key_exists(RegistryRoot root, RegistryView view, const std::string& key);
  bool set_value(RegistryRoot root, RegistryView view, const std::string& key,
                 const std::string& name, RegistryType type, const std::string& data);
  std::optional<RegistryValue> value(RegistryRoot root, RegistryView view,
                                     const std::string& key, const std::string& name);
  bool delete_value(RegistryRoot root, RegistryView view, const std::string& key,
                    const std::string& name);
  // Deletes the key with its values and subkeys.
  bool delete_key(RegistryRoot root, RegistryView view, const std::string& key);
  std::vector<std::string> value_names(RegistryRoot root, RegistryView view,
                                       const std::string& key);

  // A string value (REG_SZ or REG_EXPAND_SZ) without its terminating zero;
  // empty for a missing key or value or any other type.
  std::string read_string(RegistryRoot root, RegistryView view, const std::string& key,
                          const std::string& name);

 private:
  bool open();
  std::string path_;
  sqlite3* db_ = nullptr;
};

}  // namespace lum

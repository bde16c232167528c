/*
 * Keeps registry keys and values as rows of two SQLite tables, with the view and root stored
 * beside each key path. The public calls check the root code and open the database on first use,
 * then turn the key text into a KeyPath whose folded form finds the row. Calls that touch several
 * rows do so inside one Transaction, so other processes see the whole change or none of it.
 * Failures come back through Stmt and Transaction as plain false or empty results.
 */
#include "platform/registry_store.h"

#include <sqlite3.h>

#include <cerrno>
#include <utility>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/gbk_text.h"
#include "core/paths.h"

namespace lum {

namespace {

// Keys are rows holding their whole path, folded for lookup and as first
// written for display; a subtree is every row whose folded path starts with
// the key's folded path and "\". Texts are stored as blobs so that GBK bytes
// are compared byte for byte.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS reg_key (
  id INTEGER PRIMARY KEY,
  view INTEGER NOT NULL,
  root INTEGER NOT NULL,
  path BLOB NOT NULL,
  display BLOB NOT NULL,
  UNIQUE (view, root, path)
);
CREATE TABLE IF NOT EXISTS reg_value (
  key_id INTEGER NOT NULL,
  name_folded BLOB NOT NULL,
  name BLOB NOT NULL,
  type INTEGER NOT NULL,
  data BLOB NOT NULL,
  PRIMARY KEY (key_id, name_folded)
);
)sql";

// How long a statement waits for another process's lock before it fails.
constexpr int kBusyTimeoutMs = 10000;

bool valid_root(RegistryRoot root) {
  int r = static_cast<int>(root);
  return r >= 1 && r <= 5;
}

// These numbers are stored in the view column, so changing them would hide the rows of existing
// databases.
int view_code(RegistryView v) { return v == RegistryView::View64 ? 64 : 0; }

struct KeyPath {
  std::vector<std::string> parts;  // as written
  std::string display() const {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
      if (i) out += '\\';
      out += parts[i];
    }
    return out;
  }
  std::string folded() const { return text::to_lower(display()); }
};

// Empty components (a leading, trailing or doubled "\") do not count.
KeyPath parse_key(const std::string& key) {
  // `\Software\\A\` gives the parts `Software` and `A`; an empty key gives no parts, which stands
  // for the root itself.
  KeyPath k;
  for (auto& piece : text::split(key, "\\"))
    if (!piece.empty()) k.parts.push_back(std::move(piece));
  return k;
}

// Owns one prepared statement. If preparing fails, the binds do nothing and step() reports an
// error, so a chain of calls needs only its last result checked. The column readers are valid only
// after step() has returned SQLITE_ROW.
class Stmt {
 public:
  Stmt(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) st_ = nullptr;
  }
  ~Stmt() { sqlite3_finalize(st_); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  bool ok() const { return st_ != nullptr; }
  Stmt& bind(int i, int v) {
    if (st_) sqlite3_bind_int(st_, i, v);
    return *this;
  }
  Stmt& bind(int i, sqlite3_int64 v) {
    if (st_) sqlite3_bind_int64(st_, i, v);
    return *this;
  }
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary such as the result of folded()
  // may be bound and be gone before the step.
  Stmt& bind(int i, const std::string& v) {
    // A zero-length blob, never NULL, for the empty text.
    if (st_) sqlite3_bind_blob(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step() { return st_ ? sqlite3_step(st_) : SQLITE_ERROR; }
  bool run() { return step() == SQLITE_DONE; }
  sqlite3_int64 int_at(int col) { return sqlite3_column_int64(st_, col); }
  std::string blob_at(int col) {
    const void* p = sqlite3_column_blob(st_, col);
    int n = sqlite3_column_bytes(st_, col);
    // SQLite returns a null pointer for a zero-length blob, which must read back as the empty
    // text.
    return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
  }

 private:
  sqlite3_stmt* st_ = nullptr;
};

bool exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A write transaction that is rolled back unless committed.
class Transaction {
 public:
  // IMMEDIATE takes the write lock at once, so nothing another process writes can slip in between
  // a lookup and the change that depends on it.
  explicit Transaction(sqlite3* db) : db_(db), open_(exec(db, "BEGIN IMMEDIATE")) {}
  ~Transaction() {
    if (open_) exec(db_, "ROLLBACK");
  }
  bool ok() const { return open_; }
  bool commit() {
    if (!open_) return false;
    // Cleared first so that the destructor does not roll back again; a COMMIT that fails can leave
    // the transaction open, hence the explicit ROLLBACK below.
    open_ = false;
    if (exec(db_, "COMMIT")) return true;
    exec(db_, "ROLLBACK");
    return false;
  }

 private:
  sqlite3* db_;
  bool open_;
};

// The id of the key, or 0 when it does not exist.
sqlite3_int64 find_key(sqlite3* db, int view, int root, const std::string& folded) {
  Stmt s(db, "SELECT id FROM reg_key WHERE view = ?1 AND root = ?2 AND path = ?3");
  s.bind(1, view).bind(2, root).bind(3, folded);
  return s.step() == SQLITE_ROW ? s.int_at(0) : 0;
}

// Creates the key and every key above it; the id, or 0 on failure.
sqlite3_int64 make_key(sqlite3* db, int view, int root, const KeyPath& key) {
  KeyPath prefix;
  // The pass with i = 0 writes a row with an empty path for the root, so that values can be stored
  // directly under it. `A\B` thus gives the rows ``, `A` and `A\B`. Rows already there keep their
  // id and first spelling.
  for (size_t i = 0; i <= key.parts.size(); ++i) {
    if (i > 0) prefix.parts.push_back(key.parts[i - 1]);
    Stmt s(db,
           "INSERT INTO reg_key (view, root, path, display) VALUES (?1, ?2, ?3, ?4) "
           "ON CONFLICT (view, root, path) DO NOTHING");
    if (!s.bind(1, view).bind(2, root).bind(3, prefix.folded()).bind(4, prefix.display()).run())
      return 0;
  }
  // Looked up rather than taken from the last insert, because a key that already existed inserted
  // nothing.
  return find_key(db, view, root, key.folded());
}

bool make_parent_folders(const std::string& file) {
  std::string folder = folder_of(file);
  if (folder.empty()) return true;
  // Create each level from the top; existing ones are fine.
  for (size_t at = 1; at < folder.size(); ++at) {
    // A level is made where a separator follows it: `/a/b/` makes `/a`, then `/a/b`. Starting at 1
    // skips the leading separator.
    if (folder[at] == kSep && !fs::is_folder(folder.substr(0, at)))
      fs::make_folder(folder.substr(0, at));
  }
  // Only the end state counts, so a folder that another process made in the meantime is fine.
  return fs::is_folder(folder);
}

}  // namespace

std::string dword_bytes(uint32_t v) {
  std::string out(4, '\0');
  // Lowest byte first whatever the machine's byte order: 0x01020304 becomes 04 03 02 01.
  for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}

RegistryStore::RegistryStore(std::string database_path) : path_(std::move(database_path)) {}

RegistryStore::~RegistryStore() {
  if (db_) sqlite3_close_v2(db_);
}

// db_ is set only after every step has succeeded, so a failed open leaves the store closed and the
// next call tries again.
bool RegistryStore::open() {
  if (db_) return true;
  if (path_.empty() || !make_parent_folders(path_)) return false;
  sqlite3* db = nullptr;
  // NOMUTEX leaves out the connection's own lock, so a store must not be used by two threads at
  // once.
  int rc = sqlite3_open_v2(gbk_to_utf8(path_).c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  // A damaged file is only noticed by the first statement: the journal mode
  // and the schema below both read it.
  bool ok = rc == SQLITE_OK && sqlite3_busy_timeout(db, kBusyTimeoutMs) == SQLITE_OK &&
            exec(db, "PRAGMA journal_mode=WAL") && exec(db, "PRAGMA synchronous=NORMAL");
  if (ok) {
    Transaction t(db);
    ok = t.ok() && exec(db, kSchema) && t.commit();
  }
  if (!ok) {
    // SQLite usually hands back a handle even when opening fails, and it has to be closed too;
    // closing null does nothing.
    sqlite3_close_v2(db);
    return false;
  }
  db_ = db;
  return true;
}

bool RegistryStore::create_key(RegistryRoot root, RegistryView view, const std::string& key) {
  if (!valid_root(root) || !open()) return false;
  Transaction t(db_);
  if (!t.ok()) return false;
  // Returning here lets the Transaction roll back any parent keys already inserted.
  if (make_key(db_, view_code(view), static_cast<int>(root), parse_key(key)) == 0) return false;
  return t.commit();
}

bool RegistryStore::key_exists(RegistryRoot root, RegistryView view, const std::string& key) {
  if (!valid_root(root) || !open()) return false;
  KeyPath k = parse_key(key);
  if (k.parts.empty()) return true;  // a root always exists
  return find_key(db_, view_code(view), static_cast<int>(root), k.folded()) != 0;
}

bool RegistryStore::set_value(RegistryRoot root, RegistryView view, const std::string& key,
                              const std::string& name, RegistryType type,
                              const std::string& data) {
  if (!valid_root(root) || !open()) return false;
  Transaction t(db_);
  if (!t.ok()) return false;
  sqlite3_int64 id = make_key(db_, view_code(view), static_cast<int>(root), parse_key(key));
  if (id == 0) return false;
  // Writing an existing name in another case replaces its type and data but keeps the spelling
  // first stored.
  Stmt s(db_,
         "INSERT INTO reg_value (key_id, name_folded, name, type, data) "
         "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (key_id, name_folded) "
         "DO UPDATE SET type = excluded.type, data = excluded.data");
  s.bind(1, id).bind(2, text::to_lower(name)).bind(3, name);
  s.bind(4, static_cast<int>(type)).bind(5, data);
  if (!s.run()) return false;
  return t.commit();
}

std::optional<RegistryValue> RegistryStore::value(RegistryRoot root, RegistryView view,
                                                  const std::string& key,
                                                  const std::string& name) {
  if (!valid_root(root) || !open()) return std::nullopt;
  Stmt s(db_,
         "SELECT v.type, v.data FROM reg_value v JOIN reg_key k ON k.id = v.key_id "
         "WHERE k.view = ?1 AND k.root = ?2 AND k.path = ?3 AND v.name_folded = ?4");
  s.bind(1, view_code(view)).bind(2, static_cast<int>(root));
  s.bind(3, parse_key(key).folded()).bind(4, text::to_lower(name));
  if (s.step() != SQLITE_ROW) return std::nullopt;
  int type = static_cast<int>(s.int_at(0));
  // A stored type outside the enumeration reads as a missing value, so the cast below always
  // yields a named type.
  if (type < 1 || type > 4) return std::nullopt;
  return RegistryValue{static_cast<RegistryType>(type), s.blob_at(1)};
}

bool RegistryStore::delete_value(RegistryRoot root, RegistryView view, const std::string& key,
                                 const std::string& name) {
  if (!valid_root(root) || !open()) return false;
  sqlite3_int64 id =
      find_key(db_, view_code(view), static_cast<int>(root), parse_key(key).folded());
  if (id == 0) return false;
  Stmt s(db_, "DELETE FROM reg_value WHERE key_id = ?1 AND name_folded = ?2");
  if (!s.bind(1, id).bind(2, text::to_lower(name)).run()) return false;
  // A DELETE that matches no row still succeeds, so the change count tells whether the value
  // existed.
  return sqlite3_changes(db_) > 0;
}

bool RegistryStore::delete_key(RegistryRoot root, RegistryView view, const std::string& key) {
  if (!valid_root(root) || !open()) return false;
  KeyPath k = parse_key(key);
  if (k.parts.empty()) return false;  // a root cannot be deleted
  int v = view_code(view), r = static_cast<int>(root);
  Transaction t(db_);
  if (!t.ok() || find_key(db_, v, r, k.folded()) == 0) return false;
  // The added separator keeps siblings out: deleting `Software\A` compares the first 11 bytes with
  // `software\a\`, which `software\ab` does not match. Comparing a prefix also avoids LIKE, where
  // `_` and `%` in a key name would act as wildcards.
  std::string under = k.folded() + "\\";
  constexpr const char* kSubtree =
      "view = ?1 AND root = ?2 AND (path = ?3 OR substr(path, 1, ?4) = ?5)";
  std::string values_sql =
      std::string("DELETE FROM reg_value WHERE key_id IN (SELECT id FROM reg_key WHERE ") +
      kSubtree + ")";
  std::string keys_sql = std::string("DELETE FROM reg_key WHERE ") + kSubtree;
  // Values go first because their subquery finds them through the key rows. Left behind, they
  // could turn up under a new key, since SQLite may reuse the id of a deleted row.
  for (const std::string& sql : {values_sql, keys_sql}) {
    Stmt s(db_, sql.c_str());
    s.bind(1, v).bind(2, r).bind(3, k.folded());
    s.bind(4, static_cast<int>(under.size())).bind(5, under);
    if (!s.run()) return false;
  }
  return t.commit();
}

std::vector<std::string> RegistryStore::value_names(RegistryRoot root, RegistryView view,
                                                    const std::string& key) {
  std::vector<std::string> names;
  if (!valid_root(root) || !open()) return names;
  // New rows get rising rowids and an update keeps its row, so names come in the order they were
  // first written.
  Stmt s(db_,
         "SELECT v.name FROM reg_value v JOIN reg_key k ON k.id = v.key_id "
         "WHERE k.view = ?1 AND k.root = ?2 AND k.path = ?3 ORDER BY v.rowid");
  s.bind(1, view_code(view)).bind(2, static_cast<int>(root)).bind(3, parse_key(key).folded());
  while (s.step() == SQLITE_ROW) names.push_back(s.blob_at(0));
  return names;
}

std::string RegistryStore::read_string(RegistryRoot root, RegistryView view,
                                       const std::string& key, const std::string& name) {
  auto v = value(root, view, key, name);
  // An ExpandSz text is returned as stored, with its variables unexpanded; data without a zero
  // byte is returned whole.
  if (!v || (v->type != RegistryType::Sz && v->type != RegistryType::ExpandSz)) return {};
  // What a reader of the string sees: everything before the first zero byte.
  return v->data.substr(0, v->data.find('\0'));
}

}  // namespace lum

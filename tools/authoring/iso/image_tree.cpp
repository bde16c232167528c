/*
 * Plans where two file systems lie at the front of one image and builds their bytes, both pointing
 * at the same file data. Layout sorts the names, measures tables and folders from the names alone,
 * then hands out sectors in order from 259 on; records() builds the structures again with the real
 * sectors in them. As lengths don't depend on sector values, first_data_sector() can run before
 * the files have places, and file_systems() reaches the same layout for the same names.
 */
#include "image_tree.h"

#include <algorithm>

#include "iso9660_records.h"
#include "udf_descriptors.h"

namespace lumauth::iso {

namespace {

constexpr uint32_t kSector = iso9660::kSector;
constexpr uint32_t kMainSequence = 32, kReserveSequence = 48, kSequenceSectors = 16;
constexpr uint32_t kIntegrity = 64;
constexpr uint32_t kAnchor = 256;
// UDF's partition starts after the anchor: its file set descriptor, its
// terminator, then ISO 9660's tables and both systems' folders.
constexpr uint32_t kPartitionStart = kAnchor + 1;
constexpr uint32_t kFirstFolderSector = kPartitionStart + 2;

// Rounds up: 0 bytes take 0 sectors, 2048 take 1 and 2049 take 2.
uint32_t sectors_of(uint64_t bytes) { return static_cast<uint32_t>((bytes + kSector - 1) / kSector); }

std::string iso_name(const ImageFile& f) { return f.name + ";1"; }

// Records packed into sectors: a record never crosses a sector's end.
std::string packed(const std::vector<std::string>& records) {
  std::string out;
  for (const std::string& r : records) {
    // The record's first and last byte must fall in the same sector, or zeros fill up the current
    // one first. With 2040 bytes so far and a 34-byte record, 2040 / 2048 is 0 but 2073 / 2048 is
    // 1, so the record moves to 2048.
    if (out.size() / kSector != (out.size() + r.size() - 1) / kSector) out.resize(sectors_of(out.size()) * kSector, '\0');
    out += r;
  }
  // Even an empty list gives one whole sector, which lets a folder's length be stated as its
  // sector count times 2048.
  out.resize(std::max<uint32_t>(1, sectors_of(out.size())) * kSector, '\0');
  return out;
}

// Where each structure lies; computed from the names alone.
class Layout {
 public:
  // Both arguments are kept by reference and must outlive the Layout; the two callers below use it
  // within a single expression.
  Layout(const ImageTree& tree, const ImageTime& made) : tree_(tree), made_(made) {
    for (const ImageFolder& f : tree.folders) {
      std::vector<const ImageFile*> sorted;
      for (const ImageFile& file : f.files) sorted.push_back(&file);
      // Sorting pointers leaves the tree's own order alone: ISO 9660 folders list files by name,
      // while the UDF side and its file ids follow the tree.
      std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return iso_name(*a) < iso_name(*b); });
      sorted_files_.push_back(std::move(sorted));
    }
    for (size_t i = 0; i < tree.folders.size(); ++i) folder_order_.push_back(i);
    std::sort(folder_order_.begin(), folder_order_.end(),
              [&](size_t a, size_t b) { return tree.folders[a].name < tree.folders[b].name; });
    // Comes last because measuring reads sorted_files_ and folder_order_.
    place();
  }

  uint32_t data_start() const { return data_start_; }

  std::vector<RecordedSectors> records(const std::string& volume, uint32_t data_end) const;

 private:
  std::string path_table(bool big_endian) const {
    // The root is record 1, and the folders name 1 as their parent because they all lie directly
    // under it.
    std::string t = iso9660::path_table_record(std::string(1, '\0'), iso_root_, 1, big_endian);
    for (size_t i : folder_order_) t += iso9660::path_table_record(tree_.folders[i].name, iso_folders_[i], 1, big_endian);
    return t;
  }

  std::string iso_root() const {
    const uint32_t bytes = iso_root_sectors_ * kSector;
    // The root is its own parent, so both records point to the same sector. The names are built by
    // count because a plain "\0" literal would convert to an empty string.
    std::vector<std::string> r = {iso9660::directory_record(std::string(1, '\0'), iso_root_, bytes, true, made_),
                                  iso9660::directory_record(std::string(1, '\1'), iso_root_, bytes, true, made_)};
    for (size_t i : folder_order_)
      r.push_back(iso9660::directory_record(tree_.folders[i].name, iso_folders_[i], iso_folder_sectors_[i] * kSector,
                                            true, made_));
    return packed(r);
  }

  std::string iso_folder(size_t i) const {
    std::vector<std::string> r = {
        iso9660::directory_record(std::string(1, '\0'), iso_folders_[i], iso_folder_sectors_[i] * kSector, true, made_),
        iso9660::directory_record(std::string(1, '\1'), iso_root_, iso_root_sectors_ * kSector, true, made_)};
    // The cast relies on files of at most 0xFFFFFFFF bytes, a limit ImageWriter::record()
    // enforces.
    for (const ImageFile* f : sorted_files_[i])
      r.push_back(iso9660::directory_record(iso_name(*f), f->sector, static_cast<uint32_t>(f->bytes), false, made_));
    return packed(r);
  }

  // UDF counts from the partition's start: sector 259 is block 2. While place() measures, sectors
  // still at 0 wrap around here, which is harmless as only the length of the result is used then.
  static uint32_t block(uint32_t sector) { return sector - kPartitionStart; }

  // A folder's File Identifiers: its parent, then its entries in order.
  struct Named {
    udf::Identifies what;
    std::string name;
    uint32_t entry;
    uint64_t unique_id;
  };
  // The size of `out` before each append is that identifier's offset, from which its tag gets the
  // block it starts in. Unlike ISO 9660's records, identifiers are not padded to stay within a
  // sector.
  static std::string identifiers(const std::vector<Named>& entries, uint32_t first_sector) {
    std::string out;
    for (const Named& n : entries)
      out += udf::file_identifier(n.what, n.name, block(n.entry), n.unique_id, block(first_sector), out.size());
    return out;
  }

  std::string udf_root() const {
    std::vector<Named> n = {{udf::Identifies::Parent, "", udf_root_, 0}};
    for (size_t i = 0; i < tree_.folders.size(); ++i)
      n.push_back({udf::Identifies::Folder, tree_.folders[i].name, udf_folders_[i], folder_id(i)});
    return identifiers(n, udf_root_ + 1);
  }

  std::string udf_folder(size_t i) const {
    std::vector<Named> n = {{udf::Identifies::Parent, "", udf_root_, 0}};
    const ImageFolder& f = tree_.folders[i];
    for (size_t k = 0; k < f.files.size(); ++k)
      n.push_back({udf::Identifies::File, f.files[k].name, udf_files_[i][k], file_id(i, k)});
    return identifiers(n, udf_folders_[i] + 1);
  }

  // Unique ids: 0 for the root, from 16 on for the rest, folders first.
  uint64_t folder_id(size_t i) const { return 16 + i; }
  // Ids run on from folder to folder: with 2 folders the files start at 18, and if the first
  // folder has 3 files, the second one's start at 21.
  uint64_t file_id(size_t folder, size_t k) const {
    uint64_t id = 16 + tree_.folders.size();
    for (size_t i = 0; i < folder; ++i) id += tree_.folders[i].files.size();
    return id + k;
  }
  // Using the folder count as the index adds up all folders' files, giving the first id still
  // free.
  uint64_t next_id() const { return file_id(tree_.folders.size(), 0); }

  void place();

  const ImageTree& tree_;
  const ImageTime& made_;
  std::vector<std::vector<const ImageFile*>> sorted_files_;
  std::vector<size_t> folder_order_;
  uint32_t path_table_sectors_ = 0, little_table_ = 0, big_table_ = 0;
  uint32_t iso_root_ = 0, iso_root_sectors_ = 0;
  std::vector<uint32_t> iso_folders_, iso_folder_sectors_;
  uint32_t udf_root_ = 0;  // its entry; its identifiers follow
  std::vector<uint32_t> udf_folders_;
  std::vector<std::vector<uint32_t>> udf_files_;
  uint32_t data_start_ = 0;
};

void Layout::place() {
  // Sizes depend on names only, so they are measured with every sector 0.
  const size_t folders = tree_.folders.size();
  // The measuring calls below index these vectors, so they need their full size first.
  iso_folders_.assign(folders, 0), iso_folder_sectors_.assign(folders, 1), udf_folders_.assign(folders, 0);
  path_table_sectors_ = sectors_of(path_table(false).size());
  iso_root_sectors_ = sectors_of(iso_root().size());
  for (size_t i = 0; i < folders; ++i) iso_folder_sectors_[i] = sectors_of(iso_folder(i).size());
  uint32_t at = kFirstFolderSector;
  little_table_ = at, at += path_table_sectors_;
  big_table_ = at, at += path_table_sectors_;
  iso_root_ = at, at += iso_root_sectors_;
  for (size_t i = 0; i < folders; ++i) iso_folders_[i] = at, at += iso_folder_sectors_[i];
  udf_root_ = at;
  udf_files_.assign(folders, {});
  // One sector for the root's entry, then at least one for its identifiers.
  at += 1 + std::max<uint32_t>(1, sectors_of(udf_root().size()));
  for (size_t i = 0; i < folders; ++i) {
    udf_folders_[i] = at;
    // udf_folder() reads an entry sector for each file, so the zeros must be in place before it is
    // measured; the loop below then gives each file's entry its own sector.
    udf_files_[i].assign(tree_.folders[i].files.size(), 0);
    at += 1 + std::max<uint32_t>(1, sectors_of(udf_folder(i).size()));
    for (uint32_t& entry : udf_files_[i]) entry = at++;
  }
  data_start_ = at;
}

std::vector<RecordedSectors> Layout::records(const std::string& volume, uint32_t data_end) const {
  std::vector<RecordedSectors> out;
  const std::string table = path_table(false);
  // The table's length goes in as exact bytes, not rounded to sectors. The root folder's first
  // record, the one named "\0", is 34 bytes long and is repeated inside the volume descriptor.
  iso9660::PrimaryVolume pvd{volume, made_, data_end + 1, static_cast<uint32_t>(table.size()), little_table_,
                             big_table_, iso_root().substr(0, 34)};
  out.push_back({iso9660::kFirstDescriptor, iso9660::primary_volume(pvd)});
  out.push_back({iso9660::kFirstDescriptor + 1, iso9660::set_terminator()});
  uint32_t at = iso9660::kFirstDescriptor + 2;
  for (const char* id : {"BEA01", "NSR02", "TEA01"}) out.push_back({at++, iso9660::recognition(id)});

  udf::Volume v;
  v.name = volume, v.made = made_;
  // The partition stops before data_end, which leaves the closing anchor outside it.
  v.partition_start = kPartitionStart, v.partition_blocks = data_end - kPartitionStart;
  v.file_set_block = 0, v.integrity = {kIntegrity, 2};
  for (const ImageFolder& f : tree_.folders) v.files += static_cast<uint32_t>(f.files.size());
  v.folders = static_cast<uint32_t>(tree_.folders.size()) + 1;
  v.next_unique_id = next_id();
  // The two sequences hold the same facts but are built separately, because each descriptor's tag
  // carries the sector it lies in.
  for (uint32_t first : {kMainSequence, kReserveSequence})
    for (int i = 0; i < udf::kVolumeDescriptors; ++i)
      out.push_back({first + i, udf::volume_descriptor(i, v, first)});
  out.push_back({kIntegrity, udf::integrity(v, kIntegrity)});
  out.push_back({kIntegrity + 1, udf::terminator(kIntegrity + 1)});
  const udf::Extent main{kMainSequence, kSequenceSectors}, reserve{kReserveSequence, kSequenceSectors};
  out.push_back({kAnchor, udf::anchor(main, reserve, kAnchor)});
  out.push_back({data_end, udf::anchor(main, reserve, data_end)});
  // Inside the partition, tags carry block numbers, hence 0 here and 1 for the terminator, where
  // the anchors above carry absolute sectors.
  out.push_back({kPartitionStart, udf::file_set(v, block(udf_root_), 0)});
  out.push_back({kPartitionStart + 1, udf::terminator(1)});

  out.push_back({little_table_, table});
  out.push_back({big_table_, path_table(true)});
  out.push_back({iso_root_, iso_root()});
  for (size_t i = 0; i < tree_.folders.size(); ++i) out.push_back({iso_folders_[i], iso_folder(i)});

  const std::string root = udf_root();
  // The root is named as parent by itself and by each folder, so 2 folders make 3 links.
  const uint16_t links = static_cast<uint16_t>(1 + tree_.folders.size());
  out.push_back({udf_root_, udf::file_entry({true, root.size(), block(udf_root_ + 1), links, 0}, made_, block(udf_root_))});
  out.push_back({udf_root_ + 1, root});
  for (size_t i = 0; i < tree_.folders.size(); ++i) {
    const std::string ids = udf_folder(i);
    const uint32_t entry = udf_folders_[i];
    out.push_back({entry, udf::file_entry({true, ids.size(), block(entry + 1), 1, folder_id(i)}, made_, block(entry))});
    out.push_back({entry + 1, ids});
    const ImageFolder& f = tree_.folders[i];
    for (size_t k = 0; k < f.files.size(); ++k) {
      const udf::Entry e{false, f.files[k].bytes, block(f.files[k].sector), 1, file_id(i, k)};
      out.push_back({udf_files_[i][k], udf::file_entry(e, made_, block(udf_files_[i][k]))});
    }
  }
  return out;
}

}  // namespace

// A default time will do, since dates have a fixed length and don't move anything.
uint32_t first_data_sector(const ImageTree& tree) { return Layout(tree, ImageTime{}).data_start(); }

std::vector<RecordedSectors> file_systems(const ImageTree& tree, const std::string& volume, const ImageTime& made,
                                          uint32_t data_end) {
  return Layout(tree, made).records(volume, data_end);
}

}  // namespace lumauth::iso

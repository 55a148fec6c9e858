#include "window/row_store.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace sweep {

namespace {

enum RowFlag : std::uint8_t {
  kNameIsNative = 1,  // the name's bytes are the native name's; the text is made from them
  kSuffixMade = 2,    // column 1 is the name's last three bytes
  kSizeMade = 4,      // column 2 is the size printed
  kOwnTexts = 8,      // some cell has a text of its own
  kOtherSource = 16,  // the source is kept whole beside the row
};

// A row keeps its name's length in 10 bits and its folder's place in 9; a longer name, or
// a folder beyond the 511th, is kept beside the row instead. File names are at most 255
// characters on both systems (510 bytes in UTF-16), so only a name made up by the program
// itself goes beside.
constexpr std::size_t kLongestName = (1u << 10) - 1;
constexpr std::size_t kMostFolders = (1u << 9) - 1;
constexpr std::size_t kMostStatuses = std::numeric_limits<std::uint8_t>::max();

}  // namespace

struct RowStore::Row {
  Row() : nameLength(0), status(0), folder(0), flags(0) {}
  std::uint32_t nameAt = 0;  // where the name starts in the names
  float kilobytes = 0;
  std::uint32_t nameLength : 10;
  std::uint32_t status : 8;   // a place in statuses_
  std::uint32_t folder : 9;   // a place in folders_, plus one; 0 for none
  std::uint32_t flags : 5;
};

static_assert(sizeof(float) == 4);

// The names, one after another in blocks of a megabyte, none of them split between two.
class RowStore::Arena {
 public:
  std::uint64_t Add(const void* bytes, std::size_t size) {
    if (used_ + size > kBlock) {
      blocks_.push_back(std::make_unique<char[]>(kBlock));
      used_ = 0;
    }
    std::memcpy(blocks_.back().get() + used_, bytes, size);
    const std::uint64_t at = (blocks_.size() - 1) * kBlock + used_;
    used_ += size;
    return at;
  }
  const char* At(std::uint64_t at) const { return blocks_[at / kBlock].get() + at % kBlock; }
  // Whether the next name would start where a row can say: below 4 GiB.
  bool HasRoom() const { return (blocks_.size() + 1) * kBlock <= (std::uint64_t{1} << 32); }

 private:
  static constexpr std::size_t kBlock = 1 << 20;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t used_ = kBlock;
};

int RowStore::Count() const { return static_cast<int>(rows_.size()); }

RowStore::RowStore() : names_(std::make_unique<Arena>()), statuses_{Text()} {
  static_assert(sizeof(Row) == 12, "a row is three words");
}
RowStore::~RowStore() = default;

int RowStore::Add(const Text& name, const RowSource& source) {
  const int index = Count();
  Row& row = rows_.emplace_back();
  const std::size_t nativeBytes = source.name.size() * sizeof(platform::NativeName::value_type);
  const bool nativeIsName = !source.name.empty() && nativeBytes <= kLongestName && names_->HasRoom() &&
                            platform::NativeIsText(source.name, name);
  if (nativeIsName) {
    row.nameAt = static_cast<std::uint32_t>(names_->Add(source.name.data(), nativeBytes));
    row.nameLength = static_cast<std::uint32_t>(nativeBytes);
    row.flags |= kNameIsNative;
  } else if (name.size() <= kLongestName && names_->HasRoom()) {
    row.nameAt = static_cast<std::uint32_t>(names_->Add(name.data(), name.size()));
    row.nameLength = static_cast<std::uint32_t>(name.size());
  } else {
    texts_[Key(index, 0)] = name;
    row.flags |= kOwnTexts;
  }

  if (source.folder && source.folder.get() == lastFolder_) {
    // Most often the folder of the row before, whose place is known without a lookup.
    row.folder = lastPlace_;
  } else if (source.folder) {
    const auto known = folderPlaces_.find(source.folder.get());
    if (known != folderPlaces_.end()) {
      row.folder = known->second;
    } else if (folders_.size() < kMostFolders) {
      folders_.push_back(source.folder);
      row.folder = static_cast<std::uint16_t>(folders_.size());
      folderPlaces_.emplace(source.folder.get(), static_cast<std::uint16_t>(row.folder));
    }
    if (row.folder != 0) {
      lastFolder_ = source.folder.get();
      lastPlace_ = static_cast<std::uint16_t>(row.folder);
    }
  }
  const bool held = (source.name.empty() || nativeIsName) && (!source.folder || row.folder != 0);
  if (!held) {
    otherSources_[index] = source;
    row.flags |= kOtherSource;
  }
  return index;
}

int RowStore::AppendListed(const Text& name, const RowSource& source, float kilobytes) {
  const int index = Add(name, source);
  Row& row = rows_.back();
  row.kilobytes = kilobytes;
  row.flags |= kSizeMade;
  // A name kept beside the row keeps its suffix beside it too.
  if (row.flags & kOwnTexts) texts_[Key(index, 1)] = LastThreeBytes(name);
  else row.flags |= kSuffixMade;
  return index;
}

Text RowStore::Name(const Row& row) const {
  if (row.nameLength == 0) return Text();  // none in the names, which may have no block yet
  const char* bytes = names_->At(row.nameAt);
  if (!(row.flags & kNameIsNative)) return Text(bytes, row.nameLength);
  platform::NativeName native(row.nameLength / sizeof(platform::NativeName::value_type), 0);
  std::memcpy(native.data(), bytes, row.nameLength);
  return platform::TextFromNative(native);
}

void RowStore::Set(int index, int column, const Text& text) {
  Row& row = rows_[static_cast<std::size_t>(index)];
  bool made = false;
  switch (column) {
    case 1:
      row.flags &= static_cast<std::uint8_t>(~kSuffixMade);
      if (text == LastThreeBytes(Name(row))) row.flags |= kSuffixMade;
      made = (row.flags & kSuffixMade) || text.empty();
      break;
    case 2:
      made = (row.flags & kSizeMade) && text == FloatToText(row.kilobytes);
      if (!made) row.flags &= static_cast<std::uint8_t>(~kSizeMade);
      made = made || text.empty();
      break;
    case 3: {
      auto found = std::find(statuses_.begin(), statuses_.end(), text);
      if (found == statuses_.end() && statuses_.size() <= kMostStatuses)
        found = statuses_.insert(statuses_.end(), text);
      made = found != statuses_.end();
      row.status = made ? static_cast<std::uint32_t>(found - statuses_.begin()) : 0;
      break;
    }
    default:
      break;
  }
  if (made) {
    if (row.flags & kOwnTexts) texts_.erase(Key(index, column));
    return;
  }
  texts_[Key(index, column)] = text;
  row.flags |= kOwnTexts;
}

Text RowStore::Get(int index, int column) const {
  const Row& row = rows_[static_cast<std::size_t>(index)];
  if (row.flags & kOwnTexts) {
    const auto own = texts_.find(Key(index, column));
    if (own != texts_.end()) return own->second;
  }
  switch (column) {
    case 0:
      return Name(row);
    case 1:
      return row.flags & kSuffixMade ? LastThreeBytes(Name(row)) : Text();
    case 2:
      return row.flags & kSizeMade ? FloatToText(row.kilobytes) : Text();
    case 3:
      return statuses_[row.status];
    default:
      return {};
  }
}

RowSource RowStore::Source(int index) const {
  RowSource source;
  CopySource(index, source);
  return source;
}

void RowStore::CopySource(int index, RowSource& into) const {
  const Row& row = rows_[static_cast<std::size_t>(index)];
  if (row.flags & kOtherSource) {
    into = otherSources_.at(index);
    return;
  }
  // The folder is most often the one the previous row had: then nothing changes hands.
  const std::shared_ptr<const platform::FolderPin>* folder = row.folder ? &folders_[row.folder - 1u] : nullptr;
  if (!folder) into.folder.reset();
  else if (into.folder != *folder) into.folder = *folder;
  into.name.resize(row.flags & kNameIsNative ? row.nameLength / sizeof(platform::NativeName::value_type) : 0);
  if (row.flags & kNameIsNative) std::memcpy(into.name.data(), names_->At(row.nameAt), row.nameLength);
}

}  // namespace sweep

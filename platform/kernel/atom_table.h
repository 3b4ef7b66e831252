// A table of names shared by all processes of the user: each name gets a number in
// 0xC000..0xFFFF, the same in every process that adds the same name, whatever its letter case.
//
// The table lives in a text file: one name per line, each line ending in LF, in the order in which
// the names were first added. The name on line n (counting from 0) has the number 0xC000 + n.
// Names compare without regard to ASCII case and the first matching line wins. Every look-up holds
// an exclusive flock on the file itself, so processes adding names at the same moment agree, and a
// lock held by a process that dies is released by the kernel. The file only grows, so a number
// once given never changes. A last line without its LF (left by a writer that died mid-write) does
// not count; the next writer cuts it off before it appends.
//
// Each table object also remembers, in memory, the numbers it has already given.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/types.h"

namespace platform {

class AtomTable {
 public:
  static constexpr UINT kFirstNumber = 0xC000;
  static constexpr UINT kCapacity = 0x4000;
  static constexpr std::size_t kMaxNameBytes = 255;

  // `file` is the shared table file; an empty path makes a table that gives no numbers.
  explicit AtomTable(std::string file);

  // The number for `name`, adding it to the file when it is new. 0 when the name is empty, longer
  // than kMaxNameBytes, holds CR, LF or NUL, when the table is full (errno ENOSPC), or when the
  // file cannot be read or written (errno says why).
  UINT add(std::string_view name);

  const std::string& file() const { return file_; }

 private:
  UINT find_or_append(std::string_view name) const;

  std::string file_;
  std::mutex mutex_;
  std::unordered_map<std::string, UINT> known_;  // keyed by the name in ASCII lower case
};

// The shared table file of this user's processes, in the runtime directory; empty when that
// directory is not available.
std::string shared_atom_table_file();

}  // namespace platform

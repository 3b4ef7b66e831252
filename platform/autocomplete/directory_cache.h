// One directory's entries as the suggestions need them, read once and kept while the completion
// stays in that directory with the same word.
//
// Reading is bounded so that a huge or slow directory never holds up typing: it stops after
// `most_entries` names or after `longest`, whichever comes first, and says that it stopped.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform::autocomplete {

struct DirectoryEntry {
  std::string name;
  bool directory = false;  // a directory, or a symbolic link to one
};

struct DirectoryContents {
  // Sorted without regard to case; "." and ".." are left out, and so are names a single-line
  // box cannot hold (control characters).
  std::vector<DirectoryEntry> entries;
  bool complete = true;  // false: reading stopped at a limit and there are more entries
};

struct ReadLimits {
  std::size_t most_entries = 10000;
  std::chrono::milliseconds longest{20};
};

// An unreadable or vanished directory gives no entries and counts as complete.
DirectoryContents read_directory(const std::string& directory, const ReadLimits& limits);

class DirectoryCache {
 public:
  explicit DirectoryCache(ReadLimits limits = {}) : limits_(limits) {}

  // The entries of `directory` (an absolute path) for the word that begins at `word_start` of the
  // text; read again only when the directory or the word changed, or after forget().
  const DirectoryContents& contents(const std::string& directory, std::size_t word_start);
  void forget() { key_.reset(); }

 private:
  struct Key {
    std::string directory;
    std::size_t word_start = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };

  ReadLimits limits_;
  std::optional<Key> key_;
  DirectoryContents contents_;
};

}  // namespace platform::autocomplete

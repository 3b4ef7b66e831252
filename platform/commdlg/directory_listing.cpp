/*
 * Reads a directory in one pass, parts its entries into files and directories, then sorts both
 * lists. Directory reads and kind checks report through error codes, so an entry whose kind cannot
 * be told is left out, and a read that fails midway keeps what was gathered.
 */
#include "commdlg/directory_listing.h"

#include <strings.h>

#include <algorithm>
#include <system_error>

#include "commdlg/file_filter.h"

namespace platform::commdlg {
namespace {

bool caseless_less(const std::string& a, const std::string& b) {
  const int folded = strcasecmp(a.c_str(), b.c_str());
  // Names that differ only in case, such as "README" and "readme", fall back to byte order, which
  // keeps the result independent of the reading order.
  return folded != 0 ? folded < 0 : a < b;
}

}  // namespace

DirectoryListing list_directory(const std::filesystem::path& directory,
                                const std::vector<std::string>& patterns) {
  DirectoryListing listing;
  std::error_code error;
  std::filesystem::directory_iterator entries(directory, error);
  if (error)
    return listing;
  for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    if (error)
      break;
    const std::filesystem::directory_entry& entry = *entries;
    std::string name = entry.path().filename().string();
    if (name.empty() || name.front() == '.')
      continue;
    std::error_code kind_error;
    if (entry.is_directory(kind_error)) {
      listing.directories.push_back(std::move(name));
    } else if (entry.is_regular_file(kind_error) && matches_any(name, patterns)) {
      listing.files.push_back(std::move(name));
    }
  }
  std::sort(listing.files.begin(), listing.files.end(), caseless_less);
  std::sort(listing.directories.begin(), listing.directories.end(), caseless_less);
  return listing;
}

}  // namespace platform::commdlg

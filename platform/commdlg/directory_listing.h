// What the open-file dialog shows of one directory: the files that match the filter and the
// directories to go into, each sorted without regard to case. Hidden entries (a name starting with
// ".") are left out.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform::commdlg {

struct DirectoryListing {
  std::vector<std::string> files;
  std::vector<std::string> directories;  // names only; the parent is not among them
};

// An unreadable directory gives an empty listing.
DirectoryListing list_directory(const std::filesystem::path& directory,
                                const std::vector<std::string>& patterns);

}  // namespace platform::commdlg

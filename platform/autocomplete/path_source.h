// Suggestions that complete a path at the end of a command's text, from the directory it names.
//
// The path is the whole text when the text has a directory part (up to its last '/') that names an
// existing directory, so directory names with blanks complete; failing that, the text after the
// first blank whose rest has an existing directory part (a path with blanks after other text), and
// otherwise the text after the last blank. A relative path is taken from the current directory.
// Each suggestion is the whole text with the path's last part completed: what comes before the
// path is kept as typed, and a directory ends in '/'. Hidden entries are offered only when the
// typed part begins with '.'. Without a '/' in the path the current directory is used only while
// it has fewer entries than the cache reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "autocomplete/directory_cache.h"

namespace platform::autocomplete {

struct Suggestions {
  std::vector<std::string> rows;
  bool more = false;  // a directory had more entries than were read
};

Suggestions path_suggestions(std::string_view text, DirectoryCache& directories);

}  // namespace platform::autocomplete

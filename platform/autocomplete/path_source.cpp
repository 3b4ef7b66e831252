#include "autocomplete/path_source.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "autocomplete/directory_faults.h"

namespace platform::autocomplete {

namespace {

// The path at the end of a text: where it begins, its directory part as typed (up to and including
// the last '/', possibly empty) and the part of a name typed after it.
struct PathWord {
  std::size_t start = 0;
  std::string_view directory;
  std::string_view name_prefix;
};

PathWord split_path(std::string_view text, std::size_t start) {
  std::string_view word = text.substr(start);
  std::size_t slash = word.rfind('/');
  if (slash == std::string_view::npos)
    return {start, {}, word};
  return {start, word.substr(0, slash + 1), word.substr(slash + 1)};
}

std::optional<std::string> current_directory() {
  std::string buffer(256, '\0');
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE)
      return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  return buffer;
}

// The directory part as an absolute path; nothing when the current directory cannot be known.
std::optional<std::string> absolute_directory(std::string_view directory) {
  if (!directory.empty() && directory.front() == '/')
    return std::string(directory);
  std::optional<std::string> current = current_directory();
  if (!current)
    return std::nullopt;
  return *current + "/" + std::string(directory);
}

bool is_existing_directory(std::string_view directory) {
  std::optional<std::string> path = absolute_directory(directory);
  struct stat status {};
  return path && ::stat(path->c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Tried from the left, so the whole text wins and a directory name with blanks is taken whole.
PathWord path_at_end(std::string_view text) {
  for (std::size_t start = 0; start < text.size();) {
    PathWord word = split_path(text, start);
    if (!word.directory.empty() && is_existing_directory(word.directory))
      return word;
    std::size_t blank = text.find(' ', start);
    if (blank == std::string_view::npos)
      break;
    start = blank + 1;
  }
  std::size_t blank = text.rfind(' ');
  return split_path(text, blank == std::string_view::npos ? 0 : blank + 1);
}

bool offered(const DirectoryEntry& entry, std::string_view prefix) {
  bool hidden = entry.name.front() == '.';
  bool asked_for_hidden = !prefix.empty() && prefix.front() == '.';
  return (!hidden || asked_for_hidden) && std::string_view(entry.name).starts_with(prefix);
}

}  // namespace

Suggestions path_suggestions(std::string_view text, DirectoryCache& directories) {
  wait_while_directory_reads_held();
  Suggestions result;
  PathWord path = path_at_end(text);
  if (path.directory.empty() && path.name_prefix.empty())
    return result;
  std::optional<std::string> directory = absolute_directory(path.directory);
  if (!directory)
    return result;
  const DirectoryContents& contents = directories.contents(*directory, path.start);
  if (path.directory.empty() && !contents.complete)
    return result;
  std::string_view kept = text.substr(0, path.start + path.directory.size());
  for (const DirectoryEntry& entry : contents.entries) {
    if (!offered(entry, path.name_prefix))
      continue;
    std::string row(kept);
    row += entry.name;
    if (entry.directory)
      row += '/';
    result.rows.push_back(std::move(row));
  }
  result.more = !contents.complete;
  return result;
}

}  // namespace platform::autocomplete

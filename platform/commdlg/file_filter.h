// The open-file dialog's filters: the pairs of a filter list ("Executables", "*.exe;*.com") and
// the matching of file names against patterns, without regard to ASCII case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::commdlg {

struct FileFilter {
  std::string name;
  std::string patterns;  // as given: one or more patterns separated by ";"
};

// The pairs of NUL-terminated strings that end with an empty string; an unpaired name is dropped.
std::vector<FileFilter> parse_filter_list(const char* list);

// "*.exe; *.com" gives "*.exe" and "*.com"; empty parts are dropped.
std::vector<std::string> split_patterns(std::string_view patterns);

bool has_wildcards(std::string_view text);

// "*" any run of bytes, "?" any one character; "*.*" matches every name, as it always has.
bool matches_pattern(std::string_view name, std::string_view pattern);
bool matches_any(std::string_view name, const std::vector<std::string>& patterns);

}  // namespace platform::commdlg

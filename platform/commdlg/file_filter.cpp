/*
 * Splits filter lists and pattern lists, and matches names against single patterns. matches_any()
 * stops at the first pattern that matches_pattern() accepts, and that leaves all but one special
 * pattern to match_from(). Wildcards step over the name by whole UTF-8 characters, literal text by
 * bytes.
 */
#include "commdlg/file_filter.h"
#include "base/utf8.h"

#include <cstring>

namespace platform::commdlg {
namespace {

char fold(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  return text;
}

// Length of the UTF-8 character that starts at `at`.
std::size_t character_length(std::string_view text, std::size_t at) {
  return platform::utf8::next_boundary(text, at) - at;
}

bool match_from(std::string_view name, std::string_view pattern) {
  // Iterative matching with one remembered star: linear in practice, never exponential.
  std::size_t n = 0;
  std::size_t p = 0;
  std::size_t star = std::string_view::npos;
  std::size_t star_name = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      // The star matches nothing at first; both places are kept so that it can be widened later.
      star = p++;
      star_name = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      n += character_length(name, n);
      ++p;
    } else if (p < pattern.size() && fold(pattern[p]) == fold(name[n])) {
      ++n;
      ++p;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last star takes one more character and the pattern behind it is tried
      // afresh. With "*.c" and "a.b.c" the star grows to "a", fails at "b", and grows on until it
      // holds "a.b".
      p = star + 1;
      star_name += character_length(name, star_name);
      n = star_name;
    } else {
      return false;
    }
  }
  // The name is used up, so only stars may remain: "a*" matches "a", but "a?" does not.
  while (p < pattern.size() && pattern[p] == '*')
    ++p;
  return p == pattern.size();
}

}  // namespace

std::vector<FileFilter> parse_filter_list(const char* list) {
  std::vector<FileFilter> filters;
  if (list == nullptr)
    return filters;
  while (*list != '\0') {
    const char* name = list;
    const char* patterns = name + std::strlen(name) + 1;
    // Reached at the list's closing empty string after an unpaired name; a pair with empty
    // patterns ends the list too.
    if (*patterns == '\0')
      break;
    filters.push_back(FileFilter{name, patterns});
    list = patterns + std::strlen(patterns) + 1;
  }
  return filters;
}

std::vector<std::string> split_patterns(std::string_view patterns) {
  std::vector<std::string> parts;
  while (true) {
    const std::size_t end = patterns.find(';');
    const std::string_view part = trim(patterns.substr(0, end));
    if (!part.empty())
      parts.emplace_back(part);
    if (end == std::string_view::npos)
      break;
    patterns.remove_prefix(end + 1);
  }
  return parts;
}

bool has_wildcards(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

bool matches_pattern(std::string_view name, std::string_view pattern) {
  // Matched as written, it would demand a dot and miss a name such as "README".
  if (pattern == "*.*")
    return true;
  return match_from(name, pattern);
}

bool matches_any(std::string_view name, const std::vector<std::string>& patterns) {
  for (const std::string& pattern : patterns) {
    if (matches_pattern(name, pattern))
      return true;
  }
  return false;
}

}  // namespace platform::commdlg

// One line of a settings file as the profile engine reads it, and the text rules shared by
// reading and writing (blanks, quotes, case-blind names).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace win16::profile {

enum class LineKind {
  blank,    // nothing but blanks
  comment,  // first non-blank character is ';'
  section,  // "[name]", anything after the ']' ignored; "[name" without one ends at the line end
  entry,    // "key=value"
  other,    // anything else (no '='); kept, never matched
};

struct ParsedLine {
  LineKind kind = LineKind::other;
  std::string_view name;   // section or key name, blanks trimmed
  std::string_view value;  // entry value: blanks trimmed, one matching pair of quotes removed
  // Where the stored value text starts in the line: after the '=' and the blanks that follow it.
  // A write replaces the line from here on, so the key as spelled in the file stays untouched.
  std::size_t valueStart = 0;
};

// `content` is the line without its ending ("\n", "\r\n" or a bare "\r").
ParsedLine parse_line(std::string_view content);

// Blanks are spaces and tabs. Names and values in the file are read with blanks trimmed.
bool is_blank(char c);
std::string_view trim(std::string_view text);

// A caller's section or key name loses its spaces at either end and nothing else: a name that
// still holds a tab, vertical tab, CR or LF names nothing in any file (nothing when it does).
std::optional<std::string_view> caller_name(std::string_view name);

// Removes one matching pair of surrounding double or single quotes.
std::string_view unquote(std::string_view text);

// ASCII letters compared without regard to case; every other byte exactly.
bool equal_ignoring_case(std::string_view a, std::string_view b);

}  // namespace win16::profile

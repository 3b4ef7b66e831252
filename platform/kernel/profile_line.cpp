/*
 * Sorts a line by its first non-blank character, then by whether it holds an '=', and cuts out the
 * name and value. The results are views into the caller's text, so they are good only while that
 * text lives.
 */
#include "kernel/profile_line.h"

namespace win16::profile {

namespace {

char ascii_lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

ParsedLine line_of_kind(LineKind kind) {
  ParsedLine line;
  line.kind = kind;
  return line;
}

std::size_t first_non_blank(std::string_view text, std::size_t from) {
  while (from < text.size() && is_blank(text[from])) {
    ++from;
  }
  return from;
}

ParsedLine parse_section_header(std::string_view content, std::size_t open) {
  std::size_t close = content.find(']', open + 1);
  ParsedLine line = line_of_kind(LineKind::section);
  // substr clips a count that runs past the end, so npos takes the rest of the line: "[ab" gives
  // ab.
  line.name =
      trim(content.substr(open + 1, close == std::string_view::npos ? close : close - open - 1));
  return line;
}

ParsedLine parse_entry(std::string_view content, std::size_t equals) {
  std::size_t valueStart = first_non_blank(content, equals + 1);
  ParsedLine line = line_of_kind(LineKind::entry);
  line.name = trim(content.substr(0, equals));
  // Blanks go before quotes, so quoted blanks survive: in `a = " b "` the '=' is at 2, valueStart
  // is 4 and the value is b with a blank on each side.
  line.value = unquote(trim(content.substr(valueStart)));
  line.valueStart = valueStart;
  return line;
}

}  // namespace

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && is_blank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

std::optional<std::string_view> caller_name(std::string_view name) {
  while (!name.empty() && name.front() == ' ') {
    name.remove_prefix(1);
  }
  while (!name.empty() && name.back() == ' ') {
    name.remove_suffix(1);
  }
  // Only spaces were stripped above, so a tab at either end is still here and rejects the name
  // too.
  if (name.find_first_of("\t\v\r\n") != std::string_view::npos) {
    return std::nullopt;
  }
  return name;
}

std::string_view unquote(std::string_view text) {
  // The length test keeps a lone quote from pairing with itself.
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
      text.back() == text.front()) {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) {
      return false;
    }
  }
  return true;
}

ParsedLine parse_line(std::string_view content) {
  std::size_t start = first_non_blank(content, 0);
  if (start == content.size()) {
    return line_of_kind(LineKind::blank);
  }
  if (content[start] == ';') {
    return line_of_kind(LineKind::comment);
  }
  if (content[start] == '[') {
    return parse_section_header(content, start);
  }
  // Comments and headers are settled by now, so an '=' inside them never makes an entry; "=x" is
  // an entry with an empty name.
  std::size_t equals = content.find('=');
  if (equals == std::string_view::npos) {
    return line_of_kind(LineKind::other);
  }
  return parse_entry(content, equals);
}

}  // namespace win16::profile

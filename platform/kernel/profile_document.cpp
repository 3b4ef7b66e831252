/*
 * Holds a settings file as its raw bytes and edits them in place, so the text around a change
 * stays as it was. There is no index: look-ups walk the lines from the start, cutting them with
 * line_at and reading them with parse_line. A write goes through accepts, then locate, then one of
 * three edits. Line offsets and the views that find returns refer to the present bytes, so a later
 * write makes them stale.
 */
#include "kernel/profile_document.h"

#include <cstring>
#include <utility>

#include "kernel/profile_line.h"

namespace win16::profile {

namespace {

bool has_line_breaking_byte(std::string_view text) {
  // The length is given because the literal holds a NUL: without it the view would end there and a
  // NUL in the text would go unnoticed.
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool needs_quotes(std::string_view value) {
  if (value.empty()) {
    return false;
  }
  // Quotes keep what a read would otherwise lose: blanks at either end, or characters that unquote
  // would strip from the value itself.
  return is_blank(value.front()) || is_blank(value.back()) || unquote(value).size() != value.size();
}

std::string stored_text(std::string_view value) {
  if (!needs_quotes(value)) {
    return std::string(value);
  }
  std::string quoted;
  quoted.reserve(value.size() + 2);
  quoted += '"';
  quoted += value;
  quoted += '"';
  return quoted;
}

}  // namespace

ProfileDocument::ProfileDocument(std::string bytes) : bytes_(std::move(bytes)) {}

// A line ends at LF, at CRLF, or at a CR on its own. `nextNewline` is where the next LF at or
// after `begin` is (npos for none), found again only once a walk over the lines has passed it, so
// that a file of lone CRs is not searched to its end for every line.
ProfileDocument::Line ProfileDocument::line_at(std::size_t begin,
                                               std::optional<std::size_t>& nextNewline) const {
  // An empty optional means not searched yet, while npos means searched and no LF ahead, so npos
  // must not start a new search.
  if (!nextNewline || (*nextNewline != std::string::npos && *nextNewline < begin)) {
    nextNewline = bytes_.find('\n', begin);
  }
  std::size_t newline = *nextNewline;
  std::size_t limit = newline == std::string::npos ? bytes_.size() : newline;
  Line line{begin};
  const void* cr = std::memchr(bytes_.data() + begin, '\r', limit - begin);
  if (cr != nullptr) {
    std::size_t at = static_cast<std::size_t>(static_cast<const char*>(cr) - bytes_.data());
    line.length = at - begin;
    // In "a=1\r\n" the CR is at 3 and the LF at 4, so the ending is 2 bytes long. In "a\rb\n" the
    // CR is at 1 and the LF at 3, so the CR ends the line alone.
    line.endingLength = at + 1 == newline ? 2 : 1;
  } else if (newline == std::string::npos) {
    line.length = bytes_.size() - begin;
  } else {
    line.length = newline - begin;
    line.endingLength = 1;
  }
  return line;
}

ProfileDocument::Line ProfileDocument::line_at(std::size_t begin) const {
  std::optional<std::size_t> nextNewline;
  return line_at(begin, nextNewline);
}

// The bytes must not be empty, since back() needs a character; append_section checks that first.
// In "a\nb\n" the final LF is set aside, the search back from index 2 finds the LF at 1, and the
// last line begins at 2.
ProfileDocument::Line ProfileDocument::last_line() const {
  std::size_t searchEnd = bytes_.size();
  if (bytes_.ends_with("\r\n")) {
    searchEnd -= 2;
  } else if (bytes_.back() == '\n' || bytes_.back() == '\r') {
    searchEnd -= 1;
  }
  // For a file of just "\n" searchEnd is 0, and subtracting 1 would wrap round and find that same
  // ending again.
  std::size_t ending =
      searchEnd == 0 ? std::string::npos : bytes_.find_last_of("\r\n", searchEnd - 1);
  return line_at(ending == std::string::npos ? 0 : ending + 1);
}

// The visitor returns false to stop the walk. Even an empty line has its ending, so each step
// moves on by at least one byte and the loop ends.
template <class Visit>
void ProfileDocument::for_each_line(Visit visit) const {
  std::optional<std::size_t> nextNewline;
  for (std::size_t begin = 0; begin < bytes_.size();) {
    Line line = line_at(begin, nextNewline);
    if (!visit(line, parse_line(content(line)))) {
      return;
    }
    begin = line.end();
  }
}

std::string_view ProfileDocument::content(const Line& line) const {
  return std::string_view(bytes_).substr(line.begin, line.length);
}

// The first line decides for the whole file. An empty file, or one whose first line ends in a lone
// CR or not at all, gets LF.
std::string_view ProfileDocument::line_ending() const {
  return !bytes_.empty() && line_at(0).endingLength == 2 ? "\r\n" : "\n";
}

// Expects names that caller_name has already passed. Only the first section that matches counts,
// and the next header of any name ends it. The walk goes on past the matching entry to find the
// section's last one, after which a new key is inserted, ahead of any other lines that close the
// section.
ProfileDocument::Placement ProfileDocument::locate(std::string_view section,
                                                   std::string_view key) const {
  Placement placement;
  for_each_line([&](const Line& line, const ParsedLine& parsed) {
    if (parsed.kind == LineKind::section) {
      if (placement.section) {
        return false;
      }
      if (equal_ignoring_case(parsed.name, section)) {
        placement.section = line;
      }
    } else if (placement.section && parsed.kind == LineKind::entry) {
      placement.lastEntry = line;
      if (!placement.entry && equal_ignoring_case(parsed.name, key)) {
        placement.entry = line;
      }
    }
    return true;
  });
  return placement;
}

// Takes the first matching key in the first matching section, the same entry that locate picks, so
// a read after a write sees the written one even when the file holds duplicates.
std::optional<std::string_view> ProfileDocument::find(std::string_view section,
                                                      std::string_view key) const {
  std::optional<std::string_view> sectionName = caller_name(section);
  std::optional<std::string_view> keyName = caller_name(key);
  if (!sectionName || !keyName) {
    return std::nullopt;
  }
  bool inSection = false;
  std::optional<std::string_view> found;
  for_each_line([&](const Line&, const ParsedLine& parsed) {
    if (parsed.kind == LineKind::section) {
      if (inSection) {
        return false;
      }
      inSection = equal_ignoring_case(parsed.name, *sectionName);
    } else if (inSection && parsed.kind == LineKind::entry &&
               equal_ignoring_case(parsed.name, *keyName)) {
      found = parsed.value;
      return false;
    }
    return true;
  });
  return found;
}

bool ProfileDocument::accepts(std::string_view section, std::string_view key,
                              std::string_view value) {
  // A line break in the value would spill into a line of its own: "1\n[b]" would add a section
  // header.
  if (has_line_breaking_byte(value)) {
    return false;
  }
  // Names that no read could reach again are refused too.
  std::optional<std::string_view> sectionName = caller_name(section);
  std::optional<std::string_view> keyName = caller_name(key);
  if (!sectionName || !keyName || has_line_breaking_byte(*sectionName) ||
      has_line_breaking_byte(*keyName)) {
    return false;
  }
  // The name is written between brackets with no escaping, so "a]b" would become "[a]b]".
  if (sectionName->find(']') != std::string_view::npos) {
    return false;
  }
  // Key "a=b" with value "1" would be stored as "a=b=1", just like key "a" with value "b=1". An
  // empty key is let through, and testing for it first keeps front() off an empty view.
  return keyName->find('=') == std::string_view::npos &&
         (keyName->empty() || (keyName->front() != '[' && keyName->front() != ';'));
}

bool ProfileDocument::set(std::string_view section, std::string_view key, std::string_view value) {
  if (!accepts(section, key, value)) {
    return false;
  }
  // Both can be dereferenced because accepts has just refused names for which caller_name gives
  // nothing.
  section = *caller_name(section);
  key = *caller_name(key);
  std::string stored = stored_text(value);
  Placement placement = locate(section, key);
  if (placement.entry) {
    replace_value(*placement.entry, stored);
  } else if (placement.section) {
    std::string entryText = std::string(key) + "=" + stored;
    // A section without entries gets its first one directly below the header.
    insert_after(placement.lastEntry.value_or(*placement.section), entryText);
  } else {
    append_section(section, std::string(key) + "=" + stored);
  }
  return true;
}

void ProfileDocument::replace_value(const Line& line, std::string_view stored) {
  std::size_t valueStart = parse_line(content(line)).valueStart;
  std::string rewritten(stored);
  if (line.endingLength == 0) {
    rewritten += line_ending();  // a rewritten last line ends as a new one would
  }
  // Only the bytes from the value on are replaced, so the key's spelling and the line ending stay.
  // For "Key=old" at offset 10 with valueStart 4, that is 3 bytes at 14.
  bytes_.replace(line.begin + valueStart, line.length - valueStart, rewritten);
}

// With a file of just "[a]", adding "x=1" gives "[a]\nx=1\n".
void ProfileDocument::insert_after(const Line& line, std::string_view text) {
  std::string_view ending = line_ending();
  std::string inserted;
  if (line.endingLength == 0) {
    inserted += ending;  // the last line had no newline; the new line needs one before it
  }
  inserted += text;
  inserted += ending;
  bytes_.insert(line.end(), inserted);
}

void ProfileDocument::append_section(std::string_view section, std::string_view entryText) {
  std::string_view ending = line_ending();
  std::string appended;
  if (!bytes_.empty()) {
    // Without this ending the header would join an unfinished last line: "a=1" would become
    // "a=1[s]".
    if (last_line().endingLength == 0) {
      appended += ending;
    }
  }
  appended += "[";
  appended += section;
  appended += "]";
  appended += ending;
  appended += entryText;
  appended += ending;
  bytes_ += appended;
}

// Lists entries in file order, duplicates included, though find reaches only the first. Those
// ahead of any header carry no section.
std::vector<ProfileDocument::Entry> ProfileDocument::entries() const {
  std::vector<Entry> result;
  std::optional<std::string_view> section;
  for_each_line([&](const Line&, const ParsedLine& parsed) {
    if (parsed.kind == LineKind::section) {
      section = parsed.name;
    } else if (parsed.kind == LineKind::entry) {
      result.push_back({section, parsed.name, parsed.value});
    }
    return true;
  });
  return result;
}

}  // namespace win16::profile

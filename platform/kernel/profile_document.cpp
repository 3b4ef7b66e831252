#include "kernel/profile_document.h"

#include "kernel/profile_line.h"

namespace win16::profile {

namespace {

bool has_line_breaking_byte(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool needs_quotes(std::string_view value) {
  if (value.empty()) {
    return false;
  }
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

ProfileDocument::ProfileDocument(std::string bytes) : bytes_(std::move(bytes)) {
  index_lines();
}

void ProfileDocument::index_lines() {
  lines_.clear();
  std::size_t begin = 0;
  while (begin < bytes_.size()) {
    std::size_t newline = bytes_.find('\n', begin);
    Line line{begin};
    if (newline == std::string::npos) {
      line.length = bytes_.size() - begin;
      begin = bytes_.size();
    } else {
      bool crlf = newline > begin && bytes_[newline - 1] == '\r';
      line.endingLength = crlf ? 2 : 1;
      line.length = newline + 1 - begin - line.endingLength;
      begin = newline + 1;
    }
    lines_.push_back(line);
  }
}

std::string_view ProfileDocument::content(const Line& line) const {
  return std::string_view(bytes_).substr(line.begin, line.length);
}

std::string_view ProfileDocument::line_ending() const {
  for (const Line& line : lines_) {
    if (line.endingLength != 0) {
      return line.endingLength == 2 ? "\r\n" : "\n";
    }
  }
  return "\n";
}

ProfileDocument::Placement ProfileDocument::locate(std::string_view section,
                                                   std::string_view key) const {
  Placement placement;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    ParsedLine line = parse_line(content(lines_[i]));
    if (line.kind == LineKind::section) {
      if (placement.section) {
        break;
      }
      if (equal_ignoring_case(line.name, section)) {
        placement.section = i;
      }
    } else if (placement.section && line.kind == LineKind::entry) {
      placement.lastEntry = i;
      if (!placement.entry && equal_ignoring_case(line.name, key)) {
        placement.entry = i;
      }
    }
  }
  return placement;
}

std::optional<std::string_view> ProfileDocument::find(std::string_view section,
                                                      std::string_view key) const {
  section = trim(section);
  key = trim(key);
  if (section.empty() || key.empty()) {
    return std::nullopt;  // names a write can never give
  }
  bool inSection = false;
  for (const Line& line : lines_) {
    ParsedLine parsed = parse_line(content(line));
    if (parsed.kind == LineKind::section) {
      if (inSection) {
        return std::nullopt;
      }
      inSection = equal_ignoring_case(parsed.name, section);
    } else if (inSection && parsed.kind == LineKind::entry &&
               equal_ignoring_case(parsed.name, key)) {
      return parsed.value;
    }
  }
  return std::nullopt;
}

bool ProfileDocument::accepts(std::string_view section, std::string_view key,
                              std::string_view value) {
  if (has_line_breaking_byte(section) || has_line_breaking_byte(key) ||
      has_line_breaking_byte(value)) {
    return false;
  }
  section = trim(section);
  key = trim(key);
  if (section.empty() || section.find(']') != std::string_view::npos) {
    return false;
  }
  return !key.empty() && key.find('=') == std::string_view::npos && key.front() != '[' &&
         key.front() != ';';
}

bool ProfileDocument::set(std::string_view section, std::string_view key, std::string_view value) {
  if (!accepts(section, key, value)) {
    return false;
  }
  section = trim(section);
  key = trim(key);
  std::string stored = stored_text(value);
  Placement placement = locate(section, key);
  if (placement.entry) {
    replace_value(*placement.entry, stored);
  } else if (placement.section) {
    std::string entryText = std::string(key) + "=" + stored;
    insert_after(placement.lastEntry.value_or(*placement.section), entryText);
  } else {
    append_section(section, std::string(key) + "=" + stored);
  }
  return true;
}

void ProfileDocument::replace_value(std::size_t lineIndex, std::string_view stored) {
  const Line& line = lines_[lineIndex];
  std::size_t valueStart = parse_line(content(line)).valueStart;
  splice(line.begin + valueStart, line.length - valueStart, stored);
}

void ProfileDocument::insert_after(std::size_t lineIndex, std::string_view text) {
  const Line& line = lines_[lineIndex];
  std::string_view ending = line_ending();
  std::string inserted;
  if (line.endingLength == 0) {
    inserted += ending;  // the last line had no newline; the new line needs one before it
  }
  inserted += text;
  inserted += ending;
  splice(line.begin + line.length + line.endingLength, 0, inserted);
}

void ProfileDocument::append_section(std::string_view section, std::string_view entryText) {
  std::string_view ending = line_ending();
  std::string appended;
  if (!lines_.empty()) {
    const Line& last = lines_.back();
    if (last.endingLength == 0) {
      appended += ending;
    }
    if (parse_line(content(last)).kind != LineKind::blank) {
      appended += ending;  // a blank line between sections
    }
  }
  appended += "[";
  appended += section;
  appended += "]";
  appended += ending;
  appended += entryText;
  appended += ending;
  splice(bytes_.size(), 0, appended);
}

void ProfileDocument::splice(std::size_t at, std::size_t removed, std::string_view text) {
  bytes_.replace(at, removed, text);
  index_lines();
}

std::vector<ProfileDocument::Entry> ProfileDocument::entries() const {
  std::vector<Entry> result;
  std::optional<std::string_view> section;
  for (const Line& line : lines_) {
    ParsedLine parsed = parse_line(content(line));
    if (parsed.kind == LineKind::section) {
      section = parsed.name;
    } else if (parsed.kind == LineKind::entry) {
      result.push_back({section, parsed.name, parsed.value});
    }
  }
  return result;
}

}  // namespace win16::profile

// A settings file held in memory, line by line.
//
// The document owns the file's bytes, exactly as they were read, in one string; that string is
// every line of the file with its ending ("\n", "\r\n", a lone "\r", or nothing on a last line
// without one). Lines are found and parsed as a lookup walks over them; nothing else is kept, so a
// read of a large file costs one pass and no copies. Bytes flow in through the constructor (from
// a file or from any string) and out through bytes(). A write splices its text into the bytes (one
// changed value, or one inserted key line, or one appended section with no blank line before it),
// so every other byte of the file comes out exactly as it came in: comments, unknown keys, odd
// lines and NUL bytes included; a last line without its ending gets one when a line is added after
// it. New lines end as the file's first line does: CRLF, or else LF.
//
// Lookups follow the classic rules: sections and keys match without regard to ASCII case, the
// first matching section and the first matching key in it win, and lines before the first section
// header belong to no section. A caller's names lose only their spaces (caller_name()).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win16::profile {

class ProfileDocument {
 public:
  explicit ProfileDocument(std::string bytes = {});

  // The key's value as a read sees it (blanks trimmed, one pair of matching quotes removed), or
  // nothing when the section or the key is absent.
  std::optional<std::string_view> find(std::string_view section, std::string_view key) const;

  // Whether a write of this text keeps the file well formed and reads back: no CR, LF or NUL
  // anywhere, no tab or vertical tab in a name; no ']' in the section; no '=' in the key, nor '['
  // or ';' at its start. Empty names are the section "[]" and the key of "=value".
  static bool accepts(std::string_view section, std::string_view key, std::string_view value);

  // Gives the key this value, adding the key at the end of its section, or the section at the end
  // of the file, when they are absent. Returns false, and changes nothing, when accepts() does not.
  // A value that would not read back the same (blanks at either end, or wrapped in a matching
  // pair of quotes) is stored inside double quotes.
  bool set(std::string_view section, std::string_view key, std::string_view value);

  const std::string& bytes() const { return bytes_; }

  // "\r\n" when the file's first line ends so, otherwise "\n" (also after a lone CR).
  std::string_view line_ending() const;

  // Every entry line in file order, with the section it stands in (unset before the first header).
  struct Entry {
    std::optional<std::string_view> section;
    std::string_view key;
    std::string_view value;
  };
  std::vector<Entry> entries() const;

 private:
  struct Line {
    std::size_t begin = 0;
    std::size_t length = 0;  // without the ending
    std::size_t endingLength = 0;
    std::size_t end() const { return begin + length + endingLength; }
  };
  // Where a key was found, or where it would go.
  struct Placement {
    std::optional<Line> section;    // the header line
    std::optional<Line> entry;      // the matching entry line
    std::optional<Line> lastEntry;  // the section's last entry line
  };

  // Calls visit(line, parsed) for each line in order until it returns false.
  template <class Visit>
  void for_each_line(Visit visit) const;
  Line line_at(std::size_t begin) const;
  Line line_at(std::size_t begin, std::optional<std::size_t>& nextNewline) const;
  Line last_line() const;  // of a document that is not empty
  std::string_view content(const Line& line) const;
  Placement locate(std::string_view section, std::string_view key) const;
  void replace_value(const Line& line, std::string_view stored);
  void insert_after(const Line& line, std::string_view text);
  void append_section(std::string_view section, std::string_view entryText);

  std::string bytes_;
};

}  // namespace win16::profile

// Fuzzes the profile document with a file's bytes and one write.
//
// Input: a first line "section|key|value" naming the write, then the file's bytes. Checked:
// the document gives back every byte it was given; a write that is accepted reads back exactly,
// keeps every line ending of the old file, and leaves every other key reading as before; a
// refused write changes nothing; integer and cut reads of every value stay in bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "kernel/profile_document.h"
#include "kernel/profile_line.h"
#include "kernel/profile_value.h"

using namespace win16::profile;

namespace {

void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

struct Input {
  std::string section = "MRUCommands";
  std::string key = "Cmd0";
  std::string value = "value";
  std::string file;
};

Input split_input(std::string_view data) {
  Input input;
  std::size_t newline = data.find('\n');
  std::string_view header = data.substr(0, newline);
  input.file = newline == std::string_view::npos ? "" : std::string(data.substr(newline + 1));
  std::size_t first = header.find('|');
  if (first == std::string_view::npos) {
    input.file = std::string(data);
    return input;
  }
  input.section = header.substr(0, first);
  std::size_t second = header.find('|', first + 1);
  input.key =
      header.substr(first + 1, second == std::string_view::npos ? second : second - first - 1);
  if (second != std::string_view::npos) {
    input.value = header.substr(second + 1);
  }
  return input;
}

// Whether a name in the file is the one a caller's name reaches.
bool same_name(std::string_view inFile, std::string_view callers) {
  std::optional<std::string_view> name = caller_name(callers);
  return name && equal_ignoring_case(inFile, *name);
}

// Everything of the old file is still there: the bytes before the change and after it are the
// old ones, and the part that changed held no line ending.
void check_untouched_bytes(const std::string& before, const std::string& after) {
  std::size_t prefix = 0;
  while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) {
    ++prefix;
  }
  std::size_t suffix = 0;
  while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  std::string_view removed =
      std::string_view(before).substr(prefix, before.size() - prefix - suffix);
  check(removed.find('\n') == std::string_view::npos);
}

void check_value_reads(const ProfileDocument& document) {
  for (const ProfileDocument::Entry& entry : document.entries()) {
    leading_integer(entry.value);
    for (std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{259}}) {
      std::size_t cut = utf8_cut_length(entry.value, limit);
      check(cut <= limit || cut == entry.value.size());
      check(cut <= entry.value.size());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input = split_input(std::string_view(reinterpret_cast<const char*>(data), size));
  ProfileDocument before(input.file);
  check(before.bytes() == input.file);
  check_value_reads(before);

  ProfileDocument after(input.file);
  bool accepted = after.set(input.section, input.key, input.value);
  check(accepted == ProfileDocument::accepts(input.section, input.key, input.value));
  if (!accepted) {
    check(after.bytes() == input.file);
    return 0;
  }
  ProfileDocument reread(after.bytes());
  std::optional<std::string_view> written = reread.find(input.section, input.key);
  check(written && *written == input.value);
  check_untouched_bytes(input.file, after.bytes());

  for (const ProfileDocument::Entry& entry : before.entries()) {
    if (!entry.section ||
        (same_name(*entry.section, input.section) && same_name(entry.key, input.key))) {
      continue;
    }
    check(reread.find(*entry.section, entry.key) == before.find(*entry.section, entry.key));
  }
  return 0;
}

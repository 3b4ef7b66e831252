/*
 * Describes how one text became another as a single replacement: what went, what came, and where.
 * The selection held before the edit is tried first, because comparing the texts alone can be
 * ambiguous; if it does not fit, the common start and end are trimmed away. All the work is on
 * bytes, and only the reported position is in characters.
 */
#include "accessibility/atk/text_change.h"

#include <optional>

#include "accessibility/atk/text_offsets.h"

namespace platform::a11y {

namespace {

bool continues_character(const std::string& text, std::size_t offset) {
  return offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80;
}

std::optional<TextChange> replaced_selection(const std::string& before, const std::string& after,
                                             TextRange selection) {
  if (selection.end <= selection.start || selection.end > before.size())
    return std::nullopt;
  const std::size_t kept_end = before.size() - selection.end;
  // The size is checked first, so the kept start and end cannot overlap and the subtraction below
  // cannot wrap.
  if (after.size() < selection.start + kept_end ||
      after.compare(0, selection.start, before, 0, selection.start) != 0 ||
      after.compare(after.size() - kept_end, kept_end, before, selection.end, kept_end) != 0)
    return std::nullopt;
  // With the first "ab" of "abab" selected and deleted, this gives position 0; shortest_change()
  // would say 2.
  return TextChange{character_offset(before, selection.start),
                    before.substr(selection.start, selection.end - selection.start),
                    after.substr(selection.start, after.size() - kept_end - selection.start)};
}

TextChange shortest_change(const std::string& before, const std::string& after) {
  std::size_t prefix = 0;
  while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
    ++prefix;
  // "é" and "è" share their first byte, so the prefix steps back from 1 to 0 to keep characters
  // whole.
  while (prefix > 0 && continues_character(before, prefix))
    --prefix;
  std::size_t suffix = 0;
  // The suffix may not reach into the prefix: "aa" to "aaa" has prefix 2 and suffix 0, an "a"
  // inserted at 2.
  while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
    ++suffix;
  while (suffix > 0 && continues_character(before, before.size() - suffix))
    --suffix;
  return {character_offset(before, prefix), before.substr(prefix, before.size() - suffix - prefix),
          after.substr(prefix, after.size() - suffix - prefix)};
}

}  // namespace

TextChange text_change(const std::string& before, const std::string& after, TextRange selection) {
  if (auto replaced = replaced_selection(before, after, selection))
    return *replaced;
  return shortest_change(before, after);
}

}  // namespace platform::a11y

// AtkText and AtkEditableText: a field's or a label's text, its caret and its selection.
// ATK counts characters; the host counts bytes of UTF-8.
#include "accessibility/atk/accessible_object.h"
#include "accessibility/atk/text_offsets.h"

#include <algorithm>
#include <cstring>

namespace platform::a11y {

namespace {

// Keeps an object together with one copy of its text, so that all offsets converted within a call
// are measured against the same string.
struct NodeText {
  RiverAccessible* accessible;
  std::string text;
};

// The text is fetched anew for each ATK call and not cached, so the offsets fit what the host
// holds at that moment.
NodeText text_of(gpointer object) {
  RiverAccessible* a = river_accessible(object);
  return {a, to_string(host_of(a).text(a->node))};
}

// Takes characters and copies bytes: 1 to 3 of "héllo" is bytes 1 to 4, "él". A reversed range
// gives an empty string, not null. The caller frees the result with g_free.
gchar* copy_range(const std::string& text, glong start, glong end) {
  const std::size_t from = byte_offset(text, start);
  const std::size_t to = byte_offset(text, end);
  return g_strndup(text.c_str() + from, to > from ? to - from : 0);
}

bool is_blank(gunichar c) {
  return g_unichar_isspace(c);
}

// The word around `offset`, with the blanks after it, as AT-SPI's word granularity wants it.
void word_at(const std::string& text, glong offset, glong* start, glong* end) {
  // Walks back to the blank before the word, forward to its end, then over the blanks behind it:
  // in "ab  cd", offset 1 gives 0 to 4. An offset past the end is treated as the end, so no
  // character beyond the text is read.
  const glong count = character_count(text);
  auto char_at = [&](glong i) { return g_utf8_get_char(text.c_str() + byte_offset(text, i)); };
  glong s = std::min(offset, count);
  while (s > 0 && !is_blank(char_at(s - 1)))
    --s;
  glong e = std::min(offset, count);
  while (e < count && !is_blank(char_at(e)))
    ++e;
  while (e < count && is_blank(char_at(e)))
    ++e;
  *start = s;
  *end = e;
}

gchar* get_text(AtkText* object, gint start, gint end) {
  NodeText t = text_of(object);
  // ATK uses a negative end to mean "up to the end of the text".
  return copy_range(t.text, start, end < 0 ? character_count(t.text) : end);
}

gint get_character_count(AtkText* object) {
  return static_cast<gint>(character_count(text_of(object).text));
}

gunichar get_character_at_offset(AtkText* object, gint offset) {
  NodeText t = text_of(object);
  // The position just after the last character is out of range too and answers 0.
  if (offset < 0 || offset >= character_count(t.text))
    return 0;
  return g_utf8_get_char(t.text.c_str() + byte_offset(t.text, offset));
}

gint get_caret_offset(AtkText* object) {
  NodeText t = text_of(object);
  const std::size_t caret = host_of(t.accessible).caret(t.accessible->node);
  return static_cast<gint>(character_offset(t.text, caret));
}

// Caret moves and selection changes all end here, since a caret is simply a range whose start
// equals its end. The result is false when the host refuses.
gboolean set_selection_range(AtkText* object, gint start, gint end) {
  NodeText t = text_of(object);
  TextRange range{byte_offset(t.text, start), byte_offset(t.text, end)};
  return host_of(t.accessible).set_selection(t.accessible->node, range) ? TRUE : FALSE;
}

gboolean set_caret_offset(AtkText* object, gint offset) {
  return set_selection_range(object, offset, offset);
}

gint get_n_selections(AtkText* object) {
  RiverAccessible* a = river_accessible(object);
  TextRange range = host_of(a).selection(a->node);
  // The host has one range per node, so the count is 0 or 1, and an empty range is a caret, not a
  // selection.
  return range.end > range.start ? 1 : 0;
}

gchar* get_selection(AtkText* object, gint index, gint* start, gint* end) {
  NodeText t = text_of(object);
  TextRange range = host_of(t.accessible).selection(t.accessible->node);
  // Both outputs are set on this path as well, so the caller never reads them uninitialized.
  if (index != 0 || range.end <= range.start) {
    *start = *end = 0;
    return nullptr;
  }
  *start = static_cast<gint>(character_offset(t.text, range.start));
  *end = static_cast<gint>(character_offset(t.text, range.end));
  return copy_range(t.text, *start, *end);
}

gboolean add_selection(AtkText* object, gint start, gint end) {
  // With a single range in the host, adding a selection means setting that range.
  return set_selection_range(object, start, end);
}

gboolean set_selection(AtkText* object, gint index, gint start, gint end) {
  return index == 0 ? set_selection_range(object, start, end) : FALSE;
}

gboolean remove_selection(AtkText* object, gint index) {
  if (index != 0)
    return FALSE;
  // The selection collapses to where the caret already is, so removing it does not move the caret:
  // 2 to 5 with the caret at 5 becomes 5 to 5.
  const gint caret = get_caret_offset(object);
  return set_selection_range(object, caret, caret);
}

gchar* get_string_at_offset(AtkText* object, gint offset, AtkTextGranularity granularity,
                            gint* start, gint* end) {
  NodeText t = text_of(object);
  const glong count = character_count(t.text);
  glong s = 0;
  glong e = count;  // one line: sentence, line and paragraph are the whole text
  if (granularity == ATK_TEXT_GRANULARITY_CHAR) {
    // Clamping makes an offset at the end answer an empty string: in "abc", offset 1 gives 1 to 2
    // and offset 3 gives 3 to 3. The template argument is needed because gint and glong are
    // different types.
    s = std::min<glong>(std::max(offset, 0), count);
    e = std::min<glong>(s + 1, count);
  } else if (granularity == ATK_TEXT_GRANULARITY_WORD) {
    word_at(t.text, std::max(offset, 0), &s, &e);
  }
  *start = static_cast<gint>(s);
  *end = static_cast<gint>(e);
  return copy_range(t.text, s, e);
}

// Maps ATK's older boundary types to granularities so both calls share one implementation. Word
// start and word end therefore give the same stretch of text, and whatever is not listed counts as
// a line.
AtkTextGranularity granularity_of(AtkTextBoundary boundary) {
  switch (boundary) {
    case ATK_TEXT_BOUNDARY_CHAR:
      return ATK_TEXT_GRANULARITY_CHAR;
    case ATK_TEXT_BOUNDARY_WORD_START:
    case ATK_TEXT_BOUNDARY_WORD_END:
      return ATK_TEXT_GRANULARITY_WORD;
    case ATK_TEXT_BOUNDARY_SENTENCE_START:
    case ATK_TEXT_BOUNDARY_SENTENCE_END:
      return ATK_TEXT_GRANULARITY_SENTENCE;
    default:
      return ATK_TEXT_GRANULARITY_LINE;
  }
}

gchar* get_text_at_offset(AtkText* object, gint offset, AtkTextBoundary boundary, gint* start,
                          gint* end) {
  return get_string_at_offset(object, offset, granularity_of(boundary), start, end);
}

// ---- Editing ----

bool replace_range(gpointer object, glong start, glong end, const char* text, gssize length) {
  NodeText t = text_of(object);
  TextRange range{byte_offset(t.text, start), byte_offset(t.text, end)};
  // The size is in bytes, unlike start and end. A negative length means the text ends at its null
  // byte, and a null text counts as zero bytes.
  const std::size_t size = text == nullptr ? 0 : length < 0 ? std::strlen(text) : length;
  return host_of(t.accessible).replace_text(t.accessible->node, range, text, size);
}

void set_text_contents(AtkEditableText* object, const gchar* text) {
  replace_range(object, 0, -1, text, -1);
}

void insert_text(AtkEditableText* object, const gchar* text, gint length, gint* position) {
  if (text == nullptr || position == nullptr)
    return;
  // The position moves only if the host took the text, and by characters although length is in
  // bytes: inserting "é" with length 2 advances it by 1.
  if (replace_range(object, *position, *position, text, length))
    *position += static_cast<gint>(g_utf8_strlen(text, length));
}

void delete_text(AtkEditableText* object, gint start, gint end) {
  // Deleting is replacing the range with nothing.
  replace_range(object, start, end, "", 0);
}

void copy_or_cut(AtkEditableText* object, gint start, gint end, bool cut) {
  NodeText t = text_of(object);
  TextRange range{byte_offset(t.text, start), byte_offset(t.text, end)};
  // The clipboard work is the host's; only the offsets are converted here.
  host_of(t.accessible).copy_text(t.accessible->node, range, cut);
}

void copy_text(AtkEditableText* object, gint start, gint end) {
  copy_or_cut(object, start, end, false);
}

void cut_text(AtkEditableText* object, gint start, gint end) {
  copy_or_cut(object, start, end, true);
}

void paste_text(AtkEditableText* object, gint position) {
  NodeText t = text_of(object);
  host_of(t.accessible).paste_text(t.accessible->node, byte_offset(t.text, position));
}

}  // namespace

// GObject calls this while it sets up the interface for a type. Slots not assigned here keep what
// ATK put there.
void init_text_interface(AtkTextIface* iface) {
  iface->get_text = get_text;
  iface->get_character_count = get_character_count;
  iface->get_character_at_offset = get_character_at_offset;
  iface->get_caret_offset = get_caret_offset;
  iface->set_caret_offset = set_caret_offset;
  iface->get_n_selections = get_n_selections;
  iface->get_selection = get_selection;
  iface->add_selection = add_selection;
  iface->set_selection = set_selection;
  iface->remove_selection = remove_selection;
  iface->get_string_at_offset = get_string_at_offset;
  iface->get_text_at_offset = get_text_at_offset;
}

void init_editable_text_interface(AtkEditableTextIface* iface) {
  iface->set_text_contents = set_text_contents;
  iface->insert_text = insert_text;
  iface->delete_text = delete_text;
  iface->copy_text = copy_text;
  iface->cut_text = cut_text;
  iface->paste_text = paste_text;
}

}  // namespace platform::a11y

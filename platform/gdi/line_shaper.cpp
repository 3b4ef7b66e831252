// Builds a LineLayout: the simple path for text the built-in face holds, and the full path
// (direction, font per character, shaping, visual order) for everything else. HarfBuzz shapes the
// runs in installed fonts when it could be loaded; otherwise each character takes its own glyph.
#include <hb.h>

#include <algorithm>
#include <memory>

#include "base/utf8.h"
#include "gdi/fallback_fonts.h"
#include "gdi/fribidi_library.h"
#include "gdi/outline_font.h"
#include "gdi/text.h"
#include "gdi/text_layout.h"

namespace platform::gdi {

namespace {

// Where a character's glyph comes from: the built-in bitmap face, an installed outline font, or
// neither.
enum class Source { face, outline, missing };

// The characters that steer the bidirectional algorithm: marks, embeddings, overrides and
// isolates. They are shown as a character no font has, and not obeyed: in a text from outside (a
// file name, a pasted command) one of them could make what shows read otherwise than what it is,
// a name ending in ".exe" shown as one ending in ".txt".
bool is_bidirectional_control(char32_t code) {
  return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069);
}

// One decoded character, kept in logical order. It covers the bytes from offset up to end; font is
// set only when the source is outline, while bitmap may be set even then.
struct Char {
  char32_t code = 0;
  std::size_t offset = 0;
  std::size_t end = 0;
  const BitmapGlyph* bitmap = nullptr;
  const OutlineFont* font = nullptr;
  Source source = Source::face;
  int level = 0;  // embedding level: odd reads right to left
};

// A run of characters with one source and one direction, and its glyphs in visual order.
struct Run {
  std::size_t first = 0;  // index into the characters
  std::size_t last = 0;   // one past
  int level = 0;
  struct Glyph {
    PlacedGlyph glyph;
    int advance = 0;
    std::size_t char_index = 0;  // the first character of its cluster
  };
  std::vector<Glyph> glyphs;
  bool right_to_left() const { return (level & 1) != 0; }
};

std::vector<Char> decode(std::string_view utf8, const BitmapFace& face) {
  std::vector<Char> chars;
  for (std::size_t pos = 0; pos < utf8.size();) {
    Char c;
    c.offset = pos;
    // Decoding moves pos past the character, which is what ends this loop and gives the
    // character's end.
    c.code = platform::utf8::decode(utf8, pos);
    c.end = pos;
    c.bitmap = face.find(c.code);
    chars.push_back(c);
  }
  return chars;
}

// True for empty text too, so the full path can count on at least one character.
bool all_in_face(const std::vector<Char>& chars) {
  return std::all_of(chars.begin(), chars.end(), [](const Char& c) { return c.bitmap != nullptr; });
}

// Places the glyphs left to right with no reordering. Each character must have a bitmap, as
// all_in_face has established.
LineLayout lay_out_in_face(const BitmapFace& face, const std::vector<Char>& chars) {
  std::vector<PlacedGlyph> glyphs;
  std::vector<CharPlace> places;
  glyphs.reserve(chars.size());
  places.reserve(chars.size());
  int x = 0;
  for (const Char& c : chars) {
    glyphs.push_back(PlacedGlyph{.bitmap = c.bitmap, .x = x});
    places.push_back(CharPlace{c.offset, c.end, x, x + c.bitmap->advance, false});
    x += c.bitmap->advance;
  }
  return LineLayout(face, std::move(glyphs), std::move(places), x);
}

// Without FriBidi every level stays 0: the line reads left to right as stored.
void resolve_levels(std::vector<Char>& chars, const FriBidiLibrary* bidi) {
  if (bidi == nullptr) {
    return;
  }
  const auto n = static_cast<FriBidiStrIndex>(chars.size());
  std::vector<FriBidiChar> codes(chars.size());
  std::transform(chars.begin(), chars.end(), codes.begin(), [](const Char& c) { return c.code; });
  std::vector<FriBidiCharType> types(chars.size());
  std::vector<FriBidiBracketType> brackets(chars.size());
  std::vector<FriBidiLevel> levels(chars.size(), 0);
  bidi->get_bidi_types(codes.data(), n, types.data());
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (is_bidirectional_control(chars[i].code)) {
      types[i] = FRIBIDI_TYPE_ON;
    }
  }
  bidi->get_bracket_types(codes.data(), n, types.data(), brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_ON;
  if (bidi->get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction,
                                        levels.data()) == 0) {
    std::fill(levels.begin(), levels.end(), 0);
  }
  for (std::size_t i = 0; i < chars.size(); ++i) {
    chars[i].level = static_cast<unsigned char>(levels[i]);
  }
}

// Marks and joiners stay in their base's font, so the cluster is shaped as one. Unshaped, the
// marks alone (by their bidirectional type) do.
bool follows_its_base(char32_t code, const OutlineFont& base, const FriBidiLibrary* bidi) {
  const HarfBuzzLibrary* hb = base.harfbuzz();
  if (hb == nullptr) {
    return bidi != nullptr && bidi->get_bidi_type(code) == FRIBIDI_TYPE_NSM;
  }
  switch (hb->unicode_general_category(hb->unicode_funcs_get_default(), code)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
      return true;
    default:
      return false;
  }
}

// The mirrored form of `code` when one is read right to left (an opening bracket for a closing
// one), or 0 when it has none.
char32_t mirror_of(char32_t code, const FriBidiLibrary* bidi) {
  FriBidiChar mirrored = 0;
  return bidi != nullptr && bidi->get_mirror_char(code, &mirrored) ? mirrored : 0;
}

void choose_sources(std::vector<Char>& chars, FallbackFonts& fallback, const FriBidiLibrary* bidi) {
  for (std::size_t i = 0; i < chars.size(); ++i) {
    Char& c = chars[i];
    const Char* base = i > 0 ? &chars[i - 1] : nullptr;
    if (is_bidirectional_control(c.code)) {
      c.source = Source::missing;  // shown as a mark
      continue;
    }
    if (base != nullptr && base->source == Source::outline &&
        follows_its_base(c.code, *base->font, bidi) && base->font->has_char(c.code)) {
      c.source = Source::outline;
      c.font = base->font;
    } else if (c.bitmap != nullptr) {
      c.source = Source::face;
    } else if ((c.font = fallback.font_for(c.code)) != nullptr) {
      c.source = Source::outline;
    } else {
      c.source = Source::missing;
    }
  }
}

// A change of level, source or font starts a new run. Two characters in the face followed by two
// in one font, all at level 0, give the runs 0..2 and 2..4, ends excluded.
std::vector<Run> split_runs(const std::vector<Char>& chars) {
  std::vector<Run> runs;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const Char& c = chars[i];
    if (!runs.empty()) {
      const Char& previous = chars[i - 1];
      if (previous.level == c.level && previous.source == c.source && previous.font == c.font) {
        runs.back().last = i + 1;
        continue;
      }
    }
    runs.push_back(Run{.first = i, .last = i + 1, .level = c.level});
  }
  return runs;
}

void shape_in_face(Run& run, const std::vector<Char>& chars, const BitmapFace& face,
                   const FriBidiLibrary* bidi) {
  for (std::size_t k = 0; k < run.last - run.first; ++k) {
    const std::size_t i = run.right_to_left() ? run.last - 1 - k : run.first + k;
    const BitmapGlyph* glyph = chars[i].bitmap;
    if (const char32_t mirrored = run.right_to_left() ? mirror_of(chars[i].code, bidi) : 0) {
      if (const BitmapGlyph* m = face.find(mirrored)) {
        glyph = m;
      }
    }
    run.glyphs.push_back({PlacedGlyph{.bitmap = glyph}, glyph->advance, i});
  }
}

// Frees the buffer through the loaded library's pointer, so the library must outlive the buffer.
struct BufferDeleter {
  const HarfBuzzLibrary* hb;
  void operator()(hb_buffer_t* b) const { hb->buffer_destroy(b); }
};

// HarfBuzz positions here are in 64ths of a pixel; adding 32 rounds to the nearest: 100 (about
// 1.56) gives 2.
int round_26_6(hb_position_t v) {
  return static_cast<int>((v + 32) >> 6);
}

// Finds the first character starting at or after the byte offset. The binary search relies on
// offsets rising; an offset past the last start gives chars.size().
std::size_t char_at_offset(const std::vector<Char>& chars, std::size_t offset) {
  const auto it = std::lower_bound(chars.begin(), chars.end(), offset,
                                   [](const Char& c, std::size_t o) { return c.offset < o; });
  return static_cast<std::size_t>(it - chars.begin());
}

// Without HarfBuzz: each character its own glyph (mirrored when read right to left), in visual
// order, with FreeType's advances.
void shape_unshaped(Run& run, const std::vector<Char>& chars, const OutlineFont& font,
                    const FriBidiLibrary* bidi) {
  for (std::size_t k = 0; k < run.last - run.first; ++k) {
    const std::size_t i = run.right_to_left() ? run.last - 1 - k : run.first + k;
    unsigned index = font.glyph_index(chars[i].code);
    if (const char32_t mirrored = run.right_to_left() ? mirror_of(chars[i].code, bidi) : 0) {
      if (const unsigned m = font.glyph_index(mirrored); m != 0) {
        index = m;
      }
    }
    run.glyphs.push_back({PlacedGlyph{.outline = &font, .index = index}, font.advance(index), i});
  }
}

void shape_in_font(Run& run, const std::vector<Char>& chars, std::string_view utf8,
                   const FriBidiLibrary* bidi) {
  const OutlineFont& font = *chars[run.first].font;
  const HarfBuzzLibrary* hb = font.harfbuzz();
  if (hb == nullptr) {
    shape_unshaped(run, chars, font, bidi);
    return;
  }
  const std::unique_ptr<hb_buffer_t, BufferDeleter> buffer(hb->buffer_create(), BufferDeleter{hb});
  const std::size_t start = chars[run.first].offset;
  const std::size_t length = chars[run.last - 1].end - start;
  // The whole line goes in as context, so letters join across the run's edges.
  hb->buffer_add_utf8(buffer.get(), utf8.data(), static_cast<int>(utf8.size()),
                      static_cast<unsigned>(start), static_cast<int>(length));
  hb->buffer_set_direction(buffer.get(), run.right_to_left() ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb->buffer_guess_segment_properties(buffer.get());
  hb->shape(font.shaper(), buffer.get(), nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb->buffer_get_glyph_infos(buffer.get(), &count);
  const hb_glyph_position_t* pos = hb->buffer_get_glyph_positions(buffer.get(), &count);
  hb_position_t pen = 0;
  for (unsigned g = 0; g < count; ++g) {
    // Pen positions are rounded, not each advance, so rounding errors do not add up.
    const int x = round_26_6(pen + pos[g].x_offset);
    const int advance = round_26_6(pen + pos[g].x_advance) - round_26_6(pen);
    PlacedGlyph placed{.outline = &font,
                       .index = info[g].codepoint,
                       .x = x - round_26_6(pen),
                       .rise = round_26_6(pos[g].y_offset),
                       .sub_x = pen + pos[g].x_offset - x * 64,
                       .sub_rise = pos[g].y_offset - round_26_6(pos[g].y_offset) * 64};
    run.glyphs.push_back({placed, advance, char_at_offset(chars, info[g].cluster)});
    pen += pos[g].x_advance;
  }
}

// A character no font has: the replacement character from a font that has it, else a box.
void shape_missing(Run& run, const BitmapFace& face, FallbackFonts& fallback) {
  const OutlineFont* font = fallback.font_for(platform::utf8::kReplacementCharacter);
  const HarfBuzzLibrary* hb = font != nullptr ? font->harfbuzz() : nullptr;
  hb_codepoint_t index = 0;
  bool has_replacement = false;
  // The replacement glyph is looked up once for the run, through HarfBuzz when it is there and
  // through the font's own lookup otherwise.
  if (hb != nullptr) {
    has_replacement =
        hb->font_get_nominal_glyph(font->shaper(), platform::utf8::kReplacementCharacter, &index);
  } else if (font != nullptr) {
    index = font->glyph_index(platform::utf8::kReplacementCharacter);
    has_replacement = index != 0;
  }
  for (std::size_t k = 0; k < run.last - run.first; ++k) {
    const std::size_t i = run.right_to_left() ? run.last - 1 - k : run.first + k;
    if (has_replacement) {
      const int advance = hb != nullptr
                              ? round_26_6(hb->font_get_glyph_h_advance(font->shaper(), index))
                              : font->advance(index);
      run.glyphs.push_back({PlacedGlyph{.outline = font, .index = index}, advance, i});
    } else {
      const int width = missing_box_width(face);
      run.glyphs.push_back({PlacedGlyph{.box_width = width}, width, i});
    }
  }
}

// Rule L2 of the bidirectional algorithm, on whole runs: from the highest level down to the
// lowest odd one, reverse every sequence of runs at that level or above.
void order_visually(std::vector<Run>& runs) {
  if (runs.empty()) {
    return;
  }
  int highest = 0;
  // Starts above the levels in use, so a line with no odd level skips the reversing loop.
  int lowest_odd = 255;
  for (const Run& r : runs) {
    highest = std::max(highest, r.level);
    if (r.level & 1) {
      lowest_odd = std::min(lowest_odd, r.level);
    }
  }
  for (int level = highest; level >= lowest_odd && level > 0; --level) {
    for (auto it = runs.begin(); it != runs.end();) {
      if (it->level < level) {
        ++it;
        continue;
      }
      auto end = std::find_if(it, runs.end(), [&](const Run& r) { return r.level < level; });
      // Runs A to E at levels 0, 1, 2, 1, 0 become A D C B E. Moving whole runs is enough because
      // the glyphs inside each are already in visual order.
      std::reverse(it, end);
      it = end;
    }
  }
}

// Shares each cluster's extent among its characters, in its reading direction.
void place_clusters(const Run& run, int run_left, std::vector<CharPlace>& places) {
  struct Extent {
    bool starts_cluster = false;
    int left = 0;
    int right = 0;
  };
  // Indexed by character from the run's first; a cluster is named by its first character.
  std::vector<Extent> clusters(run.last - run.first);
  int pen = run_left;
  for (const Run::Glyph& g : run.glyphs) {
    // Keeps a cluster index that falls outside the run from writing beyond the table.
    const std::size_t i = std::clamp(g.char_index, run.first, run.last - 1) - run.first;
    Extent& e = clusters[i];
    if (!e.starts_cluster) {
      e = {true, pen, pen + g.advance};
    } else {
      // Several glyphs of one cluster, such as a base and its mark, widen a single extent.
      e.left = std::min(e.left, pen);
      e.right = std::max(e.right, pen + g.advance);
    }
    pen += g.advance;
  }
  for (std::size_t first = 0; first < clusters.size();) {
    std::size_t next = first + 1;
    // Characters that no glyph names, such as the later letters of a ligature, belong to the
    // cluster before them.
    while (next < clusters.size() && !clusters[next].starts_cluster) {
      ++next;
    }
    const Extent& e = clusters[first];
    const int count = static_cast<int>(next - first);
    const int width = e.right - e.left;
    for (int k = 0; k < count; ++k) {
      CharPlace& p = places[run.first + first + k];
      // Computing both edges from the total leaves no gaps: 10 pixels for 3 characters split at 3
      // and 6 into 3, 3 and 4. Right to left, the same shares are taken from the right edge, so
      // the first character gets 7..10.
      const int a = width * k / count;
      const int b = width * (k + 1) / count;
      p.left = run.right_to_left() ? e.right - b : e.left + a;
      p.right = run.right_to_left() ? e.right - a : e.left + b;
      p.right_to_left = run.right_to_left();
    }
    first = next;
  }
}

LineLayout place_runs(const BitmapFace& face, const std::vector<Char>& chars,
                      const std::vector<Run>& runs) {
  std::vector<PlacedGlyph> glyphs;
  // Places stay in logical order, one for each character, while the glyphs are appended in visual
  // order.
  std::vector<CharPlace> places(chars.size());
  for (std::size_t i = 0; i < chars.size(); ++i) {
    places[i].offset = chars[i].offset;
    places[i].end = chars[i].end;
  }
  int pen = 0;
  for (const Run& run : runs) {
    // Must come before the glyph loop, which moves the pen off the run's left edge.
    place_clusters(run, pen, places);
    for (const Run::Glyph& g : run.glyphs) {
      PlacedGlyph placed = g.glyph;
      placed.x += pen;
      glyphs.push_back(placed);
      pen += g.advance;
    }
  }
  return LineLayout(face, std::move(glyphs), std::move(places), pen);
}

}  // namespace

LineLayout lay_out_line(std::string_view utf8, const BitmapFace& face, FallbackFonts& fallback) {
  std::vector<Char> chars = decode(utf8, face);
  if (all_in_face(chars)) {
    return lay_out_in_face(face, chars);
  }
  const FriBidiLibrary* bidi = fallback.libraries().fribidi();
  resolve_levels(chars, bidi);
  choose_sources(chars, fallback, bidi);
  std::vector<Run> runs = split_runs(chars);
  for (Run& run : runs) {
    switch (chars[run.first].source) {
      case Source::face:
        shape_in_face(run, chars, face, bidi);
        break;
      case Source::outline:
        shape_in_font(run, chars, utf8, bidi);
        break;
      case Source::missing:
        shape_missing(run, face, fallback);
        break;
    }
  }
  order_visually(runs);
  return place_runs(face, chars, runs);
}

}  // namespace platform::gdi

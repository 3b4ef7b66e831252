// The classic text calls: TextOut, DrawText and the measuring calls, in the DC's font.
#include <cstring>
#include <string>
#include <vector>

#include "gdi/gdi_state.h"
#include "gdi/text.h"
#include "platform/gdi.h"

using platform::Pixel;
using platform::Rect;
using platform::gdi::Canvas;
using platform::gdi::DeviceContext;
using platform::gdi::Font;
using platform::gdi::GdiState;
using platform::gdi::to_pixel;

namespace {

GdiState& gdi() {
  return GdiState::current();
}

// A negative length means the text ends at its NUL; otherwise exactly that many bytes are taken,
// NULs included. Null text gives an empty view.
std::string_view text_of(LPCSTR text, int length) {
  if (text == nullptr) {
    return {};
  }
  return std::string_view(text, length < 0 ? std::strlen(text) : static_cast<std::size_t>(length));
}

// One line as it will be drawn: its text (prefix marks still in, unless none are wanted) and width.
struct Line {
  std::string text;
  int width = 0;
};

// Splits and measures the text of one DrawText call. It keeps a reference to the font, so the font
// must outlive it.
class Layout {
 public:
  Layout(const Font& font, UINT format) : font_(font), format_(format) {}

  // Measuring follows the same DT_NOPREFIX choice that DrawText makes when drawing; the two must
  // stay in step or centred and right-aligned lines would be misplaced.
  int width_of(std::string_view s) const {
    return (format_ & DT_NOPREFIX) ? font_.text_width(s) : platform::gdi::prefixed_width(font_, s);
  }

  std::string expand_tabs(std::string_view s) const {
    if (!(format_ & DT_EXPANDTABS)) {
      return std::string(s);
    }
    std::string out;
    for (char ch : s) {
      if (ch == '\t') {
        // Pads to the next multiple of 8, counted in bytes from the start of the line: after "ab"
        // a tab adds 6 blanks, after 8 characters it adds 8.
        out.append(8 - out.size() % 8, ' ');
      } else {
        out.push_back(ch);
      }
    }
    return out;
  }

  std::vector<Line> lines(std::string_view text, int max_width) const {
    std::vector<Line> out;
    // A single line drops its CR and LF characters without putting a blank in their place, and
    // DT_WORDBREAK has no effect on it.
    if (format_ & DT_SINGLELINE) {
      std::string one;
      for (char ch : text) {
        if (ch != '\r' && ch != '\n') {
          one.push_back(ch);
        }
      }
      add(out, expand_tabs(one));
      return out;
    }
    std::size_t start = 0;
    // The test is <= so that empty text still gives one empty line, and "a\n" gives two: "a" and
    // an empty one.
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) {
        end = text.size();
      }
      std::string_view piece = text.substr(start, end - start);
      if (!piece.empty() && piece.back() == '\r') {
        piece.remove_suffix(1);
      }
      const std::string expanded = expand_tabs(piece);
      if (format_ & DT_WORDBREAK) {
        wrap(out, expanded, max_width);
      } else {
        add(out, expanded);
      }
      if (end == text.size()) {
        break;
      }
      start = end + 1;
    }
    return out;
  }

 private:
  void add(std::vector<Line>& out, std::string text) const {
    // Measured before the text is moved out of the parameter.
    const int w = width_of(text);
    out.push_back({std::move(text), w});
  }

  // Breaks at blanks so each line fits `max_width`; a word wider than that stands on its own line.
  void wrap(std::vector<Line>& out, const std::string& text, int max_width) const {
    std::size_t pos = 0;
    // The body runs at least once, so an empty paragraph keeps its line and its height.
    do {
      std::size_t line_end = pos;
      std::size_t scan = pos;
      while (scan < text.size()) {
        std::size_t word_end = text.find(' ', scan);
        if (word_end == std::string::npos) {
          word_end = text.size();
        }
        // The width test waits until the line holds something, which lets an overlong word through
        // and makes each pass move forward. With room for 5 equal characters, "aa bb cc" takes
        // "aa", then "aa bb", stops at "cc" and starts the next line there.
        if (line_end > pos &&
            width_of(std::string_view(text).substr(pos, word_end - pos)) > max_width) {
          break;
        }
        line_end = word_end;
        scan = word_end + 1;
        if (word_end == text.size()) {
          break;
        }
      }
      add(out, text.substr(pos, line_end - pos));
      pos = line_end;
      // The blanks at a break belong to neither line, and blanks at the end of the text do not
      // start another line.
      while (pos < text.size() && text[pos] == ' ') {
        ++pos;
      }
    } while (pos < text.size());
  }

  const Font& font_;
  UINT format_;
};

void fill_background(const Canvas& c, const DeviceContext& d, const Rect& r) {
  if (d.background_mode == OPAQUE) {
    platform::gdi::fill_rect(c, r, to_pixel(d.background_color));
  }
}

}  // namespace

// Draws the text unsplit with (x, y) as its top left corner; prefix marks get no special treatment
// here.
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int length) {
  const std::optional<Canvas> c = gdi().canvas(hdc);
  if (!c || text == nullptr) {
    return FALSE;
  }
  const DeviceContext& d = *gdi().dc(hdc);
  const Font& font = gdi().font(d.font);
  const std::string_view s = text_of(text, length);
  fill_background(*c, d, {x, y, x + font.text_width(s), y + font.height()});
  font.draw(*c, x, y, s, to_pixel(d.text_color));
  return TRUE;
}

int DrawText(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format) {
  const std::optional<Canvas> c = gdi().canvas(hdc);
  if (!c || text == nullptr || rect == nullptr) {
    return 0;
  }
  const DeviceContext& d = *gdi().dc(hdc);
  const Font& font = gdi().font(d.font);
  const Layout layout(font, format);
  // The rectangle's width on entry is the wrapping limit, also when DT_CALCRECT is about to
  // replace its right edge.
  const std::vector<Line> lines = layout.lines(text_of(text, length), rect->right - rect->left);
  const int line_height = font.height();
  const int total_height = line_height * static_cast<int>(lines.size());

  // Measuring only: the top left corner stays, the right and bottom edges are rewritten, and
  // nothing is drawn.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& line : lines) {
      widest = std::max(widest, line.width);
    }
    rect->right = rect->left + widest;
    rect->bottom = rect->top + total_height;
    return total_height;
  }

  const Rect box{rect->left, rect->top, rect->right, rect->bottom};
  const Canvas target = (format & DT_NOCLIP) ? *c : c->sub(box);
  // The clipped canvas is addressed from the box's own corner, so positions worked out in the
  // caller's coordinates are shifted: with box.left 10, a line at x 14 is drawn at 4.
  const int dx = (format & DT_NOCLIP) ? 0 : -box.left;
  const int dy = (format & DT_NOCLIP) ? 0 : -box.top;
  int y = box.top;
  // Vertical placement applies to single lines only; other text starts at the top. A 16-high line
  // centred in a 30-high box starts 7 below its top.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) {
      y = box.top + (box.height() - line_height) / 2;
    } else if (format & DT_BOTTOM) {
      y = box.bottom - line_height;
    }
  }
  const Pixel color = to_pixel(d.text_color);
  for (const Line& line : lines) {
    int x = box.left;
    if (format & DT_CENTER) {
      // A line wider than the box gets a negative margin: 80 in a box of 50 starts 15 to the left
      // of it.
      x = box.left + (box.width() - line.width) / 2;
    } else if (format & DT_RIGHT) {
      x = box.right - line.width;
    }
    fill_background(target, d, Rect{x, y, x + line.width, y + line_height}.offset(dx, dy));
    if (format & DT_NOPREFIX) {
      font.draw(target, x + dx, y + dy, line.text, color);
    } else {
      platform::gdi::draw_prefixed(font, target, x + dx, y + dy, line.text, color);
    }
    y += line_height;
  }
  return total_height;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics) {
  DeviceContext* d = gdi().dc(hdc);
  if (d == nullptr || metrics == nullptr) {
    return FALSE;
  }
  // Fields not set below stay zero.
  const Font& font = gdi().font(d->font);
  *metrics = TEXTMETRIC{};
  metrics->tmHeight = font.height();
  metrics->tmAscent = font.ascent();
  metrics->tmDescent = font.descent();
  metrics->tmAveCharWidth = font.average_char_width();
  metrics->tmMaxCharWidth = font.max_char_width();
  return TRUE;
}

DWORD GetTextExtent(HDC hdc, LPCSTR text, int length) {
  DeviceContext* d = gdi().dc(hdc);
  if (d == nullptr || text == nullptr) {
    return 0;
  }
  const Font& font = gdi().font(d->font);
  const int width = font.text_width(text_of(text, length));
  // Width goes in the low word and height in the high word, each cut to 16 bits: 100 by 16 gives
  // 0x00100064.
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(width), static_cast<WORD>(font.height())));
}

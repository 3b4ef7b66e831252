// The icons of message boxes, drawn by code: a disc with a sign in it. The window's text names the
// kind: "i" information, "?" question, "!" exclamation, "x" stop.
#include <algorithm>
#include <string>

#include "gdi/canvas.h"
#include "gdi/gdi_state.h"
#include "gdi/text.h"
#include "platform/user.h"
#include "user/message_box.h"
#include "user/services.h"

namespace platform {
namespace {

constexpr char kIconClass[] = "#msgboxicon";

struct IconColors {
  Pixel disc;
  Pixel sign;
};

IconColors colors_for(char kind) {
  switch (kind) {
    case '!':
      return {make_pixel(255, 255, 0), make_pixel(0, 0, 0)};
    case 'x':
      return {make_pixel(255, 0, 0), make_pixel(255, 255, 255)};
    default:  // "i" and "?"
      return {make_pixel(255, 255, 255), make_pixel(0, 0, 255)};
  }
}

// The centre of an even-sized disc lies between pixels, so distances are taken doubled, in whole
// numbers, and their squares divided by 4. For size 32 the limits are 225 and 256: pixel (0, 15)
// gives 240 and is outline, (1, 15) gives 210 and is fill. Pixels farther out are left untouched.
void draw_disc(const gdi::Canvas& c, int size, Pixel fill, Pixel outline) {
  const int r2 = (size / 2) * (size / 2);
  const int inner2 = (size / 2 - 1) * (size / 2 - 1);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int dx = 2 * x + 1 - size;
      const int dy = 2 * y + 1 - size;
      const int d2 = (dx * dx + dy * dy) / 4;
      if (d2 < inner2) {
        gdi::set_pixel(c, x, y, fill);
      } else if (d2 < r2) {
        gdi::set_pixel(c, x, y, outline);
      }
    }
  }
}

// "i": a dot above a stem, drawn as blocks so it is the same on every machine.
void draw_information_sign(const gdi::Canvas& c, int size, Pixel color) {
  // At size 32 the stem is 4 wide from x 14, the dot covers rows 6 to 9 and the stem rows 12 to
  // 24.
  const int stem = size / 8;
  const int x = (size - stem) / 2;
  gdi::fill_rect(c, Rect{x, size / 5, x + stem, size / 5 + stem}, color);
  gdi::fill_rect(c, Rect{x, size * 2 / 5, x + stem, size * 4 / 5}, color);
  // The foot: the last two rows of the stem, widened to both sides, from x 11 to 20 at size 32.
  gdi::fill_rect(c, Rect{x - stem / 2 - 1, size * 4 / 5 - 2, x + stem + stem / 2 + 1, size * 4 / 5},
                 color);
}

// "?", "!" and "X": the bold dialog face's glyph, each pixel drawn as a block.
void draw_glyph_sign(const gdi::Canvas& c, int size, char kind, Pixel color) {
  const gdi::BitmapFace& face = gdi::caption_font().face();
  const gdi::BitmapGlyph* glyph = face.find(kind == 'x' ? U'X' : static_cast<char32_t>(kind));
  // Without a glyph the disc stays, with no sign in it.
  if (glyph == nullptr) {
    return;
  }
  const int scale = std::max(1, size / 12);
  // Centres the glyph's inked box, not its advance: the left bearing is taken off here, and the
  // top bearing turns the box's upper edge into a baseline.
  const int x = (size - glyph->width * scale) / 2 - glyph->left * scale;
  const int baseline = (size - glyph->height * scale) / 2 + glyph->top * scale;
  face.draw(c, x, baseline, *glyph, color, scale);
}

LRESULT on_paint(HWND hwnd) {
  PAINTSTRUCT paint;
  const HDC hdc = BeginPaint(hwnd, &paint);
  // Room for one character and the terminating zero, as only the first letter of the window's text
  // matters.
  char kind[2] = {};
  GetWindowText(hwnd, kind, sizeof kind);
  RECT client;
  GetClientRect(hwnd, &client);
  const int size = client.right < client.bottom ? client.right : client.bottom;
  const gdi::Canvas canvas = gdi::GdiState::current().canvas(hdc).value_or(gdi::Canvas{});
  const IconColors colors = colors_for(kind[0]);
  draw_disc(canvas, size, colors.disc, make_pixel(0, 0, 0));
  if (kind[0] == 'i') {
    draw_information_sign(canvas, size, colors.sign);
  } else {
    draw_glyph_sign(canvas, size, kind[0], colors.sign);
  }
  EndPaint(hwnd, &paint);
  return 0;
}

LRESULT CALLBACK icon_procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      return on_paint(hwnd);
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

const char* message_box_icon_class() {
  return kIconClass;
}

void register_message_box_classes() {
  WNDCLASS icon_class;
  icon_class.lpfnWndProc = icon_procedure;
  icon_class.lpszClassName = kIconClass;
  // With no brush the class erases nothing, so the corners around the disc keep what was there.
  icon_class.hbrBackground = HBRUSH();
  RegisterClass(&icon_class);
}

}  // namespace platform

// Both looks drawn part by part: saved as screenshots for people to look at, and checked where a
// pixel's colour is what the look promises.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gdi/gdi_state.h"
#include "gdi/painter.h"
#include "gdi/png_writer.h"
#include "platform/styles.h"

namespace platform::gdi {
namespace {

constexpr Pixel kBlack = make_pixel(0, 0, 0);
constexpr Pixel kWhite = make_pixel(255, 255, 255);
constexpr Pixel kNavy = make_pixel(0, 0, 0x80);

// Every part of a look on one sheet, laid out in rows.
Surface draw_sheet(const Painter& p) {
  // Filled with the dialog background first, since the parts below are drawn as if on a dialog.
  // The lowest and rightmost frames end at 420 and 514, inside the sheet.
  Surface sheet(520, 430, p.dialog_background());
  const Canvas c = Canvas::whole(sheet);
  const struct {
    const char* text;
    PartState state;
  } buttons[] = {
      {"&Normal", {}},
      {"Pressed", {.pressed = true}},
      {"Default", {.is_default = true}},
      {"Disabled", {.disabled = true}},
      {"Focused", {.focused = true, .is_default = true}},
  };
  int x = 8;
  for (const auto& b : buttons) {
    // The five buttons start at 8, 108, 208, 308 and 408; the last ends at 498.
    p.push_button(c, {x, 8, x + 90, 8 + 23}, b.text, b.state);
    x += 100;
  }
  p.check_box(c, {8, 40, 120, 60}, "Unchecked", {});
  p.check_box(c, {128, 40, 240, 60}, "&Checked", {.checked = true});
  p.check_box(c, {248, 40, 360, 60}, "Focused", {.focused = true, .checked = true});
  p.check_box(c, {368, 40, 500, 60}, "Disabled", {.disabled = true, .checked = true});
  p.radio_button(c, {8, 64, 120, 84}, "Unchecked", {});
  p.radio_button(c, {128, 64, 240, 84}, "C&hecked", {.checked = true});
  p.radio_button(c, {248, 64, 360, 84}, "Pressed", {.pressed = true});
  p.radio_button(c, {368, 64, 500, 84}, "Disabled", {.disabled = true, .checked = true});

  p.group_box(c, {8, 92, 250, 160}, "Group box", {});
  // The rectangle returned is the inside of the border, whose thickness is the look's own affair.
  // The fill covers all of it, so the combo button has to be drawn after the fill.
  const Rect field = p.field_border(c, {16, 112, 160, 134}, {});
  fill_rect(c, field, p.window_background());
  p.combo_button(c, {field.right - 17, field.top, field.right, field.bottom}, {});
  p.combo_button(c, {170, 112, 187, 134}, {.pressed = true});
  p.vertical_scroll_bar(c, {260, 92, 277, 220}, 20, 17, {});
  p.vertical_scroll_bar(c, {284, 92, 301, 220}, 0, 0, {.disabled = true});
  // As with the field, only the inside comes back, and the separator and the highlighted row are
  // placed relative to it.
  const Rect popup = p.popup_frame(c, {312, 92, 420, 160});
  fill_rect(c, popup, p.window_background());
  p.menu_separator(c, {popup.left, popup.top + 20, popup.right, popup.top + 28});
  fill_rect(c, {popup.left, popup.top + 32, popup.right, popup.top + 46}, p.highlight());

  FrameMetrics m;
  const unsigned long dialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  const unsigned long window = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  // window_frame paints the frame only and returns the client area, which the caller must fill. An
  // empty state means an active window.
  Rect client = p.window_frame(c, {8, 230, 258, 320}, dialog, "Active dialog", true, {}, m);
  fill_rect(c, client, p.dialog_background());
  client = p.window_frame(c, {264, 230, 514, 320}, dialog, "Inactive dialog", true,
                          {.active = false}, m);
  fill_rect(c, client, p.dialog_background());
  client = p.window_frame(c, {8, 330, 258, 420}, window, "Active window", true, {}, m);
  fill_rect(c, client, p.window_background());
  client = p.window_frame(c, {264, 330, 514, 420}, window | WS_BORDER, "Inactive window", false,
                          {.active = false}, m);
  fill_rect(c, client, p.window_background());
  return sheet;
}

TEST(GdiLooks, EachLookIsSavedAsAScreenshot) {
  GdiState gdi;
  // Relative to the working directory; a directory already there is no error. It has to exist
  // before the files are written.
  std::filesystem::create_directories("screenshots");
  // The first entry spells out std::pair so that the list's element type can be deduced; the
  // second converts to it.
  for (const auto& [look, name] : {std::pair{Look::flat, "flat"}, {Look::three_d, "3d"}}) {
    const Surface sheet = draw_sheet(painter(look));
    EXPECT_TRUE(write_png(sheet, std::string("screenshots/looks-") + name + ".png"));
  }
}

TEST(GdiLooks, BackgroundsAreWhiteWhenFlatAndGreyIn3D) {
  // Only colours are asked for and nothing is drawn; this test makes no GdiState, unlike those
  // that paint.
  EXPECT_EQ(painter(Look::flat).dialog_background(), kWhite);
  EXPECT_EQ(painter(Look::three_d).dialog_background(), make_pixel(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(painter(Look::three_d).window_background(), kWhite);
}

// One style with its metrics and the client area expected of it, the same in both looks.
struct FrameCase {
  const char* name;
  unsigned long style;
  int border;
  // Counts the border line above the caption: at height 19 the client starts 19 below the window's
  // top, not 20. Without a caption in the style it has no effect.
  int caption;
  Rect client;  // for the window at 10, 20 .. 210, 120
};

class GdiWindowFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(GdiWindowFrame, ClientAreaIsWhereTheWindowSystemPutsIt) {
  GdiState gdi;
  const FrameCase& fc = GetParam();
  FrameMetrics m;
  m.border_width = fc.border;
  m.caption_height = fc.caption;
  for (Look look : {Look::flat, Look::three_d}) {
    // Larger than the window on every side and filled with a marker colour, so that paint outside
    // the frame or in the client area shows.
    Surface s(220, 130, 0xFF123456u);
    const Rect r{10, 20, 210, 120};
    const Rect client = painter(look).window_frame(Canvas::whole(s), r, fc.style, "T", true, {}, m);
    EXPECT_EQ(client, fc.client) << fc.name;
    // The geometry computed without painting must agree with what the painter returned, or layout
    // and drawing would drift apart.
    EXPECT_EQ(frame_geometry(r, fc.style, true, m).client, fc.client) << fc.name;
    // The frame never paints into the client area nor outside the window.
    EXPECT_EQ(s.at(client.left, client.top), 0xFF123456u) << fc.name;
    // Right and bottom are exclusive, so the last client pixel is one less, while 210, 120 further
    // down is already outside the window.
    EXPECT_EQ(s.at(client.right - 1, client.bottom - 1), 0xFF123456u) << fc.name;
    EXPECT_EQ(s.at(9, 19), 0xFF123456u) << fc.name;
    EXPECT_EQ(s.at(210, 120), 0xFF123456u) << fc.name;
    // In the Windows API WS_CAPTION contains the WS_BORDER bit, so captioned windows are checked
    // here as well.
    if (fc.style & WS_BORDER) {
      EXPECT_EQ(s.at(r.left, r.bottom - 1), kBlack) << fc.name;
    }
  }
}

// A modal frame adds 4 on each side, whatever the border. "Thick border" has border 2 and caption
// 20: left 10 + 2 + 4 = 16, top 20 + 20 + 4 = 44, right 210 - 6 = 204, bottom 120 - 6 = 114.
INSTANTIATE_TEST_SUITE_P(
    Styles, GdiWindowFrame,
    ::testing::Values(
        FrameCase{"caption", WS_CAPTION, 1, 19, {11, 39, 209, 119}},
        FrameCase{"tall caption", WS_CAPTION | WS_SYSMENU, 1, 30, {11, 50, 209, 119}},
        FrameCase{"modal dialog", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 1, 19, {15, 43, 205, 115}},
        FrameCase{"thick border", WS_CAPTION | DS_MODALFRAME, 2, 20, {16, 44, 204, 114}},
        FrameCase{"border only", WS_BORDER, 1, 19, {11, 21, 209, 119}},
        FrameCase{"no frame", WS_POPUP, 1, 19, {10, 20, 210, 120}}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in these names, and they must be
      // unique: "modal dialog" becomes "modal_dialog", so two cases may not differ in punctuation
      // alone.
      std::string n = info.param.name;
      for (char& ch : n) {
        // The cast matters because isalnum is undefined for a negative char.
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      }
      return n;
    });

TEST(GdiLooks, ActiveCaptionIsNavyAndInactiveIsWhite) {
  GdiState gdi;
  FrameMetrics m;
  for (Look look : {Look::flat, Look::three_d}) {
    Surface s(200, 60);
    const Canvas c = Canvas::whole(s);
    // With an empty title and no system menu, nothing but the caption's own colour can lie at the
    // sampled column. The default metrics put the band in rows 1 to 17, between the black lines at
    // 0 and 18.
    painter(look).window_frame(c, {0, 0, 200, 60}, WS_CAPTION, "", false, {}, m);
    EXPECT_EQ(s.at(100, 10), kNavy);
    EXPECT_EQ(s.at(100, 0), kBlack);   // the border line above
    EXPECT_EQ(s.at(100, 18), kBlack);  // the line below the caption
    // Painted over the active frame on the same surface, so the white must really replace the
    // navy.
    painter(look).window_frame(c, {0, 0, 200, 60}, WS_CAPTION, "", false, {.active = false}, m);
    EXPECT_EQ(s.at(100, 10), kWhite);
  }
}

}  // namespace
}  // namespace platform::gdi

namespace platform::gdi {
namespace {

// Controls can be made any size, none at all included: every part copes and stays inside.
TEST(GdiLooks, PartsOfDegenerateSizesDrawOnlyInsideTheSurface) {
  GdiState gdi;
  // Empty, a single pixel, inverted, starting far outside, very low, running past the right edge,
  // and running past the bottom.
  const Rect sizes[] = {{0, 0, 0, 0}, {3, 3, 4, 4},  {5, 5, 2, 2}, {-50, -50, 3, 3},
                        {1, 1, 7, 3}, {2, 2, 40, 5}, {6, 1, 9, 40}};
  for (Look look : {Look::flat, Look::three_d}) {
    const Painter& p = painter(look);
    for (const Rect& r : sizes) {
      Surface s(10, 10, 0xFF010203u);
      // The canvas covers the whole surface, so its clip does not hold a part to r: each part has
      // to keep its borders, marks and label inside by itself.
      const Canvas c = Canvas::whole(s);
      const PartState states[] = {{},
                                  {.pressed = true, .focused = true, .checked = true},
                                  {.disabled = true, .is_default = true}};
      // All parts in all three states pile up on one surface, which is checked once afterwards. A
      // failure therefore tells the pixel, not the part that painted it.
      for (const PartState& st : states) {
        p.push_button(c, r, "&Launch", st);
        p.check_box(c, r, "Quick", st);
        p.radio_button(c, r, "Max", st);
        p.group_box(c, r, "Mouse", st);
        p.field_border(c, r, st);
        p.combo_button(c, r, st);
        p.vertical_scroll_bar(c, r, 5, 100, st);
        p.window_frame(c, r, WS_CAPTION | DS_MODALFRAME, "Title", true, st, FrameMetrics{});
        p.popup_frame(c, r);
        p.menu_separator(c, r);
      }
      for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
          // An empty or inverted rectangle contains no point, so there all 100 pixels must keep
          // the marker colour. What is drawn inside r is not checked.
          if (!r.contains(x, y)) {
            EXPECT_EQ(s.at(x, y), 0xFF010203u) << x << "," << y;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace platform::gdi

// The window frame: for the styles the shell and the common dialogs use, in both looks, a press
// lands on the part that is painted under it.
#include <gtest/gtest.h>

#include <algorithm>

#include "gdi/frame_geometry.h"
#include "gdi/gdi_state.h"
#include "gdi/painter.h"
#include "platform/messages.h"
#include "platform/styles.h"

namespace platform::gdi {
namespace {

constexpr Pixel kUnpainted = 0xFF123456u;
constexpr Pixel kNavy = make_pixel(0, 0, 0x80);

struct StyleCase {
  const char* name;
  unsigned long style;
};

// The main window; the setup dialog, message boxes and the open-file dialog; the About box; a
// drop-down list; and the other frames a dialog template can ask for.
constexpr StyleCase kStyles[] = {
    {"main window", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT},
    {"modal dialog", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT},
    {"About box", WS_POPUP | WS_VISIBLE | WS_BORDER | DS_SETFONT},
    {"drop-down list", WS_POPUP | WS_BORDER | WS_VSCROLL},
    {"caption without a system menu", WS_POPUP | WS_CAPTION | DS_MODALFRAME},
    {"dialog frame without a caption", WS_POPUP | WS_DLGFRAME},
    {"modal frame without a caption", WS_POPUP | DS_MODALFRAME},
    {"no frame", WS_POPUP},
};

// The smallest rectangle holding every point added.
struct Bounds {
  Rect r{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
  void add(int x, int y) {
    r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1),
         std::max(r.bottom, y + 1)};
  }
  Rect get() const { return r.empty() ? Rect{} : r; }
};

Surface paint(Look look, const Rect& r, unsigned long style, bool system_menu,
              const FrameMetrics& m) {
  Surface s(r.width(), r.height(), kUnpainted);
  painter(look).window_frame(Canvas::whole(s), r, style, "", system_menu, {.active = true}, m);
  return s;
}

TEST(FrameGeometry, APressLandsOnThePartPaintedUnderIt) {
  GdiState gdi;
  for (const int border : {1, 2}) {
    FrameMetrics m;
    m.border_width = border;
    for (const StyleCase& sc : kStyles) {
      for (const Look look : {Look::flat, Look::three_d}) {
        SCOPED_TRACE(::testing::Message()
                     << sc.name << (look == Look::flat ? " flat" : " 3D") << " border " << border);
        const Rect r{0, 0, 120, 70};
        const FrameGeometry g = frame_geometry(r, sc.style, m);
        const Surface with_box = paint(look, r, sc.style, (sc.style & WS_SYSMENU) != 0, m);
        const Surface without_box = paint(look, r, sc.style, false, m);
        Bounds box_painted, box_hit, caption_painted, caption_hit;
        for (int y = 0; y < r.height(); ++y) {
          for (int x = 0; x < r.width(); ++x) {
            const int hit = frame_hit_test(g, r, x, y);
            const Pixel p = with_box.at(x, y);
            ASSERT_EQ(p == kUnpainted, hit == HTCLIENT) << x << "," << y;
            if (p != without_box.at(x, y)) {
              box_painted.add(x, y);
              caption_painted.add(x, y);
            }
            // In the 3D look only the caption is navy.
            if (look == Look::three_d && p == kNavy) {
              caption_painted.add(x, y);
            }
            if (hit == HTSYSMENU) {
              box_hit.add(x, y);
            }
            if (hit == HTSYSMENU || hit == HTCAPTION) {
              caption_hit.add(x, y);
            }
          }
        }
        EXPECT_EQ(box_hit.get(), box_painted.get());
        if (look == Look::three_d && !caption_painted.get().empty()) {
          // The caption's lines above and below the band belong to it.
          const Rect band = caption_painted.get();
          EXPECT_EQ(caption_hit.get(), (Rect{band.left - border, band.top - border,
                                             band.right + border, band.bottom + border}));
        } else if (look == Look::three_d) {
          EXPECT_TRUE(caption_hit.get().empty());
        }
        EXPECT_EQ(frame_hit_test(g, r, -1, 10), HTNOWHERE);
        EXPECT_EQ(frame_hit_test(g, r, 10, r.bottom), HTNOWHERE);
      }
    }
  }
}

TEST(FrameGeometry, InsetsAreTheSameForEverySize) {
  FrameMetrics m;
  for (const StyleCase& sc : kStyles) {
    const FrameInsets in = frame_insets(sc.style, m);
    for (const Rect r : {Rect{0, 0, 60, 40}, Rect{5, 7, 300, 200}}) {
      const Rect client = frame_geometry(r, sc.style, m).client;
      EXPECT_EQ(client,
                (Rect{r.left + in.left, r.top + in.top, r.right - in.right, r.bottom - in.bottom}))
          << sc.name;
    }
  }
}

}  // namespace
}  // namespace platform::gdi

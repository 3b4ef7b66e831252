/*
 * Splits a window's outer rectangle into client area, caption, title and system-menu box from its
 * style bits, and answers hit tests from that result. The rectangle is peeled from the outside in:
 * dialog frame, then caption band or border, then client. The insets are read off the same
 * computation, so they follow any change to it.
 */
#include "gdi/frame_geometry.h"

#include <algorithm>

#include "platform/messages.h"
#include "platform/styles.h"

namespace platform::gdi {

namespace {

bool has_caption(unsigned long style) {
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set; a non-zero test
  // would accept either alone.
  return (style & WS_CAPTION) == WS_CAPTION;
}

bool has_dialog_frame(unsigned long style) {
  // WS_DLGFRAME is already set as part of the caption here, so only DS_MODALFRAME can tell.
  if (has_caption(style))
    return (style & DS_MODALFRAME) != 0;
  return (style & DS_MODALFRAME) != 0 || (style & WS_CAPTION) == WS_DLGFRAME;
}

Rect inset(const Rect& r, int by) {
  return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// The caption at the top of `inner` (inside any dialog frame), the client area below it.
void place_caption(FrameGeometry& g, const Rect& inner, bool system_menu, int b,
                   const FrameMetrics& metrics) {
  // Room for both border lines, so that the title inset by `b` never gets a negative height.
  const int ch = std::max(metrics.caption_height, 2 * b);
  g.caption = {inner.left, inner.top, inner.right, inner.top + ch};
  g.client = {inner.left + b, inner.top + ch, inner.right - b, inner.bottom - b};
  g.title = inset(g.caption, b);
  if (system_menu) {
    const Rect band = g.title;
    // With default metrics and no dialog frame, a window at 0, 0 has its title band in rows 1 to
    // 18, so the box is 17 square and the title starts at 19.
    g.system_menu_box = {band.left, band.top, band.left + band.height(), band.bottom};
    g.title.left = g.system_menu_box.right + b;
  }
}

}  // namespace

FrameGeometry frame_geometry(const Rect& r, unsigned long style, bool system_menu,
                             const FrameMetrics& metrics) {
  FrameGeometry g;
  g.client = r;
  if (style & WS_CHILD)
    return g;
  const int b = std::max(0, metrics.border_width);
  const int frame = has_dialog_frame(style) ? kDialogFrameWidth : 0;
  if (has_caption(style)) {
    place_caption(g, inset(r, frame), system_menu, b, metrics);
  } else if (frame > 0) {
    g.client = inset(r, frame + b);
  } else if (style & WS_BORDER) {
    g.client = inset(r, b);
  }
  return g;
}

FrameGeometry frame_geometry(const Rect& r, unsigned long style, const FrameMetrics& metrics) {
  return frame_geometry(r, style, (style & WS_SYSMENU) != 0, metrics);
}

FrameInsets frame_insets(unsigned long style, const FrameMetrics& metrics) {
  // Any rectangle larger than the frame gives the same insets.
  const Rect outer{0, 0, 1 << 14, 1 << 14};
  const Rect client = frame_geometry(outer, style, metrics).client;
  return {client.left, client.top, outer.right - client.right, outer.bottom - client.bottom};
}

int frame_hit_test(const FrameGeometry& g, const Rect& r, int x, int y) {
  if (!r.contains(x, y))
    return HTNOWHERE;
  if (g.client.contains(x, y))
    return HTCLIENT;
  const Rect box = g.system_menu_box;
  // Tested before the caption, whose band contains the box.
  if (!box.empty() && Rect{box.left, box.top, g.title.left, box.bottom}.contains(x, y))
    return HTSYSMENU;
  if (g.caption.contains(x, y))
    return HTCAPTION;
  return HTBORDER;
}

}  // namespace platform::gdi

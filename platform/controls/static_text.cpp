/*
 * Implements the static window procedure: WM_CREATE attaches a StaticControl to the window, and
 * later messages go to it through the window data. Text is read from the window at each paint and
 * wrapped afresh, so only the icon handle is kept between messages. A new icon, whether loaded by
 * name or set by message, passes through set_icon, which resizes and repaints the window.
 */
#include "controls/static_text.h"

#include "controls/control_support.h"
#include "controls/text_wrap.h"
#include "gdi/text.h"
#include "platform/gdi.h"

namespace platform::controls {

namespace {

class StaticControl final : public WindowData {
 public:
  explicit StaticControl(HWND hwnd) : hwnd_(hwnd) {
    if (is_icon())
      load_icon();
  }

  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_PAINT:
        on_paint();
        return 0;
      // Reports the background as erased, since on_paint fills the whole client rectangle itself.
      case WM_ERASEBKGND:
        return 1;
      case WM_NCHITTEST:
        return HTTRANSPARENT;
      case WM_GETDLGCODE:
        return DLGC_STATIC;
      case WM_SETTEXT:
        return on_set_text(wParam, lParam);
      case WM_ENABLE:
        repaint(hwnd_);
        return 0;
      case STM_GETICON:
        return icon_.value;
      case STM_SETICON:
        return set_icon(HICON(static_cast<WORD>(wParam))).value;
      default:
        return DefWindowProc(hwnd_, message, wParam, lParam);
    }
  }

 private:
  DWORD type() const { return style_of(hwnd_) & SS_TYPEMASK; }
  bool is_icon() const { return type() == SS_ICON; }

  // An empty name keeps the present icon, while a name that fails to load replaces it with a null
  // one.
  void load_icon() {
    std::string name = stored_text(hwnd_);
    HINSTANCE instance(GetWindowWord(hwnd_, GWW_HINSTANCE));
    if (!name.empty())
      set_icon(LoadIcon(instance, name.c_str()));
  }

  // The previous handle goes back to the caller and is not destroyed here. A null icon leaves the
  // window at its current size.
  HICON set_icon(HICON icon) {
    HICON previous = icon_;
    icon_ = icon;
    if (icon_)
      fit_to_icon();
    repaint(hwnd_);
    return previous;
  }

  void fit_to_icon() {
    RECT r;
    GetWindowRect(hwnd_, &r);
    // GetWindowRect gives screen coordinates but MoveWindow places a child relative to its
    // parent's client area, so the corner is converted first to keep the window where it is.
    POINT corner{r.left, r.top};
    if (HWND parent = GetParent(hwnd_))
      ScreenToClient(parent, &corner);
    MoveWindow(hwnd_, corner.x, corner.y, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
               TRUE);
  }

  LRESULT on_set_text(WPARAM wParam, LPARAM lParam) {
    // The default handling stores the new text and must run first, because load_icon takes the
    // icon's name from it.
    LRESULT result = DefWindowProc(hwnd_, WM_SETTEXT, wParam, lParam);
    if (is_icon())
      load_icon();
    repaint(hwnd_);
    return result;
  }

  void on_paint() {
    PaintScope scope(hwnd_);
    const auto& look = painter_for(hwnd_);
    Rect r = client_rect(hwnd_);
    gdi::fill_rect(scope.canvas(), r, look.dialog_background());
    if (is_icon()) {
      if (icon_)
        DrawIcon(scope.hdc(), 0, 0, icon_);
      return;
    }
    gdi::PartState state;
    state.disabled = !IsWindowEnabled(hwnd_);
    paint_text(scope.canvas(), r, look.text_color(state));
  }

  void paint_text(const gdi::Canvas& c, const Rect& r, Pixel ink) {
    const gdi::Font& font = gdi::dialog_font();
    std::string text = stored_text(hwnd_);
    bool prefixes = !has_style(hwnd_, SS_NOPREFIX);
    // Measuring must match the drawing below: with prefixes on, the width comes from the
    // prefix-aware function, otherwise from the plain text. A mismatch would misplace centred and
    // right-aligned lines.
    auto measure = [&font, prefixes](std::string_view s) {
      return prefixes ? gdi::prefixed_width(font, s) : font.text_width(s);
    };
    // The non-wrapping types get a width of 0x7FFF, so in practice they break at line feeds only.
    bool wraps = type() != SS_LEFTNOWORDWRAP && type() != SS_SIMPLE;
    auto lines = wrap_text(text, wraps ? r.width() : 0x7FFF, measure);
    int y = r.top;
    for (std::string_view line : lines) {
      // A line that starts inside the rectangle is still drawn when its lower part does not fit.
      if (y >= r.bottom)
        break;
      int x = line_x(r, measure(line));
      if (prefixes) {
        gdi::draw_prefixed(font, c, x, y, line, ink);
      } else {
        font.draw(c, x, y, line, ink);
      }
      y += font.height();
    }
  }

  // A centred line wider than the rectangle overhangs both sides: width 60 in 50 starts 5 pixels
  // left of the edge.
  int line_x(const Rect& r, int width) const {
    if (type() == SS_CENTER)
      return r.left + (r.width() - width) / 2;
    if (type() == SS_RIGHT)
      return r.right - width;
    return r.left;
  }

  HWND hwnd_;
  HICON icon_;
};

}  // namespace

LRESULT CALLBACK static_procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The constructor may already move the window; messages this sends arrive before the data is set
  // and go to DefWindowProc. WM_CREATE itself then continues to the new control.
  if (message == WM_CREATE)
    set_window_data(hwnd, std::make_unique<StaticControl>(hwnd));
  if (auto* control = window_data<StaticControl>(hwnd)) {
    return control->handle(message, wParam, lParam);
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace platform::controls

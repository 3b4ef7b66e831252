/*
 * Paints a label or an icon and answers the messages that change either. The window style is read
 * afresh at each use and picks between the two; only the icon handle is kept here, while the text
 * stays with the window. For an icon window the text is a resource name, so creation and each text
 * change lead through loading to a resize and a repaint.
 */
#include "controls/static_text.h"

#include "controls/control.h"
#include "controls/control_support.h"
#include "controls/text_wrap.h"
#include "gdi/text.h"
#include "platform/gdi.h"

namespace platform::controls {

namespace {

class StaticControl final : public Control {
 public:
  explicit StaticControl(HWND hwnd) : Control(hwnd) {
    if (is_icon())
      load_icon();
  }

 private:
  bool lets_the_mouse_through() const override { return true; }
  UINT on_get_dialog_code(const MSG*) override { return DLGC_STATIC; }
  void on_enable(bool) override { repaint(hwnd()); }

  std::optional<LRESULT> on_control_message(UINT message, WPARAM wParam, LPARAM) override {
    switch (message) {
      case STM_GETICON:
        return icon_.value;
      case STM_SETICON:
        return set_icon(HICON(static_cast<WORD>(wParam))).value;
      default:
        return std::nullopt;
    }
  }

  DWORD type() const { return style_of(hwnd()) & SS_TYPEMASK; }
  bool is_icon() const { return type() == SS_ICON; }

  void load_icon() {
    std::string name = stored_text(hwnd());
    HINSTANCE instance(GetWindowWord(hwnd(), GWW_HINSTANCE));
    // An empty name leaves the current icon in place.
    if (!name.empty())
      set_icon(LoadIcon(instance, name.c_str()));
  }

  // Hands the previous handle back without destroying it. A null icon keeps the window's size, and
  // the repaint then leaves bare background.
  HICON set_icon(HICON icon) {
    HICON previous = icon_;
    icon_ = icon;
    if (icon_)
      fit_to_icon();
    repaint(hwnd());
    return previous;
  }

  void fit_to_icon() {
    RECT r;
    GetWindowRect(hwnd(), &r);
    // GetWindowRect gives screen coordinates, but MoveWindow places a child in its parent's client
    // area, so the corner is converted to keep the window where it is.
    POINT corner{r.left, r.top};
    if (HWND parent = GetParent(hwnd()))
      ScreenToClient(parent, &corner);
    MoveWindow(hwnd(), corner.x, corner.y, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
               TRUE);
  }

  LRESULT on_set_text(LPCSTR text) override {
    // The base class goes first because load_icon() reads the name back from the stored text.
    LRESULT result = Control::on_set_text(text);
    if (is_icon())
      load_icon();
    repaint(hwnd());
    return result;
  }

  void on_paint() override {
    PaintScope scope(hwnd());
    const auto& look = painter_for(hwnd());
    Rect r = client_rect(hwnd());
    gdi::fill_rect(scope.canvas(), r, look.dialog_background());
    if (is_icon()) {
      if (icon_)
        DrawIcon(scope.hdc(), 0, 0, icon_);
      return;
    }
    gdi::PartState state;
    state.disabled = !IsWindowEnabled(hwnd());
    paint_text(scope.canvas(), r, look.text_color(state));
  }

  void paint_text(const gdi::Canvas& c, const Rect& r, Pixel ink) {
    const gdi::Font& font = gdi::dialog_font();
    // The wrapped lines are views, so this string must outlive the loop.
    std::string text = stored_text(hwnd());
    bool prefixes = !has_style(hwnd(), SS_NOPREFIX);
    auto measure = [&font, prefixes](std::string_view s) {
      return prefixes ? gdi::prefixed_width(font, s) : font.text_width(s);
    };
    bool wraps = type() != SS_LEFTNOWORDWRAP && type() != SS_SIMPLE;
    // Without wrapping, the large width leaves line feeds as the only breaks.
    auto lines = wrap_text(text, wraps ? r.width() : 0x7FFF, measure);
    int y = r.top;
    for (std::string_view line : lines) {
      // A line that starts above the bottom edge is still drawn, even if it is cut off.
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

  int line_x(const Rect& r, int width) const {
    if (type() == SS_CENTER)
      return r.left + (r.width() - width) / 2;
    if (type() == SS_RIGHT)
      return r.right - width;
    return r.left;
  }

  HICON icon_;
};

}  // namespace

const WindowProcedure static_procedure = control_procedure<make_control<StaticControl>>;

}  // namespace platform::controls

// MessageBox and MessageBeep.
//
// The box is laid out in pixels with the dialog font before it is made: the text is wrapped at
// blanks to at most five eighths of the screen's width, the icon sits to its left and the buttons
// are centred below. The template carries that layout roughly in dialog units; WM_INITDIALOG then
// places the window and every control to the pixel and centres the box over its owner.
#include "user/message_box.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.h"
#include "gdi/text.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "user/services.h"
#include "user/user_state.h"
#include "user/window_placement.h"

namespace platform {
namespace {

constexpr int kIconId = 20;
constexpr int kTextId = -1;
constexpr int kIconSize = 32;

struct Placed {
  int id;
  Rect rect;  // client pixels
};

// Made by lay_out() and then read in two ways: item_template() points into wrapped_text, and
// place_box() gets the whole struct by address through WM_INITDIALOG. It must stay alive and
// unchanged while the dialog is being made.
struct MessageBoxLayout {
  int client_width = 0;
  int client_height = 0;
  std::vector<Placed> controls;
  std::string wrapped_text;
  HWND owner;
};

// A horizontal unit is a quarter of base_x and a vertical one an eighth of base_y. x() and y()
// round down, while to_x() and to_y() round up so that nothing shrinks: with base_x 8, 81 pixels
// become 41 units, which is 82 pixels.
struct DialogUnits {
  int base_x;
  int base_y;
  int x(int units) const { return units * base_x / 4; }
  int y(int units) const { return units * base_y / 8; }
  int to_x(int pixels) const { return (pixels * 4 + base_x - 1) / base_x; }
  int to_y(int pixels) const { return (pixels * 8 + base_y - 1) / base_y; }
};

// The low word is the horizontal base and the high word the vertical one. Both are kept at 1 or
// more because to_x() and to_y() divide by them.
DialogUnits dialog_units() {
  const LONG units = GetDialogBaseUnits();
  return DialogUnits{std::max<int>(1, LOWORD(units)), std::max<int>(1, HIWORD(units))};
}

// The longest start of `word` that fits `width` (at least one character).
std::size_t fitting_prefix(const gdi::Font& font, std::string_view word, int width) {
  std::size_t fit = word.size();
  while (fit > 0 && font.text_width(word.substr(0, fit)) > width) {
    fit = utf8::previous_boundary(word, fit);
  }
  // A result of 0 would make wrap_paragraph() cut nothing off the word and loop for ever, so one
  // character is returned even when it is too wide.
  return fit == 0 ? utf8::next_boundary(word, 0) : fit;
}

// Fills each line with as many words as fit and cuts a word only when it is wider than a whole
// line. If 8 equal characters fit, "ab cdefghijkl m" gives "ab", "cdefghij" and "kl m": the rest
// of a cut word starts the next line.
void wrap_paragraph(const gdi::Font& font, std::string_view paragraph, int width,
                    std::vector<std::string>& lines) {
  std::string line;
  std::size_t at = 0;
  // The end itself counts as a position, so an empty paragraph still gets one pass and a final
  // blank is followed by one empty word.
  while (at <= paragraph.size()) {
    const std::size_t blank = std::min(paragraph.find(' ', at), paragraph.size());
    std::string_view word = paragraph.substr(at, blank - at);
    const std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
    // Blanks in a row give empty words. After text each one adds a blank to the line; at the start
    // of a line they add nothing.
    if (font.text_width(candidate) <= width || (line.empty() && word.empty())) {
      line = candidate;
    } else {
      if (!line.empty())
        lines.push_back(line);
      line.clear();
      while (font.text_width(word) > width) {
        const std::size_t fit = fitting_prefix(font, word, width);
        lines.emplace_back(word.substr(0, fit));
        word.remove_prefix(fit);
      }
      line = std::string(word);
    }
    at = blank + 1;
  }
  // Pushed even when empty, which keeps an empty paragraph as a blank line.
  lines.push_back(line);
}

// Wraps each newline-separated paragraph on its own. A carriage return before the newline is
// dropped, so both line endings give one break. The result has at least one line, even for empty
// text.
std::vector<std::string> wrap_text(std::string_view text, int width) {
  const gdi::Font& font = gdi::dialog_font();
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (true) {
    const std::size_t end = text.find('\n', at);
    std::string_view paragraph = text.substr(at, end == std::string_view::npos ? end : end - at);
    if (!paragraph.empty() && paragraph.back() == '\r')
      paragraph.remove_suffix(1);
    wrap_paragraph(font, paragraph, width, lines);
    if (end == std::string_view::npos)
      break;
    at = end + 1;
  }
  return lines;
}

// Any value in these bits gives an icon; a kind that icon_kind() does not list is drawn as "i".
bool has_icon(UINT type) {
  return (type & 0xF0) != 0;
}
bool has_cancel(UINT type) {
  return (type & 0x0F) == MB_OKCANCEL;
}

const char* icon_kind(UINT type) {
  switch (type & 0xF0) {
    case MB_ICONHAND:
      return "x";
    case MB_ICONQUESTION:
      return "?";
    case MB_ICONEXCLAMATION:
      return "!";
    default:
      return "i";
  }
}

MessageBoxLayout lay_out(std::string_view text, std::string_view caption, UINT type) {
  const gdi::Font& font = gdi::dialog_font();
  const DialogUnits du = dialog_units();
  const int margin_x = du.x(8);
  const int margin_y = du.y(8);
  // Includes the gap between icon and text, so the text can start at content_left + icon_width.
  const int icon_width = has_icon(type) ? kIconSize + margin_x : 0;
  // On a screen 1024 wide with margins of 16 and an icon, this is 640 - 48 - 32 = 560. The floor
  // of ten average characters keeps the width usable on a very narrow screen.
  const int max_text_width =
      std::max(font.average_char_width() * 10,
               UserState::current().metrics().width * 5 / 8 - icon_width - 2 * margin_x);

  MessageBoxLayout layout;
  const std::vector<std::string> lines = wrap_text(text, max_text_width);
  int text_width = 0;
  for (const std::string& line : lines) {
    text_width = std::max(text_width, font.text_width(line));
    // The second test is for an empty first line: wrapped_text is then still empty at the second
    // line, and the break would be lost.
    if (!layout.wrapped_text.empty() || &line != &lines.front())
      layout.wrapped_text += '\n';
    layout.wrapped_text += line;
  }
  text_width += font.average_char_width();  // slack, so the static never wraps again
  const int text_height = static_cast<int>(lines.size()) * font.height();
  const int row_height = std::max(has_icon(type) ? kIconSize : 0, text_height);

  const int button_width = du.x(40);
  const int button_height = du.y(14);
  const int button_gap = du.x(6);
  const int buttons = has_cancel(type) ? 2 : 1;
  const int buttons_width = buttons * button_width + (buttons - 1) * button_gap;
  const int caption_width =
      gdi::caption_font().text_width(caption) + 3 * GetSystemMetrics(SM_CYCAPTION);

  // The widest of the three rows decides: icon with text, buttons, or caption.
  layout.client_width = std::max(
      {2 * margin_x + icon_width + text_width, 2 * margin_x + buttons_width, caption_width});
  // With a vertical base of 16 the margins are 16 and the buttons 28 high, so an icon beside one
  // short line gives 16 + 32 + 16 + 28 + 16 = 108.
  layout.client_height = margin_y + row_height + margin_y + button_height + margin_y;

  const int content_left = (layout.client_width - (icon_width + text_width)) / 2;
  if (has_icon(type)) {
    const int top = margin_y + (row_height - kIconSize) / 2;
    layout.controls.push_back(
        {kIconId, Rect{content_left, top, content_left + kIconSize, top + kIconSize}});
  }
  const int text_top = margin_y + (row_height - text_height) / 2;
  layout.controls.push_back(
      {kTextId, Rect{content_left + icon_width, text_top, content_left + icon_width + text_width,
                     text_top + text_height}});
  const int buttons_top = margin_y + row_height + margin_y;
  // With base_x 8 a button is 80 wide and the gap 12, so two buttons take 172; in a client width
  // of 300 they start at 64 and 156.
  int left = (layout.client_width - buttons_width) / 2;
  for (int id : {IDOK, IDCANCEL}) {
    if (id == IDCANCEL && !has_cancel(type))
      break;
    layout.controls.push_back(
        {id, Rect{left, buttons_top, left + button_width, buttons_top + button_height}});
    left += button_width + button_gap;
  }
  return layout;
}

win16::DialogItemTemplate item_template(const Placed& placed, const MessageBoxLayout& layout,
                                        UINT type, const DialogUnits& du) {
  win16::DialogItemTemplate item{};
  item.id = placed.id;
  item.x = du.to_x(placed.rect.left);
  item.y = du.to_y(placed.rect.top);
  item.cx = du.to_x(placed.rect.width());
  item.cy = du.to_y(placed.rect.height());
  switch (placed.id) {
    case kIconId:
      item.className = message_box_icon_class();
      item.text = icon_kind(type);
      item.style = WS_CHILD | WS_VISIBLE;
      break;
    case kTextId:
      item.className = "static";
      item.text = layout.wrapped_text.c_str();
      // SS_NOPREFIX shows an ampersand in the caller's text as it is, instead of underlining the
      // next letter.
      item.style = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
      break;
    case IDOK:
      item.className = "button";
      item.text = "OK";
      item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON;
      break;
    default:
      item.className = "button";
      item.text = "Cancel";
      item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
      break;
  }
  return item;
}

// The frame's size is what the window has beyond its client area, and it is added to the wanted
// client size. A window 310 wide with a client width of 300 and a layout of 304 becomes 314 wide.
void place_box(HWND dialog, const MessageBoxLayout& layout) {
  RECT window;
  RECT client;
  GetWindowRect(dialog, &window);
  GetClientRect(dialog, &client);
  const int width = (window.right - window.left) - client.right + layout.client_width;
  const int height = (window.bottom - window.top) - client.bottom + layout.client_height;
  const RECT at = centred_rect(layout.owner, width, height);
  MoveWindow(dialog, at.left, at.top, width, height, TRUE);
  for (const Placed& placed : layout.controls) {
    if (HWND control = GetDlgItem(dialog, placed.id)) {
      MoveWindow(control, placed.rect.left, placed.rect.top, placed.rect.width(),
                 placed.rect.height(), TRUE);
    }
  }
}

BOOL CALLBACK message_box_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      place_box(dialog, *reinterpret_cast<const MessageBoxLayout*>(lParam));
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK || wParam == IDCANCEL) {
        // IDCANCEL can come without a Cancel button, for example from Escape. A box that has only
        // OK then answers IDOK.
        const bool cancel = wParam == IDCANCEL && GetDlgItem(dialog, IDCANCEL);
        EndDialog(dialog, cancel ? IDCANCEL : IDOK);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

// A handle that names no window counts as no owner. A child is replaced by its top-level window,
// which the box is then centred over.
HWND owner_window(HWND owner) {
  if (!owner || !IsWindow(owner))
    return HWND();
  return top_level_of(owner);
}

}  // namespace
}  // namespace platform

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  using namespace platform;
  const std::string_view title = caption != nullptr ? caption : "Error";
  MessageBoxLayout layout = lay_out(text != nullptr ? text : "", title, type);
  // Must be set before the dialog is made, since place_box() reads it during WM_INITDIALOG.
  layout.owner = owner_window(owner);

  const DialogUnits du = dialog_units();
  std::vector<win16::DialogItemTemplate> items;
  for (const Placed& placed : layout.controls)
    items.push_back(item_template(placed, layout, type, du));
  // The template takes a C string, so this copy has to outlive the dialog call.
  const std::string title_text(title);
  const win16::DialogTemplate dialog{
      0,
      WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
      0,
      0,
      du.to_x(layout.client_width),
      du.to_y(layout.client_height),
      title_text.c_str(),
      "MS Sans Serif",
      8,
      items};

  const auto instance =
      layout.owner ? HINSTANCE(GetWindowWord(layout.owner, GWW_HINSTANCE)) : HINSTANCE();
  const DLGPROC procedure = MakeProcInstance(message_box_procedure, instance);
  if (!procedure)
    return 0;
  const int result = dialog_box_indirect(instance, dialog, layout.owner, procedure,
                                         reinterpret_cast<LPARAM>(&layout));
  // The call above returns only once the dialog has ended, so nothing uses the procedure any more.
  FreeProcInstance(procedure);
  // A negative result means the dialog failed, which callers see as 0.
  return result < 0 ? 0 : result;
}

// The type is ignored: each kind gives the same beep.
void MessageBeep(UINT type) {
  platform::UserState::current().display().beep();
}

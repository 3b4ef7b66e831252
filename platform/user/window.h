// One window: what the window system keeps for each HWND.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gdi/surface.h"
#include "platform/types.h"
#include "platform/user.h"
#include "user/services.h"

namespace platform {

struct WindowClass {
  std::string name;
  UINT style = 0;
  FARPROC procedure;
  HINSTANCE instance;
  HICON icon;
  HCURSOR cursor;
  HBRUSH background;
  bool built_in = false;
};

struct Window {
  HWND handle;
  WindowClass* window_class = nullptr;
  std::string text;
  std::string accessible_name;  // SetWindowAccessibleName; empty for none
  DWORD style = 0;
  HWND parent;                 // child windows
  HWND owner;                  // top-level windows owned by another (dialogs, popups)
  std::vector<HWND> children;  // in creation order, which is also the tab and painting order
  int id = 0;
  HINSTANCE instance;
  FARPROC procedure;
  Rect rect;  // child: in the parent's client coordinates; top-level: on the screen
  std::unique_ptr<WindowData> data;
  // A dialog's words, at the byte offsets GetWindowLong and SetWindowLong take for them:
  // DWL_MSGRESULT, DWL_DLGPROC and DWL_USER, one LONG apart.
  LONG dialog_words[3] = {0, 0, 0};
  static constexpr int kDialogWordStep = DWL_DLGPROC - DWL_MSGRESULT;
  static constexpr bool is_dialog_word(int offset) {
    return offset >= DWL_MSGRESULT && offset <= DWL_USER &&
           (offset - DWL_MSGRESULT) % kDialogWordStep == 0;
  }
  LONG& dialog_word(int offset) { return dialog_words[(offset - DWL_MSGRESULT) / kDialogWordStep]; }
  bool destroying = false;

  // Painting.
  bool needs_paint = false;
  bool needs_erase = false;

  // Top-level windows only.
  Surface surface;
  bool frame_dirty = true;
  bool tree_dirty = false;  // some window of this top-level one needs painting
  Rect unpresented;         // the part of the surface painted since the last present
  bool on_display = false;
  HWND last_focus;

  // Dialogs.
  bool is_dialog = false;
  bool dialog_ended = false;
  int dialog_result = 0;

  bool is_child() const { return (style & 0x40000000L) != 0; }
  bool visible() const { return (style & 0x10000000L) != 0; }
  bool enabled() const { return (style & 0x08000000L) == 0; }
};

}  // namespace platform

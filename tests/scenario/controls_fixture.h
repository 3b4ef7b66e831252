// A test dialog holding one of every built-in control, run in a headless session, with a dialog
// procedure that records what the controls tell their parent.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gdi/text.h"
#include "platform/win16.h"
#include "support/session.h"
#include "user/services.h"

namespace controls_test {

// These are the child window ids, which GetDlgItem looks up and WM_COMMAND reports. The values
// need only be distinct within the dialog, also from IDOK and IDCANCEL.
enum Id {
  kEdit = 1002,
  kCombo = 1000,
  kList = 1020,
  kCheck = 1006,
  kDisabledCheck = 1010,
  kRadioA = 1004,
  kRadioB = 1005,
  kRadioElsewhere = 1009,
  kGroup = 1008,
  kIcon = 101,
  kOwnerDraw = 5,
  kCentredText = 1011,
  kLabel = 1012,
  kTypeList = 1030,
};

// Every control in the template needs both styles; the styles particular to a control are added to
// these.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Colours as Session::pixel gives them: 0xRRGGBB.
constexpr platform::Pixel rgb(int r, int g, int b) {
  // Red is in the high byte, so rgb(255, 0, 0) is 0xFF0000. A Windows COLORREF has red in the low
  // byte, so the two must not be mixed.
  return static_cast<platform::Pixel>((r << 16) | (g << 8) | b);
}
constexpr platform::Pixel kBlack = rgb(0, 0, 0);
constexpr platform::Pixel kWhite = rgb(255, 255, 255);

// The layout of a small settings dialog, in dialog units.
inline const win16::DialogItemTemplate kItems[] = {
    {"button", IDOK, "OK", 160, 6, 50, 14, kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
    {"button", IDCANCEL, "Cancel", 160, 24, 50, 14, kChild | WS_TABSTOP},
    {"static", kLabel, "X:", 6, 8, 30, 10, kChild | SS_LEFT},
    {"edit", kEdit, "", 40, 6, 50, 13, kChild | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP},
    {"static", kIcon, "#101", 6, 24, 18, 20, kChild | SS_ICON},
    {"combobox", kCombo, "", 40, 24, 108, 70,
     kChild | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP},
    {"listbox", kList, "", 6, 46, 70, 50,
     kChild | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP},
    {"button", kGroup, "Right button", 82, 44, 74, 40, kChild | BS_GROUPBOX},
    {"button", kRadioA, "Maximize", 87, 55, 64, 11, kChild | BS_AUTORADIOBUTTON | WS_GROUP},
    {"button", kRadioB, "Default size", 87, 68, 64, 11, kChild | BS_AUTORADIOBUTTON},
    {"button", kRadioElsewhere, "Elsewhere", 160, 44, 55, 11,
     kChild | BS_AUTORADIOBUTTON | WS_GROUP},
    {"button", kCheck, "Three button mouse", 82, 88, 90, 10,
     kChild | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP},
    {"button", kDisabledCheck, "Disabled", 82, 100, 60, 10, kChild | BS_AUTOCHECKBOX | WS_DISABLED},
    {"button", kOwnerDraw, "", 184, 60, 16, 14, kChild | BS_OWNERDRAW},
    {"combobox", kTypeList, "", 160, 100, 55, 40,
     kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP},
    {"static", kCentredText,
     "RiverOduzu\nver. 1.3, the small shell that starts NEBBO, wrapped at the blanks of its long "
     "line",
     6, 112, 150, 30, kChild | SS_CENTER},
};
// The id 300 and the title "Controls" are what open() uses to start the dialog and find it again.
// The order of kItems counts as well: Tab follows it, and a radio group runs from one WS_GROUP to
// the next, so "Maximize" and "Default size" exclude each other while "Elsewhere" stands in a
// group of its own.
inline const win16::DialogTemplate kDialogs[] = {
    {300, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_MODALFRAME, 10, 10, 220,
     145, "Controls", "MS Sans Serif", 8, kItems},
};

// The file is read once, on the first call, and the bytes are kept for the rest of the run. If it
// cannot be opened, the vector is empty and no error is raised here.
inline const std::vector<unsigned char>& shell_icon_bytes() {
  static const std::vector<unsigned char> bytes = [] {
    std::ifstream in(std::string(TEST_SOURCE_DIR) + "/resources/shell.ico", std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
  }();
  return bytes;
}

inline const win16::ModuleDefinition& controls_module() {
  // The number 101 matches the text "#101" of the static icon control, which is how that control
  // names its picture. Both objects are static, so what the module refers to outlives every
  // session that registers it.
  static const win16::BinaryResource icons[] = {{nullptr, 101, shell_icon_bytes()}};
  static const win16::ModuleDefinition module{"CONTROLS", "Control tests", kDialogs, icons, {}};
  return module;
}

// What the dialog procedure was told.
struct Command {
  int id;
  int code;
  // Lets tests compare whole records, id and code together.
  friend bool operator==(const Command&, const Command&) = default;
};
struct DrawItem {
  UINT action;
  UINT state;
};
// Static because the dialog procedure is a plain callback with no pointer to the fixture. The
// lists therefore outlive a test: SetUp clears commands and draws, and the combo items are cleared
// when a dialog is destroyed.
struct Parent {
  static inline std::vector<Command> commands;
  static inline std::vector<DrawItem> draws;
  static inline std::vector<std::string> combo_items_at_destroy;
};

// TRUE tells the dialog manager that a message was handled, FALSE leaves it to the default
// handling. WM_DESTROY is only observed, so it returns FALSE.
inline BOOL CALLBACK recording_dialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      // In the 16-bit layout wParam is the control's id and the high word of lParam is the
      // notification code.
      Parent::commands.push_back({wParam, HIWORD(lParam)});
      return TRUE;
    case WM_DESTROY: {
      // As a program saving its recent list does: the items are still there.
      HWND combo = GetDlgItem(hwnd, kCombo);
      Parent::combo_items_at_destroy.clear();
      for (int i = 0; i < SendMessage(combo, CB_GETCOUNT, 0, 0); ++i) {
        // The length leaves out the terminator, but a std::string has room for a zero behind its
        // last character, and that is where CB_GETLBTEXT puts it.
        std::string text(SendMessage(combo, CB_GETLBTEXTLEN, i, 0), '\0');
        SendMessage(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        Parent::combo_items_at_destroy.push_back(text);
      }
      return FALSE;
    }
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      Parent::draws.push_back({item->itemAction, item->itemState});
      // Two plainly different fills let a test tell a pressed owner-drawn button from a released
      // one by a pixel.
      int brush = (item->itemState & ODS_SELECTED) ? BLACK_BRUSH : GRAY_BRUSH;
      FillRect(item->hDC, &item->rcItem, HBRUSH(GetStockObject(brush)));
      return TRUE;
    }
    default:
      return FALSE;
  }
}

class ControlsTest : public ::testing::Test {
 protected:
  // Leaves the dialog closed, so that a test can choose the look it passes to open().
  void SetUp() override {
    Parent::commands.clear();
    Parent::draws.clear();
    instance = session.register_module(controls_module());
  }
  void TearDown() override {
    // A test may have closed the dialog itself, or never opened it; then there is nothing to end.
    if (dialog && IsWindow(dialog)) {
      EndDialog(dialog, 0);
      PostMessage(dialog, WM_NULL, 0, 0);  // the dialog's loop looks at its end after a message
      session.idle();
    }
  }

  // The look is set before the dialog is created. DialogBox returns only when the dialog ends, so
  // FreeProcInstance runs during TearDown or when a test closes the dialog, and the procedure
  // stays valid for as long as it can be called. session.run comes back while the dialog is still
  // up, which is why it can be looked up by its title.
  void open(platform::Look look = platform::Look::flat) {
    platform::set_program_look(instance, look);
    session.run([this] {
      FARPROC procedure = MakeProcInstance(recording_dialog, instance);
      DialogBox(instance, MAKEINTRESOURCE(300), HWND(), procedure);
      FreeProcInstance(procedure);
    });
    dialog = session.find_window("Controls");
    ASSERT_TRUE(dialog);
    // Drops whatever the controls reported while the dialog was being set up.
    Parent::commands.clear();
  }

  HWND item(int id) const { return GetDlgItem(dialog, id); }
  // Lets the session go idle after the message, so its follow-up work is done before the test
  // looks. The result is taken before that.
  LRESULT send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    LRESULT result = SendDlgItemMessage(dialog, id, message, wParam, lParam);
    session.idle();
    return result;
  }
  LRESULT send_text(int id, UINT message, WPARAM wParam, const char* text) {
    return send(id, message, wParam, reinterpret_cast<LPARAM>(text));
  }
  std::string text_of(HWND hwnd) const {
    // Holds up to 511 bytes of text, and longer text is cut. Zeroed first, so a window without
    // text gives an empty string.
    char buffer[512] = {};
    GetWindowText(hwnd, buffer, sizeof buffer);
    return buffer;
  }
  // The notification codes the parent was told by control `id`, in order.
  std::vector<int> codes_from(int id) const {
    std::vector<int> codes;
    for (const Command& c : Parent::commands) {
      if (c.id == id)
        codes.push_back(c.code);
    }
    return codes;
  }
  RECT client_of(HWND hwnd) const {
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
  }
  void click_middle(int id) { session.click_center(item(id)); }

  testing_support::Session session;
  HINSTANCE instance;
  HWND dialog;
};

}  // namespace controls_test

// The sample target application's window: its options, its painting and the start report.
#include <cstring>

#include "platform/win16.h"
#include "settings/settings.h"
#include "tools/nebbo/nebbo_window.h"

// Runs a single-window program that shows the options it was started with. NebboMain stores the
// command line and settings in file-level variables, creates the window, broadcasts the start
// report and then pumps messages until the window is destroyed. NebboWndProc reads those variables
// when painting and when the right button is released, so they must be filled before the window
// exists.
#define NEBBO_CLASS "NebboWindow"
#define LINE_SIZE 300

static char commandLine[LINE_SIZE];
static int startupWidth;
static int startupHeight;
static UINT threeButtonMouse;
static UINT maximize;

static void ReadOptions() {
  // The cast to short keeps the low 16 bits as a signed number, so a stored 65535 counts as -1,
  // which Clamp later raises to the minimum.
  startupWidth = static_cast<short>(GetPrivateProfileInt(
      INI_SECTION_DIMENSIONS, INI_KEY_STARTUP_SIZE_X, INI_DEFAULT_STARTUP_SIZE_X, INI_FILE));
  startupHeight = static_cast<short>(GetPrivateProfileInt(
      INI_SECTION_DIMENSIONS, INI_KEY_STARTUP_SIZE_Y, INI_DEFAULT_STARTUP_SIZE_Y, INI_FILE));
  threeButtonMouse = GetPrivateProfileInt(INI_SECTION_MOUSETYPE_READ, INI_KEY_THREE_BUTTON_MOUSE,
                                          INI_DEFAULT_THREE_BUTTON_MOUSE, INI_FILE);
  maximize = GetPrivateProfileInt(INI_SECTION_RIGHT_BUTTON, INI_KEY_MAXIMIZE, INI_DEFAULT_MAXIMIZE,
                                  INI_FILE);
}

// A size outside what the screen can show is brought back within it.
static int Clamp(int value, int low, int high) {
  // The lower bound is tested first, so it wins for small values even if high lies below low.
  if (value < low) {
    return low;
  }
  return value > high ? high : value;
}

static void PaintOptions(HWND hwnd) {
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(hwnd, &paint);
  // The 32 spare bytes hold the label around the longest command line: 9 characters of "Command:
  // ", 299 of text and the terminator make 309.
  char line[LINE_SIZE + 32];
  TEXTMETRIC metrics;
  GetTextMetrics(hdc, &metrics);
  int step = metrics.tmHeight + metrics.tmExternalLeading;
  // Without a positive step all lines would be drawn on top of each other.
  if (step <= 0) {
    step = 16;
  }
  int y = 8;

  wsprintf(line, "Command: %s", commandLine[0] ? commandLine : "(none)");
  TextOut(hdc, 8, y, line, static_cast<int>(std::strlen(line)));
  y += step;
  wsprintf(line, "Startup size: %d x %d", startupWidth, startupHeight);
  TextOut(hdc, 8, y, line, static_cast<int>(std::strlen(line)));
  y += step;
  wsprintf(line, "Three-button mouse: %s", threeButtonMouse ? "on" : "off");
  TextOut(hdc, 8, y, line, static_cast<int>(std::strlen(line)));
  y += step;
  wsprintf(line, "Right button: %s", maximize ? "Maximize window" : "Default window size");
  TextOut(hdc, 8, y, line, static_cast<int>(std::strlen(line)));
  EndPaint(hwnd, &paint);
}

static void ApplyRightButton(HWND hwnd) {
  RECT rect;
  GetWindowRect(hwnd, &rect);
  // Maximizing here is a plain move to the screen's full size; the other branch keeps the current
  // top left corner.
  if (maximize) {
    MoveWindow(hwnd, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), TRUE);
  } else {
    MoveWindow(hwnd, rect.left, rect.top, startupWidth, startupHeight, TRUE);
  }
}

static LRESULT NebboWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintOptions(hwnd);
      return 0;
    case WM_RBUTTONUP:
      ApplyRightButton(hwnd);
      return 0;
    case WM_DESTROY:
      // Puts WM_QUIT in the queue, which ends the loop in NebboMain; its 0 becomes the exit code.
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

int NebboMain(HINSTANCE hInstance, LPSTR lpCmdLine, int nCmdShow) {
  std::strncpy(commandLine, lpCmdLine ? lpCmdLine : "", sizeof(commandLine) - 1);
  // strncpy writes no terminator when the text fills the space it is given, so the last byte is
  // set by hand.
  commandLine[sizeof(commandLine) - 1] = '\0';
  ReadOptions();

  WNDCLASS windowClass;
  windowClass.lpfnWndProc = NebboWndProc;
  windowClass.hInstance = hInstance;
  windowClass.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = NEBBO_CLASS;
  if (!RegisterClass(&windowClass)) {
    return 0;
  }

  int width = Clamp(startupWidth, GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CXSCREEN));
  int height = Clamp(startupHeight, GetSystemMetrics(SM_CYMIN), GetSystemMetrics(SM_CYSCREEN));
  char title[LINE_SIZE + 8];
  wsprintf(title, "NEBBO: %s", commandLine);
  HWND hwnd =
      CreateWindow(NEBBO_CLASS, title, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT,
                   CW_USEDEFAULT, width, height, HWND(), HMENU(), hInstance, nullptr);
  if (!hwnd) {
    UnregisterClass(NEBBO_CLASS, hInstance);
    return 0;
  }
  // A show value of 0 would mean hidden, so it is replaced and the window appears.
  ShowWindow(hwnd, nCmdShow ? nCmdShow : SW_SHOW);
  // Paints at once, before the start report goes out.
  UpdateWindow(hwnd);

  // Registering the same string gives every program the same message number, so a receiver needs
  // to know only the name.
  PostMessage(HWND_BROADCAST, RegisterWindowMessage("NebboMessage"), NEBBO_GOOD_START, 0);

  MSG msg;
  // GetMessage returns 0 on WM_QUIT and leaves the exit code in msg.wParam, which is returned
  // below.
  while (GetMessage(&msg, HWND(), 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  UnregisterClass(NEBBO_CLASS, hInstance);
  return static_cast<int>(msg.wParam);
}

const win16::ModuleDefinition& NebboModule() {
  // Static, so the returned reference stays valid after the call.
  static const win16::ModuleDefinition module = {
      "NEBBO", "Sample target application for RiverOduzu", {}, {}, {}};
  return module;
}

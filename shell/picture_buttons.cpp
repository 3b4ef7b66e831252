// The Browse and Launch picture buttons: owner-drawn buttons beside the command box, sized from
// the measuring bitmap and painted from their NORMAL and PUSHED faces.
#include "shell/shell.h"

// Creates two owner-drawn child buttons, places them beside the command box and paints them from
// bitmap resources. Creation must come first, because placement uses the two window handles and
// the bitmap size it stores. Painting picks a face by control id and pressed state, then refills
// the shared size from that face.
static HWND browseButton;
static HWND launchButton;
static BITMAP buttonBitmapInfo;

static HINSTANCE InstanceOf(HWND hwnd) {
  return HINSTANCE(GetWindowWord(hwnd, GWW_HINSTANCE));
}

// The classic code halves with a signed 16-bit division, which truncates toward zero.
static short HalveSigned16(int value) {
  // Truncation matters for negative input: -5 gives -2, where an arithmetic right shift would give
  // -3.
  return static_cast<short>(static_cast<short>(value) / 2);
}

static HWND CreatePictureButton(HWND hwnd, int id, int width, int height) {
  return CreateWindow("button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, width, height, hwnd,
                      HMENU(static_cast<WORD>(id)), InstanceOf(hwnd), nullptr);
}

void CreatePictureButtons(HWND hwnd) {
  HBITMAP measure = LoadBitmap(InstanceOf(hwnd), BMP_MEASURE);
  GetObject(measure, sizeof(buttonBitmapInfo), &buttonBitmapInfo);
  DeleteObject(measure);
  browseButton = CreatePictureButton(hwnd, IDC_BROWSE_BUTTON, buttonBitmapInfo.bmWidth,
                                     buttonBitmapInfo.bmHeight);
  launchButton = CreatePictureButton(hwnd, IDC_LAUNCH_BUTTON, buttonBitmapInfo.bmWidth,
                                     buttonBitmapInfo.bmHeight);
  // Their faces are pictures; a screen reader says what they do.
  SetWindowAccessibleName(browseButton, "Browse");
  SetWindowAccessibleName(launchButton, "Launch");
}

void PlacePictureButtons(HWND hwnd) {
  RECT rcDlg;
  RECT rcBox;
  GetWindowRect(hwnd, &rcDlg);
  GetWindowRect(GetDlgItem(hwnd, IDC_COMMAND), &rcBox);
  int w = buttonBitmapInfo.bmWidth;
  int h = buttonBitmapInfo.bmHeight;
  int cxBorder = GetSystemMetrics(SM_CXBORDER);
  int cyCaption = GetSystemMetrics(SM_CYCAPTION);

  // The midpoint between the box's right edge and the dialog's, taken from screen to client
  // coordinates. With box right 300, dialog from 100 to 500 and a border of 1, it is 300 + 100 - 1
  // - 100 = 299.
  short xMid = static_cast<short>(rcBox.right + HalveSigned16(rcDlg.right - rcBox.right) -
                                  cxBorder - rcDlg.left);
  // Centres the button on the box's height. A button taller than the box makes the halved part
  // negative and starts above it: heights 20 and 25 give -2.
  short y = static_cast<short>(rcBox.top + HalveSigned16(rcBox.bottom - rcBox.top - h) - cyCaption -
                               rcDlg.top);

  // Browse ends one pixel short of xMid, where Launch begins, which leaves a one-pixel gap.
  MoveWindow(browseButton, xMid - w - 1, y, w, h, TRUE);
  MoveWindow(launchButton, xMid, y, w, h, TRUE);
}

static LPCSTR FaceOf(const DRAWITEMSTRUCT* item) {
  BOOL pushed = (item->itemState & ODS_SELECTED) != 0;
  if (item->CtlID == IDC_BROWSE_BUTTON) {
    return pushed ? BMP_BROWSE_PUSHED : BMP_BROWSE_NORMAL;
  }
  return pushed ? BMP_LAUNCH_PUSHED : BMP_LAUNCH_NORMAL;
}

BOOL DrawPictureButton(HWND hwnd, const DRAWITEMSTRUCT* item) {
  FillRect(item->hDC, &item->rcItem, HBRUSH(GetStockObject(WHITE_BRUSH)));
  if (item->CtlID != IDC_BROWSE_BUTTON && item->CtlID != IDC_LAUNCH_BUTTON) {
    return FALSE;
  }

  HBITMAP face = LoadBitmap(InstanceOf(hwnd), FaceOf(item));
  HDC memory = CreateCompatibleDC(nullptr);
  SelectObject(memory, face);
  GetObject(face, sizeof(buttonBitmapInfo), &buttonBitmapInfo);
  BitBlt(item->hDC, item->rcItem.left, item->rcItem.top, buttonBitmapInfo.bmWidth,
         buttonBitmapInfo.bmHeight, memory, 0, 0, SRCCOPY);
  // The DC goes first because the face is still selected into it, and GDI does not delete a bitmap
  // that is selected into a DC.
  DeleteDC(memory);
  DeleteObject(face);
  return FALSE;
}

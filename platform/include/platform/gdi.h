// GDI: device contexts, bitmaps, brushes, pens, fonts and drawing.
#pragma once

#include "platform/types.h"

// With the default single plane and 32 bits per pixel, a row of 10 pixels needs at least 40 bytes.
struct BITMAP {
  int bmType = 0;
  int bmWidth = 0;
  int bmHeight = 0;
  int bmWidthBytes = 0;
  BYTE bmPlanes = 1;
  BYTE bmBitsPixel = 32;
  LPVOID bmBits = nullptr;
};

// Brushes, pens and fonts share one number space, so the number alone tells GetStockObject which
// kind is meant.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17
// A stock object is one of any kind; cast it to the kind you asked for:
// (HBRUSH)GetStockObject(...).
HGDIOBJ GetStockObject(int object);

// Every GDI object handle converts to HGDIOBJ for the generic calls.
int GetObject(HGDIOBJ object, int size, LPVOID buffer);
BOOL DeleteObject(HGDIOBJ object);
// Returns the object it displaces; callers keep that handle and select it back before deleting
// their own object.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);

HDC CreateCompatibleDC(HDC reference);
BOOL DeleteDC(HDC hdc);

#define SRCCOPY 0x00CC0020L
#define SRCPAINT 0x00EE0086L
// For masked drawing, SRCAND with a mask keeps the destination where the mask is white and
// blackens it where the mask is black; SRCPAINT can then add a picture that is black outside its
// shape.
#define SRCAND 0x008800C6L
#define SRCINVERT 0x00660046L
#define PATCOPY 0x00F00021L
#define BLACKNESS 0x00000042L
#define WHITENESS 0x00FF0062L
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);

// Red is in the low byte of a COLORREF: RGB(255, 128, 0) is 0x000080FF.
HBRUSH CreateSolidBrush(COLORREF color);
#define PS_SOLID 0
#define PS_DOT 2
#define PS_NULL 5
HPEN CreatePen(int style, int width, COLORREF color);
// The right and bottom edges are excluded: {0, 0, 10, 10} covers pixels 0 to 9 each way.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL MoveTo(HDC hdc, int x, int y);
// Draws from the current position up to, but not including, (x, y), which becomes the new current
// position.
BOOL LineTo(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
// Drawn by inverting, so a second call with the same rectangle erases it.
void DrawFocusRect(HDC hdc, const RECT* rect);

#define TRANSPARENT 1
#define OPAQUE 2
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF SetBkColor(HDC hdc, COLORREF color);
int SetBkMode(HDC hdc, int mode);
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int length);
// Zero, so it cannot be tested with '&'; left alignment is the absence of DT_CENTER and DT_RIGHT.
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
#define DT_NOCLIP 0x0100
// Makes DrawText measure instead of draw: it changes the rectangle to fit the text.
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800
int DrawText(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format);

struct TEXTMETRIC {
  int tmHeight = 0;
  int tmAscent = 0;
  int tmDescent = 0;
  int tmInternalLeading = 0;
  int tmExternalLeading = 0;
  int tmAveCharWidth = 0;
  int tmMaxCharWidth = 0;
};
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics);
// 100 by 16 pixels comes back as 0x00100064. Each half has 16 bits, so a width above 65535 cannot
// be represented.
DWORD GetTextExtent(HDC hdc, LPCSTR text, int length);  // MAKELONG(width, height)

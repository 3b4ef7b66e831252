// Basic types of the classic desktop API as this platform provides them.
//
// Handles are small integers in per-kind tables, each kind its own type, so a window handle can
// never be passed where a bitmap is expected. A handle value always fits in 16 bits, which lets
// WM_COMMAND carry a control handle in the low word of lParam as the classic API does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using WPARAM = std::uint16_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = DWORD;
using ATOM = WORD;

using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define CALLBACK
#define WINAPI
#define FAR
#define NEAR
#define PASCAL

template <class Tag>
inline constexpr bool kIsGdiObjectTag = false;

template <class Tag, class Value = std::uint16_t>
struct Handle {
  Value value = 0;

  constexpr Handle() = default;
  constexpr Handle(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): NULL converts
  constexpr explicit Handle(Value v) : value(v) {}
  constexpr explicit Handle(LONG v) : value(static_cast<Value>(v)) {}
  constexpr explicit operator bool() const { return value != 0; }
  constexpr explicit operator LONG() const { return static_cast<LONG>(value); }
  constexpr explicit operator WORD() const { return static_cast<WORD>(value); }
  // Classic code casts between handle kinds, as in (HBRUSH)GetStockObject(WHITE_BRUSH); the
  // receiving call checks the kind and refuses a foreign handle.
  template <class OtherTag>
  constexpr explicit Handle(Handle<OtherTag, Value> other) : value(other.value) {}
  // Bitmaps, brushes, pens and fonts pass as HGDIOBJ to the generic GDI calls. (clang-format 14
  // would join the requires clause to the constructor and read `&&` as a reference.)
  // clang-format off
  template <class OtherTag>
    requires(std::is_same_v<Tag, struct HgdiobjTag> && kIsGdiObjectTag<OtherTag>)
  constexpr Handle(Handle<OtherTag, Value> other)  // NOLINT: implicit on purpose
      : value(other.value) {}
  // clang-format on
  friend constexpr bool operator==(Handle, Handle) = default;
  friend constexpr bool operator==(Handle h, std::nullptr_t) { return h.value == 0; }
};

struct HbitmapTag;
struct HbrushTag;
struct HpenTag;
struct HfontTag;
template <>
inline constexpr bool kIsGdiObjectTag<HbitmapTag> = true;
template <>
inline constexpr bool kIsGdiObjectTag<HbrushTag> = true;
template <>
inline constexpr bool kIsGdiObjectTag<HpenTag> = true;
template <>
inline constexpr bool kIsGdiObjectTag<HfontTag> = true;

using HWND = Handle<struct HwndTag>;
using HMENU = Handle<struct HmenuTag>;
using HDC = Handle<struct HdcTag>;
using HBITMAP = Handle<HbitmapTag>;
using HBRUSH = Handle<HbrushTag>;
using HPEN = Handle<HpenTag>;
using HFONT = Handle<HfontTag>;
using HICON = Handle<struct HiconTag>;
using HCURSOR = Handle<struct HcursorTag>;
using HINSTANCE = Handle<struct HinstanceTag>;
using HGDIOBJ = Handle<struct HgdiobjTag>;
using HGLOBAL = Handle<struct HglobalTag>;
using HANDLE = Handle<struct HandleTag>;

// A procedure instance: what MakeProcInstance gives and what GWL_WNDPROC holds. It is a 32-bit
// number standing for an entry in the platform's procedure table, so it fits in a LONG.
using FARPROC = Handle<struct FarprocTag, std::uint32_t>;
using WNDPROC = FARPROC;
using DLGPROC = FARPROC;

// The functions behind procedure instances.
using WindowProcedure = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DialogProcedure = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

// HWND_BROADCAST: every top-level window, in this process and in the user's other processes.
inline constexpr HWND HWND_BROADCAST{static_cast<std::uint16_t>(0xFFFF)};

struct POINT {
  int x = 0;
  int y = 0;
};

struct RECT {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};
using LPRECT = RECT*;

struct MSG {
  HWND hwnd;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};
using LPMSG = MSG*;

constexpr WORD LOWORD(LPARAM l) {
  return static_cast<WORD>(static_cast<std::uintptr_t>(l) & 0xFFFF);
}
constexpr WORD HIWORD(LPARAM l) {
  return static_cast<WORD>((static_cast<std::uintptr_t>(l) >> 16) & 0xFFFF);
}
constexpr BYTE LOBYTE(WORD w) {
  return static_cast<BYTE>(w & 0xFF);
}
constexpr BYTE HIBYTE(WORD w) {
  return static_cast<BYTE>(w >> 8);
}
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
  return static_cast<LPARAM>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
constexpr LONG MAKELONG(WORD lo, WORD hi) {
  return static_cast<LONG>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r | (g << 8) | (b << 16));
}
constexpr BYTE GetRValue(COLORREF c) {
  return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
  return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
  return static_cast<BYTE>((c >> 16) & 0xFF);
}

// Resource names: a string, or a number made into a name with MAKEINTRESOURCE.
inline LPCSTR MAKEINTRESOURCE(WORD id) {
  return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id));
}
inline bool IS_INTRESOURCE(LPCSTR name) {
  return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}

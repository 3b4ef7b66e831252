// Windows, menus and GDI objects: a stale handle, or one of another kind passed where a window, a
// menu or a GDI object belongs, is refused with the classic failure result and never followed.
#include <gtest/gtest.h>

#include "platform/win16.h"
#include "support/session.h"

namespace {

using testing_support::Session;

// How each kind's calls answer a handle: true when every call took it as one of theirs.
bool taken_as_window(HWND h) {
  char text[16] = "";
  const bool window = IsWindow(h) != FALSE;
  const bool text_read = GetWindowText(h, text, sizeof text) > 0;
  const bool sent = SendMessage(h, WM_GETTEXTLENGTH, 0, 0) != 0;
  return window || text_read || sent;
}

bool taken_as_menu(HMENU h) {
  return GetMenuItemCount(h) >= 0 || AppendMenu(h, MF_STRING, 9, "Item") != FALSE;
}

bool taken_as_gdi_object(HGDIOBJ h) {
  unsigned char buffer[64] = {};
  return GetObject(h, sizeof buffer, buffer) != 0;
}

TEST(HandleChecks, ForeignAndStaleHandlesAreRefused) {
  Session session;
  HWND window;
  HMENU menu;
  HBITMAP bitmap;
  session.run([&] {
    window = CreateWindow("static", "a window", WS_POPUP, 0, 0, 50, 20, HWND(), HMENU(),
                          HINSTANCE(), nullptr);
    menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 1, "One");
    HDC dc = CreateCompatibleDC(HDC());
    bitmap = CreateCompatibleBitmap(dc, 4, 4);
    DeleteDC(dc);
  });
  ASSERT_TRUE(window && menu && bitmap);
  EXPECT_TRUE(taken_as_window(window));
  EXPECT_TRUE(taken_as_menu(menu));
  EXPECT_TRUE(taken_as_gdi_object(bitmap));

  const struct {
    const char* what;
    std::uint16_t value;
  } foreign[] = {{"a menu", menu.value}, {"a bitmap", bitmap.value}};
  for (const auto& f : foreign) {
    EXPECT_FALSE(taken_as_window(HWND(f.value))) << f.what << " as a window";
    EXPECT_FALSE(DestroyWindow(HWND(f.value))) << f.what;
  }
  EXPECT_FALSE(taken_as_menu(HMENU(window.value))) << "a window as a menu";
  EXPECT_FALSE(taken_as_menu(HMENU(bitmap.value))) << "a bitmap as a menu";
  EXPECT_FALSE(DestroyMenu(HMENU(window.value)));
  EXPECT_FALSE(taken_as_gdi_object(HGDIOBJ(window.value))) << "a window as a GDI object";
  EXPECT_FALSE(taken_as_gdi_object(HGDIOBJ(menu.value))) << "a menu as a GDI object";
  EXPECT_FALSE(DeleteObject(HGDIOBJ(menu.value)));

  // Everything still stands after the refusals; once destroyed, the handles name nothing.
  EXPECT_EQ(GetMenuItemCount(menu), 1);
  EXPECT_TRUE(DestroyWindow(window));
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_FALSE(taken_as_window(window)) << "a destroyed window";
  EXPECT_FALSE(taken_as_menu(menu)) << "a destroyed menu";
  EXPECT_FALSE(taken_as_gdi_object(bitmap)) << "a deleted bitmap";
  EXPECT_FALSE(DestroyWindow(window));
  EXPECT_FALSE(DestroyMenu(menu));
  EXPECT_FALSE(DeleteObject(bitmap));
}

// A new window, menu or object never takes the number of one just destroyed.
TEST(HandleChecks, ANewObjectDoesNotReuseAStaleHandle) {
  Session session;
  session.run([] {
    HWND old_window =
        CreateWindow("static", "", WS_POPUP, 0, 0, 5, 5, HWND(), HMENU(), HINSTANCE(), nullptr);
    HMENU old_menu = CreatePopupMenu();
    DestroyWindow(old_window);
    DestroyMenu(old_menu);
    HWND new_window =
        CreateWindow("static", "", WS_POPUP, 0, 0, 5, 5, HWND(), HMENU(), HINSTANCE(), nullptr);
    HMENU new_menu = CreatePopupMenu();
    EXPECT_NE(new_window, old_window);
    EXPECT_NE(new_menu, old_menu);
    EXPECT_FALSE(IsWindow(old_window));
    EXPECT_LT(GetMenuItemCount(old_menu), 0);
    DestroyWindow(new_window);
    DestroyMenu(new_menu);
  });
}

}  // namespace

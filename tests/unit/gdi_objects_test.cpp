// GDI objects and device contexts as a program sees them through the classic calls: what each
// call returns, what it refuses, and that nothing is left behind.
#include <gtest/gtest.h>

#include "gdi/gdi_state.h"
#include "platform/gdi.h"
#include "platform/user.h"

namespace platform::gdi {
namespace {

// Each test gets its own GdiState, and the free calls such as CreateCompatibleDC reach it without
// being passed it. Tests therefore create objects through the classic calls and inspect the result
// through gdi.live_counts(). Comparing that with LiveCounts{} at the end proves that everything
// the test made was given back; stock objects do not show up in the counts.
class GdiObjects : public ::testing::Test {
 protected:
  GdiState gdi;
};

TEST_F(GdiObjects, StockObjectsAreOfTheirKindAndNeverFreed) {
  const HBRUSH white(GetStockObject(WHITE_BRUSH));
  const HPEN black(GetStockObject(BLACK_PEN));
  ASSERT_TRUE(white);
  ASSERT_TRUE(black);
  EXPECT_NE(HGDIOBJ(white), HGDIOBJ(black));
  EXPECT_EQ(GetStockObject(WHITE_BRUSH), HGDIOBJ(white));  // the same handle every time
  EXPECT_FALSE(GetStockObject(9999));
  // Success is reported although nothing is freed: the FillRect below must still paint with the
  // same handle.
  EXPECT_TRUE(DeleteObject(white));  // harmless, and the brush still works
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
  // Needed before drawing: a new memory DC starts with a 1 x 1 bitmap, in which the pixel (1, 1)
  // read below would not exist.
  SelectObject(dc, bitmap);
  RECT r{0, 0, 2, 2};
  EXPECT_TRUE(FillRect(dc, &r, white));
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));
  // The DC goes first because a bitmap that is still selected cannot be deleted; in the other
  // order the bitmap would stay in the live counts.
  DeleteDC(dc);
  DeleteObject(bitmap);
  EXPECT_EQ(gdi.live_counts(), LiveCounts{});
}

TEST_F(GdiObjects, GetObjectDescribesABitmap) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 24, 22);
  BITMAP info;
  EXPECT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 24);
  EXPECT_EQ(info.bmHeight, 22);
  // Bytes per row: 24 pixels of 32 bits are 24 * 4 = 96.
  EXPECT_EQ(info.bmWidthBytes, 96);
  EXPECT_EQ(info.bmPlanes, 1);
  EXPECT_EQ(info.bmBitsPixel, 32);
  // A short buffer gets only what fits; no buffer asks for the size.
  BITMAP partial;
  // A marker value: the two ints asked for next reach as far as bmWidth and stop before bmHeight,
  // so -7 must survive the call.
  partial.bmHeight = -7;
  EXPECT_EQ(GetObject(bitmap, 2 * sizeof(int), &partial), static_cast<int>(2 * sizeof(int)));
  EXPECT_EQ(partial.bmWidth, 24);
  EXPECT_EQ(partial.bmHeight, -7);
  EXPECT_EQ(GetObject(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(GetObject(HGDIOBJ(), sizeof info, &info), 0);
  // The buffer is big enough, but a brush is not described as a BITMAP, so nothing is reported as
  // written.
  EXPECT_EQ(GetObject(GetStockObject(WHITE_BRUSH), sizeof info, &info), 0);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

TEST_F(GdiObjects, SelectObjectReturnsThePreviousObjectOfThatKind) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP a = CreateCompatibleBitmap(dc, 1, 1);
  HBITMAP b = CreateCompatibleBitmap(dc, 1, 1);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  const HGDIOBJ original_bitmap = SelectObject(dc, a);
  EXPECT_TRUE(original_bitmap);  // the 1 x 1 bitmap a new memory DC starts with
  EXPECT_NE(original_bitmap, HGDIOBJ(a));
  EXPECT_EQ(SelectObject(dc, b), HGDIOBJ(a));
  // Each kind has its own slot in the DC: the two bitmap selections above left the brush slot at
  // its default, the white stock brush.
  EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
  // Putting the original bitmap back releases b; a was already released when b replaced it. With
  // the brush swapped out on the next line, none of the three is selected any more.
  EXPECT_EQ(SelectObject(dc, original_bitmap), HGDIOBJ(b));
  EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), HGDIOBJ(brush));
  EXPECT_TRUE(DeleteDC(dc));
  for (HGDIOBJ o : {HGDIOBJ(a), HGDIOBJ(b), HGDIOBJ(brush)}) {
    EXPECT_TRUE(DeleteObject(o));
  }
  EXPECT_EQ(gdi.live_counts(), LiveCounts{});
}

TEST_F(GdiObjects, ASelectedObjectIsNotDeletedUntilItsDcIsGone) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
  SelectObject(dc, bitmap);
  EXPECT_FALSE(DeleteObject(bitmap));
  // The refused call leaves the bitmap alive and counted; it is not queued for deletion later,
  // which is why the test has to delete it again after the DC is gone.
  EXPECT_EQ(gdi.live_counts().bitmaps, 1);
  RECT r{0, 0, 4, 4};
  EXPECT_TRUE(FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH))));  // still drawable
  // The picture buttons' order: the DC first, then the bitmap.
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(gdi.live_counts(), LiveCounts{});
}

TEST_F(GdiObjects, ABitmapIsSelectedIntoOneDcAtATime) {
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(first);
  HBITMAP bitmap = CreateCompatibleBitmap(first, 2, 2);
  EXPECT_TRUE(SelectObject(first, bitmap));
  // Refused while the first DC holds the bitmap. Deleting that DC releases it, and the same call
  // then succeeds.
  EXPECT_FALSE(SelectObject(second, bitmap));
  DeleteDC(first);
  EXPECT_TRUE(SelectObject(second, bitmap));
  DeleteDC(second);
  DeleteObject(bitmap);
  EXPECT_EQ(gdi.live_counts(), LiveCounts{});
}

TEST_F(GdiObjects, StaleForeignAndWrongKindHandlesAreRefused) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
  // Freed at the start so that its handle is stale for every use below.
  ASSERT_TRUE(DeleteObject(brush));
  RECT r{0, 0, 2, 2};
  // A freed brush, a bitmap passed as a brush, a number never handed out.
  EXPECT_EQ(FillRect(dc, &r, brush), 0);
  // This handle names a live object, so the refusal has to come from checking the kind and not
  // just whether the handle is in use.
  EXPECT_EQ(FillRect(dc, &r, HBRUSH(bitmap)), 0);
  EXPECT_EQ(FillRect(dc, &r, HBRUSH(static_cast<std::uint16_t>(60000))), 0);
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_FALSE(SelectObject(dc, brush));
  EXPECT_FALSE(SelectObject(dc, HGDIOBJ(static_cast<std::uint16_t>(60000))));
  // A DC handle used as an object and an object handle used as a DC.
  EXPECT_FALSE(DeleteObject(HGDIOBJ(dc)));
  // Must leave the bitmap intact: it is still deleted successfully at the end of the test.
  EXPECT_FALSE(DeleteDC(HDC(bitmap)));
  EXPECT_FALSE(CreateCompatibleDC(HDC(static_cast<std::uint16_t>(60000))));
  EXPECT_FALSE(CreateCompatibleBitmap(HDC(), 2, 2));
  ASSERT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  // The brush is valid here, so the failure comes from the deleted DC alone. The calls below
  // signal the same failure in their own ways: kInvalidColor from the colour calls, false from
  // BitBlt.
  EXPECT_EQ(FillRect(dc, &r, HBRUSH(GetStockObject(WHITE_BRUSH))), 0);
  EXPECT_EQ(GetPixel(dc, 0, 0), kInvalidColor);
  EXPECT_EQ(SetTextColor(dc, 0), kInvalidColor);
  EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, dc, 0, 0, SRCCOPY));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(gdi.live_counts(), LiveCounts{});
}

TEST_F(GdiObjects, FreedHandlesAreNotReusedAtOnce) {
  HBRUSH first = CreateSolidBrush(0);
  DeleteObject(first);
  HBRUSH second = CreateSolidBrush(0);
  // If the freed value came straight back, a stale copy of the first handle would silently name
  // the second brush instead of being refused.
  EXPECT_NE(first, second);
  DeleteObject(second);
}

TEST_F(GdiObjects, WindowDcsDrawIntoTheirCanvasAndAreGivenBackByTheWindowSystem) {
  Surface window(20, 10, 0xFF000000u);
  // The right and bottom edges are exclusive: {5, 2, 15, 8} covers columns 5 to 14 and rows 2 to
  // 7. The four pixels checked below lie just inside and just outside two opposite corners.
  const Canvas client = Canvas::whole(window).sub({5, 2, 15, 8});
  HDC dc = gdi.create_window_dc(client);
  ASSERT_TRUE(dc);
  EXPECT_EQ(gdi.live_counts().dcs, 1);
  // Larger than the client area on every side, so only clipping to the canvas keeps the rest of
  // the window black.
  RECT all{-100, -100, 100, 100};
  FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(window.at(5, 2), 0xFFFFFFFFu);
  EXPECT_EQ(window.at(14, 7), 0xFFFFFFFFu);
  EXPECT_EQ(window.at(4, 2), 0xFF000000u);
  EXPECT_EQ(window.at(15, 8), 0xFF000000u);
  EXPECT_FALSE(DeleteDC(dc));  // a program gives a window DC back with ReleaseDC, not DeleteDC
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
  EXPECT_FALSE(SelectObject(dc, bitmap));  // only a memory DC draws into a bitmap
  gdi.release_window_dc(dc);
  // The handle is dead once the window system has taken the DC back, so the call gives 0 instead
  // of the previous mode.
  EXPECT_FALSE(SetBkMode(dc, TRANSPARENT));
  DeleteObject(bitmap);
  EXPECT_EQ(gdi.live_counts(), LiveCounts{});
}

TEST_F(GdiObjects, DcAttributesReturnTheirPreviousValues) {
  HDC dc = CreateCompatibleDC(nullptr);
  // Each setter returns the value it replaces, so the first calls on a new DC reveal the defaults:
  // black text, white background, OPAQUE mode.
  EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
  EXPECT_EQ(SetTextColor(dc, RGB(4, 5, 6)), RGB(1, 2, 3));
  EXPECT_EQ(SetBkColor(dc, RGB(7, 8, 9)), RGB(255, 255, 255));
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  // An unknown mode gives 0 and changes nothing: the next call still finds TRANSPARENT as the
  // previous mode.
  EXPECT_EQ(SetBkMode(dc, 77), 0);
  EXPECT_EQ(SetBkMode(dc, OPAQUE), TRANSPARENT);
  DeleteDC(dc);
}

// What the picture buttons do on every paint, many times over: nothing may be left alive.
TEST_F(GdiObjects, APaintSequenceRepeatedLeavesNothingAlive) {
  Surface window(60, 40);
  // One window DC lives through all the rounds, so whatever a round fails to restore in it is
  // carried into the next.
  HDC window_dc = gdi.create_window_dc(Canvas::whole(window));
  for (int i = 0; i < 1000; ++i) {
    RECT item{0, 0, 24, 22};
    FillRect(window_dc, &item, HBRUSH(GetStockObject(WHITE_BRUSH)));
    HBITMAP face = gdi.create_bitmap(Surface(24, 22, 0xFF808080u));
    HDC memory = CreateCompatibleDC(nullptr);
    SelectObject(memory, face);
    BITMAP info;
    GetObject(face, sizeof info, &info);
    BitBlt(window_dc, item.left, item.top, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    // The old pen and brush are kept so that they can be selected again before the deletes.
    // DeleteObject refuses a selected object, so without that step each round would leave a pen
    // and a brush behind.
    HGDIOBJ old_pen = SelectObject(window_dc, pen);
    HGDIOBJ old_brush = SelectObject(window_dc, brush);
    Rectangle(window_dc, 30, 0, 40, 10);
    SelectObject(window_dc, old_pen);
    SelectObject(window_dc, old_brush);
    DeleteObject(pen);
    DeleteObject(brush);
    DeleteDC(memory);
    DeleteObject(face);
  }
  EXPECT_EQ(window.at(10, 10), 0xFF808080u);
  // A colour from RGB() has red in its low byte while a surface pixel has blue there, so the brush
  // RGB(0, 0, 255) shows as 0xFF0000FF and the pen RGB(255, 0, 0) as 0xFFFF0000.
  EXPECT_EQ(window.at(35, 5), 0xFF0000FFu);
  EXPECT_EQ(window.at(30, 0), 0xFFFF0000u);
  gdi.release_window_dc(window_dc);
  EXPECT_EQ(gdi.live_counts(), LiveCounts{});
}

TEST_F(GdiObjects, LiveCountsCountEachKind) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 1, 1);
  HBRUSH brush = CreateSolidBrush(0);
  HPEN pen = CreatePen(PS_DOT, 1, 0);
  HICON icon = gdi.create_icon(Surface(2, 2));
  // The zero belongs to a kind of which this test creates nothing.
  EXPECT_EQ(gdi.live_counts(), (LiveCounts{1, 1, 1, 1, 0, 1}));
  EXPECT_TRUE(gdi.destroy_icon(icon));
  EXPECT_FALSE(gdi.destroy_icon(icon));
  DeleteObject(pen);
  DeleteObject(brush);
  DeleteObject(bitmap);
  DeleteDC(dc);
  EXPECT_EQ(gdi.live_counts(), LiveCounts{});
}

TEST_F(GdiObjects, BitmapSizesOutOfRangeAreRefused) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_FALSE(CreateCompatibleBitmap(dc, -1, 5));
  // 100000 x 100000 is ten thousand million pixels, more than a 32-bit int can count, so the check
  // must not rely on a product that has wrapped round.
  EXPECT_FALSE(CreateCompatibleBitmap(dc, 100000, 100000));
  // Zero is not out of range: the call succeeds and gives a bitmap one pixel wide.
  HBITMAP tiny = CreateCompatibleBitmap(dc, 0, 0);
  BITMAP info;
  ASSERT_TRUE(GetObject(tiny, sizeof info, &info));
  EXPECT_EQ(info.bmWidth, 1);
  DeleteObject(tiny);
  DeleteDC(dc);
}

}  // namespace
}  // namespace platform::gdi

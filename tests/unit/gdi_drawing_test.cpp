// The classic drawing calls, checked pixel by pixel on small bitmaps.
#include <gtest/gtest.h>

#include "gdi/gdi_state.h"
#include "platform/gdi.h"
#include "platform/user.h"

namespace platform::gdi {
namespace {

// A COLORREF holds red in its lowest byte, while a Pixel holds alpha, red, green, blue from the
// top. Checks through GetPixel therefore compare these constants directly, and checks on a Surface
// go through to_pixel.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A memory DC with its own bitmap, filled with one colour.
class MemoryDc {
 public:
  MemoryDc(GdiState& gdi, int width, int height, COLORREF fill)
      : dc_(CreateCompatibleDC(nullptr)),
        bitmap_(gdi.create_bitmap(Surface(width, height, to_pixel(fill)))) {
    // The DC's previous bitmap is kept so that the destructor can put it back.
    old_ = SelectObject(dc_, bitmap_);
  }
  ~MemoryDc() {
    // The order matters: by the rules of the classic API a bitmap must not be deleted while a DC
    // has it selected, so the old one goes back in first.
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  HDC dc() const { return dc_; }
  COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

class GdiDrawing : public ::testing::Test {
 protected:
  // A member of the fixture outlives the locals of a test body, so each MemoryDc there is torn
  // down while this still exists.
  GdiState gdi;
};

TEST_F(GdiDrawing, BitBltCopiesEachPixelToItsPlace) {
  MemoryDc source(gdi, 3, 2, kBlack);
  SetPixel(source.dc(), 0, 0, RGB(1, 0, 0));
  SetPixel(source.dc(), 2, 0, RGB(2, 0, 0));
  SetPixel(source.dc(), 1, 1, RGB(3, 0, 0));
  MemoryDc target(gdi, 6, 5, kWhite);
  // The 3 x 2 block lands with its corner at (2, 1): source (2, 0) goes to (4, 1) and source (1,
  // 1) to (3, 2).
  ASSERT_TRUE(BitBlt(target.dc(), 2, 1, 3, 2, source.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(target.at(2, 1), RGB(1, 0, 0));
  EXPECT_EQ(target.at(4, 1), RGB(2, 0, 0));
  EXPECT_EQ(target.at(3, 2), RGB(3, 0, 0));
  EXPECT_EQ(target.at(3, 1), kBlack);
  // Nothing beyond the copied block changed.
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) {
      if (x < 2 || x > 4 || y < 1 || y > 2) {
        EXPECT_EQ(target.at(x, y), kWhite) << x << "," << y;
      }
    }
  }
}

TEST_F(GdiDrawing, BitBltFromAnOffsetAndPartlyOutsideBothBitmaps) {
  MemoryDc source(gdi, 4, 4, kBlack);
  SetPixel(source.dc(), 3, 3, kRed);
  SetPixel(source.dc(), 2, 2, kBlue);
  MemoryDc target(gdi, 3, 3, kWhite);
  // Source 1..5 to target -1..3: target (x, y) shows source (x + 2, y + 2), where it exists.
  ASSERT_TRUE(BitBlt(target.dc(), -1, -1, 4, 4, source.dc(), 1, 1, SRCCOPY));
  EXPECT_EQ(target.at(0, 0), kBlue);   // source (2, 2)
  EXPECT_EQ(target.at(1, 1), kRed);    // source (3, 3)
  EXPECT_EQ(target.at(2, 2), kWhite);  // source (4, 4) does not exist
  // Shows source (4, 2), which is past the right edge, so the target keeps its white.
  EXPECT_EQ(target.at(2, 0), kWhite);
  MemoryDc small(gdi, 2, 2, kWhite);
  // Only one of the four source pixels exists, and the call still succeeds.
  ASSERT_TRUE(BitBlt(small.dc(), 0, 0, 2, 2, source.dc(), 3, 3, SRCCOPY));
  EXPECT_EQ(small.at(0, 0), kRed);
  EXPECT_EQ(small.at(1, 1), kWhite);  // source (4, 4) does not exist: left as it was
}

struct RopCase {
  DWORD rop;
  COLORREF expected;  // source 0x0F00F0 over target 0x3C3C3C
};

class GdiRaster : public ::testing::TestWithParam<RopCase> {
 protected:
  GdiState gdi;
};

TEST_P(GdiRaster, CombinesSourceAndTarget) {
  MemoryDc source(gdi, 1, 1, 0x0F00F0);
  MemoryDc target(gdi, 1, 1, 0x3C3C3C);
  // Selected for each case although only PATCOPY uses it, so the other operations are also shown
  // not to mix the brush in.
  HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
  HGDIOBJ old = SelectObject(target.dc(), brush);
  ASSERT_TRUE(BitBlt(target.dc(), 0, 0, 1, 1, source.dc(), 0, 0, GetParam().rop));
  EXPECT_EQ(target.at(0, 0), GetParam().expected);
  SelectObject(target.dc(), old);
  DeleteObject(brush);
}

// Worked byte by byte: 0F, 00, F0 with 3C, 3C, 3C give 3F, 3C, FC by OR, 0C, 00, 30 by AND and 33,
// 3C, CC by XOR. PATCOPY, BLACKNESS and WHITENESS depend on neither source nor target.
INSTANTIATE_TEST_SUITE_P(Rops, GdiRaster,
                         ::testing::Values(RopCase{SRCCOPY, 0x0F00F0}, RopCase{SRCPAINT, 0x3F3CFC},
                                           RopCase{SRCAND, 0x0C0030}, RopCase{SRCINVERT, 0x333CCC},
                                           RopCase{PATCOPY, RGB(10, 20, 30)},
                                           RopCase{BLACKNESS, 0x000000},
                                           RopCase{WHITENESS, 0xFFFFFF}));

TEST_F(GdiDrawing, BitBltRefusesUnknownRopsAndMissingSources) {
  MemoryDc target(gdi, 1, 1, kWhite);
  EXPECT_FALSE(BitBlt(target.dc(), 0, 0, 1, 1, HDC(), 0, 0, SRCCOPY));
  // The source is valid here, so the refusal can come only from the operation code.
  EXPECT_FALSE(BitBlt(target.dc(), 0, 0, 1, 1, target.dc(), 0, 0, 0x00123456));
  // BLACKNESS reads no source, so a null one is accepted.
  EXPECT_TRUE(BitBlt(target.dc(), 0, 0, 1, 1, HDC(), 0, 0, BLACKNESS));
  EXPECT_EQ(target.at(0, 0), kBlack);
}

TEST_F(GdiDrawing, BitBltBetweenWindowDcsReadsOnlyInsideTheSourceClient) {
  Surface window(10, 10, to_pixel(kBlue));
  Surface other(10, 10, to_pixel(kWhite));
  // The client is the 3 x 3 part from (2, 2). The window around it is blue as well, so a read
  // beyond the client would show up as blue in the target.
  HDC from = gdi.create_window_dc(Canvas::whole(window).sub({2, 2, 5, 5}));
  HDC to = gdi.create_window_dc(Canvas::whole(other));
  // Starting at (-1, -1) shifts the client by one: its pixels 0 to 2 land on target 1 to 3, while
  // target 0 and 4 have no source.
  ASSERT_TRUE(BitBlt(to, 0, 0, 5, 5, from, -1, -1, SRCCOPY));
  EXPECT_EQ(other.at(0, 0), to_pixel(kWhite));  // client (-1, -1) is outside it
  EXPECT_EQ(other.at(1, 1), to_pixel(kBlue));
  EXPECT_EQ(other.at(3, 3), to_pixel(kBlue));
  EXPECT_EQ(other.at(4, 4), to_pixel(kWhite));
  gdi.release_window_dc(from);
  gdi.release_window_dc(to);
}

TEST_F(GdiDrawing, FillFrameAndRectangle) {
  MemoryDc m(gdi, 6, 6, kWhite);
  HBRUSH red = CreateSolidBrush(kRed);
  RECT r{1, 1, 5, 5};
  EXPECT_TRUE(FrameRect(m.dc(), &r, red));
  EXPECT_EQ(m.at(1, 1), kRed);
  EXPECT_EQ(m.at(4, 4), kRed);
  EXPECT_EQ(m.at(2, 2), kWhite);
  EXPECT_EQ(m.at(5, 5), kWhite);  // right and bottom are outside
  // Filling with the null brush succeeds but paints nothing.
  EXPECT_TRUE(FillRect(m.dc(), &r, HBRUSH(GetStockObject(NULL_BRUSH))));
  EXPECT_EQ(m.at(2, 2), kWhite);
  EXPECT_EQ(FillRect(m.dc(), nullptr, red), 0);

  // Rectangle: the pen outlines, the brush fills inside, right and bottom excluded.
  HPEN blue = CreatePen(PS_SOLID, 1, kBlue);
  HGDIOBJ old_pen = SelectObject(m.dc(), blue);
  HGDIOBJ old_brush = SelectObject(m.dc(), red);
  // Covers columns 0 to 3 and rows 0 to 2, so (3, 2) is the outline's last corner and (4, 0) is
  // already outside.
  EXPECT_TRUE(Rectangle(m.dc(), 0, 0, 4, 3));
  EXPECT_EQ(m.at(0, 0), kBlue);
  EXPECT_EQ(m.at(3, 2), kBlue);
  EXPECT_EQ(m.at(1, 1), kRed);
  EXPECT_EQ(m.at(4, 0), kWhite);
  // Pen and brush are selected out before they are deleted, as in MemoryDc.
  SelectObject(m.dc(), old_pen);
  SelectObject(m.dc(), old_brush);
  DeleteObject(blue);
  DeleteObject(red);
}

TEST_F(GdiDrawing, LinesStopBeforeTheirEndPoint) {
  MemoryDc m(gdi, 5, 5, kWhite);
  MoveTo(m.dc(), 0, 0);
  EXPECT_TRUE(LineTo(m.dc(), 4, 0));
  EXPECT_EQ(m.at(0, 0), kBlack);
  EXPECT_EQ(m.at(3, 0), kBlack);
  EXPECT_EQ(m.at(4, 0), kWhite);
  // The corner (4, 0) that the first line left out is painted as the start of this one, so joined
  // lines have no gap.
  EXPECT_TRUE(LineTo(m.dc(), 4, 4));  // goes on from where the last line ended
  EXPECT_EQ(m.at(4, 0), kBlack);
  EXPECT_EQ(m.at(4, 3), kBlack);
  EXPECT_EQ(m.at(4, 4), kWhite);
  MoveTo(m.dc(), 0, 4);
  // A diagonal over (0, 4), (1, 3) and (2, 2); the end point (3, 1) is left out.
  LineTo(m.dc(), 3, 1);
  EXPECT_EQ(m.at(1, 3), kBlack);
  EXPECT_EQ(m.at(2, 2), kBlack);
  // With the null pen a line leaves its pixels alone.
  HGDIOBJ old = SelectObject(m.dc(), GetStockObject(NULL_PEN));
  MoveTo(m.dc(), 0, 2);
  LineTo(m.dc(), 2, 2);
  EXPECT_EQ(m.at(0, 2), kWhite);
  SelectObject(m.dc(), old);
  // Far outside the bitmap: clipped, no harm.
  MoveTo(m.dc(), -30000, -30000);
  EXPECT_TRUE(LineTo(m.dc(), 30000, 30000));
  EXPECT_EQ(m.at(2, 2), kBlack);
}

TEST_F(GdiDrawing, PixelsOutsideTheBitmapAreInvalid) {
  MemoryDc m(gdi, 2, 2, kWhite);
  EXPECT_EQ(SetPixel(m.dc(), 1, 1, kRed), kRed);
  EXPECT_EQ(GetPixel(m.dc(), 1, 1), kRed);
  // Column 2 is the first one past a bitmap two pixels wide. Inside, SetPixel returns the colour
  // it set.
  EXPECT_EQ(SetPixel(m.dc(), 2, 0, kRed), kInvalidColor);
  EXPECT_EQ(GetPixel(m.dc(), -1, 0), kInvalidColor);
}

TEST_F(GdiDrawing, FocusRectangleTwiceRestoresThePicture) {
  MemoryDc m(gdi, 8, 6, RGB(10, 200, 30));
  RECT r{1, 1, 7, 5};
  DrawFocusRect(m.dc(), &r);
  EXPECT_NE(m.at(1, 1), RGB(10, 200, 30));
  // The second call must get the same rectangle, since it restores the pixels by inverting the
  // same ones again.
  DrawFocusRect(m.dc(), &r);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(m.at(x, y), RGB(10, 200, 30));
    }
  }
}

TEST_F(GdiDrawing, IconsShowThroughTheirTransparentPixels) {
  Surface picture(2, 1, 0xFFFF0000u);
  // Black with zero alpha: it would show as black at (2, 0) if the alpha were ignored.
  picture.set(1, 0, 0x00000000u);
  HICON icon = gdi.create_icon(picture);
  MemoryDc m(gdi, 3, 1, kBlue);
  EXPECT_TRUE(DrawIcon(m.dc(), 1, 0, icon));
  EXPECT_EQ(m.at(0, 0), kBlue);
  EXPECT_EQ(m.at(1, 0), kRed);
  EXPECT_EQ(m.at(2, 0), kBlue);
  EXPECT_TRUE(gdi.destroy_icon(icon));
  // A destroyed handle is refused, not drawn from.
  EXPECT_FALSE(DrawIcon(m.dc(), 0, 0, icon));
}

}  // namespace
}  // namespace platform::gdi

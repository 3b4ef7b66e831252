// Bitmaps and icons from resource bytes, as LoadBitmap and LoadIcon make them.
#include <gtest/gtest.h>

#include <vector>

#include "gdi/gdi_state.h"
#include "gdi/resource_images.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "support/session.h"

namespace platform::gdi {
namespace {

using Bytes = std::vector<unsigned char>;

// Builds small BMP and ICO images byte by byte and checks what the image functions make of them:
// handles, pixel colours, null for malformed input and the counts of live objects. The first tests
// call bitmap_from_bmp and shared_icon_from_ico directly on a local GdiState, while the fixture's
// tests go through LoadBitmap and LoadIcon on a registered module. The builders append fields in
// file order, so moving a put16 or put32 call changes the format. Bitmaps count as live until they
// are deleted; shared icons leave the counts at zero.
void put16(Bytes& b, unsigned v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
// Low half first, which keeps the whole value little-endian: 0x12345678 becomes 78 56 34 12.
void put32(Bytes& b, unsigned v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// A 24-bit BMP file, 2 x 2: bottom row blue, green; top row red, white.
Bytes two_by_two_bmp() {
  // BMP rows are padded to a multiple of four bytes, so two 3-byte pixels take 8 bytes and both
  // rows 16.
  Bytes rows = {0xFF, 0, 0,    0,    0xFF, 0,    0, 0,   // bottom: blue, green (BGR), padding
                0,    0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};  // top: red, white, padding
  Bytes b = {'B', 'M'};
  put32(b, 14 + 40 + static_cast<unsigned>(rows.size()));
  put32(b, 0);
  put32(b, 14 + 40);
  put32(b, 40);
  put32(b, 2);
  // A positive height means the rows are stored bottom-up, so the first row in the data is read
  // back at y = 1.
  put32(b, 2);
  put16(b, 1);
  put16(b, 24);
  put32(b, 0);
  put32(b, static_cast<unsigned>(rows.size()));
  put32(b, 2835);
  put32(b, 2835);
  put32(b, 0);
  put32(b, 0);
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

TEST(GdiResourceImages, ABmpBecomesABitmapWithItsPixels) {
  GdiState gdi;
  const Bytes file = two_by_two_bmp();
  HBITMAP bitmap = bitmap_from_bmp(gdi, file);
  ASSERT_TRUE(bitmap);
  BITMAP info;
  ASSERT_TRUE(GetObject(bitmap, sizeof info, &info));
  EXPECT_EQ(info.bmWidth, 2);
  EXPECT_EQ(info.bmHeight, 2);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 255, 0));
  // The DC goes first because the bitmap is still selected into it, and GDI's rules forbid
  // deleting a selected bitmap.
  DeleteDC(dc);
  DeleteObject(bitmap);
  EXPECT_EQ(gdi.live_counts(), LiveCounts{});
}

TEST(GdiResourceImages, MalformedBytesGiveNoHandle) {
  GdiState gdi;
  Bytes truncated = two_by_two_bmp();
  // Thirty bytes keep the 14-byte file header and 16 bytes of the info header: size and depth can
  // still be read, but the rest of the header and all pixels are gone.
  truncated.resize(30);
  EXPECT_FALSE(bitmap_from_bmp(gdi, truncated));
  EXPECT_FALSE(bitmap_from_bmp(gdi, Bytes{}));
  const Bytes junk = {1, 2, 3, 4, 5, 6};
  EXPECT_FALSE(shared_icon_from_ico(gdi, &junk, junk));
  EXPECT_EQ(gdi.live_counts(), LiveCounts{});
}

// A one-entry .ico holding a 2 x 2 32-bit image whose mask hides its top-left pixel.
Bytes two_by_two_ico() {
  Bytes image;
  put32(image, 40);
  put32(image, 2);
  put32(image, 4);  // twice the height: image and mask
  put16(image, 1);
  put16(image, 32);
  put32(image, 0);
  put32(image, 0);
  put32(image, 0);
  put32(image, 0);
  put32(image, 0);
  put32(image, 0);
  for (int i = 0; i < 4; ++i) {
    image.insert(image.end(), {0x00, 0x00, 0xFF, 0xFF});  // red, BGRA
  }
  // The mask has one bit per pixel, the highest bit leftmost, and each row is padded to four
  // bytes.
  image.insert(image.end(), {0x00, 0, 0, 0});  // mask, bottom row: both shown
  image.insert(image.end(), {0x80, 0, 0, 0});  // mask, top row: the left pixel hidden
  Bytes file;
  put16(file, 0);
  put16(file, 1);
  put16(file, 1);
  file.insert(file.end(), {2, 2, 0, 0});
  put16(file, 1);
  put16(file, 32);
  put32(file, static_cast<unsigned>(image.size()));
  // The image starts after the 6-byte directory header and its single 16-byte entry, at offset 22.
  put32(file, 6 + 16);
  file.insert(file.end(), image.begin(), image.end());
  return file;
}

TEST(GdiResourceImages, AnIconIsSharedPerResourceAndNotALeak) {
  GdiState gdi;
  const Bytes file = two_by_two_ico();
  HICON first = shared_icon_from_ico(gdi, &file, file);
  ASSERT_TRUE(first);
  // The address passed with the bytes stands for the resource, so the same address gives the same
  // handle.
  EXPECT_EQ(shared_icon_from_ico(gdi, &file, file), first);
  EXPECT_EQ(gdi.live_counts(), LiveCounts{});
  EXPECT_TRUE(gdi.destroy_icon(first));
  ASSERT_NE(gdi.icon_surface(first), nullptr);  // a resource's icon stays
  const Surface& pixels = *gdi.icon_surface(first);
  // The mask bit must clear the alpha, although the image itself stores 0xFF there.
  EXPECT_EQ(pixels.at(0, 0) >> 24, 0u);
  EXPECT_EQ(pixels.at(1, 0), 0xFFFF0000u);
}

// Through the classic calls, on a module's resources by name and by number.
class GdiLoadResources : public ::testing::Test {
 protected:
  GdiLoadResources() { instance = session.register_module(module); }
  // Members are built in this order, each from those above it, and destroyed in reverse, so the
  // session ends before the module and its bytes do.
  const Bytes bmp = two_by_two_bmp();
  const Bytes ico = two_by_two_ico();
  const Bytes junk = {'B', 'M', 1, 2, 3};
  const win16::BinaryResource bitmaps[2] = {{"BROWSENORMAL", 0, bmp}, {"BROKEN", 0, junk}};
  const win16::BinaryResource icons[2] = {{nullptr, 101, ico}, {nullptr, 102, junk}};
  const win16::ModuleDefinition module{"GDITEST", "GDI test", {}, icons, bitmaps};
  testing_support::Session session;
  HINSTANCE instance;
};

TEST_F(GdiLoadResources, LoadBitmapGivesAFreshBitmapEachTime) {
  HBITMAP first = LoadBitmap(instance, "BROWSENORMAL");
  HBITMAP second = LoadBitmap(instance, "browsenormal");
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_NE(first, second);
  BITMAP info;
  ASSERT_EQ(GetObject(first, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 2);
  EXPECT_EQ(info.bmHeight, 2);
  EXPECT_EQ(platform::gdi::GdiState::current().live_counts().bitmaps, 2);
  EXPECT_TRUE(DeleteObject(first));
  EXPECT_TRUE(DeleteObject(second));
  EXPECT_EQ(platform::gdi::GdiState::current().live_counts().bitmaps, 0);
}

TEST_F(GdiLoadResources, MissingOrMalformedResourcesGiveNull) {
  EXPECT_FALSE(LoadBitmap(instance, "NOSUCH"));
  EXPECT_FALSE(LoadBitmap(instance, "BROKEN"));
  EXPECT_FALSE(LoadBitmap(HINSTANCE(), "BROWSENORMAL"));
  EXPECT_FALSE(LoadIcon(instance, MAKEINTRESOURCE(102)));
  EXPECT_FALSE(LoadIcon(instance, MAKEINTRESOURCE(999)));
  EXPECT_EQ(platform::gdi::GdiState::current().live_counts(), LiveCounts{});
}

TEST_F(GdiLoadResources, LoadIconSharesOneIconPerResource) {
  HICON icon = LoadIcon(instance, MAKEINTRESOURCE(101));
  ASSERT_TRUE(icon);
  // In Win32 resource names, "#101" means the number 101, so both spellings must reach the same
  // icon.
  EXPECT_EQ(LoadIcon(instance, "#101"), icon);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_EQ(LoadIcon(instance, MAKEINTRESOURCE(101)), icon);
  EXPECT_NE(platform::gdi::GdiState::current().icon_surface(icon), nullptr);
  EXPECT_EQ(platform::gdi::GdiState::current().live_counts(), LiveCounts{});
  EXPECT_FALSE(DestroyIcon(HICON()));
}

}  // namespace
}  // namespace platform::gdi

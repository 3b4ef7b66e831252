/*
 * Turns a surface into text and compares that text with a file, or rewrites the file when the
 * environment asks for it. matches_golden encodes the pixels first and then compares whole texts
 * byte for byte, so the encoding must give the same text for the same picture every time. An
 * update and a mismatch both also save the pixels as a PNG, in a screenshots directory under the
 * current one.
 */
#include "support/golden_image.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "gdi/png_writer.h"

namespace testing_support {

namespace {

constexpr char kMagic[] = "riveroduzu-golden 1";

std::string encode(const platform::Surface& s) {
  std::map<platform::Pixel, int> palette;
  std::vector<platform::Pixel> colours;
  for (int i = 0; i < s.width() * s.height(); ++i) {
    // Alpha is forced to opaque, here and in the lookups below, so two pictures that differ in
    // alpha alone encode alike.
    const platform::Pixel p = s.data()[i] | 0xFF000000u;
    // Colours are numbered in the order they are first met, row by row, which keeps the numbering
    // repeatable. Red, white, red gives red 0 and white 1; emplace leaves a known colour's number
    // alone.
    if (palette.emplace(p, static_cast<int>(colours.size())).second) {
      colours.push_back(p);
    }
  }
  std::ostringstream out;
  out << kMagic << "\n" << s.width() << " " << s.height() << "\npalette " << colours.size() << "\n";
  for (platform::Pixel p : colours) {
    // Six digits and the terminator need seven bytes.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06X", p & 0xFFFFFFu);
    out << hex << "\n";
  }
  std::string previous;
  for (int y = 0; y < s.height(); ++y) {
    std::ostringstream row;
    for (int x = 0; x < s.width();) {
      const int index = palette[s.at(x, y) | 0xFF000000u];
      int run = 1;
      // A run stays within its row. Indices 3 3 3 0 0 become "3*3 0*2".
      while (x + run < s.width() && palette[s.at(x + run, y) | 0xFF000000u] == index) {
        ++run;
      }
      row << (x > 0 ? " " : "") << index << "*" << run;
      x += run;
    }
    out << (row.str() == previous ? "=" : row.str()) << "\n";
    // Keeps the row's full text even when "=" was written, so a third equal row is also
    // recognised.
    previous = row.str();
  }
  return out.str();
}

// A file that cannot be read gives an empty string, which matches_golden reports as a missing
// picture.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return in ? bytes.str() : std::string();
}

// The first line at which two encodings differ, counted from 1.
int first_different_line(const std::string& a, const std::string& b) {
  std::istringstream la(a);
  std::istringstream lb(b);
  std::string x;
  std::string y;
  for (int line = 1;; ++line) {
    const bool more_a = static_cast<bool>(std::getline(la, x));
    const bool more_b = static_cast<bool>(std::getline(lb, y));
    if (!more_a && !more_b) {
      return 0;
    }
    // A text that ends early differs at the first line it lacks: five lines against seven gives 6
    // when the first five agree.
    if (more_a != more_b || x != y) {
      return line;
    }
  }
}

// The name comes from the stem alone, so "a/main.txt" gives "main-actual.png", and golden files
// with equal stems in different directories share one PNG.
void save_actual(const platform::Surface& pixels, const std::string& golden_path) {
  const auto dir = std::filesystem::current_path() / "screenshots";
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  const std::string stem = std::filesystem::path(golden_path).stem().string();
  platform::gdi::write_png(pixels, (dir / (stem + "-actual.png")).string());
}

}  // namespace

::testing::AssertionResult matches_golden(const platform::Surface& pixels,
                                          const std::string& golden_path) {
  const std::string actual = encode(pixels);
  const char* update = std::getenv("RIVERODUZU_UPDATE_GOLDEN");
  // Only the exact value "1" updates; an unset variable or another value compares.
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream out(golden_path, std::ios::binary | std::ios::trunc);
    out << actual;
    save_actual(pixels, golden_path);
    return out ? ::testing::AssertionSuccess()
               : ::testing::AssertionFailure() << "cannot write " << golden_path;
  }
  const std::string expected = read_file(golden_path);
  if (expected == actual) {
    return ::testing::AssertionSuccess();
  }
  save_actual(pixels, golden_path);
  if (expected.empty()) {
    return ::testing::AssertionFailure()
           << "no golden picture " << golden_path << " (make it with RIVERODUZU_UPDATE_GOLDEN=1)";
  }
  return ::testing::AssertionFailure()
         << "differs from " << golden_path << " from line "
         << first_different_line(expected, actual) << " on; the picture shown is in screenshots/";
}

}  // namespace testing_support

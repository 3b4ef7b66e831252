// Reads two bitmap font files with FreeType (PCF, gzip-compressed as Debian ships them) and writes
// their glyphs as a C++ source: per face its metrics, one record per character sorted by code
// point, and the glyphs' pixels packed one bit each, row by row.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Glyph {
  std::uint32_t code = 0;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int advance = 0;
  std::size_t first_bit = 0;
};

struct Face {
  int pixel_size = 0;
  int ascent = 0;
  int descent = 0;
  std::vector<Glyph> glyphs;
  std::vector<bool> bits;
};

class Library {
 public:
  Library() {
    if (FT_Init_FreeType(&library_) != 0) {
      throw std::runtime_error("FreeType could not start");
    }
  }
  ~Library() { FT_Done_FreeType(library_); }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  FT_Library get() const { return library_; }

 private:
  FT_Library library_ = nullptr;
};

// The fonts give control codes a glyph of their own; text never shows them.
bool is_control(FT_ULong code) {
  return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

void append_bitmap(const FT_Bitmap& bitmap, std::vector<bool>& bits) {
  for (unsigned y = 0; y < bitmap.rows; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    for (unsigned x = 0; x < bitmap.width; ++x) {
      bits.push_back(((row[x >> 3] >> (7 - (x & 7))) & 1) != 0);
    }
  }
}

// The line takes in every Latin-1 glyph whole: the font's own ascent leaves the accents of
// capitals ("É") above it, where the classic faces kept room for them inside the line (internal
// leading). Rarer stacked accents of the extended ranges may still reach past it.
void include_latin1_ink(Face& face) {
  for (const Glyph& g : face.glyphs) {
    if (g.code <= 0xFF && g.height > 0) {
      face.ascent = std::max(face.ascent, g.top);
      face.descent = std::max(face.descent, g.height - g.top);
    }
  }
}

Face read_face(FT_Library library, const std::string& path) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
    throw std::runtime_error("cannot open " + path);
  }
  Face out;
  try {
    if (face->num_fixed_sizes < 1 || FT_Select_Size(face, 0) != 0 ||
        FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
      throw std::runtime_error(path + " is not a Unicode bitmap font");
    }
    out.pixel_size = static_cast<int>((face->available_sizes[0].y_ppem + 32) >> 6);
    out.ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    out.descent = static_cast<int>(-face->size->metrics.descender >> 6);
    FT_UInt index = 0;
    for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0;
         code = FT_Get_Next_Char(face, code, &index)) {
      if (is_control(code)) {
        continue;
      }
      if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) {
        throw std::runtime_error("cannot load a glyph of " + path);
      }
      const FT_GlyphSlot slot = face->glyph;
      if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        throw std::runtime_error(path + " has a glyph that is not one bit deep");
      }
      Glyph g;
      g.code = static_cast<std::uint32_t>(code);
      g.left = slot->bitmap_left;
      g.top = slot->bitmap_top;
      g.width = static_cast<int>(slot->bitmap.width);
      g.height = static_cast<int>(slot->bitmap.rows);
      g.advance = static_cast<int>(slot->advance.x >> 6);
      g.first_bit = out.bits.size();
      append_bitmap(slot->bitmap, out.bits);
      out.glyphs.push_back(g);
    }
    include_latin1_ink(out);
  } catch (...) {
    FT_Done_Face(face);
    throw;
  }
  FT_Done_Face(face);
  return out;
}

void write_face(std::ostream& out, const Face& face, const std::string& name) {
  out << "constexpr BitmapGlyph k" << name << "Glyphs[] = {\n";
  for (const Glyph& g : face.glyphs) {
    out << "    {0x" << std::hex << g.code << std::dec << ", " << g.left << ", " << g.top << ", "
        << g.width << ", " << g.height << ", " << g.advance << ", " << g.first_bit << "},\n";
  }
  out << "};\n\nconstexpr std::uint8_t k" << name << "Bits[] = {";
  for (std::size_t i = 0; i < face.bits.size(); i += 8) {
    unsigned byte = 0;
    for (std::size_t b = 0; b < 8 && i + b < face.bits.size(); ++b) {
      byte |= face.bits[i + b] ? 0x80u >> b : 0u;
    }
    out << ((i / 8) % 16 == 0 ? "\n    " : " ") << "0x" << std::hex << byte << std::dec << ",";
  }
  out << "\n};\n\n";
}

void write_source(std::ostream& out, const Face& regular, const Face& bold) {
  out << "// Generated at build time by tools/face-table from the Adobe Helvetica bitmaps of\n"
         "// xfonts-100dpi (see THIRD-PARTY-NOTICES). Do not edit.\n"
         "#include \"gdi/bitmap_face_data.h\"\n\nnamespace platform::gdi {\n\nnamespace {\n\n";
  write_face(out, regular, "Regular");
  write_face(out, bold, "Bold");
  out << "}  // namespace\n\n";
  auto define = [&](const char* variable, const Face& face, const char* name) {
    out << "const BitmapFaceData " << variable << "{" << face.pixel_size << ", " << face.ascent
        << ", " << face.descent << ", k" << name << "Glyphs, k" << name << "Bits};\n";
  };
  define("kDialogFaceRegular", regular, "Regular");
  define("kDialogFaceBold", bold, "Bold");
  out << "\n}  // namespace platform::gdi\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: face-table OUT.cpp REGULAR.pcf.gz BOLD.pcf.gz\n";
    return 2;
  }
  try {
    Library library;
    const Face regular = read_face(library.get(), argv[2]);
    const Face bold = read_face(library.get(), argv[3]);
    std::ostringstream source;
    write_source(source, regular, bold);
    const std::string temporary = std::string(argv[1]) + ".tmp";
    {
      std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
      file << source.str();
      if (!file.flush()) {
        throw std::runtime_error("cannot write " + temporary);
      }
    }
    if (std::rename(temporary.c_str(), argv[1]) != 0) {
      throw std::runtime_error(std::string("cannot write ") + argv[1]);
    }
  } catch (const std::exception& e) {
    std::cerr << "face-table: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

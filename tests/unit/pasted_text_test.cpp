// What a paste takes of another program's text: up to its first NUL, malformed UTF-8 as U+FFFD,
// read within a byte limit that never cuts a character and a time limit for the whole transfer.
#include "display/pasted_text.h"

#include <X11/Xatom.h>
#include <gtest/gtest.h>

#include <string>

#include "base/utf8.h"
#include "display/x11/selection_text.h"

namespace {

using platform::kPasteByteLimit;
using platform::kPasteTimeLimit;
using platform::pasted_text;
using platform::PasteTransfer;

const std::string kReplacement = "\xEF\xBF\xBD";

struct PasteCase {
  const char* name;
  std::string raw;
  std::string pasted;
};

void PrintTo(const PasteCase& c, std::ostream* out) {
  *out << c.name;
}

class PastedText : public testing::TestWithParam<PasteCase> {};

TEST_P(PastedText, IsWhatTheBoxMayShowAndGive) {
  EXPECT_EQ(pasted_text(GetParam().raw), GetParam().pasted);
}

const PasteCase kPasteCases[] = {
    {"Plain", "game.exe -x", "game.exe -x"},
    {"Utf8Kept",
     "Gr\xC3\xBC\xC3\x9F"
     "e \xE2\x9C\x93 \xF0\x9F\x98\x80",
     "Gr\xC3\xBC\xC3\x9F"
     "e \xE2\x9C\x93 \xF0\x9F\x98\x80"},
    {"NulEndsIt", std::string("ab\0cd\0ef", 8), "ab"},
    {"NulFirst", std::string("\0rest", 5), ""},
    {"LatinOneByte", "caf\xE9 ok", "caf" + kReplacement + " ok"},
    {"StrayContinuation",
     "a\x80"
     "b",
     "a" + kReplacement + "b"},
    {"OneMarkPerByte", "\xC0\xAF", kReplacement + kReplacement},
    {"Surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
    {"BeyondUnicode", "\xF4\x90\x80\x80",
     kReplacement + kReplacement + kReplacement + kReplacement},
    {"CutShortAtTheEnd", "ok\xE2\x9C", "ok" + kReplacement + kReplacement},
    {"ReplacementCharacterItselfKept", "x" + kReplacement, "x" + kReplacement},
    {"LinesKept", "first\r\nsecond", "first\r\nsecond"},
};

INSTANTIATE_TEST_SUITE_P(Cases, PastedText, testing::ValuesIn(kPasteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PasteTransferTest, PiecesMakeOneTextAndACharacterSplitBetweenThemIsWhole) {
  PasteTransfer transfer;
  EXPECT_TRUE(transfer.add("caf\xC3"));
  EXPECT_TRUE(transfer.add("\xA9 \xE6\x97"));
  EXPECT_TRUE(transfer.add("\xA5"));
  EXPECT_FALSE(transfer.full());
  EXPECT_EQ(transfer.text(), "caf\xC3\xA9 \xE6\x97\xA5");
}

// An endless owner is stopped at the limit; what is kept ends on a whole character.
TEST(PasteTransferTest, TheByteLimitEndsTheTransferOnACharacterBoundary) {
  for (std::size_t shift = 0; shift < 3; ++shift) {
    SCOPED_TRACE(shift);
    PasteTransfer transfer;
    EXPECT_TRUE(transfer.add(std::string(shift, 'a')));
    const std::string piece = "\xE6\x97\xA5";  // three bytes, over and over
    bool open = true;
    std::size_t pieces = 0;
    while (open && pieces < kPasteByteLimit) {
      open = transfer.add(piece);
      ++pieces;
    }
    EXPECT_FALSE(open) << "the transfer never ended";
    EXPECT_TRUE(transfer.full());
    EXPECT_FALSE(transfer.add("more")) << "nothing is taken after the limit";
    const std::string text = transfer.text();
    EXPECT_LE(text.size(), kPasteByteLimit);
    EXPECT_GT(text.size(), kPasteByteLimit - 3);
    EXPECT_TRUE(platform::utf8::is_valid(text));
    EXPECT_EQ(text.find(kReplacement), std::string::npos);
  }
}

// The deadline is the transfer's, however its pieces are spaced.
TEST(PasteTransferTest, TheTimeLimitHoldsForTheWholeTransfer) {
  const auto start = PasteTransfer::Clock::now();
  PasteTransfer transfer(start);
  EXPECT_EQ(transfer.time_left_ms(start), kPasteTimeLimit.count());
  EXPECT_FALSE(transfer.expired(start + kPasteTimeLimit - std::chrono::milliseconds(1)));
  transfer.add("a piece");
  EXPECT_EQ(transfer.time_left_ms(start + std::chrono::milliseconds(1500)), 500);
  EXPECT_TRUE(transfer.expired(start + kPasteTimeLimit));
  EXPECT_EQ(transfer.time_left_ms(start + std::chrono::seconds(10)), 0);
}

// What an X owner's answer holds as text: STRING is Latin-1, 8-bit items of other types are
// UTF-8, and 16- or 32-bit items are no text.
TEST(SelectionTextTest, TheAnswersTypeAndFormatSayHowItsBytesRead) {
  const Atom utf8_string = 300;  // any atom that is not STRING
  EXPECT_EQ(platform::x11::utf8_of_selection(XA_STRING, 8, "caf\xE9"), "caf\xC3\xA9");
  EXPECT_EQ(platform::x11::utf8_of_selection(utf8_string, 8, "caf\xC3\xA9"), "caf\xC3\xA9");
  EXPECT_EQ(platform::x11::utf8_of_selection(utf8_string, 8, ""), "");
  EXPECT_EQ(platform::x11::utf8_of_selection(XA_STRING, 32, "abcd"), std::nullopt);
  EXPECT_EQ(platform::x11::utf8_of_selection(utf8_string, 16, "ab"), std::nullopt);
  EXPECT_EQ(platform::x11::latin1_of("caf\xC3\xA9 \xE6\x97\xA5"), "caf\xE9 ?");
}

}  // namespace

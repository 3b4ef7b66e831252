// The profile document: what reads find in a file's text, and exactly what a write makes of it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kernel/profile_document.h"

using win16::profile::ProfileDocument;

namespace {

// One lookup in one file text. An expected nullopt means the key is not found, which is different
// from "", a key that is there with an empty value. The file is a std::string because it may hold
// NUL bytes, which a const char* would cut short.
struct ReadCase {
  const char* name;
  std::string file;
  const char* section;
  const char* key;
  std::optional<std::string> expected;
};

// googletest finds this by argument type and prints the case's name in its messages in place of
// the structure's raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

// The result becomes part of the test's name, so each case name must be unique in its table and
// hold only letters, digits and underscores.
std::string PrintReadCase(const testing::TestParamInfo<ReadCase>& info) {
  return info.param.name;
}

class DocumentRead : public testing::TestWithParam<ReadCase> {};

TEST_P(DocumentRead, FindsWhatTheClassicRulesFind) {
  const ReadCase& c = GetParam();
  ProfileDocument document(c.file);
  // The view may point into the document's own bytes, so the document has to outlive it; the
  // checks below copy it into a string first.
  std::optional<std::string_view> found = document.find(c.section, c.key);
  if (c.expected) {
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(std::string(*found), *c.expected);
  } else {
    // The text after << is evaluated only when the check fails, which is when found does hold a
    // value, so reading it here is valid.
    EXPECT_FALSE(found.has_value()) << "found \"" << std::string(*found) << "\"";
  }
}

// The first match decides, for sections as for keys: with [A], [B] and then [a], a key that stands
// only under [a] is not found. Blanks and tabs around names in the file are trimmed, but a
// caller's name loses only spaces, so "\tkey" matches nothing. One matching pair of quotes comes
// off a value: ""x"" reads as "x". Lines before the first header belong to no section, not even
// the empty one.
const ReadCase kReadCases[] = {
    {"Plain", "[Prefs]\nkey=value\n", "Prefs", "key", "value"},
    {"SectionCaseBlind", "[MouseType]\nThreeButtonMouse=0\n", "Mousetype", "ThreeButtonMouse", "0"},
    {"KeyCaseBlind", "[A]\nQuickLaunch=1\n", "A", "QUICKLAUNCH", "1"},
    {"CaseIsAsciiOnly", "[A]\n\xC3\x89t\xC3\xA9=1\n", "A", "\xC3\xA9t\xC3\xA9", std::nullopt},
    {"MissingSection", "[A]\nk=1\n", "B", "k", std::nullopt},
    {"MissingKey", "[A]\nk=1\n", "A", "j", std::nullopt},
    {"EmptyFile", "", "A", "k", std::nullopt},
    {"FirstDuplicateKeyWins", "[A]\nk=first\nk=second\n", "A", "k", "first"},
    {"FirstDuplicateSectionWins", "[A]\nx=1\n[B]\nk=b\n[a]\nk=second\n", "A", "k", std::nullopt},
    {"KeysBeforeFirstSectionBelongToNone", "k=global\n[A]\nj=1\n", "A", "k", std::nullopt},
    {"KeyOnlyInItsOwnSection", "[A]\nk=a\n[B]\nk=b\n", "B", "k", "b"},
    {"BlanksAroundNamesAndValue", "  [  Sec  ]  \n  key   =   value  \t\n", "Sec", "key", "value"},
    {"CallerNamesLoseSpaces", "[Sec]\nkey=v\n", "  Sec ", " key  ", "v"},
    {"TabInCallerKeyMatchesNothing", "[Sec]\nkey=v\n", "Sec", "\tkey", std::nullopt},
    {"TabInCallerSectionMatchesNothing", "[Sec]\nkey=v\n", "Sec\t", "key", std::nullopt},
    {"VerticalTabInCallerNameMatchesNothing", "[Sec]\nkey=v\n", "Sec", "key\v", std::nullopt},
    {"CrInCallerNameMatchesNothing", "[Sec]\nkey=v\n", "Sec\r", "key", std::nullopt},
    {"LfInCallerNameMatchesNothing", "[Sec]\nkey=v\n", "Sec", "\nkey", std::nullopt},
    {"TabInsideFileNamesIsTrimmed", "[\tSec\t]\n\tkey\t=v\n", "Sec", "key", "v"},
    {"DoubleQuotesRemoved", "[A]\nk=\"  padded  \"\n", "A", "k", "  padded  "},
    {"SingleQuotesRemoved", "[A]\nk='x'\n", "A", "k", "x"},
    {"OnlyOnePairRemoved", "[A]\nk=\"\"x\"\"\n", "A", "k", "\"x\""},
    {"MismatchedQuotesKept", "[A]\nk=\"x'\n", "A", "k", "\"x'"},
    {"LoneQuoteKept", "[A]\nk=\"\n", "A", "k", "\""},
    {"EmptyValue", "[A]\nCmd5=\n", "A", "Cmd5", ""},
    {"SemicolonStartsCommentAtLineStart", "[A]\n;k=commented\n  ; k=also\nk=real\n", "A", "k",
     "real"},
    {"SemicolonInsideValueIsText", "[A]\nk=a ; b\n", "A", "k", "a ; b"},
    {"EqualsInsideValue", "[A]\nk=a=b\n", "A", "k", "a=b"},
    {"TextAfterHeaderIgnored", "[A] ; note\nk=1\n", "A", "k", "1"},
    {"LineWithoutEqualsIgnored", "[A]\nnonsense\nk=1\n", "A", "k", "1"},
    {"UnterminatedHeaderEndsASection", "[A]\n[B\nk=1\n", "A", "k", std::nullopt},
    {"UnterminatedHeaderEndsAtTheLineEnd", "[Name   \nk=1\n", "Name", "k", "1"},
    {"UnterminatedHeaderLosesTrailingTabs", "[Name \t\r\nk=1\r\n", "name", "k", "1"},
    {"CrlfEndings", "[A]\r\nk=v\r\n", "A", "k", "v"},
    {"NoFinalNewline", "[A]\nk=v", "A", "k", "v"},
    {"NulInsideOtherLine", std::string("[A]\nx\0y\nk=v\n", 12), "A", "k", "v"},
    {"EmptyKey", "[A]\n=v\n", "A", "", "v"},
    {"BlankKeyIsTheEmptyKey", "[A]\n  = v\n", "A", "  ", "v"},
    {"EmptySection", "[]\nk=v\n", "", "k", "v"},
    {"BlankSectionIsTheEmptySection", "[ ]\nk=v\n", " ", "k", "v"},
    {"EmptySectionIsNotTheLinesBeforeAnyHeader", "k=global\n[]\nj=1\n", "", "k", std::nullopt},
    {"BareCrEndsALine", "[A]\rk=v\rj=w\r", "A", "j", "w"},
    {"BareCrBeforeCrlf", "[A]\r\r\nk=v\r\n", "A", "k", "v"},
    {"MixedEndings", "[A]\nx=1\r\ny=2\rk=v", "A", "k", "v"},
    {"HeaderInsideBrackets", "[[odd]\nk=1\n", "[odd", "k", "1"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DocumentRead, testing::ValuesIn(kReadCases), PrintReadCase);

// The document before, one write, and the exact bytes expected after it. The names and the value
// are C strings, so no case here can contain a NUL; Refusal covers that.
struct WriteCase {
  const char* name;
  std::string before;
  const char* section;
  const char* key;
  const char* value;
  std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.name;
}

std::string PrintWriteCase(const testing::TestParamInfo<WriteCase>& info) {
  return info.param.name;
}

class DocumentWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(DocumentWrite, ChangesOnlyWhatItMustAndReadsBack) {
  const WriteCase& c = GetParam();
  ProfileDocument document(c.before);
  // ASSERT, not EXPECT: after a refused write the comparisons below would only add noise.
  ASSERT_TRUE(document.set(c.section, c.key, c.value));
  // Compared byte for byte, so a change to a line the write had no business with fails as surely
  // as a wrong value.
  EXPECT_EQ(document.bytes(), c.after);
  // Parsed afresh from the written bytes, so what is found comes from the text and not from
  // anything the first document remembers.
  ProfileDocument reread(document.bytes());
  std::optional<std::string_view> found = reread.find(c.section, c.key);
  ASSERT_TRUE(found.has_value());
  // The comparison is with the value as given, not as stored: " x" is written as k=" x" in quotes
  // and must read back without them.
  EXPECT_EQ(std::string(*found), c.value);
}

// A value is replaced in its line, keeping the key's spelling and the blanks before the value but
// not those after it. A new key goes after the last key of its section, or right after the header
// if there is none, so blank lines and comments before the next section stay where they are. A new
// section goes at the end. Added lines use the file's first LF or CRLF: "[A]\na=1\r\n" gains
// "b=2\n". A value is quoted when reading would otherwise strip something from it, such as outer
// blanks or a matching pair of quotes.
const WriteCase kWriteCases[] = {
    {"NewFile", "", "Preferences", "3DControls", "1", "[Preferences]\n3DControls=1\n"},
    {"ChangesValueInPlace", "; top\n[A]\nk=old\nj=2\n", "A", "k", "new",
     "; top\n[A]\nk=new\nj=2\n"},
    {"KeepsKeySpellingAndSpacing", "[a]\n  KEY = old  \n", "A", "key", "new", "[a]\n  KEY = new\n"},
    {"EmptyValueKeepsKey", "[A]\nk=old\n", "A", "k", "", "[A]\nk=\n"},
    {"FillsEmptyValue", "[A]\nk=\n", "A", "k", "x", "[A]\nk=x\n"},
    {"ChangesFirstOfDuplicates", "[A]\nk=1\nk=2\n[A]\nk=3\n", "A", "k", "9",
     "[A]\nk=9\nk=2\n[A]\nk=3\n"},
    {"AppendsKeyAfterLastKeyOfSection", "[A]\na=1\n\n[B]\nb=1\n", "A", "c", "3",
     "[A]\na=1\nc=3\n\n[B]\nb=1\n"},
    {"AppendsKeyBeforeTrailingComment", "[A]\na=1\n; about B\n[B]\n", "A", "c", "3",
     "[A]\na=1\nc=3\n; about B\n[B]\n"},
    {"AppendsKeyRightAfterEmptyHeader", "[A]\n\n[B]\nb=1\n", "A", "c", "3",
     "[A]\nc=3\n\n[B]\nb=1\n"},
    {"AppendsKeyToLastSection", "[A]\na=1\n", "A", "b", "2", "[A]\na=1\nb=2\n"},
    {"AppendsKeyAfterLineWithoutNewline", "[A]\na=1", "A", "b", "2", "[A]\na=1\nb=2\n"},
    {"AppendsKeyAfterHeaderWithoutNewline", "[A]", "A", "b", "2", "[A]\nb=2\n"},
    {"AppendsSectionWithNoBlankLineBefore", "[A]\na=1\n", "B", "b", "2", "[A]\na=1\n[B]\nb=2\n"},
    {"AppendsSectionWithoutExtraBlank", "[A]\na=1\n\n", "B", "b", "2", "[A]\na=1\n\n[B]\nb=2\n"},
    {"AppendsSectionAfterMissingNewline", "[A]\na=1", "B", "b", "2", "[A]\na=1\n[B]\nb=2\n"},
    {"AppendsSectionAfterMissingCrlf", "[A]\r\na=1", "B", "b", "2", "[A]\r\na=1\r\n[B]\r\nb=2\r\n"},
    {"EmptySectionIsMade", "[A]\na=1\n", "", "k", "v", "[A]\na=1\n[]\nk=v\n"},
    {"EmptyKeyIsMade", "[A]\na=1\n", "A", "", "v", "[A]\na=1\n=v\n"},
    {"EmptyKeyIsChanged", "[A]\n=old\na=1\n", "A", " ", "new", "[A]\n=new\na=1\n"},
    {"WritesToAnUnterminatedHeader", "[A\na=1\n", "A", "b", "2", "[A\na=1\nb=2\n"},
    {"KeepsBareCrLines", "[A]\ra=1\r", "A", "a", "2", "[A]\ra=2\r"},
    {"BareCrFileGetsLfLines", "[A]\ra=1\r", "A", "b", "2", "[A]\ra=1\rb=2\n"},
    {"NewLineAfterBareCrLastLine", "[A]\ra=1", "A", "b", "2", "[A]\ra=1\nb=2\n"},
    {"FirstLineEndingDecides", "[A]\na=1\r\n", "A", "b", "2", "[A]\na=1\r\nb=2\n"},
    {"SectionAfterGlobalKeysOnly", "k=1\n", "A", "k", "2", "k=1\n[A]\nk=2\n"},
    {"UsesCallerSpellingForNewNames", "", " MouseType ", " ThreeButtonMouse ", "0",
     "[MouseType]\nThreeButtonMouse=0\n"},
    {"KeepsCrlf", "[A]\r\na=1\r\n", "A", "b", "2", "[A]\r\na=1\r\nb=2\r\n"},
    {"KeepsCrlfForNewSection", "[A]\r\na=1\r\n", "B", "b", "2", "[A]\r\na=1\r\n[B]\r\nb=2\r\n"},
    {"KeepsCrlfOnChangedLine", "[A]\r\na=1\r\n", "A", "a", "2", "[A]\r\na=2\r\n"},
    {"EndsARewrittenLastLineWithoutCrlf", "[SectionName]\r\nTestKey=TestValue", "SectionName",
     "TestKey", "TestValue", "[SectionName]\r\nTestKey=TestValue\r\n"},
    {"EndsARewrittenLastLineWithoutNewline", "[A]\na=1", "A", "a", "2", "[A]\na=2\n"},
    {"KeepsUnknownAndOddLines", std::string("odd\0line\n[A]\nnot a key\nk=1\n;c\n[broken\n", 38),
     "A", "k", "2", std::string("odd\0line\n[A]\nnot a key\nk=2\n;c\n[broken\n", 38)},
    {"QuotesLeadingBlank", "", "A", "k", " x", "[A]\nk=\" x\"\n"},
    {"QuotesTrailingTab", "", "A", "k", "x\t", "[A]\nk=\"x\t\"\n"},
    {"QuotesValueWrappedInQuotes", "", "A", "k", "\"x\"", "[A]\nk=\"\"x\"\"\n"},
    {"QuotesValueWrappedInSingleQuotes", "", "A", "k", "'x'", "[A]\nk=\"'x'\"\n"},
    {"LeavesInnerQuotesAlone", "", "A", "k", "say \"hi\"", "[A]\nk=say \"hi\"\n"},
    {"LeavesLoneQuoteAlone", "", "A", "k", "\"", "[A]\nk=\"\n"},
    {"Utf8Value", "", "A", "k", "caf\xC3\xA9", "[A]\nk=caf\xC3\xA9\n"},
    {"SemicolonValue", "", "A", "k", ";x", "[A]\nk=;x\n"},
};

// ValuesIn copies the table, and PrintWriteCase turns each entry's name into the last part of its
// test's name, so one case can be run by itself with a filter.
INSTANTIATE_TEST_SUITE_P(Cases, DocumentWrite, testing::ValuesIn(kWriteCases), PrintWriteCase);

// A write that must be turned down. All three parts are std::string, built with an explicit length
// where needed, because some of them carry a NUL that a C string would end at.
struct Refusal {
  const char* name;
  std::string section;
  std::string key;
  std::string value;
};

void PrintTo(const Refusal& c, std::ostream* os) {
  *os << c.name;
}

std::string PrintRefusal(const testing::TestParamInfo<Refusal>& info) {
  return info.param.name;
}

class DocumentRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(DocumentRefusal, LeavesTheFileAsItWas) {
  const Refusal& c = GetParam();
  const std::string before = "[A]\nk=1\n";
  ProfileDocument document(before);
  // accepts needs no document: it judges the two names and the value alone. The next line checks
  // that set comes to the same answer, so a caller can ask beforehand.
  EXPECT_FALSE(ProfileDocument::accepts(c.section, c.key, c.value));
  EXPECT_FALSE(document.set(c.section, c.key, c.value));
  // Section A and key k exist in this text, so a refused value such as "a\nb" had a line it could
  // have overwritten; the bytes must still be the original ones.
  EXPECT_EQ(document.bytes(), before);
}

// Each of these would not read back as written. A line break in a value would start another line,
// and the key "k=x" with value "v" would read as key k with value "x=v". A key beginning with [ or
// ; would turn into a header or a comment, also after spaces, since those are trimmed. A ] would
// end the section name early, so "A]B" would read as A. Tabs and vertical tabs around a name are
// refused because a lookup with them matches nothing.
const Refusal kRefusals[] = {
    {"LfInValue", "A", "k", "a\nb"},
    {"CrInValue", "A", "k", "a\rb"},
    {"NulInValue", "A", "k", std::string("a\0b", 3)},
    {"LfInKey", "A", "k\nx", "v"},
    {"CrInSection", "A\r", "k", "v"},
    {"NulInSection", std::string("A\0", 2), "k", "v"},
    {"EqualsInKey", "A", "k=x", "v"},
    {"KeyStartsWithBracket", "A", "[k", "v"},
    {"KeyStartsWithBracketAfterBlanks", "A", "  [k", "v"},
    {"KeyStartsWithSemicolon", "A", ";k", "v"},
    {"KeyStartsWithSemicolonAfterBlanks", "A", " ;k", "v"},
    {"BracketInSection", "A]B", "k", "v"},
    {"TabKey", "A", "\t", "v"},
    {"TabInKey", "A", "k\tx", "v"},
    {"TabAroundSection", "\tA", "k", "v"},
    {"VerticalTabInSection", "A\v", "k", "v"},
    {"VerticalTabInKey", "A", "\vk", "v"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DocumentRefusal, testing::ValuesIn(kRefusals), PrintRefusal);

TEST(Document, KeepsEveryByteOfWhatItParsed) {
  // Texts with little or nothing to parse: no bytes at all, only line ends, only NULs, mixed
  // endings, bytes that are not UTF-8, and one line of more than 200,000 characters. Parsing must
  // not normalize, drop or cut any of it.
  const std::string odd[] = {
      "",
      "\n\n\n",
      "no newline at all",
      std::string("\0\0\0", 3),
      "[A]\r\nmixed\nendings\r\n",
      "\r\r\n\n\r",
      std::string(100000, 'x') + "=" + std::string(100000, 'y'),
      "\xFF\xFE[\xC3]=\x80\n",
  };
  for (const std::string& bytes : odd) {
    // Nothing was set, so the output has to equal the input exactly, with no line ending added to
    // a text that lacks one.
    EXPECT_EQ(ProfileDocument(bytes).bytes(), bytes);
  }
}

TEST(Document, EachWriteReadsBackAmongManyKeys) {
  ProfileDocument document;
  // The sections take turns: S0 gets keys 0, 7, 14 and so on up to 49. From the eighth write on,
  // each key joins a section that already exists, and for S0 to S5 others follow it in the text,
  // so lines are inserted in the middle and everything after them must still be found.
  for (int i = 0; i < 50; ++i) {
    std::string section = "S" + std::to_string(i % 7);
    std::string key = "Cmd" + std::to_string(i);
    // The leading blank makes every value need quotes, so writing and reading them back is tested
    // fifty times along with the insertions.
    ASSERT_TRUE(document.set(section, key, " value " + std::to_string(i)));
  }
  ProfileDocument reread(document.bytes());
  for (int i = 0; i < 50; ++i) {
    // Looked up as s0 and CMD0 where S0 and Cmd0 were written, so the match has to ignore case in
    // both names.
    std::optional<std::string_view> found =
        reread.find("s" + std::to_string(i % 7), "CMD" + std::to_string(i));
    ASSERT_TRUE(found.has_value()) << i;
    EXPECT_EQ(std::string(*found), " value " + std::to_string(i));
  }
}

TEST(Document, UsesTheFirstLineEndingOfTheFile) {
  // A text without a line end, whether empty or a lone header, falls back to LF. Otherwise the
  // first line end alone decides, even when later lines differ, as the last two checks show from
  // both sides.
  EXPECT_EQ(ProfileDocument("").line_ending(), "\n");
  EXPECT_EQ(ProfileDocument("[A]").line_ending(), "\n");
  EXPECT_EQ(ProfileDocument("[A]\r\nk=1\n").line_ending(), "\r\n");
  EXPECT_EQ(ProfileDocument("[A]\nk=1\r\n").line_ending(), "\n");
}

}  // namespace

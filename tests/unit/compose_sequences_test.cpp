// Dead keys and the Compose key, as both real back ends compose them: through the locale's
// compose table, loaded only when a sequence begins.
#include "display/compose_sequences.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace platform {
namespace {

using Kind = ComposeSequences::Outcome::Kind;

struct SequenceCase {
  const char* name;
  std::vector<std::uint32_t> keysyms;
  std::string typed;  // what the keys typed, in all: the sequence's text or the keys' own
};

class ComposeTest : public ::testing::TestWithParam<SequenceCase> {
 protected:
  // The table of a UTF-8 locale, whatever the test runner's own is.
  ComposeTest() {
    if (const char* own = getenv("LC_ALL"))
      saved_ = own;
    setenv("LC_ALL", "en_US.UTF-8", 1);
  }
  ~ComposeTest() override {
    if (saved_.empty())
      unsetenv("LC_ALL");
    else
      setenv("LC_ALL", saved_.c_str(), 1);
  }

  // Feeds the keysyms one by one; what they type, a key that composes nothing typing `own`.
  static std::string typed_by(ComposeSequences& compose, const std::vector<std::uint32_t>& keys) {
    std::string typed;
    for (std::uint32_t keysym : keys) {
      ComposeSequences::Outcome outcome = compose.feed(keysym);
      if (outcome.kind == Kind::composed)
        typed += outcome.text;
      else if (outcome.kind == Kind::not_composing && keysym < 0x80)
        typed += static_cast<char>(keysym);
    }
    return typed;
  }

 private:
  std::string saved_;
};

TEST_P(ComposeTest, TypesWhatTheLocalesTableSays) {
  ComposeSequences compose;
  EXPECT_EQ(typed_by(compose, GetParam().keysyms), GetParam().typed);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ComposeTest,
    ::testing::Values(
        SequenceCase{"dead_acute_e", {XKB_KEY_dead_acute, XKB_KEY_e}, "\u00e9"},
        SequenceCase{"dead_diaeresis_u", {XKB_KEY_dead_diaeresis, XKB_KEY_u}, "\u00fc"},
        SequenceCase{"compose_o_c", {XKB_KEY_Multi_key, XKB_KEY_o, XKB_KEY_c}, "\u00a9"},
        SequenceCase{"compose_equals_e", {XKB_KEY_Multi_key, XKB_KEY_equal, XKB_KEY_e}, "\u20ac"},
        // Shift between the dead key and the letter: the sequence goes on.
        SequenceCase{
            "dead_acute_shift_E", {XKB_KEY_dead_acute, XKB_KEY_Shift_L, XKB_KEY_E}, "\u00c9"},
        // A key the table has no sequence for ends the sequence and types nothing itself.
        SequenceCase{"dead_acute_then_q_cancels", {XKB_KEY_dead_acute, XKB_KEY_q, XKB_KEY_x}, "x"},
        SequenceCase{"two_sequences_in_a_row",
                     {XKB_KEY_dead_grave, XKB_KEY_a, XKB_KEY_dead_circumflex, XKB_KEY_o},
                     "\u00e0\u00f4"},
        SequenceCase{"plain_keys", {XKB_KEY_a, XKB_KEY_b}, "ab"}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

TEST_F(ComposeTest, TheTableIsLoadedOnTheFirstDeadKeyOrComposeKeyOnly) {
  for (std::uint32_t first : {XKB_KEY_dead_acute, XKB_KEY_Multi_key}) {
    ComposeSequences compose;
    EXPECT_EQ(typed_by(compose, {XKB_KEY_a, XKB_KEY_space, XKB_KEY_e}), "a e");
    EXPECT_FALSE(compose.loaded()) << "plain keys loaded the compose table";
    EXPECT_EQ(compose.feed(first).kind, Kind::swallowed);
    EXPECT_TRUE(compose.loaded());
  }
}

TEST_F(ComposeTest, ResetForgetsASequenceBegun) {
  ComposeSequences compose;
  compose.feed(XKB_KEY_dead_acute);
  compose.reset();
  EXPECT_EQ(typed_by(compose, {XKB_KEY_e}), "e");
}

}  // namespace
}  // namespace platform

// Registered messages: numbers agreed by name, kept in a table file that other programs can read.
#include <gtest/gtest.h>

#include "kernel/atom_table.h"
#include "platform/registered_messages.h"
#include "probe/process_fixture.h"

namespace {

using platform::AtomTable;
using process_test::read_file;
using process_test::TempDir;

class AtomTableTest : public ::testing::Test {
 protected:
  // Must stay above file_, whose initialiser reads it: members are initialised in the order
  // declared.
  TempDir dir_;
  std::string file_ = dir_ / "registered-messages";
};

TEST_F(AtomTableTest, OneNumberPerNameWhateverItsCaseAndAnotherForAnotherName) {
  AtomTable table(file_);
  UINT nebbo = table.add("NebboMessage");
  // Numbers run from 0xC000 to 0xFFFF, so zero is free to mean that a name got none.
  EXPECT_GE(nebbo, 0xC000u);
  EXPECT_LE(nebbo, 0xFFFFu);
  EXPECT_EQ(table.add("nebbomessage"), nebbo);
  EXPECT_EQ(table.add("NEBBOMESSAGE"), nebbo);
  UINT other = table.add("NebboMessage2");
  EXPECT_NE(other, nebbo);
  EXPECT_NE(table.add("Nebbo Message"), nebbo);

  // Another table on the same file stands for another process: it learns the numbers from the file.
  AtomTable elsewhere(file_);
  EXPECT_EQ(elsewhere.add("nEBBOmESSAGE"), nebbo);
  EXPECT_EQ(elsewhere.add("NebboMessage2"), other);
}

TEST_F(AtomTableTest, TheFileHoldsOneNameALineInTheOrderFirstRegistered) {
  AtomTable table(file_);
  // A number is 0xC000 plus the name's line counted from zero, so the second name gets 0xC001. The
  // repeat in capitals adds no line, and the first spelling stays in the file.
  EXPECT_EQ(table.add("NebboMessage"), 0xC000u);
  EXPECT_EQ(table.add("Grüße"), 0xC001u);
  EXPECT_EQ(table.add("NEBBOMESSAGE"), 0xC000u);
  EXPECT_EQ(read_file(file_), "NebboMessage\nGrüße\n");
}

TEST_F(AtomTableTest, NamesWrittenByAnotherProgramAreHonoured) {
  process_test::write_file(file_, "FromAScript\nnebbomessage\n", 0600);
  AtomTable table(file_);
  EXPECT_EQ(table.add("NebboMessage"), 0xC001u);
  EXPECT_EQ(table.add("fromascript"), 0xC000u);
}

TEST_F(AtomTableTest, AHalfWrittenLastLineIsCutOffBeforeTheNextName) {
  // Without its line feed the last line is not yet a name. Were the tail left in place, adding the
  // name would make the second line HalfWritHalfWrit.
  process_test::write_file(file_, "First\nHalfWrit", 0600);
  AtomTable table(file_);
  EXPECT_EQ(table.add("HalfWrit"), 0xC001u);
  EXPECT_EQ(table.add("Third"), 0xC002u);
  EXPECT_EQ(read_file(file_), "First\nHalfWrit\nThird\n");
}

TEST_F(AtomTableTest, NamesThatCannotBeStoredGetNoNumber) {
  AtomTable table(file_);
  // A line break inside a name would make two lines of it and shift the later numbers. The
  // explicit length 10 keeps the zero byte and what follows it in the last case.
  const std::string cases[] = {"", std::string(256, 'x'), "two\nlines", "car\rriage",
                               std::string("nul\0inside", 10)};
  for (const std::string& name : cases) {
    EXPECT_EQ(table.add(name), 0u) << name;
  }
  // 255 bytes is the longest name accepted. The file then holds this name alone, so the refused
  // ones left nothing behind.
  EXPECT_NE(table.add(std::string(255, 'x')), 0u);
  EXPECT_EQ(read_file(file_), std::string(255, 'x') + "\n");
}

TEST_F(AtomTableTest, AFullTableGivesNoNewNumbersButKeepsTheOldOnes) {
  std::string names;
  for (int i = 0; i < 0x4000; ++i) {
    names += "name" + std::to_string(i) + "\n";
  }
  process_test::write_file(file_, names, 0600);
  AtomTable table(file_);
  EXPECT_EQ(table.add("one more"), 0u);
  EXPECT_EQ(table.add("NAME16383"), 0xFFFFu);
  EXPECT_EQ(table.add("name0"), 0xC000u);
  EXPECT_EQ(read_file(file_), names);
}

TEST_F(AtomTableTest, AnUnusableFileGivesNoNumbers) {
  EXPECT_EQ(AtomTable(dir_ / "missing/registered-messages").add("NebboMessage"), 0u);
  EXPECT_EQ(AtomTable("").add("NebboMessage"), 0u);
  // A directory in the file's place cannot be opened as a table, the third way to fail after a
  // missing folder and an empty path.
  std::filesystem::create_directory(file_);
  EXPECT_EQ(AtomTable(file_).add("NebboMessage"), 0u);
}

TEST(RegisterWindowMessageTest, UsesTheUsersSharedTableInTheRuntimeDirectory) {
  TempDir runtime;
  // Set before the first registration, so that the table is made in the temporary directory;
  // starting at 0xC000 shows that it began empty.
  process_test::ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path());
  UINT nebbo = RegisterWindowMessage("NebboMessage");
  EXPECT_EQ(nebbo, 0xC000u);
  EXPECT_EQ(RegisterWindowMessage("nebbomessage"), nebbo);
  EXPECT_EQ(read_file(runtime / "win16/registered-messages"), "NebboMessage\n");
  EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

}  // namespace

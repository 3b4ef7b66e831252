// Test hooks that make the settings engine's file operations fail as a full disk or a lost
// permission would, so that a test can interrupt a save at each of its steps or make a load fail.
// Nothing fails unless a test asks.
#pragma once

namespace win16::profile {

// From now on `steps` more write steps succeed and the one after fails with ENOSPC; a negative
// count makes none fail. The steps are the temporary file's creation, mode, each write, flush and
// close, and the rename.
void fail_write_step_after(int steps);

// While `failing` is true, every read of a settings file fails with EACCES.
void fail_reads(bool failing);

// Asked by the file layer before each step: true (errno set) when that step is to fail.
bool write_step_fails();
bool read_fails();

}  // namespace win16::profile

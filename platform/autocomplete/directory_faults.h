// A test hook that holds the suggestions' reading of the file system, as a stalled network file
// system would (a read that does not return), so that a test can see what goes on meanwhile.
// Nothing is held unless a test asks.
#pragma once

namespace platform::autocomplete {

// While `held` is true, every lookup of path suggestions waits before it touches the file system;
// letting go lets the waiting ones on.
void hold_directory_reads(bool held);
// How many lookups wait in the hold now.
int held_directory_reads();

// Called by a lookup before it touches the file system.
void wait_while_directory_reads_held();

}  // namespace platform::autocomplete

/*
 * Writes messages to standard error and flushes each one at once, with a shared set of earlier
 * texts behind say_once().
 */
#include "kernel/diagnostics.h"

#include <errno.h>

#include <cstdio>
#include <mutex>
#include <set>

#include "platform/kernel.h"

namespace platform {

std::string program_name() {
  return program_invocation_short_name != nullptr && program_invocation_short_name[0] != '\0'
             ? program_invocation_short_name
             : "program";
}

void say(const std::string& text) {
  // The line is built whole and written in one call, so that lines from several threads do not
  // mix.
  std::string line = program_name() + ": " + text + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

void say_once(const std::string& text) {
  static std::mutex mutex;
  static std::set<std::string> said;
  std::lock_guard lock(mutex);
  // insert() reports true only for a new text.
  if (said.insert(text).second) {
    say(text);
  }
}

}  // namespace platform

void OutputDebugString(LPCSTR text) {
  if (text != nullptr) {
    std::fputs(text, stderr);
    std::fflush(stderr);
  }
}

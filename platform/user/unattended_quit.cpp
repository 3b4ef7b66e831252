// A program asked to end by something other than its user, and how it speaks then.
#include <cstdio>

#include "platform/extensions.h"
#include "user/window_manager.h"

BOOL IsQuitUnattended() {
  return platform::windows().quit_unattended ? TRUE : FALSE;
}

void WriteErrorLine(LPCSTR caption, LPCSTR text) {
  std::fprintf(stderr, "%s: %s\n", caption != nullptr ? caption : "", text != nullptr ? text : "");
  std::fflush(stderr);
}

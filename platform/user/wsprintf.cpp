// The classic formatter: like printf for the conversions the classic one knows, and never more
// than 1024 bytes, the classic limit.
#include <cstdarg>
#include <cstdio>

#include "platform/win16.h"

int wsprintf(LPSTR buffer, LPCSTR format, ...) {
  if (buffer == nullptr || format == nullptr)
    return 0;
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer, 1025, format, args);
  va_end(args);
  if (n < 0) {
    buffer[0] = '\0';
    return 0;
  }
  return n > 1024 ? 1024 : n;
}

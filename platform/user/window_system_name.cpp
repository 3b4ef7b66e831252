// The name of the window system the program's windows are shown on.
#include <algorithm>
#include <cstring>

#include "platform/extensions.h"
#include "user/user_state.h"

int GetWindowSystemName(LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0)
    return 0;
  const char* name = platform::UserState::current().display().window_system_name();
  const std::size_t length = std::min(std::strlen(name), static_cast<std::size_t>(size) - 1);
  std::memcpy(buffer, name, length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

/*
 * Both flags are set as the pipe is made, so no program started meanwhile can inherit an end.
 */
#include "display/pipe.h"

#include <fcntl.h>

namespace platform {

bool make_pipe(Pipe& pipe) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    return false;
  }
  pipe.read_end.reset(ends[0]);
  pipe.write_end.reset(ends[1]);
  return true;
}

}  // namespace platform

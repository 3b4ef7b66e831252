// A pipe whose ends do not block and are not inherited by started programs.
#pragma once

#include "base/unique_fd.h"

namespace platform {

struct Pipe {
  UniqueFd read_end;
  UniqueFd write_end;
};

// Makes a pipe, or returns false with errno set.
bool make_pipe(Pipe& pipe);

}  // namespace platform

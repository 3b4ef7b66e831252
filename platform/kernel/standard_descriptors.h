// Standard input, output and error for a program that was started with some of them closed.
#pragma once

namespace platform {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that the next descriptor the
// program opens (its display connection, a socket) cannot become standard error and take in
// diagnostic lines meant for it. Call before anything else opens a descriptor. False, with errno
// set, when one cannot be opened.
bool open_missing_standard_descriptors();

}  // namespace platform

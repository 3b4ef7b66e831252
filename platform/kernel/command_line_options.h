// The options every program on the platform answers before it opens a display: --help and
// --version. Any other argument that starts with "-" is refused with the usage; the rest of the
// command line goes to WinMain as it is ("--" ends the options).
#pragma once

#include <optional>
#include <string>

namespace win16 {
struct ModuleDefinition;
}

namespace platform {

// What the start-up does before running the program.
struct EarlyExit {
  int status;          // 0 for --help and --version, 2 for an unknown option
  std::string output;  // text for standard output (status 0) or standard error (status 2)
};

// The early exit the arguments ask for, or nullopt when the program is to run.
std::optional<EarlyExit> early_exit_for(int argc, char** argv, const std::string& program,
                                        const win16::ModuleDefinition& module);

}  // namespace platform

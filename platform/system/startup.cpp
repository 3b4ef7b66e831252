// The program's start-up: makes the process a well-behaved desktop program, answers --help and
// --version, opens the display, registers the program's module and hands over to its WinMain,
// whose result becomes the exit status.
#include <signal.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "accessibility/accessibility_service.h"
#include "kernel/command_line_options.h"
#include "kernel/diagnostics.h"
#include "kernel/entry_environment.h"
#include "kernel/module_table.h"
#include "kernel/standard_descriptors.h"
#include "platform/win16.h"
#include "system/display_factory.h"
#include "system/system.h"

namespace {

constexpr int kFailedStart = 1;

// A write to a pipe whose reader has gone (standard error into a pager that quit) then fails with
// EPIPE instead of ending the program and losing its state. Started programs get the default back.
bool ignore_broken_pipes() {
  return signal(SIGPIPE, SIG_IGN) != SIG_ERR;
}

// A write past the file-size limit (ulimit -f) then fails with EFBIG like any failed write,
// instead of killing the program in the middle of saving its settings. Started programs get the
// default back.
bool ignore_file_size_limit_signal() {
  return signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
}

std::string command_line_of(int argc, char** argv) {
  std::string command_line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1)
      command_line += ' ';
    command_line += argv[i];
  }
  return command_line;
}

}  // namespace

extern char** environ;

int main(int argc, char** argv) {
  if (!platform::open_missing_standard_descriptors()) {
    return kFailedStart;  // nowhere to say it: standard error is one of those missing
  }
  platform::keep_entry_environment(environ);
  const win16::ModuleDefinition& module = ApplicationModule();
  // The desktop knows the program by its module name: "riveroduzu", class "RIVERODUZU".
  std::string program_name = module.name ? module.name : "program";
  for (char& c : program_name)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

  if (auto early = platform::early_exit_for(argc, argv, program_name, module)) {
    std::FILE* out = early->status == 0 ? stdout : stderr;
    if (std::fputs(early->output.c_str(), out) < 0 || std::fflush(out) != 0) {
      platform::say(std::string("cannot write the answer: ") + std::strerror(errno));
      return kFailedStart;
    }
    return early->status;
  }
  if (!ignore_broken_pipes()) {
    platform::say(std::string("cannot ignore SIGPIPE: ") + std::strerror(errno));
    return kFailedStart;
  }
  if (!ignore_file_size_limit_signal()) {
    platform::say(std::string("cannot ignore SIGXFSZ: ") + std::strerror(errno));
    return kFailedStart;
  }
  std::string error;
  auto display = platform::make_desktop_display(program_name, &error);
  if (!display) {
    platform::say(error);
    return kFailedStart;
  }
  platform::System system(std::move(display));
  platform::a11y::AccessibilityService accessibility(program_name);
  HINSTANCE instance = platform::KernelState::current().modules().add(module);
  std::string command_line = command_line_of(argc, argv);
  return WinMain(instance, HINSTANCE(), command_line.data(), SW_SHOW);
}

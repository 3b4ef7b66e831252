/*
 * Walks the arguments in order and returns at the first one that settles the outcome, with the
 * text built but not printed. The program name and the module's description go into that text.
 */
#include "kernel/command_line_options.h"

#include <string_view>

#include "platform/module.h"

#ifndef PROGRAM_VERSION
#define PROGRAM_VERSION "unknown"
#endif

namespace platform {
namespace {

constexpr int kBadUsage = 2;

std::string usage(const std::string& program) {
  return "Usage: " + program + " [--help | --version]\n";
}

std::string help(const std::string& program, const win16::ModuleDefinition& module) {
  std::string text = usage(program);
  // A module may have no description. The full stop is added here, so a description ending in one
  // would show two.
  if (module.description != nullptr) {
    text += std::string(module.description) + ".\n";
  }
  text +=
      "\n"
      "  --help     show this help and exit\n"
      "  --version  show the version and exit\n"
      "\n"
      "See " +
      program +
      "(1) for the keys, the settings file and binding a key, and nebbo-report(1) for\n"
      "the start report.\n";
  return text;
}

}  // namespace

std::optional<EarlyExit> early_exit_for(int argc, char** argv, const std::string& program,
                                        const win16::ModuleDefinition& module) {
  // The first decisive argument wins: "--help --bad" gives status 0, "--bad --help" gives 2.
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (argument == "--") {
      break;
    }
    if (argument == "--help") {
      return EarlyExit{0, help(program, module)};
    }
    if (argument == "--version") {
      return EarlyExit{0, program + " " + PROGRAM_VERSION + "\n"};
    }
    // A lone "-" is one character long and passes as an ordinary argument.
    if (argument.size() > 1 && argument.front() == '-') {
      return EarlyExit{
          kBadUsage, program + ": unknown option " + std::string(argument) + "\n" + usage(program)};
    }
  }
  return std::nullopt;
}

}  // namespace platform

// The program's start-up: opens the display, registers the program's module and hands over to
// its WinMain, whose result becomes the exit status.
#include <cctype>
#include <cstdio>
#include <string>

#include "accessibility/accessibility_service.h"
#include "display/display_factory.h"
#include "kernel/module_table.h"
#include "platform/win16.h"
#include "user/system.h"

int main(int argc, char** argv) {
  const win16::ModuleDefinition& module = ApplicationModule();
  // The desktop knows the program by its module name: "riveroduzu", class "RIVERODUZU".
  std::string program_name = module.name ? module.name : "program";
  for (char& c : program_name)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string error;
  auto display = platform::make_desktop_display(program_name, &error);
  if (!display) {
    std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "program", error.c_str());
    return 1;
  }
  platform::System system(std::move(display));
  platform::a11y::AccessibilityService accessibility(program_name);
  HINSTANCE instance = system.modules().add(module);
  std::string command_line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1)
      command_line += ' ';
    command_line += argv[i];
  }
  return WinMain(instance, HINSTANCE(), command_line.data(), SW_SHOW);
}

// nebbo: a small target application for RiverOduzu, built on the same platform.
#include "tools/nebbo/nebbo_window.h"

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  return NebboMain(hInstance, lpCmdLine, nCmdShow);
}

const win16::ModuleDefinition& ApplicationModule() {
  return NebboModule();
}

// Modules and their linked-in resources.
//
// A program hands the platform one ModuleDefinition: its name, description and resources (dialog
// templates as data, icons and bitmaps as the bytes of .ico and .bmp files). The platform's
// start-up registers it, and the HINSTANCE that WinMain receives stands for it.
#pragma once

#include <span>

#include "platform/types.h"

namespace win16 {

struct DialogItemTemplate {
  LPCSTR className;  // "button", "edit", "static", "combobox", "listbox"
  int id;
  LPCSTR text;       // for an SS_ICON static: the icon's resource name, "#101" for a number
  int x, y, cx, cy;  // dialog units
  DWORD style;
};

struct DialogTemplate {
  WORD id;
  DWORD style;
  int x, y, cx, cy;  // dialog units
  LPCSTR caption;
  LPCSTR fontName;
  int pointSize;
  std::span<const DialogItemTemplate> items;
};

struct BinaryResource {
  LPCSTR name;  // a string name, or nullptr when the resource is known by its number
  WORD id;
  std::span<const unsigned char> bytes;
};

struct ModuleDefinition {
  LPCSTR name;
  LPCSTR description;
  std::span<const DialogTemplate> dialogs;
  std::span<const BinaryResource> icons;
  std::span<const BinaryResource> bitmaps;
};

}  // namespace win16

// Provided by the program: its module definition and its entry point.
const win16::ModuleDefinition& ApplicationModule();
int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

// The open-file dialog's decisions, apart from its window: where it opens, what a typed name
// asks for, and how the chosen file is handed back in the request.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/commdlg.h"

namespace platform::commdlg {

struct InitialPlace {
  std::filesystem::path directory;
  std::string name;  // for the File Name field; empty when none
};

// From lpstrFile and lpstrInitialDir: a directory named by the file opens there; a path whose
// directory exists opens in that directory with the name part in the field. Otherwise the
// initial directory (when it exists) or `current`, with the text as it was given.
InitialPlace initial_place(const char* file, const char* initial_directory,
                           const std::filesystem::path& current);

struct NameAction {
  enum class Kind { nothing, change_directory, change_filter, choose, refuse };
  Kind kind = Kind::nothing;
  std::filesystem::path directory;  // change_directory, change_filter
  std::string patterns;             // change_filter: the typed patterns, ";" between them
  std::filesystem::path file;       // choose: absolute and normal
  std::string message;              // refuse: the message box's text
};

// What the text typed in the File Name field asks for when OK is pressed, in `directory`.
NameAction interpret_typed_name(std::string_view typed, const std::filesystem::path& directory,
                                DWORD flags, const char* default_extension);

// Writes the chosen file into the request: its path in lpstrFile, its name in lpstrFileTitle
// (cut to fit), the offsets of name and extension. Returns 0, or FNERR_BUFFERTOOSMALL when the
// path does not fit nMaxFile, in which case nothing is written.
DWORD deliver_choice(OPENFILENAME& request, const std::filesystem::path& file);

}  // namespace platform::commdlg

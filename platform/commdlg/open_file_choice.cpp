/*
 * Turns typed text and request fields into decisions, touching the file system only to ask what
 * exists. initial_place() settles the starting directory and the field's text.
 * interpret_typed_name() looks for wildcards, then for a directory, and leaves other text to
 * typed_file(). deliver_choice() writes a chosen path into the caller's buffers. Relative text is
 * joined to the directory at hand by resolve().
 */
#include "commdlg/open_file_choice.h"

#include <cstring>
#include <system_error>

#include "base/utf8.h"
#include "commdlg/file_filter.h"

namespace platform::commdlg {
namespace {

namespace fs = std::filesystem;

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

fs::path resolve(const fs::path& base, std::string_view text) {
  const fs::path typed{std::string(text)};
  // Normalising works on the text alone: "../c" in "/a/b" gives "/a/c", without following symbolic
  // links.
  return (typed.is_absolute() ? typed : base / typed).lexically_normal();
}

bool names_directory(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool names_file(const fs::path& path) {
  std::error_code error;
  // Whatever exists and is not a directory counts as a file; an error counts as no file.
  return fs::exists(path, error) && !fs::is_directory(path, error);
}

// A path that names a directory ends with a separator after lexically_normal(); its name is empty.
fs::path without_trailing_separator(const fs::path& path) {
  return path.has_filename() || path == path.root_path() ? path : path.parent_path();
}

std::string not_found_message(std::string_view name) {
  return std::string(name) + "\nFile not found.\nPlease verify the correct filename was given.";
}

std::string path_not_found_message(std::string_view name) {
  return std::string(name) + "\nPath not found.\nPlease verify the correct path was given.";
}

NameAction typed_pattern(std::string_view typed, const fs::path& directory) {
  const std::size_t slash = typed.rfind('/');
  NameAction action;
  action.patterns = std::string(slash == std::string_view::npos ? typed : typed.substr(slash + 1));
  action.directory = directory;
  if (slash != std::string_view::npos) {
    const std::string_view folder = slash == 0 ? std::string_view("/") : typed.substr(0, slash);
    action.directory = without_trailing_separator(resolve(directory, folder));
    if (!names_directory(action.directory)) {
      action.kind = NameAction::Kind::refuse;
      action.message = path_not_found_message(typed);
      return action;
    }
  }
  action.kind = split_patterns(action.patterns).empty() ? NameAction::Kind::nothing
                                                        : NameAction::Kind::change_filter;
  return action;
}

NameAction typed_file(std::string_view typed, const fs::path& directory, DWORD flags,
                      const char* default_extension) {
  fs::path file = resolve(directory, typed);
  std::string shown(typed);
  // Only a name without an extension that is not already a file gets the default one: with "txt",
  // "notes" becomes "notes.txt", unless a file "notes" exists.
  const bool add_extension = default_extension != nullptr && *default_extension != '\0' &&
                             !names_file(file) && !file.has_extension();
  if (add_extension) {
    file += std::string(".") + default_extension;
    shown += std::string(".") + default_extension;
  }
  NameAction action;
  // OFN_FILEMUSTEXIST checks the directory as well, so that a missing directory is reported as a
  // bad path and not as a missing file. With neither flag set, a name is chosen without these
  // checks.
  if ((flags & (OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST)) && !names_directory(file.parent_path())) {
    action.kind = NameAction::Kind::refuse;
    action.message = path_not_found_message(shown);
  } else if ((flags & OFN_FILEMUSTEXIST) && !names_file(file)) {
    action.kind = NameAction::Kind::refuse;
    action.message = not_found_message(shown);
  } else {
    action.kind = NameAction::Kind::choose;
    action.file = file;
  }
  return action;
}

}  // namespace

InitialPlace initial_place(const char* file, const char* initial_directory,
                           const fs::path& current) {
  InitialPlace place{current, {}};
  if (initial_directory != nullptr && *initial_directory != '\0') {
    const fs::path start = resolve(current, initial_directory);
    if (names_directory(start))
      place.directory = without_trailing_separator(start);
  }
  const std::string_view text = trim(file != nullptr ? std::string_view(file) : "");
  if (text.empty())
    return place;
  // Resolved against the directory settled above, so a relative file name is looked for in the
  // initial directory when that exists.
  const fs::path named = resolve(place.directory, text);
  if (names_directory(named)) {
    place.directory = without_trailing_separator(named);
  } else if (named.has_filename() && names_directory(named.parent_path())) {
    place.directory = named.parent_path();
    place.name = named.filename().string();
  } else {
    // Also reached by a path ending in '/' that names no directory, since it has no name part to
    // split off.
    place.name = std::string(text);
  }
  return place;
}

NameAction interpret_typed_name(std::string_view typed, const fs::path& directory, DWORD flags,
                                const char* default_extension) {
  typed = trim(typed);
  if (typed.empty())
    return {};
  // Comes before the directory check, so text with a wildcard is taken as a pattern even where a
  // directory has exactly that name.
  if (has_wildcards(typed))
    return typed_pattern(typed, directory);
  const fs::path named = resolve(directory, typed);
  if (names_directory(named)) {
    NameAction action;
    action.kind = NameAction::Kind::change_directory;
    action.directory = without_trailing_separator(named);
    return action;
  }
  return typed_file(typed, directory, flags, default_extension);
}

DWORD deliver_choice(OPENFILENAME& request, const fs::path& file) {
  const std::string path = file.string();
  // The added 1 is for the closing NUL: a path of 11 bytes needs an nMaxFile of at least 12.
  if (request.lpstrFile == nullptr || path.size() + 1 > request.nMaxFile) {
    return FNERR_BUFFERTOOSMALL;
  }
  std::memcpy(request.lpstrFile, path.c_str(), path.size() + 1);

  const std::string name = file.filename().string();
  if (request.lpstrFileTitle != nullptr && request.nMaxFileTitle > 0) {
    // One byte is held back for the NUL, and a character that does not fit whole is dropped: room
    // for 3 bytes keeps just "a" of the bytes 61 E2 82 AC.
    const std::size_t length = utf8::cut_length(name, request.nMaxFileTitle - 1);
    std::memcpy(request.lpstrFileTitle, name.data(), length);
    request.lpstrFileTitle[length] = '\0';
  }
  request.nFileOffset = static_cast<UINT>(path.size() - name.size());
  const std::size_t dot = name.rfind('.');
  // For "/tmp/a.txt" the name starts at 5 and its dot is at 1, so the extension is at 7. Without a
  // dot the offset is that of the closing NUL.
  request.nFileExtension =
      static_cast<UINT>(dot == std::string::npos ? path.size() : request.nFileOffset + dot + 1);
  return 0;
}

}  // namespace platform::commdlg

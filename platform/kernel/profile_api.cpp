// The three classic profile functions, on top of the document and the file layer.
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "base/utf8.h"
#include "kernel/profile_document.h"
#include "kernel/profile_file.h"
#include "kernel/profile_path.h"
#include "kernel/profile_value.h"
#include "platform/kernel.h"

namespace win16::profile {
namespace {

// The value as a read sees it, up to a NUL byte if the file holds one; nothing when the file,
// the section or the key is absent.
std::optional<std::string> read_value(LPCSTR section, LPCSTR key, LPCSTR fileName) {
  if (section == nullptr || key == nullptr || fileName == nullptr) {
    return std::nullopt;
  }
  std::optional<std::string> path = profile_path(fileName);
  if (!path) {
    return std::nullopt;
  }
  std::optional<std::string> bytes = read_whole_file(*path);
  if (!bytes) {
    return std::nullopt;
  }
  ProfileDocument document(std::move(*bytes));
  std::optional<std::string_view> value = document.find(section, key);
  if (!value) {
    return std::nullopt;
  }
  return std::string(value->substr(0, value->find('\0')));
}

int copy_cut(std::string_view text, LPSTR buffer, int size) {
  std::size_t length = platform::utf8::cut_length(text, static_cast<std::size_t>(size) - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

}  // namespace
}  // namespace win16::profile

using namespace win16::profile;

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName) {
  try {
    if (std::optional<std::string> value = read_value(section, key, fileName)) {
      return leading_integer(*value);
    }
  } catch (const std::bad_alloc&) {
    // A file too large to hold reads as absent.
  }
  return static_cast<std::uint16_t>(defaultValue);
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR fileName) {
  if (buffer == nullptr || size <= 0) {
    return 0;
  }
  try {
    if (std::optional<std::string> value = read_value(section, key, fileName)) {
      return copy_cut(*value, buffer, size);
    }
  } catch (const std::bad_alloc&) {
    // A file too large to hold reads as absent.
  }
  return copy_cut(defaultValue != nullptr ? defaultValue : "", buffer, size);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  if (section == nullptr || key == nullptr || value == nullptr || fileName == nullptr ||
      !ProfileDocument::accepts(section, key, value)) {
    return FALSE;
  }
  try {
    std::optional<std::string> path = profile_path(fileName);
    if (!path) {
      return FALSE;
    }
    bool written = replace_file_atomically(*path, [&](const std::string& current) {
      ProfileDocument document(current);
      return document.set(section, key, value) ? std::optional(document.bytes()) : std::nullopt;
    });
    return written ? TRUE : FALSE;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
}

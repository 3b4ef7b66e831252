// The three classic profile functions, and the platform's batch and read check, on top of the
// document, the kept file and the file layer.
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "base/utf8.h"
#include "kernel/profile_batch.h"
#include "kernel/profile_cache.h"
#include "kernel/profile_document.h"
#include "kernel/profile_file.h"
#include "kernel/profile_path.h"
#include "kernel/profile_value.h"
#include "platform/extensions.h"
#include "platform/kernel.h"

namespace win16::profile {
namespace {

// The one batch that may be open; only the program's thread uses the profile functions.
std::unique_ptr<ProfileBatch>& open_batch() {
  static std::unique_ptr<ProfileBatch> batch;
  return batch;
}

ProfileBatch* batch_for(const std::string& path) {
  ProfileBatch* batch = open_batch().get();
  return batch != nullptr && batch->path() == path ? batch : nullptr;
}

// The value as a read sees it, up to a NUL byte if the file holds one; nothing when the file,
// the section or the key is absent, or the file cannot be read.
std::optional<std::string> read_value(LPCSTR section, LPCSTR key, LPCSTR fileName) {
  if (section == nullptr || key == nullptr || fileName == nullptr) {
    return std::nullopt;
  }
  std::optional<ProfileLocation> location = locate_profile(fileName);
  if (!location) {
    return std::nullopt;
  }
  std::optional<std::string_view> value;
  std::shared_ptr<const ProfileDocument> kept;
  if (ProfileBatch* batch = batch_for(location->path)) {
    value = batch->document().find(section, key);
  } else if (!location->known_missing) {
    kept = profile_cache().read(location->path).document;
    if (kept) {
      value = kept->find(section, key);
    }
  }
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

// A default string loses its trailing spaces, as the classic functions did; leading ones stay.
std::string_view default_text(LPCSTR defaultValue) {
  std::string_view text = defaultValue != nullptr ? defaultValue : "";
  while (!text.empty() && text.back() == ' ') {
    text.remove_suffix(1);
  }
  return text;
}

bool write_value(const std::string& path, LPCSTR section, LPCSTR key, LPCSTR value) {
  if (ProfileBatch* batch = batch_for(path)) {
    return batch->document().set(section, key, value);
  }
  // A single write is a batch of one: locked, read again from disk, replaced.
  profile_cache().forget(path);
  std::unique_ptr<ProfileBatch> single = ProfileBatch::begin(path);
  const bool written = single && single->document().set(section, key, value) && single->commit();
  forget_profile_location();
  return written;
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
  return copy_cut(default_text(defaultValue), buffer, size);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  if (section == nullptr || key == nullptr || value == nullptr || fileName == nullptr ||
      !ProfileDocument::accepts(section, key, value)) {
    return FALSE;
  }
  try {
    std::optional<std::string> path = profile_path(fileName);
    return path && write_value(*path, section, key, value) ? TRUE : FALSE;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
}

BOOL IsPrivateProfileReadable(LPCSTR fileName) {
  if (fileName == nullptr) {
    return FALSE;
  }
  try {
    std::optional<ProfileLocation> location = locate_profile(fileName);
    if (!location) {
      return FALSE;
    }
    return location->known_missing || batch_for(location->path) != nullptr ||
                   !profile_cache().read(location->path).failed
               ? TRUE
               : FALSE;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
}

BOOL BeginPrivateProfileBatch(LPCSTR fileName) {
  if (fileName == nullptr || open_batch()) {
    return FALSE;
  }
  try {
    std::optional<std::string> path = profile_path(fileName);
    if (!path) {
      return FALSE;
    }
    profile_cache().forget(*path);
    open_batch() = ProfileBatch::begin(*path);
    return open_batch() ? TRUE : FALSE;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
}

BOOL EndPrivateProfileBatch(LPCSTR fileName, BOOL commit) {
  if (fileName == nullptr) {
    return FALSE;
  }
  try {
    std::optional<std::string> path = profile_path(fileName);
    if (!path || !batch_for(*path)) {
      return FALSE;
    }
    std::unique_ptr<ProfileBatch> batch = std::move(open_batch());
    bool written = !commit || batch->commit();
    batch.reset();  // its lock may have made the file, and a batch not committed removes it again
    profile_cache().forget(*path);
    forget_profile_location();
    return written ? TRUE : FALSE;
  } catch (const std::bad_alloc&) {
    open_batch().reset();
    return FALSE;
  }
}

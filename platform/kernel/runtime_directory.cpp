/*
 * Lists the candidate directories, then makes and checks them in turn until one passes. A
 * rejection becomes one line that also names the place tried next. Empty strings carry the control
 * flow: from a lookup one means nothing was found, from the check it means there is no objection.
 */
#include "kernel/runtime_directory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kernel/diagnostics.h"

namespace platform {
namespace {

constexpr mode_t kPrivate = 0700;

std::string absolute_variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

std::string home_directory() {
  std::string home = absolute_variable("HOME");
  if (!home.empty()) {
    return home;
  }
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  // An entry too big for the buffer makes the call fail, which ends as an empty result like a
  // missing user.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return {};
}

std::string cache_directory() {
  std::string cache = absolute_variable("XDG_CACHE_HOME");
  if (!cache.empty()) {
    return cache;
  }
  std::string home = home_directory();
  return home.empty() ? std::string() : home + "/.cache";
}

struct Place {
  std::string path;
  std::string parent_to_make;  // made first when missing; empty for none
};

std::vector<Place> places_in_order() {
  std::vector<Place> places;
  // An unset or relative variable adds no place, so the list holds one to three entries; the /tmp
  // one is always there.
  if (std::string runtime = absolute_variable("XDG_RUNTIME_DIR"); !runtime.empty()) {
    places.push_back({runtime + "/win16", ""});
  }
  places.push_back({"/tmp/win16-" + std::to_string(getuid()), ""});
  if (std::string cache = cache_directory(); !cache.empty()) {
    places.push_back({cache + "/win16", cache});
  }
  return places;
}

std::string error_text(int error) {
  return std::strerror(error);
}

// Makes `path` private when missing; false with errno set when it cannot be made.
bool make_when_missing(const std::string& path) {
  if (mkdir(path.c_str(), kPrivate) == 0) {
    return chmod(path.c_str(), kPrivate) == 0;  // the umask may have taken bits away
  }
  // EEXIST does not tell what stands at the path; for the place itself the checks in
  // unusable_because find that out.
  return errno == EEXIST;
}

std::string mode_text(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// Why `place` cannot be used; empty when it can.
std::string unusable_because(const Place& place) {
  // Counts the path, a slash and the longest name, and leaves a byte for the ending NUL. With
  // Linux's 108-byte sun_path, 92 bytes pass (92 + 1 + 14 = 107) and 93 do not.
  if (place.path.size() + 1 + kSocketNameRoom >= sizeof(sockaddr_un{}.sun_path)) {
    return "too long for a socket's address (" + std::to_string(place.path.size()) +
           " bytes, at most " +
           std::to_string(sizeof(sockaddr_un{}.sun_path) - 2 - kSocketNameRoom) + ")";
  }
  // mkdir makes one level only, so the parent has to come first.
  if (!place.parent_to_make.empty() && !make_when_missing(place.parent_to_make)) {
    return "cannot make " + place.parent_to_make + ": " + error_text(errno);
  }
  if (!make_when_missing(place.path)) {
    return "cannot be made: " + error_text(errno);
  }
  struct stat status {};
  // lstat looks at the entry itself; stat would follow a link and the next test could never be
  // true.
  if (lstat(place.path.c_str(), &status) != 0) {
    return error_text(errno);
  }
  if (S_ISLNK(status.st_mode)) {
    return "is a symbolic link";
  }
  if (!S_ISDIR(status.st_mode)) {
    return "is not a directory";
  }
  if (status.st_uid != geteuid()) {
    return "belongs to user " + std::to_string(status.st_uid) + ", not " +
           std::to_string(geteuid());
  }
  // All twelve mode bits are compared, so a sticky 1700 is refused as well as 0755. An existing
  // directory is never changed to fit.
  if ((status.st_mode & 07777) != kPrivate) {
    return "has mode " + mode_text(status.st_mode) + ", not 0700";
  }
  // Owner and mode can be right and writing still impossible, as on a file system mounted
  // read-only.
  if (access(place.path.c_str(), W_OK | X_OK) != 0) {
    return "is not writable: " + error_text(errno);
  }
  return {};
}

}  // namespace

std::optional<std::string> runtime_directory() {
  const std::vector<Place> places = places_in_order();
  for (std::size_t i = 0; i < places.size(); ++i) {
    std::string reason = unusable_because(places[i]);
    if (reason.empty()) {
      return places[i].path;
    }
    std::string line = "cannot use " + places[i].path + ": " + reason + "; ";
    line += i + 1 < places.size() ? "trying " + places[i + 1].path
                                  : "no place is left for messages between programs";
    say_once(line);
  }
  return std::nullopt;
}

}  // namespace platform

/*
 * Turns the errno value of a failed start, or a PATH search that found nothing, into a sentence
 * for the user. One errno value can have several causes: ENOENT may mean that the program is
 * absent, or that the interpreter of its script is. So `why` picks a case by the value, and the
 * helpers look at the file again to tell the causes apart. That second look comes after the
 * failure, so the text describes the file as it is by then.
 */
#include "kernel/start_failure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#include "base/unique_fd.h"

namespace platform {
namespace {

// The interpreter that the file's "#!" line names, when it starts with one.
std::optional<std::string> interpreter_of(const std::string& file) {
  // O_NONBLOCK keeps the open from waiting when the name is a FIFO that nobody writes to.
  UniqueFd fd(open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  // A file that may be run but not read ends here too, and gives the same answer as one with no
  // "#!" line.
  if (!fd) {
    return std::nullopt;
  }
  std::array<char, 256> head{};
  ssize_t got = read(fd.get(), head.data(), head.size());
  // `got` is -1 when the read fails; testing it first also keeps the subtraction below from
  // wrapping round.
  if (got < 2 || head[0] != '#' || head[1] != '!') {
    return std::nullopt;
  }
  std::string_view line(head.data() + 2, static_cast<std::size_t>(got) - 2);
  line = line.substr(0, line.find('\n'));
  std::size_t start = line.find_first_not_of(" \t");
  // An empty string means a "#!" line with nothing after it, which callers report differently from
  // nullopt, no "#!" line at all.
  if (start == std::string_view::npos) {
    return std::string();
  }
  line.remove_prefix(start);
  // For "#! /bin/sh -e" the line is " /bin/sh -e", `start` is 1, and "/bin/sh" is returned without
  // its option.
  return std::string(line.substr(0, line.find_first_of(" \t")));
}

bool exists(const std::string& file) {
  // stat follows symbolic links, so a link whose target is gone counts as not existing.
  struct stat status {};
  return stat(file.c_str(), &status) == 0;
}

bool marked_executable(const std::string& file) {
  struct stat status {};
  // One execute bit of the three is enough; whether this user is the one it serves is not asked.
  return stat(file.c_str(), &status) == 0 && (status.st_mode & 0111) != 0;
}

std::string quoted(const std::string& text) {
  return "\"" + text + "\"";
}

std::string missing_helper(const std::string& file) {
  // Reached when the file exists and the start still met ENOENT, which exec also reports for a
  // missing interpreter or program loader.
  std::optional<std::string> interpreter = interpreter_of(file);
  if (!interpreter) {
    return "the program loader it was built for is not on this system";
  }
  if (interpreter->empty()) {
    return "its \"#!\" line names no interpreter";
  }
  return "its interpreter " + *interpreter + ", named on its \"#!\" line, does not exist";
}

std::string refused(const std::string& file) {
  // The narrow causes are tested first, the file's own mode and then its interpreter's; the
  // general text is left for when both are marked executable.
  if (!marked_executable(file)) {
    return "it is not marked executable (chmod +x " + file + " makes it so)";
  }
  std::optional<std::string> interpreter = interpreter_of(file);
  if (interpreter && !interpreter->empty() && !marked_executable(*interpreter)) {
    return "its interpreter " + *interpreter + ", named on its \"#!\" line, cannot be run";
  }
  return std::string(std::strerror(EACCES)) +
         " (a directory on its path may not be searchable, or its file system may not allow "
         "programs to run)";
}

std::string not_runnable(const std::string& file) {
  std::optional<std::string> interpreter = interpreter_of(file);
  if (!interpreter) {
    return "it is neither a program this system can run nor a script that starts with a \"#!\" "
           "line";
  }
  if (interpreter->empty()) {
    return "its \"#!\" line names no interpreter";
  }
  return "its interpreter " + *interpreter +
         ", named on its \"#!\" line, is not a program this system can run";
}

std::string why(const std::string& file, int error) {
  switch (error) {
    case ENOENT:
      return exists(file) ? missing_helper(file) : "there is no such file";
    case EACCES:
    case EPERM:
      return refused(file);
    case EISDIR:
      return "it is a directory";
    case ENOEXEC:
      return not_runnable(file);
    case ETXTBSY:
      return "it is open for writing at the moment";
    case ENOMEM:
    case EAGAIN:
      return std::string("not enough memory or processes are left (") + std::strerror(error) + ")";
    case EINVAL:
    case ELIBBAD:
      return std::string("it is not a program this system can run (") + std::strerror(error) + ")";
    default:
      return std::strerror(error);
  }
}

// The entries of the search path that are not searched, being empty or relative, as "." and "bin".
std::string skipped_entries(std::string_view path) {
  std::string skipped;
  while (true) {
    std::size_t colon = path.find(':');
    std::string_view entry = path.substr(0, colon);
    // With "bin::/usr/bin:." the result is "bin", "." in quotes; the empty entry is passed over
    // without mention.
    if (!entry.empty() && entry.front() != '/') {
      skipped += (skipped.empty() ? "" : ", ") + quoted(std::string(entry));
    }
    // The return has to come before the removal: npos + 1 is 0, so nothing would be removed and
    // the loop would not end.
    if (colon == std::string_view::npos) {
      return skipped;
    }
    path.remove_prefix(colon + 1);
  }
}

std::string joined(const std::vector<std::string>& directories) {
  std::string text;
  for (const std::string& directory : directories) {
    text += (text.empty() ? "" : ":") + directory;
  }
  return text;
}

}  // namespace

std::string start_failure_reason(const std::string& file, int error) {
  return "cannot start " + file + ": " + why(file, error);
}

std::string not_found_reason(const std::string& program, const SearchedPath& searched) {
  std::string start = "cannot start " + program + ": ";
  if (!searched.from_environment) {
    return start + "PATH is not set, and no directory of the system's default path (" +
           joined(searched.directories) + ") holds it";
  }
  // PATH was set, perhaps to an empty text, but gave nothing to search, so the text is shown as it
  // was read.
  if (searched.directories.empty()) {
    return start + "PATH names no absolute directory to look in (PATH=" + quoted(searched.text) +
           ")";
  }
  std::string reason =
      start + "no directory of PATH holds it (searched " + joined(searched.directories) + ")";
  std::string skipped = skipped_entries(searched.text);
  if (!skipped.empty()) {
    reason += "; the relative entries " + skipped +
              " are never searched, so a program is not taken from the current directory";
  }
  return reason;
}

}  // namespace platform

// Stands in for a started program in the tests: writes down what it received and the state it
// started in, to the file named by $START_PROBE_RECORD (written beside it, then renamed into place,
// so a reader never sees half a record).
//
//   argc <number of arguments, program name included>
//   arg <the first argument as hex bytes>       (only when there is one)
//   fds <open descriptors, comma-separated>
//   session_leader <1 when it leads a session of its own>
//   blocked <SigBlk of /proc/self/status>
//   ignored <SigIgn of /proc/self/status>
//   stdin <what descriptor 0 refers to>
#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string open_descriptors() {
  DIR* listing = opendir("/proc/self/fd");
  if (listing == nullptr) {
    return "?";
  }
  std::string list;
  while (dirent* entry = readdir(listing)) {
    if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == dirfd(listing)) {
      continue;
    }
    list += (list.empty() ? "" : ",") + std::string(entry->d_name);
  }
  closedir(listing);
  return list;
}

std::string status_field(const std::string& name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(name + ":", 0) == 0) {
      return line.substr(line.find_first_not_of(" \t", name.size() + 1));
    }
  }
  return "?";
}

std::string target_of(const char* link) {
  char buffer[PATH_MAX];
  ssize_t size = readlink(link, buffer, sizeof buffer - 1);
  return size < 0 ? "?" : std::string(buffer, static_cast<std::size_t>(size));
}

}  // namespace

int main(int argc, char** argv) {
  const char* record = std::getenv("START_PROBE_RECORD");
  if (record == nullptr) {
    return 2;
  }
  std::ostringstream text;
  text << "argc " << argc << "\n";
  if (argc > 1) {
    text << "arg " << hex(argv[1]) << "\n";
  }
  text << "fds " << open_descriptors() << "\n";
  text << "session_leader " << (getsid(0) == getpid() ? 1 : 0) << "\n";
  text << "blocked " << status_field("SigBlk") << "\n";
  text << "ignored " << status_field("SigIgn") << "\n";
  text << "stdin " << target_of("/proc/self/fd/0") << "\n";
  std::string temporary = std::string(record) + ".partial";
  {
    std::ofstream out(temporary);
    out << text.str();
    if (!out.flush()) {
      return 1;
    }
  }
  return std::rename(temporary.c_str(), record) == 0 ? 0 : 1;
}

// Helpers for tests that start real processes: a temporary directory, environment and directory
// changes undone at the end of a test, waiting for a file, and a look at this process's children.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace process_test {

// The folder right below /tmp on the way to `path` ("/tmp/a" for "/tmp/a/b"), or empty when `path`
// does not lie below /tmp.
inline std::string folder_below_tmp(const std::filesystem::path& path) {
  auto part = path.begin();
  if (path.is_relative() || ++part == path.end() || *part != "tmp" || ++part == path.end())
    return {};
  return (std::filesystem::path("/tmp") / *part).string();
}

// What became of a wish for a /tmp of its own: taken, refused because this process may not make
// a mount namespace (it is not root: the test cannot run here), or failed on the way (a fault).
struct PrivateTmp {
  bool taken = false;
  bool permitted = true;
  std::string failure;  // the step that failed, with the system's reason
};

// What a test says when it skips for want of a mount namespace: the reason tests/may-not-run
// allows.
inline constexpr const char* kNeedsMountNamespace =
    "needs the right to make a mount namespace of its own (root)";

// Gives this process a /tmp of its own (a fresh tmpfs in a mount namespace of its own), so that
// what the code under test makes in /tmp is the test's alone, whatever runs beside it. When the
// test's own programs or its working folder lie below /tmp (a checkout in /tmp), their folder is
// put back over the fresh /tmp, bound from a descriptor opened inside the new namespace before
// /tmp was covered: the kernel binds only from a mount of the caller's own namespace. Call before
// anything is made in /tmp.
inline PrivateTmp take_private_tmp() {
  auto failed = [](const std::string& step) {
    return PrivateTmp{false, true, step + ": " + std::strerror(errno)};
  };
  std::error_code ignored;
  std::vector<std::string> kept;
  for (const std::filesystem::path& place :
       {std::filesystem::current_path(ignored),
        std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path()}) {
    std::string folder = folder_below_tmp(place);
    if (!folder.empty() && std::find(kept.begin(), kept.end(), folder) == kept.end())
      kept.push_back(folder);
  }
  if (unshare(CLONE_NEWNS) != 0)
    return errno == EPERM ? PrivateTmp{false, false, kNeedsMountNamespace} : failed("unshare");
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return failed("making the mounts private");
  std::vector<int> descriptors;
  auto close_all = [&descriptors] {
    for (int fd : descriptors)
      close(fd);
  };
  for (const std::string& folder : kept) {
    descriptors.push_back(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (descriptors.back() < 0) {
      descriptors.pop_back();
      PrivateTmp result = failed("opening " + folder);
      close_all();
      return result;
    }
  }
  PrivateTmp result{true, true, {}};
  if (mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") != 0)
    result = failed("mounting a tmpfs on /tmp");
  for (std::size_t i = 0; result.taken && i < kept.size(); ++i) {
    const std::string source = "/proc/self/fd/" + std::to_string(descriptors[i]);
    if (mkdir(kept[i].c_str(), 0755) != 0 ||
        mount(source.c_str(), kept[i].c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
      result = failed("binding " + kept[i] + " back");
  }
  close_all();
  return result;
}

class TempDir {
 public:
  explicit TempDir(const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
    std::string pattern = (parent / "riveroduzu-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
    }
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Sets (or, with nullopt, unsets) an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) {
      old_ = old;
    }
    apply(value);
  }
  ~ScopedEnv() { apply(old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void apply(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  std::string name_;
  std::optional<std::string> old_;
};

class ScopedCurrentDirectory {
 public:
  explicit ScopedCurrentDirectory(const std::string& path) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~ScopedCurrentDirectory() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void write_file(const std::string& path, const std::string& text, mode_t mode) {
  std::ofstream(path, std::ios::binary) << text;
  chmod(path.c_str(), mode);
}

// Waits until `condition` holds, for at most `limit`: a guard against a hang, not a measure of
// speed, so the limit is generous.
template <class Condition>
bool eventually(Condition condition, std::chrono::seconds limit = std::chrono::seconds(30)) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

inline bool wait_for_file(const std::string& path) {
  return eventually([&] { return access(path.c_str(), F_OK) == 0; });
}

// A program built beside this test program (in bin/).
inline std::string sibling_program(const std::string& name) {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

// The state letter ('R', 'S', 'Z', ...) of every child of this process, by process id.
inline std::map<pid_t, char> child_states() {
  std::map<pid_t, char> children;
  const pid_t self = getpid();
  DIR* listing = opendir("/proc");
  if (listing == nullptr) {
    return children;
  }
  while (dirent* entry = readdir(listing)) {
    pid_t pid = std::atoi(entry->d_name);
    if (pid <= 0) {
      continue;
    }
    std::string stat = read_file("/proc/" + std::string(entry->d_name) + "/stat");
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos) {
      continue;
    }
    char state = 0;
    pid_t parent = 0;
    std::istringstream(stat.substr(close + 1)) >> state >> parent;
    if (parent == self) {
      children[pid] = state;
    }
  }
  closedir(listing);
  return children;
}

inline int zombie_children() {
  int count = 0;
  for (auto [pid, state] : child_states()) {
    count += state == 'Z' ? 1 : 0;
  }
  return count;
}

inline int open_descriptor_count() {
  int count = 0;
  for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

}  // namespace process_test

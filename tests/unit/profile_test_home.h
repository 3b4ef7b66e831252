// A private Windows directory for each profile test: a fresh temporary folder set as
// XDG_CONFIG_HOME, removed afterwards, with helpers to look at files as bytes.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

class ProfileTestHome : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "profile-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    home_ = root_ / "config";
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
      savedConfigHome_ = old;
    }
    setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
  }

  void TearDown() override {
    if (savedConfigHome_) {
      setenv("XDG_CONFIG_HOME", savedConfigHome_->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    std::error_code ignored;
    std::filesystem::permissions(home_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(root_, ignored);
  }

  // The folder the test's Windows directory lives in, for files outside it.
  const std::filesystem::path& root() const { return root_; }
  const std::filesystem::path& home() const { return home_; }
  std::filesystem::path in_home(const std::string& name) const { return home_ / name; }

  static std::optional<std::string> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  void put_bytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
  }

  // Runs `body` in a child process and gives its result (or -1 if it did not exit normally).
  // As root the child first becomes "nobody", so that file permissions apply to it.
  static int in_child(const std::function<int()>& body, bool dropRoot) {
    pid_t pid = fork();
    if (pid == 0) {
      if (dropRoot && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
        _exit(100);
      }
      _exit(body());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
      return -1;
    }
    return WEXITSTATUS(status);
  }

 private:
  std::filesystem::path root_;
  std::filesystem::path home_;
  std::optional<std::string> savedConfigHome_;
};

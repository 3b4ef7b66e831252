// Writers killed at random points in the middle of a write: the settings file is always either
// the old file or the new one, and the next writer is never held up by the dead one's lock.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "kernel/profile_document.h"
#include "platform/extensions.h"
#include "platform/kernel.h"
#include "unit/profile_test_home.h"

namespace fs = std::filesystem;
using win16::profile::ProfileDocument;

namespace {

constexpr const char* kSection = "MRUCommands";
constexpr const char* kKey = "Cmd0";

std::string initial_file() {
  std::string bytes = "; settings shared with NEBBO\n[Preferences]\n3DControls=1\nQuickLaunch=0\n";
  for (int s = 0; s < 10; ++s) {
    bytes += "\n[Section" + std::to_string(s) + "]\n";
    for (int k = 0; k < 100; ++k) {
      bytes += "key" + std::to_string(k) + "=value " + std::to_string(s * 100 + k) + "\n";
    }
  }
  return bytes + "\n[MRUCommands]\nCmd0=start\nCmd1=other\n";
}

std::string with_value(const std::string& bytes, const std::string& value) {
  ProfileDocument document(bytes);
  document.set(kSection, kKey, value);
  return document.bytes();
}

// The shell's save of its list: twenty keys and the blanking after them in one batch.
std::string list_of(const std::string& bytes, const std::string& name) {
  ProfileDocument document(bytes);
  for (int i = 0; i <= 20; ++i) {
    document.set(kSection, "Cmd" + std::to_string(i), i < 20 ? name + std::to_string(i) : "");
  }
  return document.bytes();
}

bool save_list(const std::string& name) {
  if (!BeginPrivateProfileBatch("nebbo.ini")) {
    return false;
  }
  bool written = true;
  for (int i = 0; i <= 20 && written; ++i) {
    std::string key = "Cmd" + std::to_string(i);
    std::string value = i < 20 ? name + std::to_string(i) : "";
    written = WritePrivateProfileString(kSection, key.c_str(), value.c_str(), "nebbo.ini");
  }
  return EndPrivateProfileBatch("nebbo.ini", written) && written;
}

class ProfileCrash : public ProfileTestHome {
 protected:
  // Writes through the profile functions what `change` describes; false when that failed.
  using Writer = std::function<bool(const std::string& name)>;
  // The file's bytes after the change called `name`.
  using Change = std::function<std::string(const std::string& bytes, const std::string& name)>;

  // Rounds of: a child that makes a change and is killed at a random point, from before it
  // starts to after it ends (the window over which kills are spread widens while the writers
  // never get done and narrows once they do); the file must then be the old one or the changed
  // one, and a change made after it must land, not held up by the dead writer's lock.
  void kill_rounds(int rounds, unsigned seed, const Writer& write, const Change& change) {
    std::string current = *read_bytes(in_home("nebbo.ini"));
    double windowMicroseconds = 200;
    std::mt19937 random(seed);
    int oldSeen = 0;
    int newSeen = 0;
    for (int round = 0; round < rounds; ++round) {
      std::string attempted = "killed writer " + std::to_string(round);
      std::uniform_real_distribution<double> pick(0, windowMicroseconds);
      run_and_kill([&] { write(attempted); },
                   std::chrono::microseconds(static_cast<long>(pick(random))));

      std::optional<std::string> after = read_bytes(in_home("nebbo.ini"));
      ASSERT_TRUE(after.has_value()) << "round " << round << ": the file is gone";
      std::string expectedNew = change(current, attempted);
      if (*after == current) {
        ++oldSeen;
        windowMicroseconds *= 1.15;
      } else {
        windowMicroseconds *= 0.9;
        ASSERT_TRUE(*after == expectedNew)
            << "round " << round << ": neither the old nor the new file (" << after->size()
            << " bytes; old " << current.size() << ", new " << expectedNew.size() << ")";
        ++newSeen;
      }

      std::string next = "survivor " + std::to_string(round);
      ASSERT_TRUE(write(next)) << "round " << round << ": the next write failed";
      current = change(*after, next);
      ASSERT_TRUE(read_bytes(in_home("nebbo.ini")) == current) << "round " << round;
      ASSERT_EQ(listing(), std::vector<std::string>{"nebbo.ini"}) << "round " << round;
    }
    std::printf("final kill window %.0f us: %d killed, %d finished; old file %d, new file %d\n",
                windowMicroseconds, killed_, finished_, oldSeen, newSeen);
  }

  // Starts a child that runs `writes` and dies; kills it `delay` after it begins.
  void run_and_kill(const std::function<void()>& writes, std::chrono::microseconds delay) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(ready[0]);
      char go = 'g';
      (void)!write(ready[1], &go, 1);
      writes();
      _exit(0);
    }
    close(ready[1]);
    char go = 0;
    ASSERT_EQ(read(ready[0], &go, 1), 1);
    close(ready[0]);
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (WIFEXITED(status)) {
      ++finished_;
    } else {
      ++killed_;
    }
  }

  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(home())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  int finished_ = 0;
  int killed_ = 0;
};

TEST_F(ProfileCrash, AKilledWriterLeavesTheOldOrTheNewFile) {
  put_bytes(in_home("nebbo.ini"), initial_file());
  kill_rounds(
      250, 12345,
      [](const std::string& value) {
        return WritePrivateProfileString(kSection, kKey, value.c_str(), "nebbo.ini") != 0;
      },
      with_value);
}

// Killed at any point, a save of the list leaves every key of the old list or of the new one.
TEST_F(ProfileCrash, AKilledListSaveLeavesTheOldOrTheNewList) {
  put_bytes(in_home("nebbo.ini"), list_of(initial_file(), "first "));
  kill_rounds(150, 54321, save_list, list_of);
}

}  // namespace

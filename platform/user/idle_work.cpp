/*
 * Keeps tasks in the user state and later runs them in the order they were added.
 */
#include "user/idle_work.h"

#include <vector>

#include "user/user_state.h"

namespace platform {

namespace {

struct IdleWork {
  std::vector<std::function<void()>> tasks;
};

}  // namespace

void run_when_idle(std::function<void()> task) {
  UserState::current().area_state<IdleWork>().tasks.push_back(std::move(task));
}

bool run_idle_work() {
  std::vector<std::function<void()>> tasks;
  // Emptying the shared list first lets a task add more without disturbing this loop.
  tasks.swap(UserState::current().area_state<IdleWork>().tasks);
  for (auto& task : tasks) {
    task();
  }
  return !tasks.empty();
}

}  // namespace platform

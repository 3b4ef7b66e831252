// Path suggestions worked out on a thread of their own, so that no key waits for the disk.
//
// The program's thread asks with the box's text and goes on at once; the answer comes back to it
// through the ThreadMail, as a call of `answer` at a later turn of the message loop. Only the
// newest question counts: one asked while the thread is busy replaces any question still waiting,
// and the answer to a question asked before the newest one is dropped. The thread keeps the
// directory it read for as long as the word stays the same (a text emptied in between starts
// afresh), so typing on in one word reads nothing again.
//
// Nothing ever waits for the thread: a directory on a stalled file system keeps it in its read,
// while the keys go on and the lookup (and the program) can end. The thread is made on the first
// question, and ends by itself once it is told to and its read has returned.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "autocomplete/path_source.h"

namespace platform {
class ThreadMail;
}

namespace platform::autocomplete {

class PathLookup {
 public:
  using Answer = std::function<void(const std::string& text, Suggestions found)>;
  explicit PathLookup(Answer answer);
  ~PathLookup();
  PathLookup(const PathLookup&) = delete;
  PathLookup& operator=(const PathLookup&) = delete;

  // Starts the thread before the first question needs it.
  void prepare();
  // Asks for the suggestions that complete the path at the end of `text`.
  void ask(const std::string& text);
  // No answer is wanted any more; `emptied`: the text was emptied, so the next word reads afresh.
  void cancel(bool emptied = false);
  bool awaiting() const;

 private:
  struct Shared;  // what the program's thread and the lookup's thread both hold
  struct Asker;   // the program's side, which the answers find through a weak pointer

  bool start_thread();

  std::shared_ptr<Shared> shared_;
  std::shared_ptr<Asker> asker_;
  bool started_ = false;
};

}  // namespace platform::autocomplete

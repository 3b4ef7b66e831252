// Compose sequences, the same for every real back end: a dead key or the Compose key (Multi_key)
// followed by more keys types one character, as the user's locale's compose table says (through
// xkbcommon). The table is loaded on the first dead key or Compose key, not before: most sessions
// type none, and loading it parses thousands of lines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct xkb_context;
struct xkb_compose_table;
struct xkb_compose_state;

namespace platform {

class ComposeSequences {
 public:
  ComposeSequences();
  ~ComposeSequences();
  ComposeSequences(const ComposeSequences&) = delete;
  ComposeSequences& operator=(const ComposeSequences&) = delete;

  struct Outcome {
    enum class Kind {
      not_composing,  // the key types as it would without compose
      swallowed,      // the key began, continued or cancelled a sequence: it types nothing
      composed,       // the key ended a sequence: `text` is what it types
    };
    Kind kind = Kind::not_composing;
    std::string text;  // UTF-8
  };
  // A key press's keysym, as the modifiers resolve it.
  Outcome feed(std::uint32_t keysym);
  // Forgets a sequence begun (the keyboard went to another window).
  void reset();

  // True once the table is loaded: after the first dead key or Compose key.
  bool loaded() const { return state_ != nullptr; }

 private:
  void load();

  struct Freer {
    void operator()(xkb_context* context) const;
    void operator()(xkb_compose_table* table) const;
    void operator()(xkb_compose_state* state) const;
  };
  bool tried_ = false;
  std::unique_ptr<xkb_context, Freer> context_;
  std::unique_ptr<xkb_compose_table, Freer> table_;
  std::unique_ptr<xkb_compose_state, Freer> state_;
};

// True for the keysyms that begin a compose sequence: the dead keys and the Compose key.
bool begins_compose_sequence(std::uint32_t keysym);

// The locale whose compose table applies, as the C library would choose it (LC_ALL, LC_CTYPE,
// LANG).
const char* compose_locale();

}  // namespace platform

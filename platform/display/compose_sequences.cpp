#include "display/compose_sequences.h"

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cstdlib>

namespace platform {

namespace {

// xkbcommon's dead keys run from dead_grave to dead_longsolidusoverlay.
constexpr std::uint32_t kFirstDeadKey = XKB_KEY_dead_grave;
constexpr std::uint32_t kLastDeadKey = 0xfe93;

}  // namespace

bool begins_compose_sequence(std::uint32_t keysym) {
  return keysym == XKB_KEY_Multi_key || (keysym >= kFirstDeadKey && keysym <= kLastDeadKey);
}

const char* compose_locale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      return value;
    }
  }
  return "C";
}

void ComposeSequences::Freer::operator()(xkb_context* context) const {
  xkb_context_unref(context);
}
void ComposeSequences::Freer::operator()(xkb_compose_table* table) const {
  xkb_compose_table_unref(table);
}
void ComposeSequences::Freer::operator()(xkb_compose_state* state) const {
  xkb_compose_state_unref(state);
}

ComposeSequences::ComposeSequences() = default;
ComposeSequences::~ComposeSequences() = default;

// Tried once: without a table (none for the locale, or no xkbcommon data) keys type as they are.
void ComposeSequences::load() {
  tried_ = true;
  context_.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
  if (!context_) {
    return;
  }
  table_.reset(xkb_compose_table_new_from_locale(context_.get(), compose_locale(),
                                                 XKB_COMPOSE_COMPILE_NO_FLAGS));
  if (table_) {
    state_.reset(xkb_compose_state_new(table_.get(), XKB_COMPOSE_STATE_NO_FLAGS));
  }
}

ComposeSequences::Outcome ComposeSequences::feed(std::uint32_t keysym) {
  if (!state_) {
    if (tried_ || !begins_compose_sequence(keysym)) {
      return {};
    }
    load();
    if (!state_) {
      return {};
    }
  }
  if (xkb_compose_state_feed(state_.get(), keysym) != XKB_COMPOSE_FEED_ACCEPTED) {
    return {};  // a modifier: the sequence goes on after it
  }
  switch (xkb_compose_state_get_status(state_.get())) {
    case XKB_COMPOSE_COMPOSING:
      return {Outcome::Kind::swallowed, {}};
    case XKB_COMPOSE_COMPOSED: {
      std::array<char, 64> text{};
      if (xkb_compose_state_get_utf8(state_.get(), text.data(), text.size()) <= 0) {
        // A sequence that gives a keysym and no text of its own types the keysym's character.
        xkb_keysym_to_utf8(xkb_compose_state_get_one_sym(state_.get()), text.data(), text.size());
      }
      xkb_compose_state_reset(state_.get());
      return {Outcome::Kind::composed, text.data()};
    }
    case XKB_COMPOSE_CANCELLED:
      xkb_compose_state_reset(state_.get());
      return {Outcome::Kind::swallowed, {}};
    case XKB_COMPOSE_NOTHING:
      break;
  }
  return {};
}

void ComposeSequences::reset() {
  if (state_) {
    xkb_compose_state_reset(state_.get());
  }
}

}  // namespace platform

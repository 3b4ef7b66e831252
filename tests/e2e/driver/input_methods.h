// The driver's input method: text composed and committed into the focused text input, through
// zwp_input_method_v2 (wlroots) or zwp_input_method_v1 (kwin grants it to the program it starts).
// What the compositor tells the input method is written to `events`, a line each.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "input-method-unstable-v1-client-protocol.h"
#include "test-input-protocols-client-protocol.h"

namespace driver {

class InputMethod {
 public:
  virtual ~InputMethod() = default;
  // Shows `text` as the text being composed, the cursor at its end; empty clears it.
  virtual bool preedit(const std::string& text, std::string* error) = 0;
  // Ends composing with `text` inserted.
  virtual bool commit(const std::string& text, std::string* error) = 0;
};

std::unique_ptr<InputMethod> make_input_method_v2(zwp_input_method_manager_v2* manager,
                                                  wl_seat* seat, wl_compositor* compositor,
                                                  FILE* events);
std::unique_ptr<InputMethod> make_input_method_v1(zwp_input_method_v1* input_method, FILE* events);

}  // namespace driver

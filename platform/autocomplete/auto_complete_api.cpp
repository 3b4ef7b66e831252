// EnableAutoComplete: checks the box and the sources and gives the box its completion.
#include <strings.h>

#include <memory>

#include "autocomplete/auto_completion.h"
#include "platform/autocomplete.h"
#include "platform/user.h"

namespace {

bool is_editable_combo_box(HWND box) {
  char name[16] = {};
  if (!IsWindow(box) || GetClassName(box, name, sizeof name) <= 0 ||
      strcasecmp(name, platform::controls::kComboBoxClass) != 0) {
    return false;
  }
  // The low two bits hold the combo box type as a number: 1 is simple, 2 drop-down, 3 drop-down
  // list. Only 2 passes here.
  return (GetWindowLong(box, GWL_STYLE) & 3) == CBS_DROPDOWN;
}

}  // namespace

BOOL EnableAutoComplete(HWND box, DWORD sources) {
  // Unknown bits are dropped first, so a request made up only of them becomes 0 and is refused.
  sources &= ACO_RECENTLIST | ACO_FILESYSTEM;
  if (sources == 0 || !is_editable_combo_box(box))
    return FALSE;
  auto completion = std::make_unique<platform::autocomplete::AutoCompletion>(box, sources);
  return platform::controls::attach_companion(box, std::move(completion)) ? TRUE : FALSE;
}

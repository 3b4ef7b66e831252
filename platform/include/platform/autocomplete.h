// Auto-completion for a combo box's field, an addition modelled on the later desktops' call that
// turns it on for an edit box. While the field has the focus and the user types or deletes, a list
// of suggestions drops down under the box: the box's own items that begin with the text, then the
// names that complete a path at the end of the text. The list works with Down, Up, Escape, the page
// keys, Tab (which completes the text) and a click on a row; Enter and every other key keep working
// as without it, and so does Tab while the list is closed.
#pragma once

#include "platform/types.h"

#define ACO_RECENTLIST 0x0001 /* the box's items that begin with the text, ignoring case */
#define ACO_FILESYSTEM                                                      \
  0x0002 /* the entries of the directory of the path at the end of the text \
          */

// Turns auto-completion on for the combo box `box` (CBS_DROPDOWN) with the sources in `sources`.
// FALSE when `box` is not an editable combo box or `sources` names none; calling it again replaces
// the sources. It lasts until the box is destroyed.
BOOL EnableAutoComplete(HWND box, DWORD sources);

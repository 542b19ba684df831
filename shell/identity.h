#pragma once

// The names by which the desktop and the settings store know the editor: the
// organisation (the store's folder), the application title (the store's
// application) and the desktop entry "oxbeam" (the window's app id, matched
// to the entry and its icon on X11 and Wayland).
void nameEditor();

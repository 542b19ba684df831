#pragma once

namespace platform {

// Lets screen readers see every form and control as the user knows them:
// each control once, by the widget that takes its focus, with its role (the
// control's kind, or what the program made of it), its name (the accessible
// name given to it, or else the control's name with its index), its value
// and whether it is selected; a form's child window by the form's name when
// its caption is empty; and the frame's context menu while it is open.
// Installed once, at the application's start, as the widgets' own factory
// is; the forms and controls know nothing of it.
void installControlAccessibility();

} // namespace platform

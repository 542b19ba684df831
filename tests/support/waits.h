#pragma once

// How long a desktop test waits for a state that real input brings about
// (a window shown or activated, a document opened, a pointer shape): on a
// busy 2-core machine the window manager or the server can hold one back
// for seconds, and a state that comes ends the wait at once.
constexpr int busyMachineWaitMs = 30000;

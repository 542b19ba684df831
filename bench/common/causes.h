#pragma once

// What keeps a figure above its target, where more than one program's rows
// report it.
namespace bench::causes {

inline constexpr const char *liveReadout =
    "Qt repaints the top bar's label as a widget of its own and sends its pixels to the X server apart from the "
    "outline's: that pass alone is some 8k instructions of a bare move's 100k-155k, before the text is built, laid "
    "out and its changed glyphs drawn";

// A drag by the body against the same drag of pM: once begun, both run
// pM's handlers, so what one row shows beyond the other is the machine.
inline constexpr const char *sameHandlers =
    "once begun, a drag by the body runs pM's own handlers: their instructions per move under callgrind (printed "
    "below the table) are equal within 1 %, and the difference in time lies inside the spread of the rounds";

// An undone deletion or full stop shows again what the step hid.
inline constexpr const char *shownAgain =
    "the step only hides (the member, and for a deletion the nine handles), its undo shows them and paints them; Qt's "
    "show of a child widget looks for the widget under the pointer (QApplicationPrivate::sendSyntheticEnterLeave: the "
    "pointer's place asked of the X server, then a search through every control of the window) once per widget shown, "
    "and a hide does not: timed inside the undo of a deletion, each of the nine shows took as long as one QCursor::pos "
    "call beside them (110 to 250 us each, 1.0 to 2.3 ms together), and loading the member again 1 to 3 us";

} // namespace bench::causes

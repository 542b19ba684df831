#pragma once

// What keeps a figure above its target, where more than one program's rows
// report it.
namespace bench::causes {

inline constexpr const char *liveReadout =
    "Qt repaints the top bar's label as a widget of its own and sends its pixels to the X server apart from the "
    "outline's: that pass alone is some 8k instructions of a bare move's 100k-155k, before the text is built, laid "
    "out and its changed glyphs drawn";

// An undone deletion selects the member again, and the nine handles that the
// deletion hid show once more.
inline constexpr const char *handlesShownAgain =
    "Qt's show of a child widget looks for the widget under the pointer (QApplicationPrivate::sendSyntheticEnterLeave: "
    "the pointer's place asked of the X server, then a search through every control of the window) once per handle, "
    "nine times, and a hide does not; a deletion only hides, its undo shows the member and the nine handles and "
    "paints them, and the undo of a made member's deletion loads it anew as well";

} // namespace bench::causes

#pragma once

// What keeps a figure above its target, where more than one program's rows
// report it.
namespace bench::causes {

inline constexpr const char *liveReadout =
    "Qt repaints the top bar's label as a widget of its own and sends its pixels to the X server apart from the "
    "outline's: that pass alone is some 8k instructions of a bare move's 100k-155k, before the text is built, laid "
    "out and its changed glyphs drawn";

} // namespace bench::causes

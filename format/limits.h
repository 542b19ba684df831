#pragma once

#include <QtGlobal>
#include <cstdint>
#include <limits>

// Every limit the reader holds a file or the clipboard's fragment to, each
// once, with its reason. Bytes beyond one are refused with a message that
// names the limit; nothing of them is read further.
namespace uiform::limits {

// The clipboard's fragment of one control: the largest picture as a copy
// writes it takes the most, 4096 x 4096 pixels of 24 bits that deflate could
// not shrink, stored in PNG's chunks (50.4 MB) and then in base64, 67.2 MB.
inline constexpr qsizetype maxFragmentBytes = qsizetype(68) * 1024 * 1024;
// A file: one such picture, and beside it a form of the most widgets with
// every property kept, which 32 MB held many times over. The reader holds
// the whole file in memory twice (bytes and text).
inline constexpr qsizetype maxBytes = maxFragmentBytes + qsizetype(32) * 1024 * 1024;

// The editor writes ui > widget > widget > property > rectf > x, six levels;
// a kept palette goes to ten. A deeper file is refused as the level opens,
// before anything below it is read.
inline constexpr int maxDepth = 16;

// Far more controls than a form holds in use; each costs a widget when the
// document opens it.
inline constexpr int maxWidgets = 65536;

// A caption, a text or a title: far more than a control shows.
inline constexpr qsizetype maxTextLength = 65536;

// An element, attribute or object name. Qt's XML reader in 6.4 has no bound
// of its own on a name's length; no form needs one this long.
inline constexpr qsizetype maxNameLength = 1024;

// Bounds in twips as a control holds them, a single-precision float each: a
// place is one that a 32-bit edge holds once it is that float (2,147,483,647
// is the float 2,147,483,648, which none holds), a size the same and not
// below zero. So whatever a paste or an open gave a control, a copy and a
// save write within them.
inline constexpr double maxTwips = std::numeric_limits<int32_t>::max();
inline constexpr double minTwips = std::numeric_limits<int32_t>::min();
inline bool holdsTwips(float twips, bool size)
{
    const auto value = double(twips);
    return value <= maxTwips && value >= (size ? 0.0 : minTwips);
}
// A place or size in pixels is read as a 32-bit whole number; its twips (15
// a pixel, as that float) are then held to the limit above.

// A picture box's picture, pixels a side, read from the PNG's header before
// anything decodes it; the clipboard decodes a pasted one within it too. Its
// bytes are held by the file's or the fragment's limit alone, within which a
// copy writes any picture of this size.
inline constexpr int maxPictureSide = 4096;

// A member's index: the pools' counters are 16-bit, and a placement takes
// the counter's value as the index.
inline constexpr int maxIndex = std::numeric_limits<int16_t>::max();

} // namespace uiform::limits

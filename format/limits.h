#pragma once

#include <QtGlobal>
#include <cstdint>
#include <limits>

// Every limit the reader holds a file to, each once, with its reason. A
// file beyond one is refused with a message that names the limit; nothing
// of it is read further.
namespace uiform::limits {

// A form of the most widgets with every property kept fits many times over;
// the reader holds the whole file in memory twice (bytes and text).
inline constexpr qsizetype maxBytes = 32 * 1024 * 1024;

// The editor writes ui > widget > widget > property > rectf > x, six levels;
// a kept palette goes to ten. A deeper file is refused as the level opens,
// before anything below it is read.
inline constexpr int maxDepth = 16;

// Far more controls than a form holds in use; each costs a widget when the
// document opens it.
inline constexpr int maxWidgets = 65536;

// A caption, a text or a title: the clipboard's limit for a control's text.
inline constexpr qsizetype maxTextLength = 65536;

// An element, attribute or object name. Qt's XML reader in 6.4 has no bound
// of its own on a name's length; no form needs one this long.
inline constexpr qsizetype maxNameLength = 1024;

// Bounds in twips, as a control keeps them: a 32-bit edge.
inline constexpr double maxTwips = std::numeric_limits<int32_t>::max();
// A place or size in pixels: one whose twips (15 a pixel) a 32-bit edge holds.
inline constexpr int maxPixels = std::numeric_limits<int32_t>::max() / 15;

// A picture box's picture: the clipboard's limits for a copied picture.
inline constexpr qsizetype maxPictureBytes = 4 * 1024 * 1024;
inline constexpr int maxPictureSide = 4096;

// A member's index: the pools' counters are 16-bit, and a placement takes
// the counter's value as the index.
inline constexpr int maxIndex = std::numeric_limits<int16_t>::max();

} // namespace uiform::limits

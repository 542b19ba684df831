#pragma once

#include "sizer/controlbounds.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

class QMimeData;

// A control on the system clipboard: what Copy takes of it, in a type of
// the editor's own, beside a plain text for any other program.
namespace clipboard {

// The editor's own type: the kind, the bounds and the caption, text or
// picture of one control.
inline constexpr char mimeType[] = "application/x-oxbeam-control";

// The most that a clipboard's control may take, in bytes and for a
// picture in pixels a side: anything larger is no control of this editor.
inline constexpr qsizetype maxBytes = 4 * 1024 * 1024;
inline constexpr int maxPictureSide = 4096;

struct ControlCopy {
    int8_t pool = -1; // its position in the pool table
    ControlBounds bounds;
    QVariant content; // a caption or text, or a picture
};

// The clipboard's data for a copy: the editor's own type, and as text the
// control's kind and its bounds as the top bar reads them.
QMimeData *toMimeData(const ControlCopy &copy);
// The copy that a clipboard holds, or none: data of another program, and
// data of the editor's type that is malformed, too large, names no kind of
// control or holds bounds beyond what a control can have, hold none.
std::optional<ControlCopy> fromMimeData(const QMimeData *data);

} // namespace clipboard

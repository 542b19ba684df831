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

// The limits of a clipboard's control: anything beyond them is no control
// of this editor. Each is set on what a control holds, so that whatever a
// paste took, a copy gives back within them.
// A picture's pixels a side.
inline constexpr int maxPictureSide = 4096;
// A caption's or a text's characters.
inline constexpr qsizetype maxTextLength = 65536;
// The data's bytes: the largest picture as a copy writes it takes the most,
// 4096 x 4096 pixels of 24 bits that deflate could not shrink, stored in
// PNG's chunks and then in base64, under 68 MB.
inline constexpr qsizetype maxBytes = qsizetype(68) * 1024 * 1024;

struct ControlCopy {
    int8_t pool = -1; // its position in the pool table
    ControlBounds bounds;
    QVariant content; // a caption or text, or a picture
};

// The clipboard's data for a copy: the editor's own type, and as text the
// control's kind and its bounds as the top bar reads them.
QMimeData *toMimeData(const ControlCopy &copy);
// Whether a clipboard may hold a copy: it holds data of the editor's type.
// Only the types are looked at; the data is read by a paste.
bool mayHoldCopy(const QMimeData *data);
// The copy that a clipboard holds, or none: data of another program, and
// data of the editor's type that is malformed, too large, names no kind of
// control or holds bounds beyond what a control can have, hold none.
std::optional<ControlCopy> fromMimeData(const QMimeData *data);

} // namespace clipboard

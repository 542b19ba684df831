#pragma once

#include "format/uiform.h"
#include "sizer/controlbounds.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

class QMimeData;

// A control on the system clipboard: what Copy takes of it, in a type of
// the editor's own, beside a plain text for any other program.
namespace clipboard {

// The editor's own type: a `.ui` form of the one copied widget, with its
// pool, its bounds to the twip, its caption, text or picture and the
// properties it kept from its file, which the format's reader reads within
// its limits (`format/limits.h`). An older editor's copy, of another form,
// went in another type.
inline constexpr char mimeType[] = "application/x-oxbeam-control+xml";

struct ControlCopy {
    int8_t pool = -1; // its position in the pool table
    ControlBounds bounds;
    QVariant content; // a caption or text, or a picture
    // What the control holds that the editor does not use (a tool tip, a
    // font, ...), as its file gave it: a copy carries it along.
    QList<uiform::KeptProperty> kept;
};

// The clipboard's data for a copy: the editor's own type, and as text the
// control's kind and its bounds as the top bar reads them.
QMimeData *toMimeData(const ControlCopy &copy);
// Whether a clipboard may hold a copy: it holds data of the editor's type.
// Only the types are looked at; the data is read by a paste.
bool mayHoldCopy(const QMimeData *data);
// The copy that a clipboard holds, or none: data of another program, and
// data of the editor's type that the format's reader refuses as a fragment,
// or whose picture does not decode whole, hold none.
std::optional<ControlCopy> fromMimeData(const QMimeData *data);

} // namespace clipboard

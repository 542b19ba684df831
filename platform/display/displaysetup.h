#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace platform {

// Called before the application object exists. On X11 the toolkit hands each
// repaint to the display server in shared memory and waits until the server
// is done with it before painting again. For the thin strips that a drag's
// outline repaints, that wait costs several times the drawing, while sending
// the pixels along is quick; so they are sent along, unless the user chose
// otherwise.
inline void setUpDisplay()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

} // namespace platform

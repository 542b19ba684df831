/*
 * Maps a pointer number to a Qt cursor shape.
 */
#include "platform/input/pointers.h"

namespace platform {

QCursor cursorFor(int pointer)
{
    switch (pointer) {
    case 2:
        return Qt::CrossCursor;
    case 3:
        return Qt::IBeamCursor;
    // Both numbers give the same four-way arrow.
    case 5:
    case 15:
        return Qt::SizeAllCursor;
    case 6:
        return Qt::SizeBDiagCursor;
    case 7:
        return Qt::SizeVerCursor;
    case 8:
        return Qt::SizeFDiagCursor;
    case 9:
        return Qt::SizeHorCursor;
    case 10:
        return Qt::UpArrowCursor;
    case pointers::hourglass:
        return Qt::WaitCursor;
    case 12:
        return Qt::ForbiddenCursor;
    case 13:
        return Qt::BusyCursor;
    case 14:
        return Qt::WhatsThisCursor;
    // 0, 1 and 4 end here, as does any number out of range, so callers need no check of their own.
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace platform

#pragma once

#include <QFont>
#include <QRect>

// The bare Qt program that a caption typed in place is weighed against: a
// window of the editor's size holding one push button where the editor's
// stands, in its font. F2 shows a line editor over the button with its text
// selected; Enter gives the button the typed text and hides the editor, as
// Qt's own widgets do it.
struct CaptionLayout {
    QRect window; // on the screen
    QRect button; // in the window
    QFont font;
};

int runCaptionReference(const CaptionLayout &layout);

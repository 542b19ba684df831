#pragma once

#include <QRect>

// The bare Qt program that a drag's press and release are weighed against:
// a window of the editor's size with the editor's form area, `controls`
// plain push buttons laid out as the editor's, nine handle squares and an
// outline drawn on a layer above them. A press hides the handles and shows
// the outline, a move redraws the outline, a release moves the button and
// shows the handles again: each repaints what changed, as Qt repaints it.
struct DragLayout {
    QRect window; // on the screen
    QRect form;   // on the screen
    QRect control; // the selected control, on the screen
    int controls = 1;
    bool spread = false;
};

int runDragReference(const DragLayout &layout);

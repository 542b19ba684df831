#pragma once

#include <QMainWindow>

class QMdiArea;

// The bare Qt program that the editor's start-up and memory are weighed
// against: a main window with a top bar holding a label, a toolbox of five
// items on the left and an MDI area whose documents are plain sub-windows of
// the editor's document size.
class ReferenceWindow : public QMainWindow {
public:
    ReferenceWindow();

    void openDocument();
    // A document holding `content` (its parent from then on), its window
    // sized to the content's size.
    void openForm(QWidget *content);

private:
    QMdiArea *m_area;
};

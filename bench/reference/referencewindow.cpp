/*
 * Lays out the main window once, in the constructor, and then adds sub-windows to the one MDI area
 * that all documents share. An empty document gets a fixed outer size, while a given form keeps
 * its own size and the window is fitted around it.
 */
#include "referencewindow.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The editor's measures at 96 DPI: a document of 6960 x 4665 twips, a top
// bar of 375 and a toolbox of 2760 twips.
constexpr QSize documentSize(464, 311);
// At 96 DPI a pixel is 15 twips: 375 / 15 = 25, and 2760 / 15 = 184.
constexpr int topBarHeight = 25;
constexpr int toolboxWidth = 184;

QWidget *toolbox()
{
    auto *frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFixedWidth(toolboxWidth);
    auto *column = new QVBoxLayout(frame);
    column->addWidget(new QLabel(QStringLiteral("Controls")));
    for (const char *caption : {"TextBox", "WebBrowser", "Label", "Button", "Picture"}) {
        auto *item = new QToolButton;
        item->setText(QLatin1String(caption));
        item->setAutoRaise(true);
        column->addWidget(item);
    }
    column->addStretch(1);
    return frame;
}

} // namespace

ReferenceWindow::ReferenceWindow()
    : m_area(new QMdiArea)
{
    setWindowTitle(QStringLiteral("Reference"));
    auto *topBar = new QFrame;
    topBar->setFixedHeight(topBarHeight);
    auto *label = new QLabel(topBar);
    label->move(8, 8);
    label->setText(QStringLiteral("Left: 0 Top: 0 Height: 0 Width: 0"));

    auto *workspace = new QWidget;
    auto *column = new QVBoxLayout(workspace);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(topBar);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(toolbox());
    // The stretch of 1 gives the area all the width that the fixed toolbox leaves.
    row->addWidget(m_area, 1);
    column->addLayout(row, 1);
    setCentralWidget(workspace);

    QAction *newDocument = menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&New"));
    newDocument->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(newDocument, &QAction::triggered, this, &ReferenceWindow::openDocument);
}

void ReferenceWindow::openDocument()
{
    auto *content = new QWidget;
    content->setAutoFillBackground(true);
    QMdiSubWindow *window = m_area->addSubWindow(content);
    window->resize(documentSize);
    window->show();
}

void ReferenceWindow::openForm(QWidget *content)
{
    // Taken first, since the sub-window's layout resizes the content once it is added and shown.
    const QSize size = content->size();
    QMdiSubWindow *window = m_area->addSubWindow(content);
    window->show();
    // The difference of the two sizes is the frame: a window of 300 x 250 around content of 292 x
    // 220 has 8 x 30 of it, so a form of 400 x 300 gets a window of 408 x 330.
    window->resize(window->size() - content->size() + size);
}

/*
 * Holds the forms as child windows of one main window, reachable through a shared pointer that is
 * set while the frame lives. Show loads the frame once and then maximises it; closing it unloads
 * the loaded forms.
 */
#include "mdiframe.h"

#include "errors.h"
#include "form.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

namespace {
MdiFrame *theFrame = nullptr;
}

MdiFrame::MdiFrame(QWidget *parent)
    : QMainWindow(parent)
    , m_area(new QMdiArea)
{
    theFrame = this;
}

MdiFrame::~MdiFrame()
{
    platform::unregisterLoaded(this);
    // The area has no parent until it is placed in the window, and until then nothing else deletes
    // it.
    if (!m_area->parent())
        delete m_area;
    if (theFrame == this)
        theFrame = nullptr;
}

MdiFrame *MdiFrame::instance()
{
    return theFrame;
}

QString MdiFrame::Name() const
{
    return QString::fromLatin1(metaObject()->className());
}

void MdiFrame::setWorkspace(QWidget *centre)
{
    setCentralWidget(centre);
}

void MdiFrame::Show()
{
    if (!m_loaded) {
        m_loaded = true;
        platform::registerLoaded(this);
        platform::dispatch(QStringLiteral("MDIForm_Load"), [this] { emit Load(); });
    }
    // Checked after Load, so a workspace set by its handler is kept.
    if (!centralWidget())
        setCentralWidget(m_area);
    // Without a window manager to honour it, maximised alone leaves the
    // frame at its normal size, so it is given the screen's room as well.
    if (const QScreen *s = screen())
        setGeometry(s->availableGeometry());
    showMaximized();
}

Form *MdiFrame::ActiveForm() const
{
    QMdiSubWindow *window = m_area->currentSubWindow();
    if (!window)
        window = m_area->activeSubWindow();
    auto *form = window ? qobject_cast<Form *>(window->widget()) : nullptr;
    // A form on its way out no longer counts as active.
    return form && !form->isUnloading() ? form : nullptr;
}

QMdiSubWindow *MdiFrame::host(Form *form)
{
    QMdiSubWindow *window = m_area->addSubWindow(form);
    // Form::Unload turns this on again when the window may go.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    return window;
}

void MdiFrame::activate(QMdiSubWindow *window)
{
    m_area->setActiveSubWindow(window);
}

void MdiFrame::closeEvent(QCloseEvent *event)
{
    for (QWidget *window : platform::Forms()) {
        if (auto *form = qobject_cast<Form *>(window))
            form->Unload();
    }
    event->accept();
}

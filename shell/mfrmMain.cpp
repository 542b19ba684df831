#include "mfrmMain.h"

#include "appicon.h"
#include "document/frmDesign.h"
#include "platform/core/errors.h"
#include "platform/controls/label.h"
#include "platform/core/members.h"
#include "platform/controls/picturebox.h"
#include "platform/display/scale.h"
#include "platform/display/syscolors.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

using namespace platform;

mfrmMain::mfrmMain()
    : m_picture1(new PictureBox)
    , m_lblLocation(new Label(m_picture1))
    , m_lstToolbox(new Toolbox)
{
    setWindowTitle(QStringLiteral("Oxbeam Content Editor"));
    setWindowIcon(appIcon());
    mdiArea()->setBackground(systemColour(SystemColour::AppWorkspace));
    setNormalClientArea(QRectF(165, 780, 9435, 4605));

    // The top bar spans the frame; the toolbox takes the left edge below it.
    m_picture1->setName(QStringLiteral("Picture1"));
    m_picture1->setFixedHeight(toPixels(375, Qt::Vertical));
    m_picture1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // It only shows the readout: the focus stays in the documents and the
    // toolbox, and screen readers find the readout where they look for one.
    m_picture1->setFocusPolicy(Qt::NoFocus);
    m_picture1->setAccessibleName(QStringLiteral("Bounds bar"));
    m_picture1->setAccessibleRole(QAccessible::StatusBar);
    m_lblLocation->setName(QStringLiteral("lblLocation"));
    m_lblLocation->Move(120, 120);
    m_lblLocation->setAutoSize(true);
    m_lblLocation->setAccessibleName(QStringLiteral("Bounds of the selection"));

    m_lstToolbox->setName(QStringLiteral("lstToolbox"));
    m_lstToolbox->setFixedWidth(toPixels(2760, Qt::Horizontal));
    m_lstToolbox->setFrameShape(QFrame::StyledPanel);
    QFont toolboxFont(QStringLiteral("Sans Serif"));
    toolboxFont.setPointSizeF(8.25);
    m_lstToolbox->setFont(toolboxFont);

    auto *workspace = new QWidget;
    auto *column = new QVBoxLayout(workspace);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_picture1);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(m_lstToolbox);
    row->addWidget(mdiArea(), 1);
    column->addLayout(row, 1);
    setCentralWidget(workspace);

    buildMenus();
    connect(m_lstToolbox, &Toolbox::ItemClick, this,
            guarded(m_lstToolbox->handlerName("ItemClick"),
                    [this](const Toolbox::Item *item) { lstToolbox_ItemClick(item); }));
    connect(this, &MdiFrame::Load, this, guarded(handlerName("Load"), [this] { Frame_Load(); }));
    connect(mdiArea(), &QMdiArea::subWindowActivated, this,
            guarded(handlerName("SubWindowActivated"),
                    [this](QMdiSubWindow *window) { activeDocumentChanged(window); }));
}

// The workspace outlives this part of the window while it is torn down.
mfrmMain::~mfrmMain()
{
    disconnect(mdiArea(), nullptr, this, nullptr);
}

frmDesign *mfrmMain::openDocument()
{
    auto *doc = new frmDesign;
    auto showTools = [this](bool visible) {
        m_picture1->setVisible(visible);
        m_lstToolbox->setVisible(visible);
    };
    connect(doc, &frmDesign::loaded, this, [showTools] { showTools(true); });
    connect(doc, &frmDesign::lastUnloading, this, [showTools] { showTools(false); });
    // The top bar speaks of the active document only: a drag that goes on
    // in another one (a new document opened from the keyboard meanwhile)
    // does not write over it.
    connect(doc, &frmDesign::readout, m_lblLocation, [this, doc](const QString &text) {
        if (ActiveForm() == doc)
            m_lblLocation->setCaption(text);
    });
    connect(doc, &frmDesign::contextMenuWanted, this,
            guarded(QStringLiteral("mnuControl_Popup"), [this, doc] { doc->PopupMenu(m_mnuControl); }));
    connect(doc, &frmDesign::keyboardMenuWanted, this,
            guarded(QStringLiteral("mnuControl_Popup"), [this, doc](Control *at) { doc->PopupMenu(m_mnuControl, at); }));
    doc->Show();
    return doc;
}

void mfrmMain::buildMenus()
{
    auto command = [this](QMenu *menu, const QString &caption, const QKeySequence &shortcut, void (mfrmMain::*handler)(),
                          const char *handlerName) {
        QAction *action = menu->addAction(caption);
        action->setShortcut(shortcut);
        if (handler) {
            connect(action, &QAction::triggered, this,
                    guarded(QLatin1String(handlerName), [this, handler] { (this->*handler)(); }));
        }
        return action;
    };

    m_mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    m_mnuFileNew = command(m_mnuFile, QStringLiteral("&New Content"), QKeySequence(Qt::CTRL | Qt::Key_N),
                           &mfrmMain::mnuFileNew_Click, "mnuFileNew_Click");
    m_mnuFile->addSeparator();
    m_mnuFileOpen = command(m_mnuFile, QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O), nullptr, "");
    m_mnuFileSave = command(m_mnuFile, QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), nullptr, "");
    m_mnuFile->addSeparator();
    m_mnuFileClose = command(m_mnuFile, QStringLiteral("&Close"), {}, &mfrmMain::mnuFileClose_Click, "mnuFileClose_Click");
    m_mnuFile->addSeparator();
    m_mnuFileExit = command(m_mnuFile, QStringLiteral("E&xit"), {}, nullptr, "");

    // Never on the menu bar; its Delete entry's shortcut works all the same.
    m_mnuControl = new QMenu(QStringLiteral("Control RightClick Menu"), this);
    // Screen readers name an open menu by its window's title.
    m_mnuControl->setWindowTitle(m_mnuControl->title());
    m_mnuControlDelete = command(m_mnuControl, QStringLiteral("&Delete"), QKeySequence(Qt::Key_Delete),
                                 &mfrmMain::mnuControlDelete_Click, "mnuControlDelete_Click");
    addAction(m_mnuControlDelete);
}

void mfrmMain::Frame_Load()
{
    BuildToolbox();
    openDocument();
}

void mfrmMain::BuildToolbox()
{
    Toolbox::Bars &bars = m_lstToolbox->BarsOf();
    bars.Add(QStringLiteral("Toolbox"), {}, QStringLiteral("Controls"), -1);
    Toolbox::Items &items = m_lstToolbox->BarsOf().Item(QStringLiteral("Toolbox"))->ItemsOf();
    static const std::pair<const char *, const char *> kinds[] = {
        {"Textbox", "TextBox"}, {"Browser", "WebBrowser"}, {"Text", "Label"}, {"Button", "Button"}, {"Picture", "Picture"},
    };
    for (const auto &[key, caption] : kinds)
        items.Add(QLatin1String(key), {}, QLatin1String(caption), -1);
}

void mfrmMain::mnuFileNew_Click()
{
    openDocument();
}

// With no document open, the commands that act on one have nothing to do.
void mfrmMain::mnuFileClose_Click()
{
    if (Form *form = ActiveForm())
        form->Unload();
}

void mfrmMain::mnuControlDelete_Click()
{
    if (Form *form = ActiveForm())
        callMember(form, "DeleteCtrl");
}

// The top bar speaks of the active document: when another one becomes
// active, it shows that document's selection, or nothing.
void mfrmMain::activeDocumentChanged(QMdiSubWindow *window)
{
    auto *doc = window ? qobject_cast<frmDesign *>(window->widget()) : nullptr;
    // No active window while the frame itself is inactive: the documents
    // are still there.
    if (!doc && !isActiveWindow())
        return;
    if (doc == m_readoutDocument)
        return;
    m_readoutDocument = doc;
    if (doc)
        doc->showSelectionReadout();
    else
        m_lblLocation->setCaption(QString());
}

void mfrmMain::lstToolbox_ItemClick(const Toolbox::Item *item)
{
    if (Form *form = ActiveForm())
        callMember(form, "addControl", {item->Key()});
}

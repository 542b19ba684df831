#include "mfrmMain.h"

#include "appicon.h"
#include "document/frmDesign.h"
#include "platform/errors.h"
#include "platform/label.h"
#include "platform/members.h"
#include "platform/picturebox.h"
#include "platform/screen.h"
#include "platform/syscolors.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

using namespace platform;

namespace {

mfrmMain *theMain = nullptr;

int twipsToPixelsX(float twips)
{
    return qRound(twips / Screen::TwipsPerPixelX());
}

int twipsToPixelsY(float twips)
{
    return qRound(twips / Screen::TwipsPerPixelY());
}

} // namespace

mfrmMain::mfrmMain()
    : m_picture1(new PictureBox)
    , m_lblLocation(new Label(m_picture1))
    , m_lstToolbox(new Toolbox)
{
    theMain = this;
    setWindowTitle(QStringLiteral("Oxbeam Content Editor"));
    setWindowIcon(appIcon());
    mdiArea()->setBackground(systemColour(SystemColour::AppWorkspace));
    resize(twipsToPixelsX(9435), twipsToPixelsY(4605));

    // The top bar spans the frame; the toolbox takes the left edge below it.
    m_picture1->setName(QStringLiteral("Picture1"));
    m_picture1->setFixedHeight(twipsToPixelsY(375));
    m_picture1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_lblLocation->setName(QStringLiteral("lblLocation"));
    m_lblLocation->Move(120, 120);
    m_lblLocation->setAutoSize(true);
    m_lblLocation->setAccessibleName(QStringLiteral("Bounds of the selection"));

    m_lstToolbox->setFixedWidth(twipsToPixelsX(2760));
    m_lstToolbox->setFrameShape(QFrame::StyledPanel);
    QFont toolboxFont(QStringLiteral("MS Sans Serif"));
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
    setWorkspace(workspace);

    buildMenus();
    connect(m_lstToolbox, &Toolbox::ItemClick, this, &mfrmMain::lstToolbox_ItemClick);
    connect(this, &MdiFrame::Load, this, &mfrmMain::MDIForm_Load);
}

mfrmMain::~mfrmMain()
{
    if (theMain == this)
        theMain = nullptr;
}

mfrmMain *mfrmMain::instance()
{
    return theMain;
}

void mfrmMain::buildMenus()
{
    auto command = [this](QMenu *menu, const QString &caption, const QKeySequence &shortcut, void (mfrmMain::*handler)(),
                          const char *handlerName) {
        QAction *action = menu->addAction(caption);
        action->setShortcut(shortcut);
        if (handler) {
            connect(action, &QAction::triggered, this, [this, handler, handlerName] {
                dispatch(QLatin1String(handlerName), [&] { (this->*handler)(); });
            });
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
    m_mnuControlDelete = command(m_mnuControl, QStringLiteral("&Delete"), QKeySequence(Qt::Key_Delete),
                                 &mfrmMain::mnuControlDelete_Click, "mnuControlDelete_Click");
    addAction(m_mnuControlDelete);
}

void mfrmMain::MDIForm_Load()
{
    BuildToolbox();
    (new frmDesign)->Show();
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
    (new frmDesign)->Show();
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

void mfrmMain::lstToolbox_ItemClick(const Toolbox::Item *item)
{
    if (Form *form = ActiveForm())
        callMember(form, "addControl", {item->Key()});
}

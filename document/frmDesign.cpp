#include "frmDesign.h"

#include "platform/commandbutton.h"
#include "platform/label.h"
#include "platform/members.h"
#include "platform/modAPI.h"
#include "platform/numbers.h"
#include "platform/picturebox.h"
#include "platform/screen.h"
#include "platform/syscolors.h"
#include "platform/textbox.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"

#include <QFont>

using namespace platform;

namespace {

void placeAt(Control *control, float left, float top, bool visible)
{
    control->Move(left, top, 1215, 495);
    control->setVisible(visible);
}

} // namespace

frmDesign::frmDesign(QWidget *parent)
    : Form(parent)
{
    setTag(QStringLiteral("doc"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);

    // Created in tab order, so that the first one able to hold the focus
    // gets it when the document opens.
    placeAt(designControl<CommandButton>(QStringLiteral("Button"), 0), 3600, 960, false);
    placeAt(designControl<Label>(QStringLiteral("Text"), 0), 1200, 2760, false);
    auto *textBox = designControl<TextBox>(QStringLiteral("TextBox"), 0);
    textBox->setLocked(true);
    placeAt(textBox, 4320, 2760, false);
    auto *pict = designControl<PictureBox>(QStringLiteral("Pict"), 0);
    pict->setForeColor(systemColour(SystemColour::WindowText));
    placeAt(pict, 1920, 840, true);

    for (int i = 0; i < Controls().Count(); ++i)
        bindPoolMember(Controls().Item(i));
    connect(this, &Form::controlLoaded, this, &frmDesign::bindPoolMember);

    connect(this, &Form::Load, this, &frmDesign::Form_Load);
    connect(this, &Form::Unloading, this, &frmDesign::Form_Unload);
    connect(this, &Form::MouseDown, this, [this] { m_sizer->HideHandles(); });
    connect(this, &Form::DblClick, this, [this] { showReadout(Left(), Top(), Height(), Width()); });
}

frmDesign::~frmDesign() = default;

void frmDesign::Form_Load()
{
    setWidth(6960);
    setHeight(4665);
    mfrmMain *main = mfrmMain::instance();
    main->Picture1()->setVisible(true);
    main->lstToolbox()->setVisible(true);
    Screen::setMousePointer(11);
    m_sizer = std::make_unique<CControlSizer>();
    m_sizer->setGridSize(8);
    m_sizer->AttachForm(this);
    DrawGrid();
    Screen::setMousePointer(0);
}

void frmDesign::DrawGrid()
{
    setAutoRedraw(true);
    const int32_t rowBound = intDivide(Screen::Height(), Screen::TwipsPerPixelY());
    const int32_t rowStep = m_sizer->GridSize();
    // A step of zero or less would never reach the bound.
    if (rowStep > 0) {
        for (int64_t y = 0; y <= rowBound; y += rowStep) {
            const int32_t columnBound = intDivide(Screen::Width(), Screen::TwipsPerPixelX());
            const int32_t columnStep = m_sizer->GridSize();
            if (columnStep <= 0)
                break;
            for (int64_t x = 0; x <= columnBound; x += columnStep)
                modAPI::SetPixelV(hDC(), int32_t(x), int32_t(y), 0);
        }
    }
    setPicture(Image());
    setAutoRedraw(false);
}

void frmDesign::Form_Unload()
{
    setTag(QStringLiteral("unload"));
    bool anyOpen = false;
    for (QWidget *window : Forms()) {
        if (getMember(window, "Tag").toString() == QLatin1String("doc"))
            anyOpen = true;
    }
    if (!anyOpen) {
        mfrmMain *main = mfrmMain::instance();
        main->Picture1()->setVisible(false);
        main->lstToolbox()->setVisible(false);
    }
}

void frmDesign::showReadout(float left, float top, float height, float width)
{
    const QString text = QStringLiteral("Left: ") + singleToText(left) + QStringLiteral(" Top: ") + singleToText(top)
        + QStringLiteral(" Height: ") + singleToText(height) + QStringLiteral(" Width: ") + singleToText(width);
    mfrmMain::instance()->lblLocation()->setCaption(text);
}

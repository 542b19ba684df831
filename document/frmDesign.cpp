#include "frmDesign.h"

#include "platform/controls/commandbutton.h"
#include "platform/controls/label.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/textbox.h"
#include "platform/core/appowned.h"
#include "platform/core/errors.h"
#include "platform/core/members.h"
#include "platform/core/numbers.h"
#include "platform/display/markcolour.h"
#include "platform/display/screen.h"
#include "platform/display/syscolors.h"
#include "platform/input/pointers.h"
#include "platform/painting/modAPI.h"
#include "platform/windows/loadedwindows.h"
#include "sizer/CControlSizer.h"
#include "sizer/geometry.h"
#include "texteditor.h"

#include <QEvent>
#include <QFont>
#include <QUndoStack>

using namespace platform;

namespace {

// How many documents the program has opened: each takes the next number for
// its accessible name, whichever document closed before.
class OpenedDocuments : public AppOwned<OpenedDocuments> {
public:
    int count = 0;
};

// Every first control gets the same size, 1215 x 495 twips, which is 81 x 33 pixels at 15 twips
// each. It is moved before it is shown, so it never appears elsewhere first.
void placeAt(Control *control, float left, float top, bool visible)
{
    control->Move(left, top, 1215, 495);
    control->setVisible(visible);
}

// The colour as the pixel call takes it, 0x00BBGGRR.
uint32_t pixelColour(QColor colour)
{
    return uint32_t(colour.red()) | uint32_t(colour.green()) << 8 | uint32_t(colour.blue()) << 16;
}

} // namespace

frmDesign::frmDesign(QWidget *parent)
    : Form(parent)
    , m_history(new QUndoStack(this))
{
    setTag(QStringLiteral("doc"));
    // Its caption stays empty; screen readers still tell one from another.
    setAccessibleName(QStringLiteral("Design document %1").arg(++OpenedDocuments::instance().count));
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
    pict->setForeColor(SystemColour::WindowText);
    placeAt(pict, 1920, 840, true);

    for (int i = 0; i < Controls().Count(); ++i) {
        bindPoolMember(Controls().Item(i));
        describe(Controls().Item(i));
    }
    connect(this, &Form::controlLoaded, this, guarded(handlerName("ControlLoaded"), [this](Control *member) {
                bindPoolMember(member);
                describe(member);
            }));

    connect(this, &Form::Load, this, guarded(handlerName("Load"), [this] { Form_Load(); }));
    connect(this, &Form::Unloading, this, guarded(handlerName("Unload"), [this] { Form_Unload(); }));
    connect(this, &Form::MouseDown, this, guarded(handlerName("MouseDown"), [this] { m_sizer->HideHandles(); }));
    connect(this, &Form::DblClick, this,
            guarded(handlerName("DblClick"), [this] { showReadout(Left(), Top(), Height(), Width()); }));
}

// An editor still open goes with its control, after this part of the
// document has gone: it must tell nothing of it by then.
frmDesign::~frmDesign()
{
    if (m_textEditor)
        disconnect(m_textEditor, nullptr, this, nullptr);
}

void frmDesign::Form_Load()
{
    setWidth(6960);
    setHeight(4665);
    emit loaded();
    Screen::setMousePointer(pointers::hourglass);
    m_sizer = std::make_unique<CControlSizer>();
    m_sizer->setGridSize(8);
    m_sizer->AttachForm(this);
    connect(m_sizer.get(), &CControlSizer::boundsChanged, this,
            guarded(handlerName("BoundsChanged"), [this] { followDrag(); }));
    connect(m_sizer.get(), &CControlSizer::selectionChanged, this, &frmDesign::selectionChanged);
    connect(m_sizer.get(), &CControlSizer::boundsApplied, this,
            guarded(handlerName("BoundsApplied"),
                    [this](Control *ctl, const ControlBounds &before, CControlSizer::Gesture gesture) {
                        recordBounds(ctl, before, gesture);
                    }));
    DrawGrid();
    Screen::setMousePointer(pointers::standard);
}

void frmDesign::DrawGrid()
{
    // The persistent image starts in the surface's colour.
    const QColor surface = palette().color(QPalette::Window);
    const QColor dots = markColour(surface, palette().color(QPalette::WindowText));
    m_gridSurface = surface.rgb();
    m_gridDots = dots.rgb();
    const uint32_t dot = pixelColour(dots);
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
                modAPI::SetPixelV(hDC(), int32_t(x), int32_t(y), dot);
        }
    }
    setPicture(Image());
    setAutoRedraw(false);
}

// A new palette (the desktop's theme changed, or the program's palette)
// colours the surface anew; the grid drawn into its picture keeps the
// colours it was drawn in, and is drawn again in the new ones. The handles
// and the other controls read their colours from the palette as they paint.
void frmDesign::changeEvent(QEvent *event)
{
    Form::changeEvent(event);
    if (event->type() != QEvent::PaletteChange || !m_sizer)
        return;
    guarded(handlerName("PaletteChange"), [this] {
        const QColor surface = palette().color(QPalette::Window);
        if (surface.rgb() == m_gridSurface
            && markColour(surface, palette().color(QPalette::WindowText)).rgb() == m_gridDots)
            return;
        setPicture(LoadPicture());
        clearImage();
        DrawGrid();
    })();
}

void frmDesign::Form_Unload()
{
    // What is typed in the editor is the document's before it closes.
    commitText();
    setTag(QStringLiteral("unload"));
    // Its history goes with it, before the widget does.
    m_history->clear();
    bool anyOpen = false;
    for (QWidget *window : Forms()) {
        if (getMember(window, "Tag").toString() == QLatin1String("doc"))
            anyOpen = true;
    }
    if (!anyOpen)
        emit lastUnloading();
}

void frmDesign::showReadout(float left, float top, float height, float width)
{
    emit readout(readoutText(left, top, height, width));
}

QString frmDesign::readoutText(float left, float top, float height, float width)
{
    // Built in one text: it is made again on every move of a drag.
    QString text;
    text.reserve(64);
    text.append(u"Left: ");
    appendSingleText(text, left);
    text.append(u" Top: ");
    appendSingleText(text, top);
    text.append(u" Height: ");
    appendSingleText(text, height);
    text.append(u" Width: ");
    appendSingleText(text, width);
    return text;
}

void frmDesign::showBounds(const Control *ctl)
{
    showReadout(ctl->Left(), ctl->Top(), ctl->Height(), ctl->Width());
}

Control *frmDesign::selectedControl() const
{
    return m_sizer && m_sizer->handlesShown() ? m_sizer->AttachedControl() : nullptr;
}

void frmDesign::showSelectionReadout()
{
    if (const Control *c = selectedControl())
        showBounds(c);
    else
        emit readout(QString());
}

// While a drag runs the readout shows the bounds that its release would
// give the control; once it has ended or been given up, and after a nudge,
// the bounds the control has.
void frmDesign::followDrag()
{
    if (!m_sizer->Dragging()) {
        if (const Control *c = m_sizer->AttachedControl())
            showBounds(c);
        return;
    }
    EdgeRect r = m_sizer->OutlineRect();
    try {
        geometry::normalise(r);
    } catch (const PlatformError &) {
        return; // an outline beyond 32 bits, which the release refuses too
    }
    showReadout(float(r.Left), float(r.Top), float(r.Bottom - r.Top), float(r.Right - r.Left));
}

// The Edit menu's clipboard commands and Duplicate: each one step, undone
// and redone whole; the system clipboard in the editor's own type and as
// text, refused when it holds anything but a control of this editor; the
// entries on and off.

#include "documentstate.h"
#include "errorsink.h"
#include "focus.h"
#include "fragment.h"
#include "pictures.h"
#include "readout.h"
#include "testsupport.h"

#include "document/clipboard.h"
#include "document/frmDesign.h"
#include "document/members.h"
#include "format/limits.h"
#include "format/uiform.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/label.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/textbox.h"
#include "platform/painting/tiledimage.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <QUndoStack>

using namespace platform;

namespace {

// A point of a control's body clear of the move handle over its middle.
const QPoint onBody(6, 6);
// One grid step of 8 pixels at 15 twips a pixel.
constexpr float gridStep = 120;

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

void keys(const Editor &editor, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    input::key(editor.main(), key, modifiers);
    settle();
}

void undo(const Editor &editor)
{
    keys(editor, Qt::Key_Z);
}

void redo(const Editor &editor)
{
    keys(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}

Control *member(const Editor &editor, const char *pool, int index)
{
    return editor.document()->Member(QLatin1String(pool), index);
}

QString clickReadout(const Editor &editor)
{
    const Control *selected = editor.document()->selectedControl();
    return selected ? readoutOf(selected) : QString();
}

TiledImage picture(QSize size)
{
    TiledImage image(size, qRgb(255, 255, 255));
    image.draw(QRect(QPoint(), size), [](QPainter &p) { p.fillRect(2, 2, 5, 3, Qt::red); });
    return image;
}

enum class Case {
    CopyPasteHere,
    CopyPasteAcross,
    Cut,
    PasteAfterCut,
    Duplicate,
    PasteTextBox,
    PastePicture,
    PasteWherePlaceTakenTwice,
    PasteFromTheMenu,
    DuplicateFirstPicture,
    PasteLabel,
};

// What the document holds before the row's step, and the bounds of the
// control whose copy the step pastes.
Bounds prepare(Editor &editor, Case c)
{
    frmDesign *doc = editor.document();
    switch (c) {
    case Case::CopyPasteHere:
    case Case::PasteWherePlaceTakenTwice:
    case Case::PasteFromTheMenu:
        editor.clickToolboxItem(QStringLiteral("Button"));
        static_cast<CommandButton *>(member(editor, "Button", 0))->setCaption(QStringLiteral("Go"));
        keys(editor, Qt::Key_C);
        if (c == Case::PasteWherePlaceTakenTwice)
            keys(editor, Qt::Key_V);
        return boundsOf(member(editor, "Button", 0));
    case Case::CopyPasteAcross: {
        editor.clickToolboxItem(QStringLiteral("Label"));
        static_cast<Label *>(member(editor, "Text", 0))->setCaption(QStringLiteral("Name"));
        member(editor, "Text", 0)->Move(240, 360);
        const Bounds copied = boundsOf(member(editor, "Text", 0));
        keys(editor, Qt::Key_C);
        keys(editor, Qt::Key_N);
        if (editor.document() == doc)
            qWarning("no new document");
        return copied;
    }
    case Case::Cut:
    case Case::PasteAfterCut:
        editor.clickToolboxItem(QStringLiteral("Button"));
        editor.clickToolboxItem(QStringLiteral("Button"));
        static_cast<CommandButton *>(member(editor, "Button", 1))->setCaption(QStringLiteral("Stop"));
        member(editor, "Button", 1)->Move(600, 480);
        input::click(member(editor, "Button", 1), onBody);
        if (c == Case::PasteAfterCut) {
            const Bounds copied = boundsOf(member(editor, "Button", 1));
            keys(editor, Qt::Key_X);
            return copied;
        }
        return boundsOf(member(editor, "Button", 1));
    case Case::Duplicate:
    case Case::PasteTextBox:
        editor.clickToolboxItem(QStringLiteral("TextBox"));
        editor.clickToolboxItem(QStringLiteral("TextBox"));
        static_cast<TextBox *>(member(editor, "TextBox", 1))->setText(QStringLiteral("abc"));
        if (c == Case::PasteTextBox)
            keys(editor, Qt::Key_C);
        return boundsOf(member(editor, "TextBox", 1));
    case Case::DuplicateFirstPicture:
        input::click(member(editor, "Pict", 0), onBody);
        settle();
        return boundsOf(member(editor, "Pict", 0));
    case Case::PasteLabel:
        // A button holds the focus; the label selected cannot take it.
        editor.clickToolboxItem(QStringLiteral("Button"));
        input::click(member(editor, "Button", 0), onBody);
        editor.clickToolboxItem(QStringLiteral("Label"));
        static_cast<Label *>(member(editor, "Text", 0))->setCaption(QStringLiteral("Name"));
        member(editor, "Text", 0)->Move(240, 360);
        input::click(member(editor, "Text", 0), onBody);
        keys(editor, Qt::Key_C);
        return boundsOf(member(editor, "Text", 0));
    case Case::PastePicture:
        editor.clickToolboxItem(QStringLiteral("Picture"));
        static_cast<PictureBox *>(member(editor, "Pict", 0))->setPicture(picture(QSize(20, 10)));
        keys(editor, Qt::Key_C);
        return boundsOf(member(editor, "Pict", 0));
    }
    return {};
}

void take(Editor &editor, Case c)
{
    switch (c) {
    case Case::Cut:
        keys(editor, Qt::Key_X);
        break;
    case Case::Duplicate:
    case Case::DuplicateFirstPicture:
        keys(editor, Qt::Key_D);
        break;
    case Case::PasteFromTheMenu:
        editor.main()->mnuEditPaste()->trigger();
        settle();
        break;
    default:
        keys(editor, Qt::Key_V);
        break;
    }
}

// The clipboard's control, or none.
std::optional<clipboard::ControlCopy> onClipboard()
{
    return clipboard::fromMimeData(QGuiApplication::clipboard()->mimeData());
}

using uiform::limits::maxFragmentBytes;
using uiform::limits::maxPictureSide;

// A row's bound of the fragment, by its name.
QString Fragment::*boundNamed(const char *name)
{
    const std::pair<const char *, QString Fragment::*> bounds[] = {
        {"left", &Fragment::left}, {"top", &Fragment::top}, {"width", &Fragment::width}, {"height", &Fragment::height}};
    return std::find_if(std::begin(bounds), std::end(bounds), [&](const auto &b) { return qstrcmp(b.first, name) == 0; })->second;
}

QByteArray pngOf(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return pngBytes(image).toBase64();
}

void putOnClipboard(const QByteArray &data)
{
    auto *mime = new QMimeData;
    mime->setText(QStringLiteral("Button Left: 0 Top: 0 Height: 495 Width: 1215"));
    if (!data.isNull())
        mime->setData(QLatin1String(clipboard::mimeType), data);
    QGuiApplication::clipboard()->setMimeData(mime);
    settle();
}

} // namespace

Q_DECLARE_METATYPE(Case)

class EditMenuTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QGuiApplication::clipboard()->clear(); }

    void eachStepUndoneAndRedone_data()
    {
        QTest::addColumn<Case>("step");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("selected"); // after the step
        QTest::addColumn<int>("steps");        // grid steps from the copied place
        QTest::newRow("copy and paste in the document") << Case::CopyPasteHere << "Paste Button" << "Button(1)" << 1;
        QTest::newRow("copy in one document, paste in another")
            << Case::CopyPasteAcross << "Paste Label" << "Text(0)" << 0;
        QTest::newRow("cut") << Case::Cut << "Cut Button" << "" << 0;
        QTest::newRow("paste after a cut") << Case::PasteAfterCut << "Paste Button" << "Button(1)" << 0;
        QTest::newRow("duplicate") << Case::Duplicate << "Duplicate Text Box" << "TextBox(2)" << 1;
        QTest::newRow("paste a text box") << Case::PasteTextBox << "Paste Text Box" << "TextBox(2)" << 1;
        QTest::newRow("paste a picture box") << Case::PastePicture << "Paste Picture" << "Pict(1)" << 1;
        QTest::newRow("paste where two copies stand")
            << Case::PasteWherePlaceTakenTwice << "Paste Button" << "Button(2)" << 2;
        QTest::newRow("paste from the menu") << Case::PasteFromTheMenu << "Paste Button" << "Button(1)" << 1;
        // Its counter names member 0, which stands in use: the duplicate
        // takes member 1, and the counter follows it.
        QTest::newRow("duplicate the new document's picture box")
            << Case::DuplicateFirstPicture << "Duplicate Picture" << "Pict(1)" << 1;
        QTest::newRow("paste a label") << Case::PasteLabel << "Paste Label" << "Text(1)" << 1;
    }

    // Each is one step, named for it; Undo gives the document exactly as it
    // was before it and Redo as it was after, twice over, and the top bar
    // reads the selection as a click would. A paste or a duplicate adds a
    // control and moves none that was shown; the keyboard's focus follows
    // the selection that the step, its undo and its redo leave.
    void eachStepUndoneAndRedone()
    {
        QFETCH(Case, step);
        QFETCH(QString, name);
        QFETCH(QString, selected);
        QFETCH(int, steps);
        Editor editor;
        const Bounds copied = prepare(editor, step);
        frmDesign *doc = editor.document();
        mfrmMain *main = editor.main();
        const QString clipboardBefore = QGuiApplication::clipboard()->text();
        const int count = doc->history()->count();
        const DocumentState before = stateOf(doc);
        take(editor, step);
        const DocumentState after = stateOf(doc);
        QVERIFY(!after.sameContent(before));
        QCOMPARE(doc->history()->count(), count + 1);
        QCOMPARE(main->mnuEditUndo()->text(), QStringLiteral("&Undo ") + name);
        QCOMPARE(after.selection, selected);
        QCOMPARE(readoutText(main), clickReadout(editor));
        if (step != Case::Cut) {
            for (const DocumentState::Member &was : before.members) {
                if (!was.visible)
                    continue;
                const auto now = std::find_if(after.members.cbegin(), after.members.cend(),
                                              [&](const DocumentState::Member &m) { return m.name == was.name; });
                QVERIFY2(now != after.members.cend() && *now == was, qPrintable(was.name));
            }
            QCOMPARE(focusApartFromSelection(doc), QString());
        }
        if (!selected.isEmpty()) {
            // Where the copy stood, a grid step right and down for each
            // copy there already, with the copy's size and content.
            const Control *pasted = doc->selectedControl();
            QCOMPARE(boundsOf(pasted),
                     (Bounds{copied.left + float(steps) * gridStep, copied.top + float(steps) * gridStep, copied.width,
                             copied.height}));
            QVERIFY(pasted->isVisible());
            const auto copy = onClipboard();
            if (step == Case::Duplicate || step == Case::DuplicateFirstPicture) {
                // Duplicate leaves the clipboard as it was.
                QVERIFY(!copy);
                QCOMPARE(QGuiApplication::clipboard()->text(), clipboardBefore);
                if (step == Case::Duplicate)
                    QCOMPARE(members::Members::contentOf(pasted).toString(), QStringLiteral("abc"));
            } else {
                QVERIFY(copy);
                const QVariant content = members::Members::contentOf(pasted);
                if (copy->content.canConvert<TiledImage>())
                    QCOMPARE(content.value<TiledImage>().size(), copy->content.value<TiledImage>().size());
                else
                    QCOMPARE(content.toString(), copy->content.toString());
                QVERIFY(!content.toString().isEmpty() || content.canConvert<TiledImage>());
            }
        } else {
            // A cut leaves the control on the clipboard.
            const auto copy = onClipboard();
            QVERIFY(copy);
            QCOMPARE(copy->content.toString(), QStringLiteral("Stop"));
            QCOMPARE(copy->bounds, (ControlBounds{copied.left, copied.top, copied.width, copied.height}));
        }

        undo(editor);
        QCOMPARE(stateOf(doc), before);
        QCOMPARE(readoutText(main), clickReadout(editor));
        if (doc->selectedControl())
            QCOMPARE(focusApartFromSelection(doc), QString());
        QCOMPARE(main->mnuEditRedo()->text(), QStringLiteral("&Redo ") + name);
        redo(editor);
        QCOMPARE(stateOf(doc), after);
        QCOMPARE(readoutText(main), clickReadout(editor));
        if (doc->selectedControl())
            QCOMPARE(focusApartFromSelection(doc), QString());
        undo(editor);
        QCOMPARE(stateOf(doc), before);
        redo(editor);
        QCOMPARE(stateOf(doc), after);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // The content goes with the copy, a picture too, and the text for
    // other programs is the kind and the bounds as the top bar reads them.
    void clipboardHoldsTheControl()
    {
        Editor editor;
        editor.clickToolboxItem(QStringLiteral("Picture"));
        Control *pict = member(editor, "Pict", 0);
        static_cast<PictureBox *>(pict)->setPicture(picture(QSize(20, 10)));
        keys(editor, Qt::Key_C);
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data->hasFormat(QLatin1String(clipboard::mimeType)));
        QCOMPARE(data->text(), QStringLiteral("Picture ") + readoutOf(pict));
        keys(editor, Qt::Key_V);
        const auto *pasted = static_cast<PictureBox *>(member(editor, "Pict", 1));
        QCOMPARE(pasted->Picture().size(), QSize(20, 10));
        QCOMPARE(pasted->Picture().pixel(3, 3), qRgb(255, 0, 0));
        QCOMPARE(pasted->Picture().pixel(10, 8), qRgb(255, 255, 255));
    }

    void copyIsAFormOfOneWidget_data()
    {
        QTest::addColumn<QString>("caption"); // the toolbox's
        QTest::addColumn<QString>("pool");
        QTest::addColumn<QString>("className");
        QTest::newRow("text box") << "TextBox" << "TextBox" << "QLineEdit";
        QTest::newRow("button") << "Button" << "Button" << "QPushButton";
        QTest::newRow("label") << "Label" << "Text" << "QLabel";
        QTest::newRow("picture box") << "Picture" << "Pict" << "QLabel";
    }

    // What Copy puts in the editor's type is a `.ui` form that the format's
    // reader reads as any file: one widget of the copied control's pool and
    // class, its bounds to the half twip, its text or its picture.
    void copyIsAFormOfOneWidget()
    {
        QFETCH(QString, caption);
        QFETCH(QString, pool);
        QFETCH(QString, className);
        Editor editor;
        editor.clickToolboxItem(caption);
        Control *control = editor.document()->selectedControl();
        QVERIFY(control);
        if (auto *pict = qobject_cast<PictureBox *>(control))
            pict->setPicture(picture(QSize(20, 10)));
        else
            control->setProperty(pool == QLatin1String("TextBox") ? "Text" : "Caption", QStringLiteral("A & <b> \"é\""));
        control->Move(2872.5f, -7.5f, 1215, 495.5f);
        keys(editor, Qt::Key_C);
        const auto read = uiform::read(QGuiApplication::clipboard()->mimeData()->data(QLatin1String(clipboard::mimeType)));
        const auto *error = std::get_if<uiform::Error>(&read);
        QVERIFY2(!error, qPrintable(error ? error->message : QString()));
        const uiform::Form &form = std::get<uiform::Form>(read);
        QCOMPARE(form.widgets.size(), 1);
        const uiform::Widget &widget = form.widgets.front();
        QCOMPARE(widget.pool, pool);
        QCOMPARE(widget.className, className);
        QCOMPARE((Bounds{widget.left, widget.top, widget.width, widget.height}), (Bounds{2872.5f, -7.5f, 1215, 495.5f}));
        if (pool == QLatin1String("Pict")) {
            const QImage image = QImage::fromData(widget.picture, "PNG");
            QCOMPARE(image.size(), QSize(20, 10));
            QCOMPARE(image.pixel(3, 3), qRgb(255, 0, 0));
            QCOMPARE(widget.text, QString());
        } else {
            QCOMPARE(widget.text, QStringLiteral("A & <b> \"é\""));
            QVERIFY(widget.picture.isEmpty());
        }
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // A paste stays inside the document: from a place beyond its edge, and
    // against its far corner, where no step is left to take.
    void pasteKeptInside()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        editor.clickToolboxItem(QStringLiteral("Button"));
        Control *button = member(editor, "Button", 0);
        button->Move(doc->ScaleWidth() - button->Width(), doc->ScaleHeight() - button->Height());
        keys(editor, Qt::Key_C);
        keys(editor, Qt::Key_V);
        QCOMPARE(boundsOf(member(editor, "Button", 1)), boundsOf(button));

        button->Move(doc->ScaleWidth() + 5000, -700);
        editor.sizer()->AttachControl(button);
        keys(editor, Qt::Key_C);
        keys(editor, Qt::Key_V);
        QCOMPARE(boundsOf(member(editor, "Button", 2)),
                 (Bounds{doc->ScaleWidth() - button->Width(), 0, button->Width(), button->Height()}));
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    void hostileClipboard_data()
    {
        QTest::addColumn<QByteArray>("data"); // of the editor's type; none for text alone
        const Fragment button;
        QTest::newRow("text alone") << QByteArray();
        QTest::newRow("no XML") << QByteArray("\x01\x02 button");
        QTest::newRow("an older editor's copy")
            << QByteArray(R"({"kind":"button","left":240,"top":360,"width":1215,"height":495,"text":"Go"})");
        QTest::newRow("XML of another root") << QByteArray("<list><item>button</item></list>");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("a form of no widget")
            << QByteArray("<ui version=\"4.0\"><widget class=\"QWidget\" name=\"Fragment\"><property name=\"geometry\"><rect>"
                          "<x>0</x><y>0</y><width>0</width><height>0</height></rect></property></widget></ui>");
        QTest::newRow("unknown pool") << with(button, &Fragment::pool, QStringLiteral("Browser")).bytes();
        QTest::newRow("pool of another case") << with(button, &Fragment::pool, QStringLiteral("button")).bytes();
        QTest::newRow("pool of another class") << with(button, &Fragment::className, QStringLiteral("QLineEdit")).bytes();
        QTest::newRow("no width") << with(button, &Fragment::width, QString()).bytes();
        QTest::newRow("width below zero") << with(button, &Fragment::width, QStringLiteral("-1")).bytes();
        QTest::newRow("left beyond 32 bits") << with(button, &Fragment::left, QStringLiteral("4294967296")).bytes();
        QTest::newRow("top below 32 bits") << with(button, &Fragment::top, QStringLiteral("-4294967296")).bytes();
        QTest::newRow("height no number") << with(button, &Fragment::height, QStringLiteral("four hundred")).bytes();
        QTest::newRow("caption not text") << with(with(button, &Fragment::textTag, QStringLiteral("number")), &Fragment::text, QStringLiteral("12")).bytes();
        QTest::newRow("caption too long") << with(button, &Fragment::text, QString(70000, QLatin1Char('x'))).bytes();
        QTest::newRow("too large") << QByteArray(maxFragmentBytes + 1, ' ');
        QTest::newRow("two widgets")
            << with(button, &Fragment::inForm,
                    QByteArray("  <widget class=\"QPushButton\" name=\"second\"><property name=\"geometry\"><rect><x>0</x>"
                               "<y>0</y><width>8</width><height>8</height></rect></property></widget>\n"))
                   .bytes();
        QTest::newRow("a layout")
            << with(button, &Fragment::inForm, QByteArray("  <layout class=\"QVBoxLayout\" name=\"column\"/>\n")).bytes();
        QTest::newRow("a document type")
            << with(button, &Fragment::beforeUi, QByteArray("<!DOCTYPE ui [<!ENTITY go \"Go\">]>\n")).bytes();
        QTest::newRow("picture not base64") << Fragment::picturebox("*** not a picture ***").bytes();
        QTest::newRow("picture no PNG") << Fragment::picturebox(QByteArray("GIF89a").toBase64()).bytes();
        QTest::newRow("picture too wide") << Fragment::picturebox(pngOf(QSize(maxPictureSide + 1, 1))).bytes();
        QTest::newRow("picture cut short") << Fragment::picturebox(brokenPng(true).toBase64()).bytes();
        QTest::newRow("picture broken inside") << Fragment::picturebox(brokenPng(false).toBase64()).bytes();
    }

    // A clipboard with anything but a control of this editor pastes
    // nothing and says nothing, in the log or on the standard error, as it
    // changes and as a paste reads it. Paste stays off without the editor's
    // type, and comes on for the type alone: its data is read by the paste.
    void hostileClipboard()
    {
        QFETCH(QByteArray, data);
        Editor editor;
        frmDesign *doc = editor.document();
        editor.clickToolboxItem(QStringLiteral("Button"));
        const DocumentState before = stateOf(doc);
        const int steps = doc->history()->count();
        bool pasteOn = false;
        QStringList warnings;
        const QByteArray printed = standardErrorOf([&] {
            putOnClipboard(data);
            pasteOn = editor.main()->mnuEditPaste()->isEnabled();
            warnings = warningsOf([&] {
                keys(editor, Qt::Key_V);
                editor.main()->mnuEditPaste()->trigger();
                QMetaObject::invokeMethod(editor.main()->mnuEditPaste(), "triggered");
                settle();
            });
        });
        QCOMPARE(printed, QByteArray());
        QCOMPARE(pasteOn, !data.isNull());
        QCOMPARE(warnings, QStringList());
        QCOMPARE(stateOf(doc), before);
        QCOMPARE(doc->history()->count(), steps);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    void limitsBothWays_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("inside");
        // The largest float that a 32-bit edge holds, and 2,147,483,647,
        // which as a float is 2,147,483,648: no edge holds it.
        const Fragment button;
        for (const char *key : {"left", "top", "width", "height"}) {
            QTest::addRow("%s at the largest float an edge holds", key)
                << with(button, boundNamed(key), QStringLiteral("2147483520")).bytes() << true;
            QTest::addRow("%s at 2,147,483,647", key) << with(button, boundNamed(key), QStringLiteral("2147483647")).bytes() << false;
        }
        for (const char *key : {"left", "top"}) {
            QTest::addRow("%s at the least an edge holds", key)
                << with(button, boundNamed(key), QStringLiteral("-2147483648")).bytes() << true;
            QTest::addRow("%s at the float below it", key)
                << with(button, boundNamed(key), QStringLiteral("-2147483904")).bytes() << false;
        }
        QTest::newRow("height of none") << with(button, &Fragment::height, QStringLiteral("0")).bytes() << true;
        QTest::newRow("height below none") << with(button, &Fragment::height, QStringLiteral("-0.5")).bytes() << false;
        QTest::newRow("text at its longest") << with(button, &Fragment::text, QString(uiform::limits::maxTextLength, u'x')).bytes() << true;
        QTest::newRow("text beyond") << with(button, &Fragment::text, QString(uiform::limits::maxTextLength + 1, u'x')).bytes() << false;
        const int side = maxPictureSide;
        const QByteArray noisiest = pngBytes(noise(QSize(side, side)), 100).toBase64();
        QTest::newRow("picture at its largest, of noise") << Fragment::picturebox(noisiest).bytes() << true;
        QTest::newRow("picture higher") << Fragment::picturebox(pngOf(QSize(1, side + 1))).bytes() << false;
        // Grey, which a copy writes at 8 bits, and of a palette, as other
        // programs write a picture of few colours.
        QImage grey(side, side, QImage::Format_Grayscale8);
        for (int y = 0; y < side; ++y)
            std::fill_n(grey.scanLine(y), side, uchar(y / 16));
        QTest::newRow("picture at its largest, grey") << Fragment::picturebox(pngBytes(grey).toBase64()).bytes() << true;
        QImage palette = noise(QSize(40, 30)).convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
        QTest::newRow("picture of a palette") << Fragment::picturebox(pngBytes(palette).toBase64()).bytes() << true;
        const QByteArray small = button.bytes();
        QTest::newRow("data at its largest") << small + QByteArray(maxFragmentBytes - small.size(), ' ') << true;
        QTest::newRow("data beyond") << small + QByteArray(maxFragmentBytes - small.size() + 1, ' ') << false;
    }

    // Every limit of the clipboard, just inside and just outside: what is
    // inside pastes, and its copy, which carries exactly what the pasted
    // control holds, pastes again the same; what is outside pastes nothing.
    void limitsBothWays()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, inside);
        Editor editor;
        frmDesign *doc = editor.document();
        putOnClipboard(data);
        const DocumentState before = stateOf(doc);
        const int steps = doc->history()->count();
        keys(editor, Qt::Key_V);
        if (!inside) {
            QCOMPARE(stateOf(doc), before);
            QCOMPARE(doc->history()->count(), steps);
            return;
        }
        QCOMPARE(doc->history()->count(), steps + 1);
        const Control *first = doc->selectedControl();
        QVERIFY(first);
        keys(editor, Qt::Key_C);
        const QByteArray copied = QGuiApplication::clipboard()->mimeData()->data(QLatin1String(clipboard::mimeType));
        QVERIFY2(copied.size() <= maxFragmentBytes, qPrintable(QString::number(copied.size())));
        const auto copy = onClipboard();
        QVERIFY(copy);
        QCOMPARE(copy->bounds, ControlBounds::of(first));
        QVERIFY(editor.main()->mnuEditPaste()->isEnabled());
        keys(editor, Qt::Key_V);
        QCOMPARE(doc->history()->count(), steps + 2);
        const Control *second = doc->selectedControl();
        QVERIFY(second && second != first);
        QCOMPARE(second->Width(), first->Width());
        QCOMPARE(second->Height(), first->Height());
        const QVariant content = members::Members::contentOf(first);
        if (content.canConvert<TiledImage>()) {
            // The picture pasted is the file's, as Qt's own reader reads it.
            const QByteArray png = QByteArray::fromBase64(data.mid(data.indexOf("<cstring>") + 9).split('<').front());
            QCOMPARE(imageOf(content.value<TiledImage>()), QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32));
            QCOMPARE(imageOf(members::Members::contentOf(second).value<TiledImage>()), imageOf(content.value<TiledImage>()));
        } else {
            QCOMPARE(members::Members::contentOf(second), content);
        }
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // A control pasted at the largest width an edge holds: a nudge that
    // would widen it beyond, to a float no edge holds, leaves it as it was,
    // a move keeps it within, and its copy pastes again.
    void nudgesKeepWhatTheClipboardCarries()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        putOnClipboard(with(Fragment(), &Fragment::width, QStringLiteral("2147483520")).bytes());
        keys(editor, Qt::Key_V);
        Control *pasted = doc->selectedControl();
        QVERIFY(pasted);
        const int steps = doc->history()->count();
        keys(editor, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(pasted->Width(), 2147483520.0f);
        QCOMPARE(doc->history()->count(), steps);
        keys(editor, Qt::Key_Right, Qt::NoModifier);
        QCOMPARE(pasted->Left(), gridStep);
        QCOMPARE(pasted->Width(), 2147483520.0f);
        keys(editor, Qt::Key_C);
        QVERIFY(onClipboard());
        keys(editor, Qt::Key_V);
        QCOMPARE(doc->history()->count(), steps + 2);
        QCOMPARE(doc->selectedControl()->Width(), 2147483520.0f);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // Copy, Cut and Duplicate need a selected control, Paste a control on
    // the clipboard, and every entry is off while a button is held.
    void entriesOnAndOff()
    {
        Editor editor;
        mfrmMain *main = editor.main();
        const QList<QAction *> selectionEntries{main->mnuEditCut(), main->mnuEditCopy(), main->mnuEditDuplicate()};
        input::click(editor.document(), QPoint(4, 4));
        settle();
        for (QAction *entry : selectionEntries)
            QVERIFY2(!entry->isEnabled(), qPrintable(entry->text()));
        QVERIFY(!main->mnuEditPaste()->isEnabled());

        editor.clickToolboxItem(QStringLiteral("Button"));
        settle();
        for (QAction *entry : selectionEntries)
            QVERIFY2(entry->isEnabled(), qPrintable(entry->text()));
        QVERIFY(!main->mnuEditPaste()->isEnabled());
        keys(editor, Qt::Key_C);
        QVERIFY(main->mnuEditPaste()->isEnabled());

        // A press that may still become a drag, then the drag itself.
        Control *button = member(editor, "Button", 0);
        input::press(button, onBody);
        settle();
        const DocumentState pressed = stateOf(editor.document());
        for (QAction *entry : main->mnuEdit()->actions())
            QVERIFY2(!entry->isEnabled() || entry->isSeparator(), qPrintable(entry->text()));
        input::move(button, onBody + QPoint(30, 20));
        for (Qt::Key key : {Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_D, Qt::Key_Z, Qt::Key_Y})
            keys(editor, key);
        for (QAction *entry : main->mnuEdit()->actions())
            entry->trigger();
        settle();
        QVERIFY(editor.sizer()->Dragging());
        QCOMPARE(editor.document()->history()->count(), 1);
        QCOMPARE(stateOf(editor.document()).members, pressed.members);
        input::release(button, onBody + QPoint(30, 20));
        settle();
        QCOMPARE(editor.document()->history()->count(), 2);
        for (QAction *entry : selectionEntries + QList<QAction *>{main->mnuEditUndo(), main->mnuEditPaste()})
            QVERIFY2(entry->isEnabled(), qPrintable(entry->text()));

        // Paste needs a document to paste into.
        main->mnuFileClose()->trigger();
        settle();
        QVERIFY(!main->mnuEditPaste()->isEnabled());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }
};

QTEST_MAIN(EditMenuTest)
#include "tst_editmenu.moc"

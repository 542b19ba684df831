/*
 * Checks that a form survives the way from the document to a file and back, and that a form the
 * pools cannot hold is refused with a message and a line. The save cases drive a real Editor: the
 * document is filled, saveTo writes it, openFile reads it into a second document, and the two are
 * compared. The other cases skip the disk and hand a uiform::Form straight to formfile::build; one
 * of them reads it back with formfile::formOf. Data rows carry functions, pictures or forms.
 */
#include "documentstate.h"
#include "errorsink.h"
#include "pictures.h"
#include "testsupport.h"

#include "document/formfile.h"
#include "document/frmDesign.h"
#include "format/limits.h"
#include "platform/controls/control.h"
#include "platform/painting/tiledimage.h"
#include "shell/documentfiles.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <functional>

using namespace platform;

namespace {

using Build = std::function<void(frmDesign *)>;

// Member 0 of a pool can be asked for before anything is placed, as rows do with Pict(0) on a new
// document. Higher indices need an addControl first, because the callers use the result without a
// null check.
Control *member(frmDesign *doc, const char *pool, int index)
{
    return doc->Member(QLatin1String(pool), index);
}

void setContent(frmDesign *doc, const char *pool, int index, const QVariant &content)
{
    members::Members::setContent(member(doc, pool, index), content);
}

// A null receiver covers pending deletions of objects in general. They otherwise wait for control
// to return to an event loop, so a deleted member could still exist when the next step looks at
// the document.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TiledImage drawnPicture()
{
    TiledImage picture(QSize(70, 40), qRgb(255, 255, 255));
    picture.draw(QRect(0, 0, 70, 40), [](QPainter &painter) {
        painter.fillRect(10, 5, 30, 20, QColor(0, 128, 128));
        painter.fillRect(45, 20, 20, 15, QColor(200, 30, 30));
    });
    return picture;
}

// Each colour here has equal red, green and blue: 255, 90 and 200. A single tinted pixel would
// rule out the Grayscale8 that picturesAsSaved expects for it.
TiledImage greyPicture()
{
    TiledImage picture(QSize(50, 30), qRgb(255, 255, 255));
    picture.draw(QRect(0, 0, 50, 30), [](QPainter &painter) {
        painter.fillRect(5, 5, 20, 20, QColor(90, 90, 90));
        painter.setPen(QColor(200, 200, 200));
        painter.drawLine(0, 29, 49, 0);
    });
    return picture;
}

// A picture as another program gave it to a paste: every pixel its own.
TiledImage noisePicture()
{
    const QImage image = noise(QSize(96, 80));
    TiledImage picture(image.size(), qRgb(255, 255, 255));
    picture.draw(image.rect(), [&](QPainter &painter) { painter.drawImage(0, 0, image); });
    return picture;
}

} // namespace

Q_DECLARE_METATYPE(Build)
Q_DECLARE_METATYPE(uiform::Form)
Q_DECLARE_METATYPE(TiledImage)

// A document saved and opened again is the document that was saved, whole:
// counters, members with their bounds to the twip, visibility and content,
// the tab order and the stacking; its history starts empty and unmodified,
// and saving it gives the bytes it was opened from.
class FormFileTest : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<Build>("build");
        QTest::newRow("new") << Build([](frmDesign *) {});
        QTest::newRow("every kind, twice") << Build([](frmDesign *doc) {
            for (int round = 0; round < 2; ++round) {
                for (const char *kind : {"textbox", "button", "text", "picture"})
                    doc->addControl(QLatin1String(kind));
            }
        });
        QTest::newRow("deleted members and the counters of the deletions") << Build([](frmDesign *doc) {
            for (int i = 0; i < 4; ++i)
                doc->addControl(QStringLiteral("button"));
            // AttachControl picks what DeleteCtrl removes. Of buttons 0 to 3, number 3 goes first
            // and then number 1, which leaves Button(0) and Button(2) under a counter of 2: a gap
            // in the indices that numbering afresh from the file's order would close.
            doc->Sizer()->AttachControl(member(doc, "Button", 3));
            doc->DeleteCtrl(); // the counter back to 3
            doc->Sizer()->AttachControl(member(doc, "Button", 1));
            doc->DeleteCtrl(); // Button(1) gone, the counter at 2
            doc->addControl(QStringLiteral("text"));
            // No AttachControl is needed here, since the placement leaves the new label selected.
            doc->DeleteCtrl(); // member 0 cleared and hidden, the counter at 0
            settle();
        });
        QTest::newRow("a deletion undone: the member back in its tab place") << Build([](frmDesign *doc) {
            for (int i = 0; i < 3; ++i)
                doc->addControl(QStringLiteral("textbox"));
            doc->Sizer()->AttachControl(member(doc, "TextBox", 1));
            doc->DeleteCtrl();
            // Pending deletions run before the undo, so the undo has to bring TextBox(1) back
            // without the old object, between 0 and 2.
            settle();
            doc->history()->undo();
        });
        QTest::newRow("hidden members") << Build([](frmDesign *doc) {
            doc->addControl(QStringLiteral("button"));
            doc->addControl(QStringLiteral("button"));
            member(doc, "Button", 1)->setVisible(false);
            member(doc, "Pict", 0)->setVisible(false);
        });
        QTest::newRow("captions with markup, quotes and other scripts") << Build([](frmDesign *doc) {
            doc->addControl(QStringLiteral("button"));
            doc->addControl(QStringLiteral("text"));
            doc->addControl(QStringLiteral("textbox"));
            doc->addControl(QStringLiteral("text"));
            setContent(doc, "Button", 0, QStringLiteral("&Save && <go> \"now\" 'or' later"));
            setContent(doc, "Text", 0, QStringLiteral("Größe · Размер · 大きさ · حجم 😀"));
            // Written unescaped, this would close the widget's element and open a property of its
            // own; ]]> would end a CDATA section, and &amp; has to come back as five characters,
            // not as a lone ampersand.
            setContent(doc, "TextBox", 0, QStringLiteral("</widget><property name=\"x\">]]>&amp;"));
            setContent(doc, "Text", 1, QStringLiteral("  two spaces,\na line and a\ttab  "));
        });
        QTest::newRow("bounds on half pixels and at the far edges") << Build([](frmDesign *doc) {
            doc->addControl(QStringLiteral("button"));
            doc->addControl(QStringLiteral("text"));
            // At 96 dpi a pixel is 15 twips, so 2872.5 is 191.5 pixels. A float holds the values
            // here and in the next line exactly, so a difference after reading comes from the file
            // and not from the literals.
            member(doc, "Button", 0)->Move(2872.5f, 2085.25f, 1215.75f, 7.5f);
            member(doc, "Text", 0)->Move(-120000.5f, 1.0e9f, 0.0f, 33.125f);
        });
        QTest::newRow("a picture") << Build([](frmDesign *doc) {
            setContent(doc, "Pict", 0, QVariant::fromValue(drawnPicture()));
        });
        QTest::newRow("stacking after a paste") << Build([](frmDesign *doc) {
            doc->addControl(QStringLiteral("button"));
            doc->addControl(QStringLiteral("text"));
            doc->Sizer()->AttachControl(member(doc, "Button", 0));
            doc->duplicateSelection();
            doc->addControl(QStringLiteral("picture"));
            doc->Sizer()->AttachControl(member(doc, "Text", 0));
            doc->duplicateSelection();
        });
    }
    void roundTrip()
    {
        QFETCH(Build, build);
        Editor editor;
        QTemporaryDir dir;
        frmDesign *doc = editor.document();
        editor.main()->mnuFileNew()->trigger(); // the first stays, not replaced by the open
        doc = editor.document();
        build(doc);
        // A build can end with a control selected, and equality of two DocumentStates takes in the
        // selection as well as the content. The handles go first so that the snapshot matches a
        // document fresh from a file.
        doc->Sizer()->HideHandles();
        const DocumentState saved = stateOf(doc);
        const QByteArray bytes = DocumentFiles::bytesOf(doc);
        // A second writing must give the same bytes: writing neither alters the document nor
        // depends on something that varies from call to call.
        QCOMPARE(DocumentFiles::bytesOf(doc), bytes);

        const QString path = dir.filePath(QStringLiteral("form.ui"));
        QString why;
        QVERIFY2(editor.main()->files()->saveTo(doc, path, &why), qPrintable(why));
        frmDesign *opened = editor.main()->files()->openFile(path);
        QVERIFY(opened);
        // Had openFile handed back the document still open, the comparisons below would hold a
        // document against itself.
        QVERIFY(opened != doc);
        QCOMPARE(stateOf(opened), saved);
        QCOMPARE(opened->history()->count(), 0);
        QVERIFY(!DocumentFiles::isModified(opened));
        QVERIFY(!opened->subWindow()->isWindowModified());
        QCOMPARE(DocumentFiles::bytesOf(opened), bytes);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // A picture saved and opened again is the same pixels. Written on white
    // as it is read back, it needs no alpha channel, and a grey one is
    // written in grey.
    void picturesAsSaved_data()
    {
        QTest::addColumn<TiledImage>("picture");
        QTest::addColumn<int>("written"); // the format Qt's reader reads the file's PNG in
        QTest::newRow("drawn in colours") << drawnPicture() << int(QImage::Format_RGB32);
        QTest::newRow("grey") << greyPicture() << int(QImage::Format_Grayscale8);
        QTest::newRow("every pixel its own") << noisePicture() << int(QImage::Format_RGB32);
    }
    // The file is looked at twice: first the stored PNG itself, for its format, then the document
    // the editor opens from it, for its pixels. Either could be wrong while the other is right, as
    // with a grey picture stored in colour.
    void picturesAsSaved()
    {
        QFETCH(TiledImage, picture);
        QFETCH(int, written);
        Editor editor;
        QTemporaryDir dir;
        frmDesign *doc = editor.document();
        setContent(doc, "Pict", 0, QVariant::fromValue(picture));
        const QString path = dir.filePath(QStringLiteral("picture.ui"));
        QString why;
        QVERIFY2(editor.main()->files()->saveTo(doc, path, &why), qPrintable(why));

        const auto read = uiform::readFile(path);
        QVERIFY(std::holds_alternative<uiform::Form>(read));
        QByteArray png = std::get<uiform::Form>(read).widgets.front().picture;
        QBuffer buffer(&png);
        // The buffer may be unopened, as the reader opens its device itself. imageFormat goes by
        // the PNG's header without decoding the pixels; an alpha channel would show as another
        // format than RGB32.
        QImageReader reader(&buffer, "PNG");
        QCOMPARE(int(reader.imageFormat()), written);

        frmDesign *opened = editor.main()->files()->openFile(path);
        QVERIFY(opened);
        const QVariant back = members::Members::contentOf(member(opened, "Pict", 0));
        QCOMPARE(imageOf(back.value<TiledImage>()), imageOf(picture));
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // What the document keeps of another tool's form: the objects' names,
    // the properties it does not use, the form's own; written back as read.
    void keptAsRead()
    {
        Editor editor;
        uiform::Form form;
        form.objectName = QStringLiteral("Dialog");
        form.title = QStringLiteral("Settings");
        form.width = 400;
        form.height = 300;
        form.kept = {{QStringLiteral("styleSheet"), "<property name=\"styleSheet\"><string>x</string></property>", 2}};
        // A false own marks the widget as another tool's. No index is set: build numbers each pool
        // in the order of the widgets, so okButton becomes Button(0) and cancelButton Button(1).
        auto widget = [](const char *cls, const char *pool, const char *name, float left) {
            uiform::Widget w;
            w.className = QLatin1String(cls);
            w.pool = QLatin1String(pool);
            w.objectName = QLatin1String(name);
            w.own = false;
            w.left = left;
            w.top = 150;
            w.width = 1200;
            w.height = 450;
            w.text = QLatin1String(name);
            return w;
        };
        form.widgets = {widget("QPushButton", "Button", "okButton", 150), widget("QLabel", "Text", "caption", 1500),
                        widget("QPushButton", "Button", "cancelButton", 3000)};
        form.widgets[0].kept = {{QStringLiteral("toolTip"), "<property name=\"toolTip\"><string>Go</string></property>", 1}};
        // The tab order runs against the order of the widgets and leaves caption out, so working
        // it out from the widgets would not give the same list back.
        form.tabstops = {QStringLiteral("cancelButton"), QStringLiteral("okButton")};

        auto *doc = new frmDesign;
        QVERIFY(!formfile::build(*doc, form));
        editor.main()->openDocument(doc);
        QCOMPARE(doc->ButtonCount(), 2);
        QCOMPARE(doc->TextCount(), 1);
        QCOMPARE(doc->TextBoxCount(), 0);
        QCOMPARE(member(doc, "Button", 1)->property("Caption").toString(), QStringLiteral("cancelButton"));
        // Members 0 the form does not hold stand hidden and are not written.
        QVERIFY(!member(doc, "Pict", 0)->Visible());
        QVERIFY(!member(doc, "TextBox", 0)->Visible());

        const uiform::Form back = formfile::formOf(*doc);
        QCOMPARE(back.objectName, form.objectName);
        QCOMPARE(back.title, form.title);
        QCOMPARE(back.kept, form.kept);
        // The tab order and the counters as the file had them: the next open
        // gives the same.
        QCOMPARE(back.tabstops, form.tabstops);
        QVERIFY(back.counters.isEmpty());
        QCOMPARE(back.widgets.size(), form.widgets.size());
        for (qsizetype i = 0; i < form.widgets.size(); ++i) {
            uiform::Widget expected = form.widgets.at(i);
            // The form given to build set no indices, while formOf fills them in. The index is
            // taken over here to compare the remaining fields, and the line after the loop checks
            // one by value: cancelButton is the third widget but the second button, hence 1.
            expected.index = back.widgets.at(i).index;
            QCOMPARE(back.widgets.at(i), expected);
        }
        QCOMPARE(back.widgets.at(2).index, 1);

        // A button placed takes index 2, written as the editor's own: the
        // file's order would number the others after it, so the buttons are
        // written with their indices, and the counters with them.
        doc->addControl(QStringLiteral("button"));
        const uiform::Form placed = formfile::formOf(*doc);
        for (const uiform::Widget &w : placed.widgets)
            QCOMPARE(w.own, w.pool == QLatin1String("Button"));
        QCOMPARE(placed.counters.size(), 4);
    }

    // Forms the pools cannot hold open nothing, with the widget's line.
    void refused_data()
    {
        QTest::addColumn<uiform::Form>("form");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("line");
        auto one = [](const char *pool, int index, float left, int line) {
            uiform::Widget w;
            w.className = QStringLiteral("QPushButton");
            w.pool = QLatin1String(pool);
            w.objectName = QStringLiteral("w%1").arg(line);
            w.index = index;
            w.left = left;
            w.width = 100;
            w.height = 100;
            w.line = line;
            return w;
        };
        uiform::Form twice;
        twice.widgets = {one("Button", 2, 0, 7), one("Button", 2, 0, 12)};
        QTest::newRow("two members of one index") << twice << "two controls are Button(2)" << 12;
        uiform::Form unknown;
        unknown.widgets = {one("Slider", 0, 0, 9)};
        QTest::newRow("no pool of the editor") << unknown << "is no control this editor shows" << 9;
        uiform::Form far;
        // 40000 is past 32767, the largest value of the int16_t that tst_history.cpp compares the
        // counters with.
        far.widgets = {one("Text", 40000, 0, 5)};
        QTest::newRow("an index beyond the counters") << far << "out of range" << 5;
        uiform::Form nan;
        // Ordered comparisons with NaN are false, so a check of the form value > limit alone would
        // let it through.
        nan.widgets = {one("Text", 1, std::numeric_limits<float>::quiet_NaN(), 4)};
        QTest::newRow("bounds that are no number") << nan << "beyond what a control holds" << 4;
        uiform::Form sameName;
        sameName.widgets = {one("Button", 1, 0, 3), one("Button", 2, 0, 3)};
        QTest::newRow("two widgets of one name") << sameName << "two controls are named" << 3;
        // Pictures another program could have written: refused with the
        // format's message, and not a word from the PNG library.
        auto picture = [&](const QByteArray &png) {
            uiform::Widget w = one("Pict", 1, 0, 6);
            w.className = QStringLiteral("QLabel");
            w.picture = png;
            uiform::Form f;
            f.widgets = {w};
            return f;
        };
        const char *noPicture = "is no PNG picture of at most";
        QTest::newRow("a picture cut short") << picture(brokenPng(true)) << noPicture << 6;
        QTest::newRow("a picture broken inside") << picture(brokenPng(false)) << noPicture << 6;
        QTest::newRow("a picture of no PNG") << picture(QByteArrayLiteral("GIF89a")) << noPicture << 6;
        // One pixel over the longest side allowed and a single pixel high: a whole PNG that fails
        // by its width alone.
        QImage wide(uiform::limits::maxPictureSide + 1, 1, QImage::Format_RGB32);
        wide.fill(Qt::white);
        QTest::newRow("a picture too wide") << picture(pngBytes(wide)) << noPicture << 6;
    }
    void refused()
    {
        QFETCH(uiform::Form, form);
        QFETCH(QString, message);
        QFETCH(int, line);
        frmDesign doc;
        std::optional<uiform::Error> error;
        QStringList warnings;
        // A library may write to the standard error stream directly while Qt reports through its
        // message handler, so build runs inside both captures at once. The lambdas assign to the
        // locals by reference, which leaves error and warnings readable afterwards.
        const QByteArray printed = standardErrorOf([&] { warnings = warningsOf([&] { error = formfile::build(doc, form); }); });
        QCOMPARE(printed, QByteArray());
        QCOMPARE(warnings, QStringList());
        QVERIFY(error);
        QVERIFY2(error->message.contains(message), qPrintable(error->message));
        QCOMPARE(error->line, line);
    }
};

QTEST_MAIN(FormFileTest)
#include "tst_formfile.moc"

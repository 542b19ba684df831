/*
 * Measures saving and opening forms made up of many buttons, and writes the form files that an
 * open driven from outside works on. For the save figures a spread document is saved, unloaded and
 * opened again from its file, then flattened into plain rows before any clock starts. Each round
 * times Ctrl+S in the editor and then a minimal writer fed with those rows, and the two files must
 * match byte for byte before a ratio is printed. The order and form of every element in the
 * minimal writer therefore follow the editor's save, and a change to the one needs the same change
 * in the other. Documents are unloaded between the steps, so that a later open does not meet an
 * earlier copy.
 */
#include "figures.h"
#include "session.h"

#include "../common/stats.h"
#include "document/formfile.h"
#include "document/frmDesign.h"
#include "format/geometry.h"
#include "shell/documentfiles.h"
#include "shell/mfrmMain.h"

#include "platform/controls/control.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QTest>
#include <QWindow>
#include <QXmlStreamWriter>
#include <valgrind/callgrind.h>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// A form of `controls` buttons spread over the document, as a save of a
// large layout writes it, opened into a document of its own.
frmDesign *openSpread(EditorSession &session, int controls, const QString &path)
{
    frmDesign *doc = session.newDocument();
    for (int i = 1; i < controls; ++i)
        doc->addControl(QStringLiteral("Button"));
    spreadOut(doc);
    QString why;
    if (!session.main()->files()->saveTo(doc, path, &why))
        qFatal("the benchmark's form was not saved: %s", qPrintable(why));
    // The document built here is dropped, so that the one returned has been read from the file at
    // `path`.
    doc->Unload();
    session.settle();
    frmDesign *opened = session.main()->files()->openFile(path);
    if (!opened)
        qFatal("the benchmark's form did not open");
    session.maximise(opened);
    return opened;
}

// What the bare program knows of a form: plain rows, taken from the
// editor's description of the document before the clock starts.
struct BareWidget {
    QString className, name, pool;
    int index = 0;
    // Written as the geometry rectangle for every widget, also for one whose exact bounds follow
    // in `twips`.
    uiform::geometry::Pixels pixels;
    bool frame = false, readOnly = false, hidden = false;
    // Bounds in twips where the pixels do not hold them, else empty.
    QStringList twips;
};
struct BareForm {
    QString name;
    int width = 0, height = 0;
    // Pool name and count, in the order in which bareSave writes them.
    QList<std::pair<QString, int>> counters;
    QList<BareWidget> widgets;
    QStringList tabstops;
};

// The rows of a benchmark's document: controls without text, picture or
// kept properties, each at whole pixels, which the bare program writes as
// the editor does.
BareForm bareFormOf(const frmDesign &doc)
{
    const uiform::Form form = formfile::formOf(doc);
    // Initialised by position: the empty braces stand for `widgets`, which the loop below fills,
    // so a field added to BareForm must be matched here.
    BareForm bare{form.objectName, form.width, form.height, form.counters, {}, form.tabstops};
    for (const uiform::Widget &w : form.widgets) {
        const uiform::geometry::Pixels pixels = uiform::geometry::pixelsOf(w.left, w.top, w.width, w.height);
        // Stops the run at once, since bareSave would leave these parts out and the two files
        // could no longer be equal.
        if (!w.text.isEmpty() || !w.picture.isEmpty() || !w.kept.isEmpty() || !w.own || w.index < 0)
            qFatal("the benchmark's document holds what the bare program does not write");
        QStringList twips;
        // Only bounds that whole pixels would lose get the second, exact form; the list then holds
        // left, top, width and height in that order, and bareSave reads it by index.
        if (!uiform::geometry::holdsExactly(pixels, w.left, w.top, w.width, w.height)) {
            for (const float value : {w.left, w.top, w.width, w.height}) {
                char buffer[64];
                // Without a precision this gives the shortest digits that read back as the same
                // float, never with an exponent: 1507.5 becomes "1507.5". The 64 characters hold
                // any finite float in this form.
                const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
                twips.append(QString::fromLatin1(buffer, end - buffer));
            }
        }
        // Frame and read-only are not read from the widget but follow from its pool; `hidden` is
        // the inverse of `visible`.
        bare.widgets.append({w.className, w.objectName, w.pool, w.index, pixels, w.pool == QLatin1String("Pict"),
                             w.pool == QLatin1String("TextBox"), !w.visible, twips});
    }
    return bare;
}

// The bare program's save: the same file, written with QXmlStreamWriter
// through QSaveFile.
void bareSave(const QString &path, const BareForm &form)
{
    // QSaveFile writes to a temporary file that takes the place of `path` only at commit(), so the
    // bare figure includes that replacement too.
    QSaveFile file(path);
    file.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    // One space for each level; the indentation is part of the bytes compared.
    xml.setAutoFormattingIndent(1);
    auto property = [&](const QString &name, const QString &type, const QString &value, bool dynamic) {
        xml.writeStartElement(QStringLiteral("property"));
        xml.writeAttribute(QStringLiteral("name"), name);
        // The attribute has to come before the value, because QXmlStreamWriter takes attributes
        // only directly after a start element.
        if (dynamic)
            xml.writeAttribute(QStringLiteral("stdset"), QStringLiteral("0"));
        xml.writeTextElement(type, value);
        xml.writeEndElement();
    };
    // Opens two elements, the property and its rect, and closes both, so a caller stays at the
    // level it was on.
    auto geometry = [&](int x, int y, int width, int height) {
        xml.writeStartElement(QStringLiteral("property"));
        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("geometry"));
        xml.writeStartElement(QStringLiteral("rect"));
        xml.writeTextElement(QStringLiteral("x"), QString::number(x));
        xml.writeTextElement(QStringLiteral("y"), QString::number(y));
        xml.writeTextElement(QStringLiteral("width"), QString::number(width));
        xml.writeTextElement(QStringLiteral("height"), QString::number(height));
        xml.writeEndElement();
        xml.writeEndElement();
    };
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("ui"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("4.0"));
    xml.writeTextElement(QStringLiteral("class"), form.name);
    xml.writeStartElement(QStringLiteral("widget"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("QWidget"));
    xml.writeAttribute(QStringLiteral("name"), form.name);
    geometry(0, 0, form.width, form.height);
    // The pool name goes into the property's name: a pool "Button" gives oxbeamButtonCount. These
    // belong to the form's own widget and come before its children.
    for (const auto &[pool, count] : form.counters)
        property(QStringLiteral("oxbeam%1Count").arg(pool), QStringLiteral("number"), QString::number(count), true);
    for (const BareWidget &w : form.widgets) {
        xml.writeStartElement(QStringLiteral("widget"));
        xml.writeAttribute(QStringLiteral("class"), w.className);
        xml.writeAttribute(QStringLiteral("name"), w.name);
        geometry(w.pixels.x, w.pixels.y, w.pixels.width, w.pixels.height);
        if (w.frame)
            property(QStringLiteral("frameShape"), QStringLiteral("enum"), QStringLiteral("QFrame::Box"), false);
        if (w.readOnly)
            property(QStringLiteral("readOnly"), QStringLiteral("bool"), QStringLiteral("true"), false);
        if (w.hidden)
            property(QStringLiteral("visible"), QStringLiteral("bool"), QStringLiteral("false"), true);
        // Written out by hand, as the `property` helper has no way to put the notr attribute on
        // the inner string element.
        xml.writeStartElement(QStringLiteral("property"));
        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("oxbeamPool"));
        xml.writeAttribute(QStringLiteral("stdset"), QStringLiteral("0"));
        xml.writeStartElement(QStringLiteral("string"));
        xml.writeAttribute(QStringLiteral("notr"), QStringLiteral("true"));
        xml.writeCharacters(w.pool);
        xml.writeEndElement();
        xml.writeEndElement();
        property(QStringLiteral("oxbeamIndex"), QStringLiteral("number"), QString::number(w.index), true);
        // Left out altogether when the pixels are exact, so the indices below are reached only
        // with four entries present.
        if (!w.twips.isEmpty()) {
            xml.writeStartElement(QStringLiteral("property"));
            xml.writeAttribute(QStringLiteral("name"), QStringLiteral("oxbeamTwips"));
            xml.writeAttribute(QStringLiteral("stdset"), QStringLiteral("0"));
            xml.writeStartElement(QStringLiteral("rectf"));
            xml.writeTextElement(QStringLiteral("x"), w.twips[0]);
            xml.writeTextElement(QStringLiteral("y"), w.twips[1]);
            xml.writeTextElement(QStringLiteral("width"), w.twips[2]);
            xml.writeTextElement(QStringLiteral("height"), w.twips[3]);
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    // Closes the form's widget, which makes the tab stops, resources and connections its siblings
    // under the ui element.
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("tabstops"));
    for (const QString &name : form.tabstops)
        xml.writeTextElement(QStringLiteral("tabstop"), name);
    xml.writeEndElement();
    xml.writeEmptyElement(QStringLiteral("resources"));
    xml.writeEmptyElement(QStringLiteral("connections"));
    xml.writeEndElement();
    xml.writeEndDocument();
    // Puts the finished file in place; without this call QSaveFile would discard what was written.
    file.commit();
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Moves the document's buttons onto a lattice that fills it, each cell a
// little larger than its button, so that every control shows.
void fillWithButtons(frmDesign *doc, int controls)
{
    // Tops the document up from the buttons it already has, so a count that is already reached
    // adds none.
    for (int i = doc->ButtonCount(); i < controls; ++i)
        doc->addControl(QStringLiteral("Button"));
    // With no controls `rows` would come out as 0 and the cell height would divide by it.
    if (controls == 0)
        return;
    const double aspect = double(doc->width()) / std::max(1, doc->height());
    // Columns are chosen in proportion to the document's shape, so that cells come out about
    // square: 1000 buttons on 1600 by 1000 have an aspect of 1.6, and the root of 1600 gives 40
    // columns.
    const int columns = std::max(1, int(std::ceil(std::sqrt(controls * aspect))));
    // Rounds up so that a last, partly filled row is counted: (1000 + 39) / 40 is 25, and 41
    // buttons in 40 columns take 2 rows.
    const int rows = (controls + columns - 1) / columns;
    // The multiplication comes before the integer division, which then drops less: 1600 * 15 / 40
    // is 600.
    const float cellWidth = float(doc->width() * 15 / columns);
    const float cellHeight = float(doc->height() * 15 / rows);
    for (int i = 0; i < controls; ++i) {
        platform::Control *c = doc->Member(QStringLiteral("Button"), i);
        // Both index operations are on integers and fill row by row: with 40 columns and cells of
        // 600, button 41 goes to column 1 of row 1, at 600, 600, and is 480 wide. The remaining
        // fifth of the cell is the gap to its neighbour.
        c->Move(float(i % columns) * cellWidth, float(i / columns) * cellHeight, cellWidth * 0.8f, cellHeight * 0.8f);
    }
}

} // namespace

namespace figures {

void openUnderCallgrind(const QString &path)
{
    EditorSession session;
    CALLGRIND_ZERO_STATS;
    // A toggle flips the state, so the run has to start with collection off (callgrind's
    // --collect-atstart=no) for this one to switch it on and the next to switch it off. The
    // session's own start stays uncounted.
    CALLGRIND_TOGGLE_COLLECT;
    frmDesign *doc = session.main()->files()->openFile(path);
    // Inside the counted part, so that the work the open leaves to the event loop, the first paint
    // included, is counted with it.
    session.settle();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("open");
    if (!doc)
        qFatal("the form did not open");
}

int writeOpenForms(const QString &directory, const QList<int> &counts)
{
    EditorSession session;
    for (const int controls : counts) {
        frmDesign *doc = session.newDocument();
        // Comes before the filling, which takes its lattice from the document's width and height
        // at that moment.
        session.maximise(doc);
        fillWithButtons(doc, controls);
        const QString path = QDir(directory).filePath(QStringLiteral("open%1.ui").arg(controls));
        QString why;
        // The first failed save ends the run with 1, leaving the files of earlier counts in place.
        if (!session.main()->files()->saveTo(doc, path, &why)) {
            std::fprintf(stderr, "oxbeam_bench: %s\n", qPrintable(why));
            return 1;
        }
        doc->Unload();
        session.settle();
    }
    return 0;
}

// Ctrl+S of a document of 1,000 and 5,000 buttons, from the key to the file
// committed, against the bare program's save of the same file, byte for
// byte, taking turns; and opening the file, in process, from the call to
// the document shown, with no target here.
void files(int rounds)
{
    EditorSession session;
    const std::string display = EditorSession::display();
    // Lives through both sizes and removes its files when the function returns; bare.ui is written
    // anew by every save.
    QTemporaryDir dir;
    for (const int controls : {1000, 5000}) {
        const QString path = dir.filePath(QStringLiteral("form%1.ui").arg(controls));
        frmDesign *doc = openSpread(session, controls, path);
        QWindow *window = session.main()->windowHandle();
        // Declared inside the loop, so that samples of 1,000 and 5,000 controls never mix.
        std::vector<double> editor, bare, open;
        // Taken once, outside the clock, so that the bare figure holds the writing alone and not
        // the reading of the document.
        const BareForm bareForm = bareFormOf(*doc);
        const QString barePath = dir.filePath(QStringLiteral("bare.ui"));
        for (int round = 0; round < rounds; ++round) {
            QElapsedTimer clock;
            clock.start();
            // QTest delivers the key before it returns, so the time covers all that the editor
            // does while handling it.
            QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
            editor.push_back(double(clock.nsecsElapsed()) / 1e6);
            clock.start();
            bareSave(barePath, bareForm);
            bare.push_back(double(clock.nsecsElapsed()) / 1e6);
            // Events left over from the save are handled outside both clocks, and do not fall into
            // the next round.
            session.settle();
        }
        // Guards the ratio: it compares like with like only if both programs wrote the same bytes.
        // The files left by the last round are the ones compared.
        if (contentsOf(barePath) != contentsOf(path))
            qFatal("the bare program's file is not the editor's");
        if (DocumentFiles::isModified(doc))
            qFatal("Ctrl+S did not save the benchmark's document");
        const std::string n = std::to_string(controls) + " controls";
        // The target applies to the ratio of the medians: 12 ms against 10 ms gives 1.2 and meets
        // 1.5.
        bench::printRow("save, " + n + ", Ctrl+S to the file committed / a bare QXmlStreamWriter and QSaveFile",
                        bench::ratioOf(bench::summarise(editor), bench::summarise(bare)), "x", 1.5, display);
        if (controls == 1000)
            bench::printRow("save, " + n + ", Ctrl+S to the file committed", bench::summarise(editor), "ms", 16.7, display,
                            "within one frame");
        doc->Unload();
        session.settle();
        // A quarter of the rounds, but at least three: 40 rounds give 10 opens, 8 give 3.
        for (int round = 0; round < std::max(3, rounds / 4); ++round) {
            QElapsedTimer clock;
            clock.start();
            frmDesign *opened = session.main()->files()->openFile(path);
            session.settle();
            open.push_back(double(clock.nsecsElapsed()) / 1e6);
            // Unloaded after the clock is read, so closing is not timed and the next round opens
            // the file afresh.
            opened->Unload();
            session.settle();
        }
        bench::printInfo("open, " + n + ", in process to the document shown", bench::summarise(open), "ms", display,
                         "in process, with no target: the end-to-end row against QUiLoader is oxbeam_launch open's");
    }
}

} // namespace figures

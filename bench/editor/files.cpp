#include "figures.h"
#include "session.h"

#include "../common/stats.h"
#include "document/frmDesign.h"
#include "shell/documentfiles.h"
#include "shell/mfrmMain.h"

#include "platform/controls/control.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QTest>
#include <QWindow>
#include <QXmlStreamWriter>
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
    doc->Unload();
    session.settle();
    frmDesign *opened = session.main()->files()->openFile(path);
    if (!opened)
        qFatal("the benchmark's form did not open");
    session.maximise(opened);
    return opened;
}

// The bare program's save: the same widgets with the same properties,
// written with QXmlStreamWriter through QSaveFile.
void bareSave(const QString &path, int controls)
{
    QSaveFile file(path);
    file.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("ui"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("4.0"));
    xml.writeTextElement(QStringLiteral("class"), QStringLiteral("Form"));
    xml.writeStartElement(QStringLiteral("widget"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("QWidget"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Form"));
    auto property = [&](const QString &name, const QString &type, const QString &value, bool own) {
        xml.writeStartElement(QStringLiteral("property"));
        xml.writeAttribute(QStringLiteral("name"), name);
        if (own)
            xml.writeAttribute(QStringLiteral("stdset"), QStringLiteral("0"));
        xml.writeTextElement(type, value);
        xml.writeEndElement();
    };
    for (int i = 0; i < controls; ++i) {
        xml.writeStartElement(QStringLiteral("widget"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("QPushButton"));
        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Button%1").arg(i));
        xml.writeStartElement(QStringLiteral("property"));
        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("geometry"));
        xml.writeStartElement(QStringLiteral("rect"));
        xml.writeTextElement(QStringLiteral("x"), QString::number(i % 40 * 43));
        xml.writeTextElement(QStringLiteral("y"), QString::number(i / 40 * 40));
        xml.writeTextElement(QStringLiteral("width"), QStringLiteral("40"));
        xml.writeTextElement(QStringLiteral("height"), QStringLiteral("20"));
        xml.writeEndElement();
        xml.writeEndElement();
        property(QStringLiteral("oxbeamPool"), QStringLiteral("string"), QStringLiteral("Button"), true);
        property(QStringLiteral("oxbeamIndex"), QStringLiteral("number"), QString::number(i), true);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("tabstops"));
    for (int i = 0; i < controls; ++i)
        xml.writeTextElement(QStringLiteral("tabstop"), QStringLiteral("Button%1").arg(i));
    xml.writeEndElement();
    xml.writeEndDocument();
    file.commit();
}

// Moves the document's buttons onto a lattice that fills it, each cell a
// little larger than its button, so that every control shows.
void fillWithButtons(frmDesign *doc, int controls)
{
    for (int i = doc->ButtonCount(); i < controls; ++i)
        doc->addControl(QStringLiteral("Button"));
    if (controls == 0)
        return;
    const double aspect = double(doc->width()) / std::max(1, doc->height());
    const int columns = std::max(1, int(std::ceil(std::sqrt(controls * aspect))));
    const int rows = (controls + columns - 1) / columns;
    const float cellWidth = float(doc->width() * 15 / columns);
    const float cellHeight = float(doc->height() * 15 / rows);
    for (int i = 0; i < controls; ++i) {
        platform::Control *c = doc->Member(QStringLiteral("Button"), i);
        c->Move(float(i % columns) * cellWidth, float(i / columns) * cellHeight, cellWidth * 0.8f, cellHeight * 0.8f);
    }
}

} // namespace

namespace figures {

int writeOpenForms(const QString &directory, const QList<int> &counts)
{
    EditorSession session;
    for (const int controls : counts) {
        frmDesign *doc = session.newDocument();
        session.maximise(doc);
        fillWithButtons(doc, controls);
        const QString path = QDir(directory).filePath(QStringLiteral("open%1.ui").arg(controls));
        QString why;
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
// committed, against the bare program's save of the same widgets, taking
// turns; and opening the file, in process, from the call to the document
// shown, with no target here.
void files(int rounds)
{
    EditorSession session;
    const std::string display = EditorSession::display();
    QTemporaryDir dir;
    for (const int controls : {1000, 5000}) {
        const QString path = dir.filePath(QStringLiteral("form%1.ui").arg(controls));
        frmDesign *doc = openSpread(session, controls, path);
        QWindow *window = session.main()->windowHandle();
        std::vector<double> editor, bare, open;
        for (int round = 0; round < rounds; ++round) {
            QElapsedTimer clock;
            clock.start();
            QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
            editor.push_back(double(clock.nsecsElapsed()) / 1e6);
            clock.start();
            bareSave(dir.filePath(QStringLiteral("bare.ui")), controls);
            bare.push_back(double(clock.nsecsElapsed()) / 1e6);
            session.settle();
        }
        if (DocumentFiles::isModified(doc))
            qFatal("Ctrl+S did not save the benchmark's document");
        const std::string n = std::to_string(controls) + " controls";
        bench::printRow("save, " + n + ", Ctrl+S to the file committed / a bare QXmlStreamWriter and QSaveFile",
                        bench::ratioOf(bench::summarise(editor), bench::summarise(bare)), "x", 1.5, display);
        if (controls == 1000)
            bench::printRow("save, " + n + ", Ctrl+S to the file committed", bench::summarise(editor), "ms", 16.7, display,
                            "within one frame");
        doc->Unload();
        session.settle();
        for (int round = 0; round < std::max(3, rounds / 4); ++round) {
            QElapsedTimer clock;
            clock.start();
            frmDesign *opened = session.main()->files()->openFile(path);
            session.settle();
            open.push_back(double(clock.nsecsElapsed()) / 1e6);
            opened->Unload();
            session.settle();
        }
        bench::printInfo("open, " + n + ", in process to the document shown", bench::summarise(open), "ms", display,
                         "the end-to-end row against QUiLoader is not measured yet");
    }
}

} // namespace figures

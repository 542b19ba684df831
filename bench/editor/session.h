#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>

class frmDesign;
class mfrmMain;

// The editor started as a user starts it, its main window maximised on the
// screen and its first document open, with the settings store in a
// directory of its own.
class EditorSession {
public:
    EditorSession();
    ~EditorSession();

    mfrmMain *main() const { return m_main.get(); }
    frmDesign *document() const;
    // Opens a further document as "&New Content" does and returns it.
    frmDesign *newDocument();
    // Maximises the document in the frame and lets it paint.
    void maximise(frmDesign *document);
    void settle();

    QString storeDirectory() const { return m_store.path(); }
    QString storeFile() const;
    // Where the figures were taken, as the table names it.
    static std::string display();

private:
    QTemporaryDir m_store;
    std::unique_ptr<mfrmMain> m_main;
};

// Moves every control but the selected one onto a lattice of small
// controls over the whole document, as a user would lay out a large form.
void spreadOut(frmDesign *doc);

// A maximised new document holding `controls` buttons from the toolbox's
// pool, the last one selected and every other one spread out.
frmDesign *layOutButtons(EditorSession &session, int controls);

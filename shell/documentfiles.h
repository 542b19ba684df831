#pragma once

#include <QHash>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "document/frmDesign.h"

class mfrmMain;
class QMenu;

// The documents' files: which file each open document is, its title with
// the mark of unsaved changes, saving, opening, the recent files, and the
// question before a modified document closes. The main window owns it.
class DocumentFiles : public QObject {
    Q_OBJECT

public:
    // How a file is chosen: for a save or an open, starting in a folder; an
    // empty answer is no file. Qt's file dialog unless a test sets another.
    using Chooser = std::function<QString(bool save, const QString &folder)>;

    // At most this many files in the Open Recent submenu.
    static constexpr int recentCount = 10;

    explicit DocumentFiles(mfrmMain *main);

    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }
    // A standing answer to the question before a modified document closes,
    // for a program that drives the editor with no one there to answer
    // (the tests); with none, the question is asked.
    void setCloseAnswer(std::optional<QMessageBox::StandardButton> answer) { m_closeAnswer = answer; }

    // Gives a document just shown its title, icon and mark, and asks before
    // its own window closes it with changes unsaved. `path` is its file, or
    // empty for a new one.
    void adopt(frmDesign *doc, const QString &path = {});
    // The first document, which a file opened while it is untouched replaces.
    void setFirstDocument(frmDesign *doc) { m_first = doc; }

    // The file a document is, or empty.
    QString pathOf(const frmDesign *doc) const;
    // Whether a document has changes that its file does not hold.
    static bool isModified(const frmDesign *doc);

    // Save: to the document's file, or asked for one as Save As does. False
    // when nothing was saved (the user gave no file, or the save failed and
    // said why).
    bool save(frmDesign *doc);
    bool saveAs(frmDesign *doc);
    // Writes the document to `path` through a file committed whole; on a
    // failure the old file stays as it was and `why` tells the reason.
    bool saveTo(frmDesign *doc, const QString &path, QString *why);

    // Asks for a file and opens it.
    void open();
    // Opens a file: brings its document to the front when it is open
    // already, else opens it as a new document, replacing the untouched
    // first one. A file that cannot be opened is said so; none is returned.
    frmDesign *openFile(const QString &path);

    // The bytes of a document as a save writes them.
    static QByteArray bytesOf(const frmDesign *doc);
    // Opens a document from bytes under a file's path and title, marked as
    // modified; none, and `why` says why, when the bytes hold no form.
    frmDesign *openBytes(const QByteArray &bytes, const QString &path, const QString &title, QString *why);

    // Whether a document may close: unmodified, or the user answered the
    // question with Discard, or with Save and the save went through.
    bool mayClose(frmDesign *doc);
    // The same for every open document, each asked in turn; false as soon as
    // one must stay open.
    bool mayCloseAll();

    // The session's end: where the session manager lets the editor ask,
    // each modified document gets the question, and an answer that keeps
    // one open cancels the end. Written against the three calls of
    // QSessionManager it needs, which no program can make for itself, so
    // that a test drives it with a manager of its own.
    template <typename Manager>
    void commitData(Manager &manager)
    {
        if (!manager.allowsInteraction())
            return;
        const bool mayEnd = mayCloseAll();
        manager.release();
        if (!mayEnd)
            manager.cancel();
    }

    // The recent files, the newest first, as the settings store keeps them.
    QStringList recentFiles() const;
    void clearRecent();
    // The Open Recent submenu, filled each time it opens.
    void fillRecentMenu(QMenu *menu);

private:
    struct File {
        QString path;
        int untitled = 0; // the number of a new one's title, from 1
        QString title;    // a title given with the document's bytes
    };

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showTitle(frmDesign *doc);
    void remember(const QString &path);
    void storeRecent(const QStringList &files);
    void openRecent(const QString &path);
    QString chooseFile(bool save);
    frmDesign *present(const QString &path) const;
    frmDesign *openParsed(const QString &path, const QString &title, const QByteArray *bytes, QString *why);
    void tell(const QString &message);

    mfrmMain *m_main;
    Chooser m_chooser;
    std::optional<QMessageBox::StandardButton> m_closeAnswer;
    QHash<const frmDesign *, File> m_files;
    QPointer<frmDesign> m_first;
    bool m_iconsReady = false;
    // Documents whose changes the user chose to discard while the session
    // ended, at the step they were answered at: the main window's close
    // that follows does not ask again.
    QHash<const frmDesign *, int> m_discarded;
};

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <variant>

class frmDesign;
class QLockFile;

// How a document becomes the bytes of its file and back, as a save and an
// open do it: the document's own conversion, which the shell hands to the
// journal and to the question at start.
struct DocumentBytes {
    // The bytes a save would write.
    std::function<QByteArray(frmDesign *)> bytesOf;
    // The file the document is tied to, or empty.
    std::function<QString(frmDesign *)> fileOf;
    // Why bytes are no document this editor opens (the reader's own
    // message), or empty when they are one.
    std::function<QString(const QByteArray &)> faultOf;
    // Opens bytes as a new document tied to `file` (if any) under `title`,
    // or gives none.
    std::function<frmDesign *(const QByteArray &bytes, const QString &file, const QString &title)> open;
};

// One unsaved document's copy as it lies in the recovery folder: a few
// lines that say whose it is, then the document's bytes as a save writes
// them, so that a copy is whole or absent and never split from what it
// names.
namespace journalcopy {

struct Header {
    QString file;  // the document's file, or empty for one never saved
    QString title; // its window's title, without the modified mark
    QDateTime time;
};

struct Copy {
    Header header;
    QByteArray bytes;
};

QByteArray compose(const Header &header, const QByteArray &bytes);
// The copy in `data`, or why it is none.
std::variant<Copy, QString> parse(const QByteArray &data);
// Reads a copy's file, within the size a copy may have, or says why not.
std::variant<Copy, QString> readFile(const QString &path);

} // namespace journalcopy

// Keeps every unsaved document on disk as its last finished step left it,
// so that an editor that dies (killed, crashed, the machine off, the
// display server gone) loses at most the step that was being made. One
// journal per running editor, owned by its main window: it holds the
// editor's lock in the recovery folder, and each document it follows has
// one copy there while the document has changes no save holds.
//
// A copy is written whole (QSaveFile) once a step has ended: pushed, undone
// or redone; the write waits until the step is painted and one frame of the
// screen more, and never runs while a button is held. A save, an undo back
// to the saved step, and the document's close take the copy away; so does
// the journal's own end, the editor's clean exit. A folder that cannot
// hold copies never stops the editing: one line on stderr at the first
// failure, and each later step tries again.
class Journal : public QObject {
    Q_OBJECT

public:
    // `folder` is the recovery folder, made with mode 0700 at the first write.
    explicit Journal(const QString &folder, QObject *parent = nullptr);
    ~Journal() override;

    // $XDG_STATE_HOME/oxbeam/recovery, with ~/.local/state standing for an
    // unset or relative $XDG_STATE_HOME.
    static QString defaultFolder();
    // Empty when `folder` can hold copies (made now if it is not there): a
    // real folder, the user's own, mode 0700; else why not.
    static QString faultOfFolder(const QString &folder);

    void setDocumentBytes(DocumentBytes files) { m_bytes = std::move(files); }
    const DocumentBytes &documentBytes() const { return m_bytes; }
    QString folder() const { return m_folder; }
    // The name that this editor's lock and copies begin with.
    QString session() const { return m_session; }

    // Keeps a copy of `doc` from its next step on, until it closes.
    void follow(frmDesign *doc);
    // Writes `doc`'s copy now, if it has changes no save holds; whether a
    // copy of it is on disk afterwards.
    bool writeNow(frmDesign *doc);
    // Where `doc`'s copy lies, or empty while it has none.
    QString copyOf(const frmDesign *doc) const;
    // Whether every step that ended has had its write: none waits for its
    // paint, its frame or a button's release.
    bool caughtUp() const;

signals:
    // A copy of `doc` is on disk, whole.
    void kept(frmDesign *doc);

protected:
    bool event(QEvent *event) override;

private:
    struct Entry {
        QString path;
        bool pending = false;
        bool written = false;
    };

    void stepEnded(frmDesign *doc);
    void schedule();
    void writePending();
    bool write(frmDesign *doc, Entry &entry);
    void removeCopy(Entry &entry);
    bool ready();
    void failed(const QString &why);

    QString m_folder;
    QString m_session;
    DocumentBytes m_bytes;
    QHash<const frmDesign *, Entry> m_entries;
    std::unique_ptr<QLockFile> m_lock;
    QTimer m_afterFrame;
    bool m_scheduled = false;
    bool m_told = false;
};

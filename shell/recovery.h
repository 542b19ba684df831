#pragma once

#include "journal.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class frmDesign;
class QLockFile;
class QMessageBox;
class QWidget;

// The copies that editors which no longer run left in the recovery folder,
// read at the start to be offered back. An editor that still runs holds
// its lock, and its copies are not ours to offer; the lock of one that died
// is taken over (as QLockFile takes a stale lock) and held until its copies
// are restored or discarded, so that an editor started meanwhile does not
// offer them too.
class Recovery : public QObject {
    Q_OBJECT

public:
    struct Found {
        QString path;
        journalcopy::Header header;
        QByteArray bytes;
    };
    // A copy that the reader refuses: renamed aside, never deleted unasked.
    struct Damaged {
        QString path;
        QString keptAs;
        QString why;
    };

    // Reads the copies in `folder` that no running editor holds, each
    // checked by `faultOf` (the reader of every file) when it is given.
    Recovery(const QString &folder, const std::function<QString(const QByteArray &)> &faultOf,
             QObject *parent = nullptr);
    ~Recovery() override;

    const QList<Found> &found() const { return m_found; }
    const QList<Damaged> &damaged() const { return m_damaged; }
    bool isEmpty() const { return m_found.isEmpty() && m_damaged.isEmpty(); }

    // Opens each copy as the document its last step left: marked modified,
    // tied to its file, its history empty; `journal` keeps it from now on,
    // and the old copy goes once the new one is on disk. The dead editors'
    // locks go then.
    QList<frmDesign *> restore(Journal &journal);
    // Deletes the copies that could be read, and the dead editors' locks.
    void discard();

private:
    void read(const QString &path, const std::function<QString(const QByteArray &)> &faultOf);
    void keepAside(const QString &path, const QString &why);

    QList<Found> m_found;
    QList<Damaged> m_damaged;
    std::vector<std::unique_ptr<QLockFile>> m_locks;
};

// At the start: when editors that no longer run left copies, asks in one
// question, over `parent` and without waiting for the answer, whether to
// restore them ("Restore") or delete them ("Discard"), naming the copies
// that cannot be read. Gives the question, or none when there is nothing
// to ask.
QMessageBox *offerRecovery(QWidget *parent, Journal &journal);

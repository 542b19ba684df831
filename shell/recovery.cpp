/*
 * Finds the journal copies that dead editors left in a folder, asks the user about them, and
 * reopens or deletes them. The constructor does the finding: it takes over the lock of each
 * session it can, then sorts that session's copies into readable and damaged ones. The question is
 * built from those two lists, and its buttons call restore or discard, which empty the first list
 * and let the locks go. The object belongs to the message box, so the locks last no longer than
 * the question.
 */
#include "recovery.h"

#include "document/frmDesign.h"
#include "platform/core/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QUndoStack>

namespace {

// An editor's copies begin with its session's name, as its lock does.
const QRegularExpression copyName(QStringLiteral("^([0-9a-f]{32})-[0-9a-f]{32}\\.journal$"));
// What QSaveFile leaves of a write that an end cut short.
const QRegularExpression unfinishedName(QStringLiteral("^([0-9a-f]{32})-[0-9a-f]{32}\\.journal\\.[A-Za-z0-9]{6}$"));

QString listed(const Recovery::Found &copy)
{
    const QString file = copy.header.file.isEmpty() ? QStringLiteral("never saved") : copy.header.file;
    const QString time = QLocale().toString(copy.header.time.toLocalTime(), QLocale::ShortFormat);
    // One call with three arguments fills the places in a single pass, so a title that itself
    // contains "%2" stays as it is.
    return QStringLiteral("%1 (%2), changed %3").arg(copy.header.title, file, time);
}

QString questionText(const Recovery &recovery)
{
    QStringList lines;
    if (!recovery.found().isEmpty()) {
        lines << QStringLiteral("The editor ended without saving these documents:");
        for (const Recovery::Found &copy : recovery.found())
            lines << QStringLiteral("\u2022 ") + listed(copy);
    }
    if (!recovery.damaged().isEmpty()) {
        // The empty line only parts the two sections; with damaged copies alone the text starts at
        // their heading.
        if (!lines.isEmpty())
            lines << QString();
        lines << QStringLiteral("These copies cannot be read and are kept aside:");
        for (const Recovery::Damaged &copy : recovery.damaged())
            lines << QStringLiteral("\u2022 %1: %2").arg(copy.keptAs, copy.why);
    }
    return lines.join(u'\n');
}

} // namespace

Recovery::Recovery(const QString &folder, const std::function<QString(const QByteArray &)> &faultOf,
                   QObject *parent)
    : QObject(parent)
{
    const QFileInfo info(folder);
    // A link whose target is gone also counts as not existing; the second test sends it on to the
    // folder check instead of taking it for a folder not made yet.
    if (!info.exists() && !info.isSymLink())
        return;
    // A folder that is not the user's own is not read; the journal says
    // why at its first write.
    if (!Journal::faultOfFolder(folder).isEmpty())
        return;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    QStringList sessions;
    for (const QString &name : names) {
        // Only finished copies bring a session in, and two copies with the same first 32 digits
        // give one entry, so its lock is tried once.
        if (const auto match = copyName.match(name); match.hasMatch() && !sessions.contains(match.captured(1)))
            sessions << match.captured(1);
    }
    for (const QString &session : sessions) {
        auto lock = std::make_unique<QLockFile>(dir.filePath(session + QStringLiteral(".lock")));
        // A running editor's lock stays its own however old it is.
        lock->setStaleLockTime(0);
        // Does not wait: a session whose lock cannot be had is passed over with all its files.
        if (!lock->tryLock(0))
            continue;
        m_locks.push_back(std::move(lock));
        for (const QString &name : names) {
            if (!name.startsWith(session))
                continue;
            // The session's lock is already held here, so an unfinished write has no running
            // writer and can go.
            if (copyName.match(name).hasMatch())
                read(dir.filePath(name), faultOf);
            else if (unfinishedName.match(name).hasMatch())
                QFile::remove(dir.filePath(name));
        }
    }
}

// The locks taken over go, and with them the dead editors' lock files; an
// unanswered question leaves their copies for the next start.
Recovery::~Recovery() = default;

// The copy's own format is checked first, then the document bytes inside it; a failure of either
// sets the file aside with its reason.
void Recovery::read(const QString &path, const std::function<QString(const QByteArray &)> &faultOf)
{
    auto copy = journalcopy::readFile(path);
    if (const QString *why = std::get_if<QString>(&copy)) {
        keepAside(path, *why);
        return;
    }
    auto &[header, bytes] = std::get<journalcopy::Copy>(copy);
    if (faultOf) {
        if (const QString why = faultOf(bytes); !why.isEmpty()) {
            keepAside(path, why);
            return;
        }
    }
    m_found.append({path, header, bytes});
}

// The new name, "<name>.journal.unreadable", matches neither pattern above: one ends at
// ".journal", the other wants six characters after it. Later starts therefore neither offer nor
// delete the file. When the rename fails, for instance because that name is taken, the copy is
// listed under its old path and met again at the next start.
void Recovery::keepAside(const QString &path, const QString &why)
{
    QString keptAs = path + QStringLiteral(".unreadable");
    if (!QFile::rename(path, keptAs))
        keptAs = path;
    m_damaged.append({path, keptAs, why});
}

QList<frmDesign *> Recovery::restore(Journal &journal)
{
    QList<frmDesign *> documents;
    const DocumentBytes &files = journal.documentBytes();
    for (const Found &copy : std::as_const(m_found)) {
        frmDesign *doc = files.open ? files.open(copy.bytes, copy.header.file, copy.header.title) : nullptr;
        if (!doc) {
            keepAside(copy.path, QStringLiteral("it does not open"));
            continue;
        }
        // Its changes are the copy's, which no save holds: modified with an
        // empty history, as Qt's stack is with its clean state reset.
        doc->history()->resetClean();
        // If the new copy cannot be written, the old one stays on disk for a later start, and the
        // document is still handed back open.
        if (journal.writeNow(doc))
            QFile::remove(copy.path);
        documents << doc;
    }
    m_found.clear();
    // Last, once the files are dealt with: an editor starting earlier could otherwise take the
    // session and offer the same copies.
    m_locks.clear();
    return documents;
}

// Copies set aside as damaged stay on disk.
void Recovery::discard()
{
    for (const Found &copy : std::as_const(m_found))
        QFile::remove(copy.path);
    m_found.clear();
    m_locks.clear();
}

QMessageBox *offerRecovery(QWidget *parent, Journal &journal)
{
    auto recovery = std::make_unique<Recovery>(journal.folder(), journal.documentBytes().faultOf);
    if (recovery->isEmpty())
        return nullptr;
    auto *box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setWindowTitle(QStringLiteral("Unsaved documents"));
    // Titles and paths come from files: shown as they are, never as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(questionText(*recovery));
    // From here the box owns the object and deletes it when it closes, answered or not.
    Recovery *held = recovery.release();
    held->setParent(box);
    // With only damaged copies there is nothing to decide, so the box just informs.
    if (held->found().isEmpty()) {
        box->setIcon(QMessageBox::Warning);
        box->setStandardButtons(QMessageBox::Ok);
    } else {
        box->setIcon(QMessageBox::Question);
        box->setInformativeText(
            QStringLiteral("Restore opens each as its last change left it; Discard deletes these copies."));
        QPushButton *restore = box->addButton(QStringLiteral("&Restore"), QMessageBox::AcceptRole);
        QPushButton *discard = box->addButton(QStringLiteral("&Discard"), QMessageBox::DestructiveRole);
        box->setDefaultButton(restore);
        // The journal is captured by reference and must outlive the box.
        QObject::connect(restore, &QPushButton::clicked, held,
                         platform::guarded(QStringLiteral("Recovery_Restore"), [held, &journal] { held->restore(journal); }));
        QObject::connect(discard, &QPushButton::clicked, held,
                         platform::guarded(QStringLiteral("Recovery_Discard"), [held] { held->discard(); }));
    }
    box->open();
    return box;
}

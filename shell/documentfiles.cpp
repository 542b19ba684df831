/*
 * Opens, saves, titles and closes the form documents of the main window. A record for each adopted
 * document, keyed by its pointer, holds its path, its untitled number and an optional title;
 * whether it is modified is read from its undo stack. Opening builds the whole document before
 * showing it, and saving marks the stack clean once the bytes are on disk. Closing runs through an
 * event filter on the child window, which asks mayClose. Paths opened or saved go to a recent list
 * in the settings store, from which the menu is filled.
 */
#include "documentfiles.h"

#include "appicon.h"
#include "document/formfile.h"
#include "document/frmDesign.h"
#include "format/limits.h"
#include "format/uiform.h"
#include "mfrmMain.h"
#include "platform/core/errors.h"
#include "platform/core/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <QSet>
#include <QUndoStack>

using namespace platform;

namespace {

// Where the settings store keeps the recent files: one key each, so that a
// name holds any character a file name may.
constexpr char recentSection[] = "RecentFiles";

// Counts from 0 while the keys count from 1: recentKey(0) is "File1".
QString recentKey(int n)
{
    return QStringLiteral("File%1").arg(n + 1);
}

QString editorName()
{
    return QStringLiteral("Oxbeam Content Editor");
}

QString messageOf(const QString &path, const uiform::Error &error)
{
    return QStringLiteral("The form cannot be opened. %1").arg(error.text(QDir::toNativeSeparators(path)));
}

// The same file whichever way its path is spelled.
QString canonical(const QString &path)
{
    // canonicalFilePath is empty for a file that does not exist, and two missing files would then
    // look the same; the absolute path keeps them apart.
    const QString found = QFileInfo(path).canonicalFilePath();
    return found.isEmpty() ? QFileInfo(path).absoluteFilePath() : found;
}

} // namespace

DocumentFiles::DocumentFiles(mfrmMain *main)
    : QObject(main)
    , m_main(main)
{
}

void DocumentFiles::adopt(frmDesign *doc, const QString &path)
{
    File file{path, 0, {}};
    if (path.isEmpty()) {
        // The lowest number no open new document has.
        QSet<int> taken;
        // Documents with a path add 0, which does no harm as the search starts at 1. With 1 and 3
        // taken, the new document gets 2.
        for (const File &other : std::as_const(m_files))
            taken.insert(other.untitled);
        file.untitled = 1;
        while (taken.contains(file.untitled))
            ++file.untitled;
    }
    m_files.insert(doc, file);
    // The pointer serves as a key only, since the document is already being destroyed. Both
    // entries must go: a later document at the same address would otherwise inherit the path or
    // the discard answer.
    connect(doc, &QObject::destroyed, this, [this, doc] {
        m_files.remove(doc);
        m_discarded.remove(doc);
    });
    // Sent when the stack enters or leaves its clean state, so the title follows undoing back to
    // the saved state as well as new edits.
    connect(doc->history(), &QUndoStack::cleanChanged, this,
            guarded(QStringLiteral("Document_CleanChanged"), [this, doc] { showTitle(doc); }));
    if (QMdiSubWindow *window = doc->subWindow()) {
        // Installed after the form's own, so it sees the close first and
        // can keep the window open.
        window->installEventFilter(this);
        if (m_iconsReady) {
            window->setWindowIcon(appIcon());
        } else {
            // The first look-up in the icon theme waits for the first frame.
            afterFirstPaint(doc, window, guarded(QStringLiteral("Document_Icon"), [this, window] {
                                m_iconsReady = true;
                                window->setWindowIcon(appIcon());
                            }));
        }
    }
    showTitle(doc);
}

void DocumentFiles::showTitle(frmDesign *doc)
{
    const auto it = m_files.constFind(doc);
    if (it == m_files.cend())
        return;
    // A title given explicitly wins over the file name, and the untitled number is used when both
    // are missing. Number 1 shows as "Untitled", number 2 as "Untitled 2".
    QString name = !it->title.isEmpty() ? it->title : QFileInfo(it->path).fileName();
    if (it->path.isEmpty() && it->title.isEmpty())
        name = it->untitled > 1 ? QStringLiteral("Untitled %1").arg(it->untitled) : QStringLiteral("Untitled");
    // Qt's mark in the title: shown where [*] stands while the window is
    // modified.
    doc->setCaption(name + QStringLiteral("[*]"));
    if (QMdiSubWindow *window = doc->subWindow())
        window->setWindowModified(isModified(doc));
}

QString DocumentFiles::pathOf(const frmDesign *doc) const
{
    // A document without a record yields an empty path, the same as one that was never saved.
    return m_files.value(doc).path;
}

bool DocumentFiles::isModified(const frmDesign *doc)
{
    return !doc->history()->isClean();
}

QByteArray DocumentFiles::bytesOf(const frmDesign *doc)
{
    return uiform::write(formfile::formOf(*doc));
}

// Shows no message itself: on failure it returns false with the reason in *why, which stays
// untouched on success. The clean mark and the recent list are left to the callers.
bool DocumentFiles::saveTo(frmDesign *doc, const QString &path, QString *why)
{
    const QByteArray bytes = bytesOf(doc);
    // A file the reader would refuse is no save: the old file stays.
    if (bytes.size() > uiform::limits::maxBytes) {
        *why = QStringLiteral("the document takes %1 MB, more than the %2 MB a form file may hold")
                   .arg((bytes.size() + 1024 * 1024 - 1) / (1024 * 1024))
                   .arg(uiform::limits::maxBytes / (1024 * 1024));
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed open, a
    // short write or a failed commit leaves the old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *why = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

bool DocumentFiles::save(frmDesign *doc)
{
    const QString path = pathOf(doc);
    if (path.isEmpty())
        return saveAs(doc);
    QString why;
    if (!saveTo(doc, path, &why)) {
        tell(QStringLiteral("\"%1\" could not be saved: %2. The file is as it was before.")
                 .arg(QDir::toNativeSeparators(path), why));
        return false;
    }
    // Reached only after the write succeeded. A failed save keeps the document modified, and
    // mayClose, which returns this result, keeps it open.
    doc->history()->setClean();
    showTitle(doc);
    remember(path);
    return true;
}

bool DocumentFiles::saveAs(frmDesign *doc)
{
    const QString chosen = chooseFile(true);
    // A cancelled choice returns false like a failed write, so a close that asked for the save
    // does not go ahead.
    if (chosen.isEmpty())
        return false;
    QString why;
    if (!saveTo(doc, chosen, &why)) {
        tell(QStringLiteral("\"%1\" could not be saved: %2.").arg(QDir::toNativeSeparators(chosen), why));
        return false;
    }
    // The new record frees the untitled number and drops any given title. It comes before
    // setClean, whose signal already redraws the title from it.
    m_files[doc] = File{chosen, 0, {}};
    doc->history()->setClean();
    showTitle(doc);
    remember(chosen);
    return true;
}

QString DocumentFiles::chooseFile(bool save)
{
    const QStringList recent = recentFiles();
    const QString folder = recent.isEmpty() ? QDir::homePath() : QFileInfo(recent.first()).absolutePath();
    // A chooser function, when set, replaces the dialog and gets the same start folder. An empty
    // result means that nothing was chosen.
    if (m_chooser)
        return m_chooser(save, folder);
    QFileDialog dialog(m_main, save ? QStringLiteral("Save As") : QStringLiteral("Open"), folder,
                       QStringLiteral("Forms (*.ui)"));
    dialog.setObjectName(QStringLiteral("fileChooser"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("ui"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void DocumentFiles::tell(const QString &message)
{
    QMessageBox box(QMessageBox::Warning, editorName(), message, QMessageBox::Ok, m_main);
    box.setObjectName(QStringLiteral("fileMessage"));
    box.exec();
}

void DocumentFiles::open()
{
    const QString chosen = chooseFile(false);
    if (!chosen.isEmpty())
        openFile(chosen);
}

frmDesign *DocumentFiles::present(const QString &path) const
{
    const QString wanted = canonical(path);
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        auto *doc = const_cast<frmDesign *>(it.key());
        // A document on its way out is passed over, since showing it would not keep it open.
        if (!it->path.isEmpty() && !doc->isUnloading() && canonical(it->path) == wanted)
            return doc;
    }
    return nullptr;
}

frmDesign *DocumentFiles::openFile(const QString &path)
{
    // A file that is already open is brought forward and not read again, so its unsaved changes
    // stay.
    if (frmDesign *doc = present(path)) {
        doc->Show();
        return doc;
    }
    QString why;
    frmDesign *doc = openParsed(path, {}, nullptr, &why);
    if (!doc) {
        tell(why);
        return nullptr;
    }
    remember(path);
    return doc;
}

// The path is where a later save goes and the name used in an error; the content comes from the
// bytes. Failure is reported through *why, with no message box.
frmDesign *DocumentFiles::openBytes(const QByteArray &bytes, const QString &path, const QString &title, QString *why)
{
    frmDesign *doc = openParsed(path, title, &bytes, why);
    if (doc)
        doc->history()->resetClean();
    return doc;
}

// Reads the form, builds a document of it before it is shown, and shows it;
// the untouched first document, when it is the only one, gives it its place.
frmDesign *DocumentFiles::openParsed(const QString &path, const QString &title, const QByteArray *bytes, QString *why)
{
    const auto read = bytes ? uiform::read(*bytes) : uiform::readFile(path);
    if (const auto *error = std::get_if<uiform::Error>(&read)) {
        *why = messageOf(path, *error);
        return nullptr;
    }
    const uiform::Form &form = std::get<uiform::Form>(read);
    auto *doc = new frmDesign;
    // Nothing else owns the document before it is opened in the main window, so a failed build has
    // to delete it here.
    if (const auto error = formfile::build(*doc, form)) {
        delete doc;
        *why = messageOf(path, *error);
        return nullptr;
    }
    QPointer<frmDesign> replaced;
    // Decided before the new document opens, because the window count would no longer be 1
    // afterwards. The history's count includes undone commands, so an edit that was taken back
    // still keeps the first document.
    if (m_first && !m_first->isUnloading() && pathOf(m_first).isEmpty() && m_first->history()->count() == 0) {
        const QList<QMdiSubWindow *> windows = m_main->mdiArea()->subWindowList();
        if (windows.size() == 1 && windows.first()->widget() == m_first)
            replaced = m_first;
    }
    m_main->openDocument(doc, path);
    if (!title.isEmpty()) {
        m_files[doc].title = title;
        showTitle(doc);
    }
    if (form.width > 0 && form.height > 0) {
        // The form's size is that of the content, so the frame around it is added. A window of 408
        // by 338 around a document of 400 by 300 has 8 by 38 of frame; a form of 640 by 480 makes
        // the window 648 by 518.
        if (QMdiSubWindow *window = doc->subWindow(); window && !window->isMaximized())
            window->resize(window->size() - doc->size() + QSize(form.width, form.height));
    }
    // Unloaded last, when its successor is already open. The guarded pointer is null if the
    // document has gone in the meantime.
    if (replaced)
        replaced->Unload();
    return doc;
}

bool DocumentFiles::mayClose(frmDesign *doc)
{
    if (!isModified(doc))
        return true;
    // An earlier Discard holds while the undo index is the one it was given at. Discarded at index
    // 5, the document is asked about again once an edit moves it to 6.
    if (const auto it = m_discarded.constFind(doc); it != m_discarded.cend() && *it == doc->history()->index())
        return true;
    // Brings the document forward, so that the user sees which one the question is about.
    doc->Show();
    const QString name = doc->Caption().remove(QStringLiteral("[*]"));
    QMessageBox box(QMessageBox::Warning, editorName(),
                    QStringLiteral("Save the changes to \"%1\" before closing?").arg(name),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, m_main);
    box.setObjectName(QStringLiteral("closeQuestion"));
    box.setInformativeText(QStringLiteral("Without saving, the changes are lost."));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // An answer set beforehand is used in place of showing the box.
    switch (m_closeAnswer ? *m_closeAnswer : box.exec()) {
    case QMessageBox::Save:
        return save(doc);
    case QMessageBox::Discard:
        m_discarded.insert(doc, doc->history()->index());
        return true;
    default:
        return false;
    }
}

// Asks about the documents in turn and closes none of them. One refusal forgets the discard
// answers given so far, so the next attempt asks again; documents saved on the way stay saved.
bool DocumentFiles::mayCloseAll()
{
    const QList<QMdiSubWindow *> windows = m_main->mdiArea()->subWindowList();
    for (QMdiSubWindow *window : windows) {
        auto *doc = qobject_cast<frmDesign *>(window->widget());
        if (doc && !doc->isUnloading() && !mayClose(doc)) {
            m_discarded.clear();
            return false;
        }
    }
    return true;
}

// The window's own close (its close box, its menu) of a modified document
// asks first; a close that the form's Unload makes has been asked already.
bool DocumentFiles::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Close)
        return false;
    auto *window = qobject_cast<QMdiSubWindow *>(watched);
    auto *doc = window ? qobject_cast<frmDesign *>(window->widget()) : nullptr;
    if (!doc || doc->isUnloading())
        return false;
    bool mayGo = true;
    // The guarded function is called at once, hence the trailing parentheses. The flag starts as
    // true and turns false only when mayClose returns a refusal.
    guarded(QStringLiteral("Document_QueryClose"), [&] { mayGo = mayClose(doc); })();
    if (mayGo)
        return false;
    // A close event starts out accepted, so it must be ignored for the window to stay; returning
    // true keeps it from the filters and the window behind this one.
    event->ignore();
    return true;
}

QStringList DocumentFiles::recentFiles() const
{
    QStringList files;
    for (int n = 0; n < recentCount; ++n) {
        const QString file = GetSetting(QCoreApplication::applicationName(), QLatin1String(recentSection), recentKey(n));
        if (!file.isEmpty())
            files.append(file);
    }
    return files;
}

void DocumentFiles::storeRecent(const QStringList &files)
{
    // The list is a convenience: a store that refuses it loses the list
    // only, and the save or open that asked has gone through.
    try {
        SettingsSession session;
        // Every key is written, since value(n) is empty past the end of the list. A list of two
        // blanks the third key and those after it, and recentFiles skips blanks; an empty list
        // clears the store this way.
        for (int n = 0; n < recentCount; ++n)
            SaveSetting(QCoreApplication::applicationName(), QLatin1String(recentSection), recentKey(n), files.value(n));
        session.commit();
    } catch (const PlatformError &) {
    }
}

void DocumentFiles::remember(const QString &path)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    QStringList files = recentFiles();
    // A file saved again is on top already: the store is not written.
    if (!files.isEmpty() && files.first() == file)
        return;
    // Removing before prepending moves a known file to the top without a duplicate: remembering C
    // in A, B, C gives C, A, B. The cut to recentCount then drops the oldest.
    files.removeAll(file);
    files.prepend(file);
    storeRecent(files.mid(0, recentCount));
}

void DocumentFiles::clearRecent()
{
    storeRecent({});
}

void DocumentFiles::fillRecentMenu(QMenu *menu)
{
    menu->clear();
    const QStringList files = recentFiles();
    for (int n = 0; n < files.size(); ++n) {
        const QString file = files.at(n);
        // The number is the entry's key; a name's own & is no key.
        const QString name = QFileInfo(file).fileName().replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The first nine entries answer to 1 to 9; the tenth reads 10 and answers to 0.
        const QString key = n + 1 < 10 ? QStringLiteral("&%1").arg(n + 1) : QStringLiteral("1&0");
        QAction *entry = menu->addAction(key + QLatin1Char(' ') + name);
        entry->setToolTip(QDir::toNativeSeparators(file));
        connect(entry, &QAction::triggered, this,
                guarded(QStringLiteral("mnuFileRecent_Click"), [this, file] { openRecent(file); }));
    }
    if (!files.isEmpty())
        menu->addSeparator();
    QAction *clear = menu->addAction(QStringLiteral("&Clear List"));
    clear->setEnabled(!files.isEmpty());
    connect(clear, &QAction::triggered, this, guarded(QStringLiteral("mnuFileRecentClear_Click"), [this] { clearRecent(); }));
}

// A recent file that is gone leaves the list, and the user hears why.
void DocumentFiles::openRecent(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        QStringList files = recentFiles();
        // The path came from this list through the menu, so comparing the plain text is enough to
        // find it.
        files.removeAll(path);
        storeRecent(files);
        tell(QStringLiteral("\"%1\" is no longer there; it has left the list of recent files.")
                 .arg(QDir::toNativeSeparators(path)));
        return;
    }
    openFile(path);
}

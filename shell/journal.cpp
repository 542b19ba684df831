#include "journal.h"

#include "document/frmDesign.h"
#include "format/limits.h"
#include "platform/core/errors.h"
#include "platform/input/pointercapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLockFile>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QScreen>
#include <QUndoStack>
#include <QUrl>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(journalLog, "oxbeam.journal")

namespace journalcopy {

namespace {

constexpr char magic[] = "oxbeam unsaved document 1";
// A file's path and a title, percent-encoded, fit with room to spare.
constexpr qsizetype maxHeaderLine = 64 * 1024;
// Any document the reader opens, with the copy's few header lines: a larger
// copy is no copy of ours.
constexpr qint64 maxCopyBytes = uiform::limits::maxBytes + 4 * maxHeaderLine;

QByteArray encoded(const QString &text)
{
    return QUrl::toPercentEncoding(text);
}

} // namespace

QByteArray compose(const Header &header, const QByteArray &bytes)
{
    QByteArray data;
    data.reserve(bytes.size() + 256);
    data += magic;
    data += "\nfile " + encoded(header.file);
    data += "\ntitle " + encoded(header.title);
    data += "\ntime " + header.time.toUTC().toString(Qt::ISODateWithMs).toLatin1();
    data += "\n\n";
    data += bytes;
    return data;
}

std::variant<Copy, QString> parse(const QByteArray &data)
{
    Copy copy;
    qsizetype at = 0;
    auto line = [&](QByteArray &out) {
        const qsizetype end = data.indexOf('\n', at);
        if (end < 0 || end - at > maxHeaderLine)
            return false;
        out = data.mid(at, end - at);
        at = end + 1;
        return true;
    };
    QByteArray first, file, title, time, blank;
    if (!line(first) || first != magic)
        return QStringLiteral("it is no copy of an unsaved document");
    auto field = [](const QByteArray &text, const char *key, QByteArray &value) {
        const QByteArray prefix = QByteArray(key) + ' ';
        if (!text.startsWith(prefix))
            return false;
        value = QByteArray::fromPercentEncoding(text.mid(prefix.size()));
        return true;
    };
    QByteArray fileValue, titleValue, timeValue;
    if (!line(file) || !field(file, "file", fileValue) || !line(title) || !field(title, "title", titleValue)
        || !line(time) || !field(time, "time", timeValue) || !line(blank) || !blank.isEmpty())
        return QStringLiteral("its heading is damaged");
    copy.header.file = QString::fromUtf8(fileValue);
    copy.header.title = QString::fromUtf8(titleValue);
    copy.header.time = QDateTime::fromString(QString::fromLatin1(timeValue), Qt::ISODateWithMs);
    if (!copy.header.time.isValid())
        return QStringLiteral("its time is damaged");
    copy.bytes = data.mid(at);
    return copy;
}

std::variant<Copy, QString> readFile(const QString &path)
{
    // Only a plain file: a FIFO would hold the start until someone writes.
    if (const QFileInfo info(path); info.isSymLink() || !info.isFile())
        return QStringLiteral("it is no plain file");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    if (file.size() > maxCopyBytes)
        return QStringLiteral("it is larger than %1 MB").arg(maxCopyBytes / (1024 * 1024));
    const QByteArray data = file.read(maxCopyBytes + 1);
    if (data.size() > maxCopyBytes)
        return QStringLiteral("it is larger than %1 MB").arg(maxCopyBytes / (1024 * 1024));
    return parse(data);
}

} // namespace journalcopy

namespace {

// Posted after the step's own updates, at a lower priority than the update
// request that Qt's widget repaint manager posts (Qt::LowEventPriority), so
// that the window is painted and flushed before the copy is written.
const QEvent::Type writeEvent = QEvent::Type(QEvent::registerEventType());
constexpr int afterPaint = int(Qt::LowEventPriority) - 1;

// The copy then waits one frame of the screen: the display server and a
// compositor still have the step's frame to show, and a copy of a large
// document (some 15 ms with 1,000 controls) made at once holds a core that
// they need on a busy machine. Steps in that time share one copy.
int frameMs()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal hertz = screen ? screen->refreshRate() : 0;
    return hertz >= 1 ? int(std::ceil(1000 / hertz)) : 17;
}

// 128 bits from the system's source: no other user can guess or make a
// name before the editor does.
QString randomName()
{
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words.data()), sizeof words).toHex());
}

QString titleOf(const frmDesign *doc)
{
    return doc->Caption().remove(QStringLiteral("[*]"));
}

} // namespace

Journal::Journal(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_folder(QDir::cleanPath(folder))
    , m_session(randomName())
{
    m_afterFrame.setSingleShot(true);
    connect(&m_afterFrame, &QTimer::timeout, this, platform::guarded(QStringLiteral("Journal_Write"), [this] {
                m_scheduled = false;
                writePending();
            }));
}

// A clean end keeps nothing: the documents still open go with the editor.
Journal::~Journal()
{
    for (Entry &entry : m_entries)
        removeCopy(entry);
}

QString Journal::defaultFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/oxbeam/recovery");
}

QString Journal::faultOfFolder(const QString &folder)
{
    const QString parent = QFileInfo(folder).absolutePath();
    if (!QDir().mkpath(parent))
        return QStringLiteral("%1 cannot be made").arg(parent);
    const QByteArray native = QFile::encodeName(folder);
    // Made with its mode at once: Qt's mkdir would take the umask's first.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("it cannot be made (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status {};
    if (::lstat(native.constData(), &status) != 0)
        return QStringLiteral("it cannot be read (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("it is a symbolic link");
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("it is no folder");
    if (status.st_uid != ::geteuid())
        return QStringLiteral("it belongs to another user");
    if (const unsigned mode = status.st_mode & 07777; mode != 0700)
        return QStringLiteral("its mode is %1, not 0700").arg(mode, 4, 8, QLatin1Char('0'));
    return {};
}

void Journal::follow(frmDesign *doc)
{
    if (!m_entries.contains(doc))
        m_entries.insert(doc, Entry{m_folder + u'/' + m_session + u'-' + randomName() + QStringLiteral(".journal")});
    QUndoStack *history = doc->history();
    connect(history, &QUndoStack::indexChanged, this,
            platform::guarded(QStringLiteral("Journal_StepEnded"), [this, doc] { stepEnded(doc); }));
    connect(history, &QUndoStack::cleanChanged, this,
            platform::guarded(QStringLiteral("Journal_CleanChanged"), [this, doc] { stepEnded(doc); }));
    connect(doc, &QObject::destroyed, this, [this, doc] {
        auto found = m_entries.find(doc);
        if (found != m_entries.end()) {
            removeCopy(*found);
            m_entries.erase(found);
        }
    });
}

bool Journal::caughtUp() const
{
    return !m_scheduled && std::none_of(m_entries.cbegin(), m_entries.cend(), [](const Entry &e) { return e.pending; });
}

QString Journal::copyOf(const frmDesign *doc) const
{
    const auto found = m_entries.constFind(doc);
    return found != m_entries.cend() && found->written ? found->path : QString();
}

// A document back at its saved step has nothing to keep; any other waits
// for the paint, and for the end of a gesture that holds the input.
void Journal::stepEnded(frmDesign *doc)
{
    auto found = m_entries.find(doc);
    if (found == m_entries.end())
        return;
    if (doc->history()->isClean()) {
        found->pending = false;
        removeCopy(*found);
        return;
    }
    found->pending = true;
    schedule();
}

void Journal::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QCoreApplication::postEvent(this, new QEvent(writeEvent), afterPaint);
}

bool Journal::event(QEvent *event)
{
    if (event->type() != writeEvent)
        return QObject::event(event);
    m_afterFrame.start(frameMs());
    return true;
}

void Journal::writePending()
{
    if (platform::PointerCapture::isActive()) {
        // The release ends the gesture; its step, if any, comes with it.
        connect(&platform::PointerCapture::notifier(), &platform::PointerCapture::Notifier::activeChanged, this,
                [this](bool active) {
                    if (!active)
                        schedule();
                },
                Qt::SingleShotConnection);
        return;
    }
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->pending) {
            it->pending = false;
            write(const_cast<frmDesign *>(it.key()), *it);
        }
    }
}

bool Journal::writeNow(frmDesign *doc)
{
    auto found = m_entries.find(doc);
    if (found == m_entries.end() || doc->history()->isClean())
        return false;
    found->pending = false;
    return write(doc, *found);
}

bool Journal::write(frmDesign *doc, Entry &entry)
{
    if (!m_bytes.bytesOf || !ready())
        return false;
    const journalcopy::Header header{m_bytes.fileOf ? m_bytes.fileOf(doc) : QString(), titleOf(doc),
                                     QDateTime::currentDateTimeUtc()};
    const QByteArray data = journalcopy::compose(header, m_bytes.bytesOf(doc));
    QSaveFile file(entry.path);
    if (!file.open(QIODevice::WriteOnly)) {
        failed(file.errorString());
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(data) != data.size() || !file.commit()) {
        failed(file.errorString());
        return false;
    }
    entry.written = true;
    emit kept(doc);
    return true;
}

void Journal::removeCopy(Entry &entry)
{
    if (entry.written) {
        QFile::remove(entry.path);
        entry.written = false;
    }
}

// The folder is checked before every write (it may have gone, or been
// changed, since the last), and the editor's lock taken at the first.
bool Journal::ready()
{
    if (const QString fault = faultOfFolder(m_folder); !fault.isEmpty()) {
        failed(fault);
        return false;
    }
    const QString lockPath = m_folder + u'/' + m_session + QStringLiteral(".lock");
    if (m_lock && !QFileInfo::exists(lockPath)) {
        // The folder went, and with it the lock: QLockFile's unlock warns
        // when its file is not there to remove.
        QFile(lockPath).open(QIODevice::WriteOnly);
        m_lock.reset();
    }
    if (!m_lock) {
        auto lock = std::make_unique<QLockFile>(lockPath);
        // Only an editor that no longer runs leaves its lock to another:
        // Qt's default would also take a lock older than 30 seconds.
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0)) {
            failed(QStringLiteral("its lock cannot be taken"));
            return false;
        }
        m_lock = std::move(lock);
    }
    return true;
}

void Journal::failed(const QString &why)
{
    if (m_told)
        return;
    m_told = true;
    qCWarning(journalLog).noquote() << "Unsaved changes are not kept in" << m_folder + u':' << why;
}

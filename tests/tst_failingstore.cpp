// The settings store when it fails: a file that cannot be read, one that
// cannot be written, one full of garbage, and stored texts that are no
// usable number. Loading leaves each bad property as it was and loads the
// rest; saving raises the failure to its caller only when the write did not
// happen, and loses nothing stored before; the program goes on.

#include "bounds.h"
#include "testsupport.h"

#include "document/frmDesign.h"
#include "platform/controls/control.h"
#include "platform/core/errors.h"
#include "platform/core/settings.h"
#include "sizer/CControlSizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QSettings>
#include <csignal>
#include <random>
#include <sys/resource.h>

using namespace platform;

namespace {

void store(const QString &key, const QString &text)
{
    platform::SaveSetting(QCoreApplication::applicationName(), QStringLiteral("frmDesign"), key, text);
}

// While it lives, no file of this process can grow by a byte: the store's
// writes fail as on a full disk, for root too, and reading goes on.
class NoFileGrows {
public:
    NoFileGrows()
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = m_saved;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoFileGrows()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    NoFileGrows(const NoFileGrows &) = delete;
    NoFileGrows &operator=(const NoFileGrows &) = delete;

private:
    rlimit m_saved{};
    void (*m_handler)(int) = SIG_DFL;
};

// Bytes that no program of ours writes, the same in every run.
QByteArray randomBytes(int count, unsigned seed)
{
    std::mt19937 generator(seed);
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(char(generator() & 0xff));
    return bytes;
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Whether the file reads as a store, all of its sections.
QSettings::Status statusOf(const QString &path)
{
    QSettings settings(path, QSettings::IniFormat);
    settings.allKeys();
    return settings.status();
}

const Bounds designed{1920, 840, 1215, 495};
const Bounds saved{240, 360, 480, 600};

} // namespace

class FailingStoreTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString storePath() const { return m_dir.filePath(QStringLiteral("store.ini")); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir(storePath()).removeRecursively();
        QFile::remove(storePath());
        platform::setSettingsFile(storePath());
    }

    void cleanup()
    {
        platform::setSettingsFile({});
        for (const QString &aside : QDir(m_dir.path()).entryList({QStringLiteral("store.ini.*")}))
            QFile::remove(m_dir.filePath(aside));
    }

    // Texts that no program of ours writes, each in one of the four keys
    // of the picture box while the other three hold good values.
    void storedText_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Bounds>("expected");
        const QString left = QStringLiteral("PictLeft");
        const QString width = QStringLiteral("PictWidth");
        // Loaded: the saved bounds but for Left or Width, which the row sets.
        auto leftAt = [](float value) { return Bounds{value, saved.top, saved.width, saved.height}; };
        auto widthAt = [](float value) { return Bounds{saved.left, saved.top, value, saved.height}; };
        // Refused: that one property keeps the value it had before the load.
        const Bounds leftKept = leftAt(1);
        const Bounds widthKept = widthAt(3);
        QTest::newRow("NaN") << left << QStringLiteral("NaN") << leftKept;
        QTest::newRow("nan-lower-case") << left << QStringLiteral("nan") << leftKept;
        QTest::newRow("inf") << left << QStringLiteral("inf") << leftKept;
        QTest::newRow("minus-infinity") << width << QStringLiteral("-Infinity") << widthKept;
        QTest::newRow("1e39") << left << QStringLiteral("1e39") << leftKept;
        QTest::newRow("minus-1e39") << left << QStringLiteral("-1e39") << leftKept;
        QTest::newRow("1e308-times-ten") << left << QStringLiteral("1e309") << leftKept;
        QTest::newRow("empty") << left << QString() << leftKept;
        QTest::newRow("blanks-only") << left << QStringLiteral("   ") << leftKept;
        QTest::newRow("trailing-letters") << left << QStringLiteral("12abc") << leftKept;
        QTest::newRow("hexadecimal") << left << QStringLiteral("0x10") << leftKept;
        QTest::newRow("two-signs") << left << QStringLiteral("--12") << leftKept;
        QTest::newRow("bare-exponent") << left << QStringLiteral("1e") << leftKept;
        QTest::newRow("lone-point") << left << QStringLiteral(".") << leftKept;
        QTest::newRow("inner-nul") << left << QStringLiteral("12") + QChar(0) << leftKept;
        QTest::newRow("other-digits") << left << QStringLiteral("\u0661\u0662") << leftKept;
        QTest::newRow("negative-width") << width << QStringLiteral("-5") << widthKept;
        QTest::newRow("megabyte-of-letters") << left << QString(1 << 20, QLatin1Char('x')) << leftKept;
        QTest::newRow("megabyte-of-nines") << left << QString(1 << 20, QLatin1Char('9')) << leftKept;
        QTest::newRow("megabyte-of-zeros-then-one") << left << QString((1 << 20) - 1, QLatin1Char('0')) + QLatin1Char('1')
                                                   << leftAt(1);
        QTest::newRow("minus-zero") << left << QStringLiteral("-0") << leftAt(-0.f);
        QTest::newRow("leading-blank") << left << QStringLiteral(" 12") << leftAt(12);
        QTest::newRow("trailing-blank") << left << QStringLiteral("12 ") << leftAt(12);
        QTest::newRow("plus-sign") << left << QStringLiteral("+12") << leftAt(12);
        QTest::newRow("below-the-smallest-single") << left << QStringLiteral("1e-50") << leftAt(0);
        QTest::newRow("vast-width") << width << QStringLiteral("1e38") << widthAt(1e38f);
    }
    void storedText()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(Bounds, expected);
        Editor editor;
        frmDesign *doc = editor.document();
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        place(pict, saved);
        doc->Sizer()->SaveControls();
        store(key, text);
        place(pict, {1, 2, 3, 4});

        doc->Sizer()->LoadControls();

        QCOMPARE(boundsOf(pict), expected);
        QVERIFY(std::signbit(pict->Left()) == std::signbit(expected.left));
        // The other controls read back what they saved.
        QCOMPARE(boundsOf(doc->Member(QStringLiteral("TextBox"), 0)), (Bounds{4320, 2760, 1215, 495}));
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // A store that cannot be read gives no values: every control stays, and
    // saving there raises to the caller.
    void unreadableStore()
    {
        QVERIFY(QDir().mkpath(storePath())); // a directory where the file should be
        Editor editor;
        frmDesign *doc = editor.document();
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        place(pict, saved);

        doc->Sizer()->LoadControls();
        QCOMPARE(boundsOf(pict), saved);
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, doc->Sizer()->SaveControls());
        QCOMPARE(boundsOf(pict), saved);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // A store that refuses to be written: saving raises to the caller and
    // what the store held before stays as it was. Once the store takes
    // writes again, the next save goes through.
    void unwritableStore()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        place(pict, saved);
        doc->Sizer()->SaveControls();
        auto contents = [this] {
            QFile file(storePath());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = contents();
        QVERIFY(before.contains("PictLeft=240"));

        const Bounds moved{10, 20, 30, 40};
        place(pict, moved);
        {
            NoFileGrows full;
            QVERIFY_THROWS_EXCEPTION(platform::PlatformError, doc->Sizer()->SaveControls());
        }
        QCOMPARE(contents(), before);
        QCOMPARE(boundsOf(pict), moved);

        doc->Sizer()->SaveControls();
        QVERIFY(contents().contains("PictLeft=10"));
        place(pict, {1, 2, 3, 4});
        doc->Sizer()->LoadControls();
        QCOMPARE(boundsOf(pict), moved);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // A store file that cannot be read is no refused write: the save goes
    // through into a new file of its own, and the old bytes stay beside it
    // as they were, each such file under a name of its own.
    void unreadableFileIsKeptAside()
    {
        const QByteArray first = randomBytes(4096, 1);
        writeFile(storePath(), first);
        QCOMPARE(statusOf(storePath()), QSettings::FormatError);
        Editor editor;
        frmDesign *doc = editor.document();
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        place(pict, saved);
        // A load first reads what it can of the file, as a user's would.
        doc->Sizer()->LoadControls();
        QCOMPARE(boundsOf(pict), saved);

        doc->Sizer()->SaveControls();

        QCOMPARE(contentsOf(storePath() + QStringLiteral(".unreadable")), first);
        QCOMPARE(statusOf(storePath()), QSettings::NoError);
        QCOMPARE(QSettings(storePath(), QSettings::IniFormat).childGroups(), QStringList{QStringLiteral("frmDesign")});
        place(pict, {1, 2, 3, 4});
        doc->Sizer()->LoadControls();
        QCOMPARE(boundsOf(pict), saved);

        const QByteArray second = randomBytes(4096, 2);
        writeFile(storePath(), second);
        doc->Sizer()->SaveControls();
        QCOMPARE(contentsOf(storePath() + QStringLiteral(".unreadable")), first);
        QCOMPARE(contentsOf(storePath() + QStringLiteral(".unreadable-2")), second);
        QCOMPARE(statusOf(storePath()), QSettings::NoError);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // An unreadable file and a write that fails: the save raises, and the
    // old bytes are still there to find.
    void unreadableFileAndRefusedWrite()
    {
        const QByteArray old = randomBytes(4096, 3);
        writeFile(storePath(), old);
        Editor editor;
        {
            NoFileGrows full;
            QVERIFY_THROWS_EXCEPTION(platform::PlatformError, editor.sizer()->SaveControls());
        }
        QCOMPARE(contentsOf(storePath() + QStringLiteral(".unreadable")), old);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // Garbage around a readable section: the values that are numbers load,
    // the others leave their property, and nothing fails.
    void garbageStore()
    {
        QFile file(storePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray garbage;
        for (int i = 0; i < 4096; ++i)
            garbage.append(char((i * 7919 + 13) % 256));
        file.write(garbage);
        file.write("\n[frmDesign]\nPictLeft=NaN\nPictTop=240\nPictWidth=12abc\nPictHeight=\n=\n[[[\n\\\\\\\n");
        file.write(garbage);
        file.close();

        Editor editor;
        frmDesign *doc = editor.document();
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        doc->Sizer()->LoadControls();
        QCOMPARE(boundsOf(pict), (Bounds{designed.left, 240, designed.width, designed.height}));
        // Reading sets nothing aside: only a save starts a new file.
        QVERIFY(!QFileInfo::exists(storePath() + QStringLiteral(".unreadable")));
        for (int i = 0; i < doc->Controls().Count(); ++i) {
            const Control *c = doc->Controls().Item(i);
            QVERIFY(std::isfinite(c->Left()) && std::isfinite(c->Top()));
            QVERIFY(std::isfinite(c->Width()) && std::isfinite(c->Height()));
        }
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }
};

QTEST_MAIN(FailingStoreTest)
#include "tst_failingstore.moc"

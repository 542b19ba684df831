// The main window's icon: the installed theme's "oxbeam" when there is one,
// at the sizes the theme holds; else the editor's own images at 32 and 16
// pixels. The Edit menu's entries take the theme's edit icons.

#include "testsupport.h"

#include "shell/mfrmMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

QList<QSize> sorted(QList<QSize> sizes)
{
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    return sizes;
}

void writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// Below `root`: the icon theme "hicolor" with the named icons ("oxbeam"
// unless told) of one colour at each of the sizes, and a desktop's theme
// "desktop" that inherits it, as a desktop's theme does.
void writeThemes(const QString &root, const QList<int> &sizes, QColor colour,
                 const QStringList &names = {QStringLiteral("oxbeam")})
{
    QStringList directories;
    QString sections;
    for (int size : sizes) {
        const QString directory = QStringLiteral("%1x%1/apps").arg(size);
        directories.append(directory);
        sections += QStringLiteral("\n[%1]\nSize=%2\nContext=Applications\nType=Fixed\n").arg(directory).arg(size);
        QVERIFY(QDir().mkpath(root + QStringLiteral("/hicolor/") + directory));
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(colour);
        for (const QString &name : names)
            QVERIFY(image.save(root + QStringLiteral("/hicolor/") + directory + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
    writeFile(root + QStringLiteral("/hicolor/index.theme"),
              QStringLiteral("[Icon Theme]\nName=Hicolor\nDirectories=%1\n%2")
                  .arg(directories.join(QLatin1Char(',')), sections));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/desktop/48x48/apps")));
    writeFile(root + QStringLiteral("/desktop/index.theme"),
              QStringLiteral("[Icon Theme]\nName=Desktop\nInherits=hicolor\nDirectories=48x48/apps\n"
                             "\n[48x48/apps]\nSize=48\nType=Fixed\n"));
}

} // namespace

class AppIconTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QIcon::setThemeName(QStringLiteral("desktop"));
    }

    void builtInWithoutTheTheme()
    {
        QIcon::setThemeSearchPaths({m_dir.filePath(QStringLiteral("none"))});
        Editor editor;
        const QIcon icon = editor.main()->windowIcon();
        QCOMPARE(sorted(icon.availableSizes()), (QList<QSize>{{16, 16}, {32, 32}}));
        // The drawn sheet: a dark blue border around white.
        const QImage image = icon.pixmap(32).toImage();
        QCOMPARE(image.pixelColor(0, 0), QColor(0, 0, 128));
        QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));
    }

    void fromTheTheme()
    {
        const QString themes = m_dir.filePath(QStringLiteral("icons"));
        writeThemes(themes, {16, 32, 48, 256}, Qt::red);
        QIcon::setThemeSearchPaths({themes});
        Editor editor;
        const QIcon icon = editor.main()->windowIcon();
        QCOMPARE(sorted(icon.availableSizes()), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {256, 256}}));
        for (int size : {16, 48, 256}) {
            const QImage image = icon.pixmap(size).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            QCOMPARE(image.pixelColor(size / 2, size / 2), QColor(Qt::red));
        }
    }

    // They come once the window's first frame is on the screen, which reads
    // the theme's index after that frame.
    void editEntriesFromTheTheme()
    {
        const QString themes = m_dir.filePath(QStringLiteral("edit"));
        writeThemes(themes, {16, 32}, Qt::blue,
                    {QStringLiteral("oxbeam"), QStringLiteral("edit-undo"), QStringLiteral("edit-redo"),
                     QStringLiteral("edit-cut"), QStringLiteral("edit-copy"), QStringLiteral("edit-paste"),
                     QStringLiteral("edit-duplicate")});
        QIcon::setThemeSearchPaths({themes});
        Editor editor;
        const mfrmMain *main = editor.main();
        for (QAction *entry : {main->mnuEditUndo(), main->mnuEditRedo(), main->mnuEditCut(), main->mnuEditCopy(),
                               main->mnuEditPaste(), main->mnuEditDuplicate()}) {
            QTRY_VERIFY2(!entry->icon().isNull(), qPrintable(entry->text()));
            QCOMPARE(entry->icon().pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::blue));
        }
    }
};

QTEST_MAIN(AppIconTest)
#include "tst_appicon.moc"

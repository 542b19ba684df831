#include "bounds.h"
#include "localeguard.h"
#include "teststore.h"
#include "testsupport.h"

#include "document/frmDesign.h"
#include "platform/controls/control.h"
#include "platform/core/errors.h"
#include "platform/core/members.h"
#include "platform/core/numbers.h"
#include "platform/core/settings.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <limits>

using namespace platform;
using storeText::store;
using storeText::stored;

namespace {

// Compares bit patterns because == takes 0.f and -0.f as equal, which would let a lost sign pass
// in the negative-zero row.
bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// Qt Test runs all the tests on one object of this class, so they share m_store and depend on
// init() to empty it.
class PersistenceTest : public QObject {
    Q_OBJECT

    TestStore m_store;

private slots:
    // Runs before each test function and each data row, so a row cannot read keys that an earlier
    // row saved. If the check fails, Qt Test does not run the test function.
    void init()
    {
        QVERIFY(m_store.isValid());
        m_store.clear();
    }

    // Members of one pool share a name; each keeps its own bounds.
    void roundTripOfPoolMembers()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        // The first click shows member 0, which the document already has; the next two load
        // members 1 and 2.
        for (int i = 0; i < 3; ++i)
            editor.clickToolboxItem(QStringLiteral("Picture"));
        // Three different sets, with fractions and a negative position, so that swapped members,
        // rounding or a lost sign would show.
        const Bounds saved[] = {{120, 240, 600, 360}, {1800.5f, 960, 1215, 495}, {-45, 3000, 1, 2.25f}};
        for (int i = 0; i < 3; ++i)
            place(doc->Member(QStringLiteral("Pict"), i), saved[i]);
        const Bounds button = boundsOf(doc->Member(QStringLiteral("Button"), 0));

        doc->Sizer()->SaveControls();
        // Everything moves to one 10 by 10 spot after the save, so the old bounds can only come
        // back from the store.
        for (int i = 0; i < 3; ++i)
            place(doc->Member(QStringLiteral("Pict"), i), {0, 0, 10, 10});
        place(doc->Member(QStringLiteral("Button"), 0), {0, 0, 10, 10});
        doc->Sizer()->LoadControls();

        for (int i = 0; i < 3; ++i)
            QCOMPARE(boundsOf(doc->Member(QStringLiteral("Pict"), i)), saved[i]);
        // A hidden design-time member goes to the store like a visible one.
        QVERIFY(!doc->Member(QStringLiteral("Button"), 0)->isVisible());
        QCOMPARE(boundsOf(doc->Member(QStringLiteral("Button"), 0)), button);
        // Member 0 is stored under the plain pool name and later members carry their index in
        // parentheses. Whole numbers are written without a decimal point.
        QCOMPARE(stored(QStringLiteral("PictLeft")), QStringLiteral("120"));
        QCOMPARE(stored(QStringLiteral("Pict(1)Left")), QStringLiteral("1800.5"));
        QCOMPARE(stored(QStringLiteral("Pict(2)Height")), QStringLiteral("2.25"));
        QCOMPARE(stored(QStringLiteral("pTLLeft")), QStringLiteral("<none>"));
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // A layout stored before members had keys of their own still loads
    // into the first member, and into it alone.
    void plainKeysLoadIntoMemberZero()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        editor.clickToolboxItem(QStringLiteral("Picture"));
        editor.clickToolboxItem(QStringLiteral("Picture"));
        Control *second = doc->Member(QStringLiteral("Pict"), 1);
        // There is no Pict(1) key in this store, so loading has to leave the second member at
        // these bounds.
        const Bounds secondBefore = boundsOf(second);
        store(QStringLiteral("PictLeft"), QStringLiteral("360"));
        store(QStringLiteral("PictTop"), QStringLiteral("480"));
        store(QStringLiteral("PictWidth"), QStringLiteral("720"));
        store(QStringLiteral("PictHeight"), QStringLiteral("240"));

        doc->Sizer()->LoadControls();

        QCOMPARE(boundsOf(doc->Member(QStringLiteral("Pict"), 0)), (Bounds{360, 480, 720, 240}));
        QCOMPARE(boundsOf(second), secondBefore);
    }

    // Every document is named alike, so all of them share one section.
    void documentsShareTheirLayout()
    {
        Editor editor;
        frmDesign *first = editor.document();
        place(first->Member(QStringLiteral("Pict"), 0), {600, 720, 840, 960});
        first->Sizer()->SaveControls();
        editor.main()->mnuFileNew()->trigger();
        // The document is asked for again because the menu command has opened a new one, which the
        // editor now returns.
        frmDesign *second = editor.document();
        QVERIFY(second && second != first);

        second->Sizer()->LoadControls();

        QCOMPARE(boundsOf(second->Member(QStringLiteral("Pict"), 0)), (Bounds{600, 720, 840, 960}));
    }

    // The mark counts as a case-sensitive substring: text before or after it does not matter, but
    // another case or a shorter piece is no match.
    void handleTag_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("isHandle");
        QTest::newRow("exact") << QStringLiteral("KRVDragHandle") << true;
        QTest::newRow("after-other-text") << QStringLiteral("my KRVDragHandle") << true;
        QTest::newRow("before-other-text") << QStringLiteral("KRVDragHandle2") << true;
        QTest::newRow("other-case") << QStringLiteral("krvdraghandle") << false;
        QTest::newRow("part-of-it") << QStringLiteral("KRVDrag") << false;
        QTest::newRow("empty") << QString() << false;
    }

    // A control whose tag holds the handles' mark is neither saved nor loaded.
    void handleTag()
    {
        QFETCH(QString, tag);
        QFETCH(bool, isHandle);
        Editor editor;
        frmDesign *doc = editor.document();
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        pict->setTag(tag);

        doc->Sizer()->SaveControls();
        QCOMPARE(stored(QStringLiteral("PictLeft")) == QLatin1String("<none>"), isHandle);
        // The untagged text box is saved in every row, which shows that a missing PictLeft comes
        // from the tag and not from a save that did nothing.
        QCOMPARE(stored(QStringLiteral("TextBoxLeft")) == QLatin1String("<none>"), false);

        // Gives loading a value to find even where the save skipped the control; a tagged one must
        // still ignore it.
        store(QStringLiteral("PictLeft"), QStringLiteral("15"));
        const Bounds before = boundsOf(pict);
        doc->Sizer()->LoadControls();
        QCOMPARE(pict->Left(), isHandle ? before.left : 15.f);
    }

    // The sizer's own handles carry the mark and stay out of the store.
    void handlesStayOutOfTheStore()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        input::click(pict, input::centre(pict));
        doc->Sizer()->SaveControls();
        for (const handles::Entry &entry : handles::table)
            QCOMPARE(stored(QLatin1String(entry.name) + QLatin1String("Width")), QStringLiteral("<none>"));
        // A key planted under a handle's name shows that loading skips handles too, and not merely
        // that nothing was stored for them.
        store(QStringLiteral("pTLLeft"), QStringLiteral("0"));
        const float left = doc->Sizer()->handle(handles::pTL)->Left();
        doc->Sizer()->LoadControls();
        QCOMPARE(doc->Sizer()->handle(handles::pTL)->Left(), left);
    }

    // Saving needs a bound form and throws without one, whereas loadWithoutFormDoesNothing shows
    // that loading just returns.
    void saveWithoutFormRaises()
    {
        CControlSizer sizer;
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, sizer.SaveControls());
    }

    void loadWithNothingSaved()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        // Fractions and a zero height would expose a load that puts rounded or default values in
        // place of missing keys.
        place(doc->Member(QStringLiteral("Pict"), 0), {1920.25f, 840.75f, 1215.5f, 0});
        QList<Bounds> before;
        for (int i = 0; i < doc->Controls().Count(); ++i)
            before.append(boundsOf(doc->Controls().Item(i)));

        doc->Sizer()->LoadControls();

        for (int i = 0; i < doc->Controls().Count(); ++i)
            QCOMPARE(boundsOf(doc->Controls().Item(i)), before.at(i));
        // Loading must not create the store's file as a side effect.
        QVERIFY(!QFile::exists(m_store.path()));
    }

    void loadWithoutFormDoesNothing()
    {
        store(QStringLiteral("PictLeft"), QStringLiteral("15"));
        CControlSizer sizer;
        sizer.LoadControls();
        QCOMPARE(sizer.BoundForm(), nullptr);
    }

    void storeTextReadsBack_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("locale");
        QTest::newRow("tenth") << 0.1f << QStringLiteral("C");
        QTest::newRow("third") << 1.f / 3 << QStringLiteral("C");
        // German text has a decimal comma, so a store that followed the locale would not keep to
        // one format.
        QTest::newRow("tenth-comma-locale") << 0.1f << QStringLiteral("de_DE");
        QTest::newRow("large-comma-locale") << 1234567.9f << QStringLiteral("de_DE");
        // This is 2 to the power of 24; above it a single can no longer hold every whole number.
        QTest::newRow("largest-whole-exact") << 16777216.f << QStringLiteral("C");
        QTest::newRow("largest") << std::numeric_limits<float>::max() << QStringLiteral("C");
        QTest::newRow("most-negative") << -std::numeric_limits<float>::max() << QStringLiteral("C");
        QTest::newRow("smallest-normal") << std::numeric_limits<float>::min() << QStringLiteral("C");
        QTest::newRow("smallest-subnormal") << std::numeric_limits<float>::denorm_min() << QStringLiteral("C");
        // Its shortest text lies so close to the midpoint between two singles
        // that reading it as a double first rounds it to the other one.
        QTest::newRow("double-rounding-trap") << 7.038531e-26f << QStringLiteral("C");
        QTest::newRow("negative-zero") << -0.f << QStringLiteral("C");
    }

    // What SaveControls writes, LoadControls reads back as the same single.
    void storeTextReadsBack()
    {
        QFETCH(float, value);
        QFETCH(QString, locale);
        // Set before the editor is created, so that both saving and loading run under the row's
        // locale.
        LocaleGuard guard(locale);
        Editor editor;
        Control *pict = editor.document()->Member(QStringLiteral("Pict"), 0);
        pict->setLeft(value);
        editor.sizer()->SaveControls();
        // No row uses 42, so a load that leaves the control alone fails the comparison.
        pict->setLeft(42);

        editor.sizer()->LoadControls();

        QVERIFY2(sameBits(pict->Left(), value),
                 qPrintable(stored(QStringLiteral("PictLeft")) + QStringLiteral(" read back as ")
                            + platform::singleToStoreText(pict->Left())));
    }
};

QTEST_MAIN(PersistenceTest)
#include "tst_persistence.moc"

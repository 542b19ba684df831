/*
 * Exercises reading, setting and calling members by name through getMember, setMember and
 * callMember. The earlier tests work on a lone PictureBox and cover conversion of values to the
 * member's type as well as refusals. The later ones use a named control on a form, for the wording
 * of errors, and a whole Editor, where the toolbox reaches the active child by member name. Calls
 * that must raise an error are wrapped in a lambda given to fails, or to errorOf where the text
 * matters. A slot ending in _data supplies the rows for the slot of the same name without that
 * ending, which Qt Test runs once per row.
 */
#include "fails.h"
#include "testsupport.h"

#include "document/frmDesign.h"
#include "platform/core/errors.h"
#include "platform/windows/form.h"
#include "platform/controls/label.h"
#include "platform/core/members.h"
#include "platform/controls/picturebox.h"
#include "shell/mfrmMain.h"

#include <QTest>
#include <memory>

using namespace platform;

// Holds no fields, so the tests share nothing through it: each builds its own controls, forms or
// editor and can run alone or in any order.
class MembersTest : public QObject {
    Q_OBJECT
private slots:
    void readsAndSetsBoundsByName()
    {
        PictureBox box;
        // Writing by name and reading through the typed accessor, then the reverse, shows that
        // both ways reach the same property. 2872.5 has an exact binary form, so no rounding blurs
        // the comparison.
        setMember(&box, "Left", 2872.5f);
        QCOMPARE(box.Left(), 2872.5f);
        QCOMPARE(getMember(&box, "Left").toFloat(), 2872.5f);
        setMember(&box, "Tag", QStringLiteral("KRVDragHandle"));
        QCOMPARE(box.Tag(), QStringLiteral("KRVDragHandle"));
    }

    void textOnANumericProperty_data()
    {
        // The expected value is a double so that one column serves both single and integer
        // properties.
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("single-fraction") << QByteArray("Width") << QStringLiteral("607.5") << 607.5;
        QTest::newRow("single-negative") << QByteArray("Left") << QStringLiteral(" -120 ") << -120.0;
        QTest::newRow("integer") << QByteArray("MousePointer") << QStringLiteral("7") << 7.0;
        // 8.5 lies midway between 8 and 9 and goes to the even neighbour, 8. Rounding halves up
        // would give 9.
        QTest::newRow("integer-tie-to-even") << QByteArray("MousePointer") << QStringLiteral("8.5") << 8.0;
    }
    void textOnANumericProperty()
    {
        QFETCH(QByteArray, property);
        QFETCH(QString, text);
        QFETCH(double, expected);
        PictureBox box;
        setMember(&box, property.constData(), text);
        QCOMPARE(getMember(&box, property.constData()).toDouble(), expected);
    }

    void refusedSettings_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text-that-is-no-number") << QByteArray("Left") << QVariant(QStringLiteral("left"));
        QTest::newRow("empty-text") << QByteArray("Top") << QVariant(QString());
        // 1e39 is an ordinary double but exceeds the largest single, about 3.4e38, so the
        // conversion has to fail rather than store infinity.
        QTest::newRow("past-single-range") << QByteArray("Top") << QVariant(1e39);
        QTest::newRow("past-int32-range") << QByteArray("MousePointer") << QVariant(3e9);
        // 99 fits an integer, unlike 3e9 in the row above, so here the property itself has to
        // refuse the value.
        QTest::newRow("refused-value") << QByteArray("MousePointer") << QVariant(99);
        QTest::newRow("negative-width") << QByteArray("Width") << QVariant(-1.0);
        QTest::newRow("read-only") << QByteArray("Name") << QVariant(QStringLiteral("pTL"));
        QTest::newRow("missing-member") << QByteArray("Colour") << QVariant(1);
        QTest::newRow("text-that-is-no-truth-value") << QByteArray("TabStop") << QVariant(QStringLiteral("abc"));
    }
    void refusedSettings()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        PictureBox box;
        // Distinct values make a stray write to one of these properties visible. MousePointer and
        // TabStop stay untouched because the checks below rely on their initial 0 and true.
        box.setLeft(100);
        box.setTop(200);
        box.setWidth(300);
        QVERIFY(fails([&] { setMember(&box, property.constData(), value); }));
        // A refused setting leaves what was there.
        QCOMPARE(box.Left(), 100.0f);
        QCOMPARE(box.Top(), 200.0f);
        QCOMPARE(box.Width(), 300.0f);
        QCOMPARE(box.MousePointer(), 0);
        QVERIFY(box.TabStop());
    }

    void textOnATruthValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("false-word") << QStringLiteral("False") << false;
        QTest::newRow("true-word") << QStringLiteral("true") << true;
        // Text holding a number counts as a truth value too: "0" gives false and "-1" gives true.
        // The two word rows differ in letter case, so case must not matter.
        QTest::newRow("zero") << QStringLiteral("0") << false;
        QTest::newRow("minus-one") << QStringLiteral("-1") << true;
    }
    void textOnATruthValue()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        PictureBox box;
        // Starting from the opposite value makes the test fail if setMember does nothing.
        box.setTabStop(!expected);
        setMember(&box, "TabStop", text);
        QCOMPARE(box.TabStop(), expected);
    }

    void missingMembersAndNoObject()
    {
        PictureBox box;
        QVERIFY(fails([&] { getMember(&box, "Colour"); }));
        // A null object has to end in an error that can be caught, for reading, setting and
        // calling alike.
        QVERIFY(fails([&] { getMember(nullptr, "Left"); }));
        QVERIFY(fails([&] { setMember(nullptr, "Left", 1); }));
        QVERIFY(fails([&] { callMember(nullptr, "Move", {1, 2}); }));
        QVERIFY(fails([&] { callMember(&box, "Resize", {}); }));
    }

    // An error says what failed, on which member or value, so that a
    // report in the log can be read on its own.
    void errorsNameWhatFailed_data()
    {
        // The number picks the case in the switch of errorsNameWhatFailed. Rows 0 to 4 match its
        // cases and 5 falls to the default, so the two lists must be changed together.
        QTest::addColumn<int>("statement");
        QTest::addColumn<QString>("named");
        QTest::newRow("missing-member") << 0 << QStringLiteral("Box has no member \"Colour\"");
        // Leading digits are not enough: "12abc" is refused whole instead of being read as 12.
        QTest::newRow("not-a-number") << 1 << QStringLiteral("\"12abc\" is not a number");
        QTest::newRow("read-only") << 2 << QStringLiteral("\"Name\" of Box");
        QTest::newRow("out-of-range") << 3 << QStringLiteral("out of range");
        QTest::newRow("missing-method") << 4 << QStringLiteral("Box has no member \"Resize\"");
        // With no object there is no control name to report, so only the member asked for is
        // expected.
        QTest::newRow("no-object") << 5 << QStringLiteral("\"Left\"");
    }
    void errorsNameWhatFailed()
    {
        QFETCH(int, statement);
        QFETCH(QString, named);
        Form form;
        // The control is added under the name "Box" because the expected messages quote it.
        Control *box = form.Controls().Add(QStringLiteral("PictureBox"), QStringLiteral("Box"));
        const QString error = errorOf([&] {
            switch (statement) {
            case 0:
                getMember(box, "Colour");
                break;
            case 1:
                setMember(box, "Width", QStringLiteral("12abc"));
                break;
            case 2:
                setMember(box, "Name", QStringLiteral("Other"));
                break;
            case 3:
                setMember(box, "MousePointer", 1e12);
                break;
            case 4:
                callMember(box, "Resize", {1});
                break;
            default:
                getMember(nullptr, "Left");
            }
        });
        // Only part of the message is compared, so the words around it may change freely.
        QVERIFY2(error.contains(named), qPrintable(error));
    }

    void callsAMethodWithConvertedArguments()
    {
        PictureBox box;
        // One argument is text and the other a double; both have to arrive as the singles 2872.5
        // and 607.5.
        callMember(&box, "Move", {QStringLiteral("2872.5"), 607.5});
        QCOMPARE(box.Left(), 2872.5f);
        QCOMPARE(box.Top(), 607.5f);
        // The result of a method comes back too: 8 becomes 120, a factor of 15 between the two
        // scales passed.
        QCOMPARE(callMember(&box, "ScaleX", {8, 3, 1}).toFloat(), 120.0f);
        // By name a member takes at most the three arguments of ScaleX.
        const float height = box.Height();
        QVERIFY(fails([&] { callMember(&box, "Move", {1, 2, 3, 4}); }));
        QCOMPARE(box.Height(), height);
        // The method exists and the count fits, so the failure comes from "here" not converting to
        // a number.
        QVERIFY(fails([&] { callMember(&box, "Move", {QStringLiteral("here"), 1}); }));
        QVERIFY(fails([&] { callMember(&box, "Move", {1, 2, 3}); })); // no such overload
    }

    // The member is looked up on whatever the object is at the moment of the call.
    void resolvedAtTheMomentOfTheCall()
    {
        Editor editor;
        Form plain;
        // The same call that fails on a plain Form works on the document below, so what decides is
        // the object's own class.
        QVERIFY(fails([&] { callMember(&plain, "addControl", {QStringLiteral("Button")}); }));
        QVERIFY(fails([&] { callMember(&plain, "DeleteCtrl"); }));
        frmDesign *doc = editor.document();
        callMember(doc, "addControl", {QStringLiteral("Button")});
        // The first button placed is member 0 of its pool, so a count of 1 goes with index 0.
        QCOMPARE(doc->ButtonCount, int16_t(1));
        QVERIFY(doc->Member(QStringLiteral("Button"), 0)->isVisible());
    }

    // The toolbox calls addControl on the active child by name; a child
    // without it fails the call, which the click's handler reports.
    void toolboxClickOnAChildThatLacksTheMember()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        auto *plain = new Form;
        plain->Show();
        // Showing the plain form must make it the active child, or the click below would reach the
        // document and prove nothing.
        QCOMPARE(editor.main()->ActiveForm(), plain);
        editor.clickToolboxItem(QStringLiteral("Button"));
        // The click itself returns normally; the error ends up in the editor's list, prefixed with
        // the handler's name.
        QCOMPARE(editor.unhandledErrors().size(), 1);
        QVERIFY(editor.unhandledErrors().at(0).startsWith(QStringLiteral("lstToolbox_ItemClick: ")));
        QVERIFY(editor.unhandledErrors().at(0).contains(QStringLiteral("addControl")));
        // The document is open but not active, so it must not receive the button in the plain
        // form's place.
        QCOMPARE(doc->ButtonCount, int16_t(0));
        // The program goes on: the same click on the document places a button.
        doc->Show();
        QCOMPARE(editor.main()->ActiveForm(), doc);
        editor.clickToolboxItem(QStringLiteral("Button"));
        // The list still holds the earlier error, so a size of 1 means the second click added
        // none.
        QCOMPARE(editor.unhandledErrors().size(), 1);
        QCOMPARE(doc->ButtonCount, int16_t(1));
        plain->Unload();
    }
};

// QTEST_MAIN creates the application object that forms and controls need. The moc file is included
// after it because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(MembersTest)
#include "tst_members.moc"

/*
 * Pins down the number rules the rest of the program builds on: rounding to 32-bit integers, whole
 * division, counters and arithmetic that raise an error instead of wrapping, and conversion
 * between singles and text. Most tests are tables of values placed right at a limit or a tie. Text
 * for display follows the default locale, while text for the store does not, so the text tests
 * switch that locale and put it back afterwards.
 */
#include "fails.h"
#include "platform/core/errors.h"
#include "platform/core/numbers.h"

#include <QLocale>
#include <QTest>
#include <cmath>
#include <limits>

using namespace platform;

namespace {

// Puts the default locale back whatever a test set.
struct LocaleGuard {
    // A default-constructed QLocale copies the current default, so the guard must be declared
    // before the test calls setDefault. Its destructor also runs when a failed QCOMPARE returns
    // early from the test.
    QLocale saved;
    ~LocaleGuard() { QLocale::setDefault(saved); }
};

} // namespace

// Several slots bear the name of the function they test. Inside the class the slot's name is found
// first, so those calls need the platform:: prefix.
class NumbersTest : public QObject {
    Q_OBJECT
private slots:
    void toInt32_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        // Ties go to the even neighbour: 2.5 gives 2 while 3.5 gives 4, so neither always rounding
        // halves up nor always down passes both rows.
        QTest::newRow("tie-down-to-even") << 2.5 << 2;
        QTest::newRow("tie-up-to-even") << 3.5 << 4;
        QTest::newRow("negative-tie-to-even") << -2.5 << -2;
        QTest::newRow("half-to-zero") << 0.5 << 0;
        QTest::newRow("negative-half-to-zero") << -0.5 << 0;
        QTest::newRow("below-half") << 2.4999 << 2;
        QTest::newRow("above-half") << -2.5001 << -3;
        QTest::newRow("top-of-range") << 2147483647.4 << 2147483647;
        // The tie between -2147483648 and -2147483649 goes to the even one, -2147483648, which is
        // still in range. The range therefore has to be judged after rounding.
        QTest::newRow("bottom-of-range-tie") << -2147483648.5 << int(std::numeric_limits<int32_t>::min());
    }
    void toInt32()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(platform::toInt32(value), expected);
    }

    void toInt32OutOfRange_data()
    {
        QTest::addColumn<double>("value");
        // Here the tie goes to the even 2147483648, one past the top, whereas 2147483647.4 above
        // still rounds into range.
        QTest::newRow("past-top") << 2147483647.5;
        QTest::newRow("past-bottom") << -2147483649.0;
        QTest::newRow("not-a-number") << std::nan("");
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    }
    void toInt32OutOfRange()
    {
        QFETCH(double, value);
        QVERIFY(fails([&] { platform::toInt32(value); }));
    }

    void intDivide_data()
    {
        QTest::addColumn<double>("dividend");
        QTest::addColumn<double>("divisor");
        QTest::addColumn<int>("expected");
        // -130 / 120 is about -1.08; cutting toward zero gives -1, where rounding down would give
        // -2.
        QTest::newRow("negative-truncates-toward-zero") << -130.0 << 120.0 << -1;
        QTest::newRow("positive-truncates") << 130.0 << 120.0 << 1;
        // Dividing before rounding would give 3, so this row tells the two orders apart.
        QTest::newRow("operands-rounded-first") << 7.5 << 2.5 << 4; // 8 \ 2
        QTest::newRow("screen-rows") << 16200.0 << 15.0 << 1080;
        QTest::newRow("both-negative") << -250.0 << -120.0 << 2;
    }
    void intDivide()
    {
        QFETCH(double, dividend);
        QFETCH(double, divisor);
        QFETCH(int, expected);
        QCOMPARE(platform::intDivide(dividend, divisor), expected);
    }

    void intDivideFails_data()
    {
        QTest::addColumn<double>("dividend");
        QTest::addColumn<double>("divisor");
        QTest::newRow("by-zero") << 10.0 << 0.0;
        // 0.4 rounds to 0 before the division, so this counts as division by zero.
        QTest::newRow("by-a-value-rounding-to-zero") << 10.0 << 0.4;
        // The quotient would be 2147483648, one past the top. C++ leaves this integer division
        // undefined, so it has to be caught beforehand.
        QTest::newRow("quotient-past-range") << -2147483648.0 << -1.0;
        // The quotient 1.5e9 would fit, but 3e9 already fails when it is rounded to an integer.
        QTest::newRow("operand-past-range") << 3e9 << 2.0;
    }
    void intDivideFails()
    {
        QFETCH(double, dividend);
        QFETCH(double, divisor);
        QVERIFY(fails([&] { platform::intDivide(dividend, divisor); }));
    }

    void counters()
    {
        // Counters are 16-bit: stepping past 32767 or -32768 raises an error and does not wrap.
        // Zero is no limit, so decrementing 0 gives -1.
        QCOMPARE(incremented(0), int16_t(1));
        QCOMPARE(incremented(32766), int16_t(32767));
        QVERIFY(fails([] { incremented(32767); }));
        QCOMPARE(decremented(1), int16_t(0));
        QCOMPARE(decremented(0), int16_t(-1));
        QVERIFY(fails([] { decremented(-32768); }));
    }

    void int32Arithmetic()
    {
        QCOMPARE(multiplied(2, 8), 16);
        // The product is 2147483648, just one past the largest 32-bit integer.
        QVERIFY(fails([] { multiplied(2, 1073741824); }));
        QCOMPARE(added(2147483646, 1), 2147483647);
        QVERIFY(fails([] { added(2147483647, 1); }));
        // The lowest value itself may be reached; only the step below it fails.
        QCOMPARE(subtracted(-2147483647, 1), std::numeric_limits<int32_t>::min());
        QVERIFY(fails([] { subtracted(std::numeric_limits<int32_t>::min(), 1); }));
    }

    void toSingle()
    {
        QCOMPARE(platform::toSingle(2872.5), 2872.5f);
        // The largest single is about 3.4e38. Beyond it, on either side, an error is due and not
        // an infinity.
        QVERIFY(fails([] { platform::toSingle(1e39); }));
        QVERIFY(fails([] { platform::toSingle(-1e39); }));
    }

    void singleToText_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("half-twip") << 2872.5f << QStringLiteral("2872.5");
        QTest::newRow("negative") << -120.0f << QStringLiteral("-120");
        QTest::newRow("fraction") << 607.5f << QStringLiteral("607.5");
        QTest::newRow("whole") << 1215.0f << QStringLiteral("1215");
        QTest::newRow("zero") << 0.0f << QStringLiteral("0");
        // The sign of a negative zero is dropped in display text.
        QTest::newRow("negative-zero") << -0.0f << QStringLiteral("0");
        QTest::newRow("below-one") << 0.25f << QStringLiteral("0.25");
        QTest::newRow("seven-digits") << 1234567.0f << QStringLiteral("1234567");
        // Seven significant digits are kept, so 2872.1234 loses its last one. In the next row the
        // zero before the point does not count as one of the seven.
        QTest::newRow("rounded-to-seven-digits") << 2872.1234f << QStringLiteral("2872.123");
        QTest::newRow("third") << 1.0f / 3.0f << QStringLiteral("0.3333333");
    }
    void singleToText()
    {
        QFETCH(float, value);
        QFETCH(QString, text);
        LocaleGuard guard;
        // Fixing the C locale makes the expected point independent of the machine's settings.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(platform::singleToText(value), text);
    }

    void singleToTextInCommaLocale_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("comma-separator") << 2872.5f << QStringLiteral("2872,5");
        QTest::newRow("negative-fraction") << -607.5f << QStringLiteral("-607,5");
        // German usage would group this as 1.234.567; the text must carry the decimal comma but no
        // group separators.
        QTest::newRow("no-grouping") << 1234567.0f << QStringLiteral("1234567");
        QTest::newRow("no-grouping-with-fraction") << 12345.5f << QStringLiteral("12345,5");
    }
    void singleToTextInCommaLocale()
    {
        QFETCH(float, value);
        QFETCH(QString, text);
        LocaleGuard guard;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(platform::singleToText(value), text);
    }

    // What the store writes reads back as the same single, in any locale.
    void storeTextRoundTrip_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("half-twip") << 2872.5f << QStringLiteral("2872.5");
        QTest::newRow("negative") << -120.0f << QStringLiteral("-120");
        // The single nearest 0.1 is about 0.10000000149, yet the short text is enough to find the
        // same single again.
        QTest::newRow("not-exact-in-binary") << 0.1f << QStringLiteral("0.1");
    }
    void storeTextRoundTrip()
    {
        QFETCH(float, value);
        QFETCH(QString, text);
        LocaleGuard guard;
        // A comma locale is set on purpose: the store text must keep its point and still read
        // back.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(singleToStoreText(value), text);
        QCOMPARE(textToSingle(singleToStoreText(value)), value);
    }

    void textToNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("whole") << QStringLiteral("1215") << 1215.0;
        QTest::newRow("fraction") << QStringLiteral("2872.5") << 2872.5;
        QTest::newRow("blanks-around") << QStringLiteral("  -120 ") << -120.0;
        QTest::newRow("plus-sign") << QStringLiteral("+8") << 8.0;
        QTest::newRow("exponent") << QStringLiteral("1.5E3") << 1500.0;
    }
    void textToNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(platform::textToNumber(text), expected);
    }

    void textToNumberInCommaLocale()
    {
        LocaleGuard guard;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(platform::textToNumber(QStringLiteral("607,5")), 607.5);
        // The point is accepted beside the comma and must not be taken for a group separator,
        // which would give 6075.
        QCOMPARE(platform::textToNumber(QStringLiteral("607.5")), 607.5);
    }

    void textThatIsNoNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        // Blanks around a number are ignored, but blanks alone do not count as zero.
        QTest::newRow("blank") << QStringLiteral("   ");
        QTest::newRow("word") << QStringLiteral("abc");
        QTest::newRow("trailing-garbage") << QStringLiteral("12px");
        QTest::newRow("two-signs") << QStringLiteral("+-3");
        // Many parsers accept "inf" and "nan"; here both are refused, as is 1e400, which exceeds
        // the largest double of about 1.8e308.
        QTest::newRow("infinite") << QStringLiteral("inf");
        QTest::newRow("not-a-number") << QStringLiteral("nan");
        QTest::newRow("past-double-range") << QStringLiteral("1e400");
    }
    void textThatIsNoNumber()
    {
        QFETCH(QString, text);
        QVERIFY(fails([&] { platform::textToNumber(text); }));
    }

    void textPastSingleRange()
    {
        // 1e39 reads well as a double, so the error has to come from the narrowing to a single.
        QVERIFY(fails([] { textToSingle(QStringLiteral("1e39")); }));
    }
};

// The functions tested here need no application object, so the variant of the macro that creates
// none is enough.
QTEST_APPLESS_MAIN(NumbersTest)
#include "tst_numbers.moc"

/*
 * Checks the platform's number rules: rounding, integer arithmetic that fails instead of wrapping,
 * and conversion between singles and text. Most cases are tables, where Qt Test runs the slot once
 * for each row that its _data partner adds. Conversions that depend on the locale run under a
 * LocaleGuard, while the store's text has to come out the same in either locale tried. Failures
 * are expected as PlatformError.
 */
#include "localeguard.h"

#include "platform/core/errors.h"
#include "platform/core/numbers.h"

#include <QLocale>
#include <QTest>
#include <cmath>
#include <limits>
#include <utility>

using namespace platform;

namespace {
const QString comma = QStringLiteral("de_DE");
} // namespace

class NumbersTest : public QObject {
    Q_OBJECT
private slots:
    void toInt32_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where rounding half up would
        // give 3 and 4.
        QTest::newRow("tie-down-to-even") << 2.5 << 2;
        QTest::newRow("tie-up-to-even") << 3.5 << 4;
        QTest::newRow("negative-tie-to-even") << -2.5 << -2;
        QTest::newRow("half-to-zero") << 0.5 << 0;
        QTest::newRow("negative-half-to-zero") << -0.5 << 0;
        QTest::newRow("below-half") << 2.4999 << 2;
        QTest::newRow("above-half") << -2.5001 << -3;
        QTest::newRow("top-of-range") << 2147483647.4 << 2147483647;
        // The tie lies between -2147483649 and -2147483648. The even one is the smallest 32-bit
        // value, so this still fits.
        QTest::newRow("bottom-of-range-tie") << -2147483648.5 << int(std::numeric_limits<int32_t>::min());
    }
    void toInt32()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        // Qualified because the test slot of the same name hides the platform function inside this
        // class.
        QCOMPARE(platform::toInt32(value), expected);
    }

    void toInt32OutOfRange_data()
    {
        QTest::addColumn<double>("value");
        // The range applies to the rounded value: this tie goes to the even 2147483648, one past
        // the top, while 2147483647.4 above still fits.
        QTest::newRow("past-top") << 2147483647.5;
        QTest::newRow("past-bottom") << -2147483649.0;
        // NaN compares false with everything, so a plain test for too small or too large would let
        // it through.
        QTest::newRow("not-a-number") << std::nan("");
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    }
    void toInt32OutOfRange()
    {
        QFETCH(double, value);
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, platform::toInt32(value));
    }

    void intDivide_data()
    {
        QTest::addColumn<double>("dividend");
        QTest::addColumn<double>("divisor");
        QTest::addColumn<int>("expected");
        // -130 / 120 is about -1.08, which is cut to -1; rounding down would give -2.
        QTest::newRow("negative-truncates-toward-zero") << -130.0 << 120.0 << -1;
        QTest::newRow("positive-truncates") << 130.0 << 120.0 << 1;
        // Dividing first would give 7.5 / 2.5 = 3. Rounding each operand to even gives 8 and 2,
        // hence 4.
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
        // 0.4 becomes 0 once rounded, so the check for zero has to look at the rounded divisor.
        QTest::newRow("by-a-value-rounding-to-zero") << 10.0 << 0.4;
        // The quotient would be 2147483648, one more than 32 bits hold, though both operands fit.
        // Plain C++ division has undefined behaviour here.
        QTest::newRow("quotient-past-range") << -2147483648.0 << -1.0;
        // The quotient, 1.5e9, would fit; it is the operand that fails when it is rounded to 32
        // bits.
        QTest::newRow("operand-past-range") << 3e9 << 2.0;
    }
    void intDivideFails()
    {
        QFETCH(double, dividend);
        QFETCH(double, divisor);
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, platform::intDivide(dividend, divisor));
    }

    // Counters are 16 bits wide. C++ does the sum in int, where 32767 + 1 is a valid 32768, so the
    // limit has to be checked before the result is narrowed.
    void counters()
    {
        QCOMPARE(incremented(0), int16_t(1));
        QCOMPARE(incremented(32766), int16_t(32767));
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, incremented(32767));
        QCOMPARE(decremented(1), int16_t(0));
        QCOMPARE(decremented(0), int16_t(-1));
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, decremented(-32768));
    }

    void int32Arithmetic()
    {
        QCOMPARE(multiplied(2, 8), 16);
        // 2 * 1073741824 is 2147483648, the first product past the top.
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, multiplied(2, 1073741824));
        QCOMPARE(added(2147483646, 1), 2147483647);
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, added(2147483647, 1));
        QCOMPARE(subtracted(-2147483647, 1), std::numeric_limits<int32_t>::min());
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, subtracted(std::numeric_limits<int32_t>::min(), 1));
    }

    void toSingle()
    {
        QCOMPARE(platform::toSingle(2872.5), 2872.5f);
        // A single ends near 3.4e38, so 1e39 fits a double but has to fail here, with either sign.
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, platform::toSingle(1e39));
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, platform::toSingle(-1e39));
    }

    void singleToText_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("half-twip") << 2872.5f << QStringLiteral("C") << QStringLiteral("2872.5");
        QTest::newRow("negative") << -120.0f << QStringLiteral("C") << QStringLiteral("-120");
        QTest::newRow("fraction") << 607.5f << QStringLiteral("C") << QStringLiteral("607.5");
        QTest::newRow("whole") << 1215.0f << QStringLiteral("C") << QStringLiteral("1215");
        QTest::newRow("zero") << 0.0f << QStringLiteral("C") << QStringLiteral("0");
        // The sign of a negative zero is dropped, so a readout does not show "-0".
        QTest::newRow("negative-zero") << -0.0f << QStringLiteral("C") << QStringLiteral("0");
        QTest::newRow("below-one") << 0.25f << QStringLiteral("C") << QStringLiteral("0.25");
        QTest::newRow("seven-digits") << 1234567.0f << QStringLiteral("C") << QStringLiteral("1234567");
        // Seven significant digits in all: four before the point leave three after it.
        QTest::newRow("rounded-to-seven-digits") << 2872.1234f << QStringLiteral("C") << QStringLiteral("2872.123");
        // The zero before the point does not count towards the seven digits.
        QTest::newRow("third") << 1.0f / 3.0f << QStringLiteral("C") << QStringLiteral("0.3333333");
        // The locale's own decimal separator, and still no grouping.
        QTest::newRow("comma-separator") << 2872.5f << comma << QStringLiteral("2872,5");
        QTest::newRow("negative-fraction") << -607.5f << comma << QStringLiteral("-607,5");
        // German grouping would make this 1.234.567; the text must come without it.
        QTest::newRow("no-grouping") << 1234567.0f << comma << QStringLiteral("1234567");
        QTest::newRow("no-grouping-with-fraction") << 12345.5f << comma << QStringLiteral("12345,5");
    }
    void singleToText()
    {
        QFETCH(float, value);
        QFETCH(QString, locale);
        QFETCH(QString, text);
        // Named so that it lives to the end of the slot; an unnamed temporary would be gone before
        // the conversion runs.
        LocaleGuard guard(locale);
        QCOMPARE(platform::singleToText(value), text);
    }

    // The readout's own way of writing a number, digit by digit for a short
    // whole one, writes what the plain conversion writes.
    void appendedTextIsThePlainText_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("locale");
        // The values sit on both sides of the places where a digit-by-digit path has to give way:
        // seven digits against eight, whole against fraction, and inside against outside 32 bits,
        // where casting a float to an int is undefined.
        const std::pair<const char *, float> values[] = {
            {"zero", 0.0f},
            {"negative-zero", -0.0f},
            {"one", 1.0f},
            {"minus-one", -1.0f},
            {"twips", 1215.0f},
            {"negative", -120.0f},
            {"largest-short-whole", 9999999.0f},
            {"most-negative-short-whole", -9999999.0f},
            {"first-long-whole", 10000000.0f},
            {"past-exact-singles", 16777216.0f},
            {"largest-32-bit-single", 2147483520.0f},
            {"past-32-bits", 3e9f},
            {"most-negative-32-bit", -2147483648.0f},
            {"half-twip", 2872.5f},
            {"negative-fraction", -607.5f},
            {"below-one", 0.25f},
            {"just-below-a-whole", 1214.9999f},
            {"largest-single", std::numeric_limits<float>::max()},
            {"smallest-subnormal", std::numeric_limits<float>::denorm_min()},
        };
        // Each value runs in each locale, 19 by 3, which makes 57 rows. A locale may change the
        // separator, the minus sign or the digits themselves.
        for (const char *locale : {"C", "de_DE", "ar_EG"}) {
            for (const auto &[name, value] : values)
                QTest::addRow("%s-%s", name, locale) << value << QString::fromLatin1(locale);
        }
    }
    void appendedTextIsThePlainText()
    {
        QFETCH(float, value);
        QFETCH(QString, locale);
        LocaleGuard guard(locale);
        // Starts with text already in place, to show that the number is added after it and does
        // not replace it.
        QString text = QStringLiteral("Left: ");
        platform::appendSingleText(text, value);
        QCOMPARE(text, QStringLiteral("Left: ") + platform::singleToText(value));
    }

    // What the store writes reads back as the same single, in any locale.
    void storeTextRoundTrip_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("half-twip") << 2872.5f << comma << QStringLiteral("2872.5");
        QTest::newRow("negative") << -120.0f << comma << QStringLiteral("-120");
        // 0.1 has no exact binary form. The text stays the short "0.1" and must still lead back to
        // the same single.
        QTest::newRow("not-exact-in-binary") << 0.1f << comma << QStringLiteral("0.1");
        QTest::newRow("not-exact-in-binary-c-locale") << 0.1f << QStringLiteral("C") << QStringLiteral("0.1");
    }
    void storeTextRoundTrip()
    {
        QFETCH(float, value);
        QFETCH(QString, locale);
        QFETCH(QString, text);
        LocaleGuard guard(locale);
        QCOMPARE(singleToStoreText(value), text);
        QCOMPARE(textToSingle(singleToStoreText(value)), value);
    }

    void textToNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("expected");
        const QString c = QStringLiteral("C");
        QTest::newRow("whole") << QStringLiteral("1215") << c << 1215.0;
        QTest::newRow("fraction") << QStringLiteral("2872.5") << c << 2872.5;
        QTest::newRow("blanks-around") << QStringLiteral("  -120 ") << c << -120.0;
        QTest::newRow("plus-sign") << QStringLiteral("+8") << c << 8.0;
        QTest::newRow("exponent") << QStringLiteral("1.5E3") << c << 1500.0;
        // A comma locale reads its own separator and the point as well.
        QTest::newRow("comma-locale-comma") << QStringLiteral("607,5") << comma << 607.5;
        // The point is the grouping mark in German, so reading by that locale alone would not give
        // 607.5.
        QTest::newRow("comma-locale-point") << QStringLiteral("607.5") << comma << 607.5;
    }
    void textToNumber()
    {
        QFETCH(QString, text);
        QFETCH(QString, locale);
        QFETCH(double, expected);
        LocaleGuard guard(locale);
        QCOMPARE(platform::textToNumber(text), expected);
    }

    // Text has to be a number from end to end: "12px" fails rather than giving 12.
    void textThatIsNoNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("blank") << QStringLiteral("   ");
        QTest::newRow("word") << QStringLiteral("abc");
        QTest::newRow("trailing-garbage") << QStringLiteral("12px");
        QTest::newRow("two-signs") << QStringLiteral("+-3");
        QTest::newRow("infinite") << QStringLiteral("inf");
        QTest::newRow("not-a-number") << QStringLiteral("nan");
        // A double ends near 1.8e308.
        QTest::newRow("past-double-range") << QStringLiteral("1e400");
    }
    void textThatIsNoNumber()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, platform::textToNumber(text));
    }

    void textPastSingleRange()
    {
        // 1e39 reads well as a double; the failure comes from narrowing it to a single.
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, textToSingle(QStringLiteral("1e39")));
    }
};

// Runs without an application object, which these conversions do not need.
QTEST_APPLESS_MAIN(NumbersTest)
#include "tst_numbers.moc"

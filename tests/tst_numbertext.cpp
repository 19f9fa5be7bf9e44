// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumberText.h"
#include "QtPeers.h"

#include <QTest>

#include <limits>

using namespace NumberText;

// Checks how numbers become text in decimal, hexadecimal, fixed and general form, and how text
// becomes a 32-bit integer. The slots go in pairs: the one ending in _data fills a table, and its
// partner then runs once for each row and fetches the columns by name, so column names and types
// must agree in both. No state is kept between rows.
class TestNumberText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decimalAndHex_data();
    void decimalAndHex();
    void fixedPoint_data();
    void fixedPoint();
    void generalFloat_data();
    void generalFloat();
    void toInt32_data();
    void toInt32();
};

void TestNumberText::decimalAndHex_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("decimalText");
    QTest::addColumn<QString>("hexText"); // at least two digits

    QTest::newRow("zero") << qint64(0) << "0"
                          << "00";
    QTest::newRow("ten needs a leading zero") << qint64(10) << "10"
                                              << "0A";
    QTest::newRow("bit 7") << qint64(128) << "128"
                           << "80";
    QTest::newRow("all bits") << qint64(255) << "255"
                              << "FF";
    QTest::newRow("more than two digits") << qint64(4096) << "4096"
                                          << "1000";
    // The hexadecimal text shows the 64-bit two's complement, so -1 has sixteen F digits, while
    // the decimal text keeps the minus sign.
    QTest::newRow("negative") << qint64(-1) << "-1"
                              << "FFFFFFFFFFFFFFFF";
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "9223372036854775807"
                             << "7FFFFFFFFFFFFFFF";
}

void TestNumberText::decimalAndHex()
{
    QFETCH(qint64, value);
    QFETCH(QString, decimalText);
    QFETCH(QString, hexText);
    QCOMPARE(toQString(decimal(value)), decimalText);
    // The 2 is a minimum width and cuts nothing off: 10 is padded to "0A", 4096 keeps its four
    // digits.
    QCOMPARE(toQString(hex(value, 2)), hexText);
}

void TestNumberText::fixedPoint_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    for (int power = 0; power < 8; ++power) {
        const double weight = double(1 << power);
        QTest::addRow("place value %d", 1 << power)
            << weight << 19 << 0 << QString::number(1 << power);
    }
    // 2.5 is exact in binary, so this row tests the tie rule itself; rounding half to even would
    // give 2.
    QTest::newRow("rounds half away from zero") << 2.5 << 19 << 0 << "3";
    QTest::newRow("negative half") << -2.5 << 19 << 0 << "-3";
    QTest::newRow("no negative zero") << -0.2 << 19 << 0 << "0";
    QTest::newRow("two decimals") << 3.14159 << 19 << 2 << "3.14";
    // 1e25 has 26 digits before the point, more than the 19 allowed, so the scientific form is
    // expected.
    QTest::newRow("too many digits for the precision") << 1e25 << 19 << 0 << "1E25";
    // At the edge: as many integer digits as the precision allows, and one more.
    QTest::newRow("9.5 at precision 1") << 9.5 << 1 << 2 << "9.50";
    // 10 has two integer digits, one more than the precision: the two decimals go, but the number
    // stays in plain digits.
    QTest::newRow("10 at precision 1") << 10.0 << 1 << 2 << "10";
    QTest::newRow("-10 at precision 1") << -10.0 << 1 << 2 << "-10";
    QTest::newRow("99 at precision 2") << 99.0 << 2 << 1 << "99.0";
    QTest::newRow("100 at precision 2") << 100.0 << 2 << 1 << "100";
    QTest::newRow("1000 at precision 3") << 1000.0 << 3 << 1 << "1000";
}

void TestNumberText::fixedPoint()
{
    QFETCH(double, value);
    QFETCH(int, precision);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(toQString(fixed(value, precision, decimals)), expected);
}

void TestNumberText::generalFloat_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0.0 << "0";
    // -0.0 compares equal to 0.0 yet carries a sign bit, which must not show in the text.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("one") << 1.0 << "1";
    QTest::newRow("fraction") << 0.5 << "0.5";
    QTest::newRow("fifteen digits at most") << 1.0 / 3.0 << "0.333333333333333";
    QTest::newRow("large") << 1e20 << "1E20";
    QTest::newRow("small") << 1e-5 << "1E-5";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "INF";
}

void TestNumberText::generalFloat()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(toQString(general(value)), expected);
}

void TestNumberText::toInt32_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("expected");

    QTest::newRow("place value") << "128" << true << 128;
    QTest::newRow("one") << "1" << true << 1;
    QTest::newRow("negative") << "-42" << true << -42;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    // 2147483648 is one more than a qint32 can hold. The expected number is not looked at where
    // valid is false.
    QTest::newRow("too large") << "2147483648" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blank before") << " 12" << false << 0;
    QTest::newRow("blank after") << "12 " << false << 0;
    QTest::newRow("not a number") << "12a" << false << 0;
    QTest::newRow("decimal point") << "1.0" << false << 0;
}

void TestNumberText::toInt32()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, expected);
    // The qualifier is needed: inside this class the plain name finds the test slot, which hides
    // the function under test.
    const std::optional<qint32> value = NumberText::toInt32(text.toStdU16String());
    QCOMPARE(value.has_value(), valid);
    // Reading an empty optional is undefined, so the number is compared only for rows that expect
    // one; the check above has already left the function if it is missing.
    if (valid)
        QCOMPARE(*value, expected);
}

QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"

/*
 * Table test for FloatToStrGeneral: each row gives a double, the decimal point character and the
 * exact text expected.
 */
#include "testsupport.h"

#include "base/numbers.h"

class TestNumbers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void generalFormat_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("point");
        QTest::addColumn<QString>("text");
        const QString dot = ".";
        QTest::newRow("integral") << 12.0 << dot << "12";
        QTest::newRow("hundred") << 100.0 << dot << "100";
        QTest::newRow("half") << 10.5 << dot << "10.5";
        QTest::newRow("zero") << 0.0 << dot << "0";
        QTest::newRow("negative") << -1.5 << dot << "-1.5";
        // As a double, 0.1 + 0.2 is not exactly 0.3; at 15 significant digits the noise
        // disappears.
        QTest::newRow("binary noise is rounded away") << 0.1 + 0.2 << dot << "0.3";
        QTest::newRow("15 digits") << 1.0 / 3 << dot << "0.333333333333333";
        QTest::newRow("last digit rounded") << 2.0 / 3 << dot << "0.666666666666667";
        // Rounded to 15 digits this becomes 10.000…, and the trailing zeros and the point are
        // dropped, leaving 10.
        QTest::newRow("rounding carries") << 9.999999999999999 << dot << "10";
        QTest::newRow("smallest plain") << 0.0001 << dot << "0.0001";
        QTest::newRow("plain with leading zeros") << 0.00012345 << dot << "0.00012345";
        // Plain form reaches down to 0.0001. Anything smaller switches to the E form, with no plus
        // sign and no padded exponent.
        QTest::newRow("too small for plain") << 0.00005 << dot << "5E-5";
        QTest::newRow("exponent with digits") << -1.5e-7 << dot << "-1.5E-7";
        QTest::newRow("15 integer digits") << 999999999999999.0 << dot << "999999999999999";
        QTest::newRow("1E14 is plain") << 1e14 << dot << "100000000000000";
        // Upward the switch comes at 1E15, while 1E14 still prints all its digits.
        QTest::newRow("1E15 is not") << 1e15 << dot << "1E15";
        QTest::newRow("1E20") << 1e20 << dot << "1E20";
        // 18 digits are cut to 15 significant ones in mantissa form: 1.23456789012346E17.
        QTest::newRow("large rounded") << 123456789012345678.0 << dot << "1.23456789012346E17";
        QTest::newRow("huge") << -2.5e300 << dot << "-2.5E300";
        QTest::newRow("decimal comma") << 10.5 << "," << "10,5";
        QTest::newRow("decimal comma in exponent form") << 1.5e-7 << "," << "1,5E-7";
    }
    void generalFormat()
    {
        QFETCH(double, value);
        QFETCH(QString, point);
        QFETCH(QString, text);
        // Only the first character of the point column is passed as the decimal separator.
        QCOMPARE(FloatToStrGeneral(value, point.at(0)), text);
    }
};

QM_TEST_MAIN(TestNumbers)
#include "tst_numbers.moc"

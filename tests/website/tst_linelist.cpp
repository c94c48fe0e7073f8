/*
 * The tests require TLineList to keep lines of text and write them as UTF-8 into a buffer the
 * caller sizes with WrittenSize, ending each line with CRLF. Add joins mixed pieces (text,
 * integers, colours, numbers) into one line with no separators. Insert, Replace, AddLines and
 * Clear edit the list, and after every edit WrittenSize must equal what WriteTo fills.
 */
#include "testsupport.h"

#include "website/linelist.h"

class TestLineList : public QObject {
    Q_OBJECT

    static QByteArray written(const TLineList& l)
    {
        // The buffer is prefilled with '?' and WriteTo must return exactly its end. A WrittenSize
        // that is too large or too small then shows as "<size differs>" instead of as stray bytes.
        QByteArray bytes(l.WrittenSize(), '?');
        char* end = l.WriteTo(bytes.data());
        return end == bytes.constData() + bytes.size() ? bytes : QByteArray("<size differs>");
    }

private Q_SLOTS:
    void pieces()
    {
        TLineList l;
        const char* word = "mitte";
        const QString umlaut = QStringLiteral("Grün 😀");
        l.Add("top:", 12, "px;", ' ', -3, ' ', 86400u);
        // TCSSColor 0x563412 comes out as #123456, so the value's bytes are written in reverse
        // order. 10.5 and 12 run straight together as 10.512 because Add puts nothing between
        // pieces.
        l.Add("color:", TCSSColor{0x563412}, ';', TCSSNumber{10.5}, TCSSNumber{12});
        l.Add(word, umlaut, QStringLiteral("a") + QStringLiteral("b"));
        l.Add();
        QCOMPARE(l.Lines(), QStringList({"top:12px; -3 86400", "color:#123456;10.512", "mitteGrün 😀ab", ""}));
        QCOMPARE(written(l), QByteArray("top:12px; -3 86400\r\ncolor:#123456;10.512\r\nmitte") + umlaut.toUtf8()
                                 + QByteArray("ab\r\n\r\n"));
    }

    // Inserted and replaced lines leave old text in the buffer; what is
    // written must still be exactly the lines.
    void insertAndReplace()
    {
        TLineList l{"a", "b", "c"};
        l.Insert(0, "top");
        l.Replace(2, "long replacement of a");
        l.Insert(4, "end");
        l.Replace(0, "t");
        QCOMPARE(l.Lines(), QStringList({"t", "a", "long replacement of a", "c", "end"}));
        QCOMPARE(written(l), QByteArray("t\r\na\r\nlong replacement of a\r\nc\r\nend\r\n"));
        QCOMPARE(l.IndexOf(u"c"), 3);
        QVERIFY(!l.Contains(u"b"));

        TLineList m;
        m.AddLines(l);
        m.AddLines(l);
        QCOMPARE(m.Count(), 10);
        QCOMPARE(written(m), written(l) + written(l));
        l.Clear();
        QVERIFY(l.IsEmpty());
        QCOMPARE(written(l), QByteArray());
    }

    void growsPastItsFirstBuffer()
    {
        TLineList l;
        const QString longText(5000, QChar(u'ä'));
        for (int i = 0; i < 50; ++i)
            l.Add("<td>", longText, "</td>", i);
        QCOMPARE(l.Count(), 50);
        QCOMPARE(l.At(49), "<td>" + longText + "</td>49");
        QCOMPARE(l.WrittenSize(), 50 * (4 + 10000 + 5 + 2) + 10 * 1 + 40 * 2);
    }
};

QM_TEST_MAIN(TestLineList)
#include "tst_linelist.moc"

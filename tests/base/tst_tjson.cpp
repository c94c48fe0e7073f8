/*
 * Tests TJSON by building documents through its Add calls and comparing the exact text
 * GetJSONString gives. It also feeds texts to SetJSONString, checking which it accepts and what
 * the Get calls return. Building works like a cursor: each AddObject or Add…Array opens a
 * container that the following Add calls fill, and SetPrevContainer closes it again. After a read
 * the root is active, and SetActContainer and SetActContainerByIndex step into a child. Further
 * cases cover the packed array layout, the Javascript form, saving and loading with text decoding,
 * and the clipboard through the fake host.
 */
#include "testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "base/tjson.h"

namespace {

using TBuild = std::function<void(TJSON&)>;

// Builds the expected text: the lines joined by CR LF, with a CR LF after the last one as well.
QString Text(const QStringList& lines)
{
    return lines.join("\r\n") + "\r\n";
}

// A page-like record list: what the page files hold.
void BuildPage(TJSON& doc)
{
    // Elements of an array are added with an empty key, and each container stays open until its
    // SetPrevContainer.
    doc.AddString("name", "Startseite");
    doc.AddInteger("id", 3);
    doc.AddString("templateName", "");
    doc.AddStringArray("keywords");
    doc.AddString("", "Haus");
    doc.AddString("", "Garten");
    doc.SetPrevContainer();
    doc.AddObjectArray("components");
    for (int i = 1; i <= 2; ++i) {
        doc.AddObject("");
        doc.AddString("name", QString("Textfeld%1").arg(i));
        doc.AddInteger("top", 10 * i);
        doc.AddFloat("fontSize", 10.5);
        doc.AddBoolean("bold", i == 2);
        doc.SetPrevContainer();
    }
    // Closes the components array, leaving the root active.
    doc.SetPrevContainer();
}

// Adds an object member, an object array of two records (the second holding an integer array) and
// a member after them. The three SetPrevContainer calls close widths, the second record and
// components in that order, so end lands in the root.
void AddRecordMembers(TJSON& doc)
{
    doc.AddObject("font");
    doc.AddInteger("size", 3);
    doc.SetPrevContainer();
    doc.AddObjectArray("components");
    doc.AddObject("");
    doc.AddInteger("top", 1);
    doc.SetPrevContainer();
    doc.AddObject("");
    doc.AddIntegerArray("widths");
    doc.AddInteger("", 5);
    doc.SetPrevContainer();
    doc.SetPrevContainer();
    doc.SetPrevContainer();
    doc.AddBoolean("end", true);
}

// Parses text as one string and returns false when the reader refuses it.
bool Read(TJSON& doc, const QString& text)
{
    return doc.SetJSONString(text);
}

}  // namespace

// Lets a std::function builder be a column of QTest data.
Q_DECLARE_METATYPE(TBuild)

class TestTJSON : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The expected layout uses a two-space indent per level and packs scalar arrays into one line
    // as [ a, b ]. Object arrays and records inside arrays open with a space after [ and {, and
    // empty scalar arrays are written as [].
    void writerLayout_data()
    {
        QTest::addColumn<TBuild>("build");
        QTest::addColumn<bool>("clipboard");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("members and a short array")
            << TBuild([](TJSON& d) {
                   d.AddString("name", "Seite");
                   d.AddInteger("id", -7);
                   d.AddStringArray("keywords");
                   d.AddString("", "a");
                   d.AddString("", "b");
                   d.SetPrevContainer();
               })
            << false
            << QStringList{"{", "  \"name\": \"Seite\",", "  \"id\": -7,",
                           "  \"keywords\": [ \"a\", \"b\" ]", "}"};
        QTest::newRow("empty document") << TBuild([](TJSON&) {}) << false << QStringList{"{", "}"};
        // AddFloat writes in the general number format, so 12 has no point and 0.00005 becomes
        // 5E-5.
        QTest::newRow("scalars of every kind")
            << TBuild([](TJSON& d) {
                   d.AddFloat("f", 12);
                   d.AddFloat("g", 0.00005);
                   d.AddFloat("h", 1e20);
                   d.AddFloat("i", -0.0001);
                   d.AddBoolean("t", true);
                   d.AddBoolean("u", false);
               })
            << false
            << QStringList{"{", "  \"f\": 12,", "  \"g\": 5E-5,", "  \"h\": 1E20,", "  \"i\": -0.0001,",
                           "  \"t\": true,", "  \"u\": false", "}"};
        // Quote, backslash, newline, tab, slash, backspace, form feed and CR get backslash
        // escapes, while ä and the backtick are written unchanged.
        QTest::newRow("escapes")
            << TBuild([](TJSON& d) { d.AddString("s", "q\"b\\n\nt\t/x\b\f\r\u00e4`"); })
            << false
            << QStringList{"{", "  \"s\": \"q\\\"b\\\\n\\nt\\t\\/x\\b\\f\\r\u00e4`\"", "}"};
        // An object member and an object array: once in a file, once as the
        // clipboard record, which has the same lines.
        const QStringList recordLines{"{",
                                      "  \"font\": {",
                                      "    \"size\": 3",
                                      "  },",
                                      "  \"components\": [ ",
                                      "    { ",
                                      "      \"top\": 1",
                                      "    },",
                                      "    { ",
                                      "      \"widths\": [ 5 ]",
                                      "    }",
                                      "  ],",
                                      "  \"end\": true",
                                      "}"};
        QTest::newRow("nested objects and object arrays") << TBuild(AddRecordMembers) << false << recordLines;
        // With clipboard set, a root holding one record is written as that record alone, giving
        // the same lines as the members placed in the root.
        QTest::newRow("clipboard form")
            << TBuild([](TJSON& d) {
                   d.AddObject("");
                   AddRecordMembers(d);
                   d.SetPrevContainer();
               })
            << true << recordLines;
        // An empty object array still opens with [ and a space, and closes on its own line.
        QTest::newRow("empty arrays")
            << TBuild([](TJSON& d) {
                   d.AddStringArray("s");
                   d.SetPrevContainer();
                   d.AddIntegerArray("i");
                   d.SetPrevContainer();
                   d.AddObjectArray("components");
                   d.SetPrevContainer();
               })
            << false
            << QStringList{"{", "  \"s\": [],", "  \"i\": [],", "  \"components\": [ ", "  ]", "}"};
    }
    void writerLayout()
    {
        QFETCH(TBuild, build);
        QFETCH(bool, clipboard);
        QFETCH(QStringList, lines);
        TJSON doc;
        build(doc);
        QCOMPARE(doc.GetJSONString(clipboard), Text(lines));
    }

    void packedArrays_data()
    {
        QTest::addColumn<QStringList>("elements");
        QTest::addColumn<QStringList>("lines");
        // Each element "abcdefgh" with its comma and space takes 12 columns, and continuation
        // lines are padded with 9 spaces to line up under the first element.
        const QString eight = "\"abcdefgh\"";
        const QString pad(9, ' ');
        // "  \"k\": [ " is 9 wide; five 8-letter pieces of 12 bring the line to 69.
        const QStringList five(5, "abcdefgh");
        // The sixth element "abcdefg" plus the closing space and ] adds 11 columns to 69, exactly
        // 80.
        QTest::newRow("exactly 80 columns stay on one line")
            << five + QStringList{"abcdefg"}
            << QStringList{"  \"k\": [ " + QStringList(5, eight).join(", ") + ", \"abcdefg\" ]"};
        // With eight letters the sixth element would end at column 81. The line therefore ends
        // after the comma with a trailing space, and the element moves to the next line.
        QTest::newRow("81 columns wrap")
            << five + QStringList{"abcdefgh"}
            << QStringList{"  \"k\": [ " + QStringList(5, eight).join(", ") + ", ", pad + eight + " ]"};
        // Continuation lines wrap by the same rule: 9 + 5 × 12 = 69, and a sixth element would
        // pass 80 again.
        QTest::newRow("several continuation lines")
            << QStringList(13, "abcdefgh")
            << QStringList{"  \"k\": [ " + QStringList(5, eight).join(", ") + ", ",
                           pad + QStringList(5, eight).join(", ") + ", ",
                           pad + QStringList(3, eight).join(", ") + " ]"};
        const QString longText(75, 'x');
        // The quoted 75 x's take 77 columns, too wide even after the header, so the header stands
        // alone and each element gets its own padded line.
        QTest::newRow("first element too long")
            << QStringList{longText, "y"}
            << QStringList{"  \"k\": [ ", pad + "\"" + longText + "\", ", pad + "\"y\" ]"};
    }
    // Beyond the exact layout, reading the text back must give the same elements, so wrapping does
    // not change the values.
    void packedArrays()
    {
        QFETCH(QStringList, elements);
        QFETCH(QStringList, lines);
        TJSON doc;
        doc.AddStringArray("k");
        for (const QString& e : elements)
            doc.AddString("", e);
        doc.SetPrevContainer();
        QCOMPARE(doc.GetJSONString(false), Text(QStringList{"{"} + lines + QStringList{"}"}));

        TJSON back;
        QVERIFY(Read(back, doc.GetJSONString(false)));
        QStringList read;
        QVERIFY(back.GetStringList("k", read));
        QCOMPARE(read, elements);
    }

    // The header is 15 columns wide. The numbers 1 to 9 add 3 columns each and 10 to 18 add 4
    // each, reaching 78, so 19 moves to a line padded by 15 spaces. The ] is followed by a comma
    // because x comes after it.
    void packedIntegersWrapAtSeparator()
    {
        TJSON doc;
        doc.AddIntegerArray("numbers");
        for (int i = 1; i <= 30; ++i)
            doc.AddInteger("", i);
        doc.SetPrevContainer();
        doc.AddBoolean("x", true);
        const QString pad(15, ' ');
        QCOMPARE(doc.GetJSONString(false),
                 Text({"{", "  \"numbers\": [ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, ",
                       pad + "19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30 ],", "  \"x\": true", "}"}));
    }

    // The key text given to SetKey is written before the opening brace. The last line closes with
    // }`; or, with JavascriptAsObject, with }`);.
    void javascriptForm_data()
    {
        QTest::addColumn<bool>("asObject");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("template literal") << false << "tsrPages['Start'] = `" << "}`;";
        QTest::newRow("JSON.parse") << true << "tsrPages[tsrPages.length] = JSON.parse(`" << "}`);";
    }
    void javascriptForm()
    {
        QFETCH(bool, asObject);
        QFETCH(QString, key);
        QFETCH(QString, lastLine);
        // The value holds a backtick, ${ and a backslash, the characters that matter inside a
        // template literal.
        const QString value = "a`b${c}\\`";
        TJSON doc;
        doc.FileFormat = jffJavascript;
        doc.JavascriptAsObject = asObject;
        doc.SetKey(key);
        doc.AddString("t", value);
        doc.AddInteger("n", 1);
        const QString text = doc.GetJSONString(false);
        // The backtick and the $ of ${ get a backslash and the backslash is doubled, so the text
        // can sit inside the literal.
        QCOMPARE(text, Text({key + "{", "  \"t\": \"a\\`b\\${c}\\\\\\`\",", "  \"n\": 1", lastLine}));

        // Reading the Javascript text back yields the key prefix and the original value.
        TJSON back;
        QVERIFY(Read(back, text));
        QCOMPARE(back.Content().Key, key);
        QString read;
        QVERIFY(back.GetString("t", read));
        QCOMPARE(read, value);
    }

    // This reader differs from plain JSON in several ways. Empty objects and empty keys are
    // refused, and a trailing comma is allowed before ] but not before }. Text after the root is
    // ignored, and form feed is white space but vertical tab is not. Letters after a number's
    // digits are skipped, and integers must fit in 32 bits. A float too large is refused, while
    // one too small reads as zero.
    void reader_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        const auto row = [](const char* name, const char* text, bool accepted) {
            QTest::newRow(name) << QString::fromUtf8(text) << accepted;
        };
        row("member", R"({"a": 1})", true);
        row("empty root", "{}", false);
        row("empty nested object", R"({"a": {}})", false);
        row("empty array", R"({"a": []})", true);
        row("empty array in array", R"({"a": [[]]})", true);
        row("trailing comma before ]", R"({"a": [1,]})", true);
        row("trailing comma before }", R"({"a": 1,})", false);
        row("empty key", R"({"": 1})", false);
        row("escaped key", "{\"a\\\"\\u0062\": 1}", true);
        row("missing colon", R"({"a" 1})", false);
        row("missing comma", R"({"a": 1 "b": 2})", false);
        row("unclosed root", R"({"a": 1)", false);
        row("no root", R"("a": 1)", false);
        row("text after the root is ignored", R"({"a": 1}} garbage {)", true);
        row("form feed is white space", "{\f\"a\":\f1}", true);
        row("vertical tab is not", "{\v\"a\": 1}", false);
        row("leading zero", R"({"a": 01})", false);
        row("negative zero", R"({"a": -0})", true);
        row("lone minus", R"({"a": -})", false);
        row("point without digits", R"({"a": 1.})", false);
        row("second point", R"({"a": 1.2.3})", false);
        row("exponent", R"({"a": 1.5e+3})", true);
        row("negative exponent", R"({"a": 1E-5})", true);
        row("exponent without digits", R"({"a": 1E})", false);
        row("sign without exponent", R"({"a": 1+2})", false);
        row("point after exponent", R"({"a": 1E5.2})", false);
        row("letters inside a number are passed over", R"({"a": 12abc})", true);
        row("largest integer", R"({"a": 2147483647})", true);
        row("integer overflow", R"({"a": 2147483648})", false);
        row("smallest integer", R"({"a": -2147483648})", true);
        row("integer underflow", R"({"a": -2147483649})", false);
        row("float overflow", R"({"a": 1E999})", false);
        row("float underflow is zero", R"({"a": 1E-999})", true);
        row("number closes array in object", R"({"a": 1]})", false);
        row("number closes object in array", R"({"a": [1}})", false);
        row("two numbers in an array", R"({"a": [1 2]})", false);
        row("true", R"({"a": true})", true);
        row("null", R"({"a": null })", true);
        row("cut word", R"({"a": tru})", false);
        row("word too long", R"({"a": truex})", false);
        row("misspelt word", R"({"a": nul1})", false);
        row("word closes object in array", R"({"a": [false}})", false);
        row("unknown escape", R"({"a": "x\q"})", false);
        row("unicode escape", R"({"a": "\u00e4\u00C4"})", true);
        row("bad hex digit", R"({"a": "\u00g4"})", false);
        row("bracket closes object", R"({"a": [1] ]})", false);
        row("value missing", R"({"a": })", false);
        row("bare word", R"({"a": x})", false);
    }
    // Each text is parsed once whole and once split into lines, and both forms must give the same
    // verdict.
    void reader()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        TJSON doc;
        QCOMPARE(Read(doc, text), accepted);
        QCOMPARE(doc.SetJSONString(text.split("\n")), accepted);
    }

    void readValues()
    {
        TJSON doc;
        // the quoted key is in a plain literal: moc stumbles over \" in raw ones
        QVERIFY(Read(doc, QString(R"(prefix {"i": -0, "f": 1.5e+3, "u": 1E-999, "s": "\u00e4\n\/", "e": "", )")
                              + R"("b": false, "z": null, "x": 12abc, )" + "\"a\\\"b\": 3, \"t\": true}"));
        int i = 1;
        double f = 0;
        QString s;
        bool b = true;
        // -0 reads as the integer 0, and 1.5e+3 reads as 1500.
        QVERIFY(doc.GetInteger("i", i));
        QCOMPARE(i, 0);
        QVERIFY(doc.GetFloat("f", f));
        QCOMPARE(f, 1500.0);
        // 1E-999 underflows to 0.
        QVERIFY(doc.GetFloat("u", f));
        QCOMPARE(f, 0.0);
        QVERIFY(doc.GetString("s", s));
        QCOMPARE(s, QString("\u00e4\n/"));
        QVERIFY(doc.GetString("e", s));
        QCOMPARE(s, QString());
        QVERIFY(doc.GetBoolean("b", b));
        QCOMPARE(b, false);
        QVERIFY(doc.GetBoolean("t", b));
        QCOMPARE(b, true);
        // null is kept as a jsNull member, which GetBoolean refuses; it is member 6, counting from
        // 0 in document order.
        QVERIFY(!doc.GetBoolean("z", b));
        QCOMPARE(doc.Content().Item(6)->Kind, jsNull);
        // 12abc reads as 12, because the letters after the digits are skipped.
        QVERIFY(doc.GetInteger("x", i));
        QCOMPARE(i, 12);
        // The escaped key is looked up by its unescaped form a"b.
        QVERIFY(doc.GetInteger("a\"b", i));
        QCOMPARE(i, 3);
        // The text before the root brace is kept as the root's key, trailing space included.
        QCOMPARE(doc.Content().Key, QString("prefix "));
    }

    // The array kind follows the elements in order. Integers with any float give a float array,
    // booleans and null give a boolean array, and an empty array is mixed. The test expects [[1],
    // 2] to be mixed but [2, [1]] to be an array array.
    void arrayKinds_data()
    {
        QTest::addColumn<QString>("array");
        QTest::addColumn<int>("kind");
        QTest::newRow("one integer") << "[ 5 ]" << int(jsIntegerArray);
        QTest::newRow("integer then float") << "[1, 2.5]" << int(jsFloatArray);
        QTest::newRow("float then integer") << "[2.5, 1]" << int(jsFloatArray);
        QTest::newRow("strings") << R"(["a", "b"])" << int(jsStringArray);
        QTest::newRow("string then number") << R"(["a", 1])" << int(jsMixedArray);
        QTest::newRow("number then string") << R"([1, "a"])" << int(jsMixedArray);
        QTest::newRow("empty") << "[]" << int(jsMixedArray);
        QTest::newRow("booleans and null") << "[true, null, false]" << int(jsBooleanArray);
        QTest::newRow("integer then boolean") << "[1, true]" << int(jsMixedArray);
        QTest::newRow("arrays") << "[[1], [2]]" << int(jsArrayArray);
        QTest::newRow("objects") << R"([{"b": 1}, {"b": 2}])" << int(jsObjectArray);
        QTest::newRow("array then number") << "[[1], 2]" << int(jsMixedArray);
        QTest::newRow("number then array") << "[2, [1]]" << int(jsArrayArray);
    }
    void arrayKinds()
    {
        QFETCH(QString, array);
        QFETCH(int, kind);
        TJSON doc;
        QVERIFY(Read(doc, R"({"a": )" + array + "}"));
        QCOMPARE(int(doc.Content().Item(0)->Kind), kind);
        // The array can be entered as a container when asked for with exactly that kind and key.
        QVERIFY(doc.SetActContainer(TJSONTokenKind(kind), "a"));
    }

    // With duplicate keys each query finds only the first member. A failed query returns false and
    // leaves its output as it was.
    void queriesLookAtTheFirstKeyOnly()
    {
        TJSON doc;
        QVERIFY(Read(doc, R"({"n": 5, "f": 2.5, "n": "later", "s": "x", "s": 7, "l": []})"));
        double f = 0;
        int i = 0;
        // An integer member can be read as a float, but a float member cannot be read as an
        // integer.
        QVERIFY(doc.GetFloat("n", f));
        QCOMPARE(f, 5.0);
        QVERIFY(!doc.GetInteger("f", i));
        QCOMPARE(i, 0);
        QString s = "untouched";
        // The first n is an integer, so the later string n is not found.
        QVERIFY(!doc.GetString("n", s));
        QVERIFY(!doc.GetString("missing", s));
        QCOMPARE(s, QString("untouched"));
        QVERIFY(!doc.GetInteger("s", i));
        QStringList sl{"untouched"};
        // An empty array has the mixed kind, so it is neither a string list nor a string array
        // container.
        QVERIFY(!doc.GetStringList("l", sl));
        QCOMPARE(sl, QStringList{"untouched"});
        QVERIFY(!doc.SetActContainer(jsStringArray, "l"));
        QVERIFY(!doc.SetActContainer(jsString, "s"));
        // After the refused SetActContainer calls, the root is still the active container.
        QCOMPARE(&doc.ActContainer(), &doc.Content());
    }

    // Reads a built page back and walks its records with the container cursor, checking index
    // bounds and kinds.
    void cursorWalksRecordLists()
    {
        TJSON page;
        BuildPage(page);
        TJSON doc;
        QVERIFY(Read(doc, page.GetJSONString(false)));
        QStringList keywords;
        QVERIFY(doc.GetStringList("keywords", keywords));
        QCOMPARE(keywords, QStringList({"Haus", "Garten"}));
        // Reading a list leaves the cursor where it was.
        QCOMPARE(&doc.ActContainer(), &doc.Content());

        QVERIFY(doc.SetActContainer(jsObjectArray, "components"));
        QCOMPARE(doc.ActCount(), 2);
        // Indexes run from 0 to ActCount - 1, and the requested kind must match the element's
        // kind.
        QVERIFY(!doc.SetActContainerByIndex(jsObject, 2));
        QVERIFY(!doc.SetActContainerByIndex(jsObject, -1));
        QVERIFY(!doc.SetActContainerByIndex(jsStringArray, 0));
        QStringList names;
        for (int i = 0; i < doc.ActCount(); ++i) {
            QVERIFY(doc.SetActContainerByIndex(jsObject, i));
            QString name;
            int top = 0;
            double size = 0;
            QVERIFY(doc.GetString("name", name) && doc.GetInteger("top", top) && doc.GetFloat("fontSize", size));
            names << QString("%1@%2/%3").arg(name).arg(top).arg(size);
            // Leaves the record so that components is active again for the next index.
            doc.SetPrevContainer();
        }
        QCOMPARE(names, QStringList({"Textfeld1@10/10.5", "Textfeld2@20/10.5"}));
        doc.SetPrevContainer();
        doc.SetPrevContainer();  // the root stays active
        QCOMPARE(&doc.ActContainer(), &doc.Content());

        TIntegerArray ia{9};
        QVERIFY(Read(doc, R"({"ia": [3, -4], "ib": [1, 2.5]})"));
        // An array containing a float is no integer array, and ia keeps its old content.
        QVERIFY(!doc.GetIntegerArray("ib", ia));
        QCOMPARE(ia, TIntegerArray{9});
        QVERIFY(doc.GetIntegerArray("ia", ia));
        QCOMPARE(ia, TIntegerArray({3, -4}));
    }

    // A new read discards the entered container and makes the new root active.
    void readingResetsTheCursor()
    {
        TJSON doc;
        QVERIFY(Read(doc, R"({"o": {"a": 1}})"));
        QVERIFY(doc.SetActContainer(jsObject, "o"));
        QVERIFY(Read(doc, R"({"b": 2})"));
        QCOMPARE(&doc.ActContainer(), &doc.Content());
        int b = 0;
        QVERIFY(doc.GetInteger("b", b));
        QCOMPARE(b, 2);
    }

    // What the writer writes, the reader reads back, and writing that again gives
    // the same text, escapes, wrapped arrays and mixed arrays included.
    void writeAfterReadGivesTheSameText()
    {
        TJSON built;
        BuildPage(built);
        // Adds escapes and a 40-element integer array, which is long enough to wrap.
        built.AddString("escaped", "q\"b\\/\n\u00e4");
        built.AddIntegerArray("long");
        for (int i = 0; i < 40; ++i)
            built.AddInteger("", i * 1000);
        built.SetPrevContainer();
        const QString text = built.GetJSONString(false);
        TJSON doc;
        QVERIFY(Read(doc, text));
        QCOMPARE(doc.GetJSONString(false), text);

        // Mixed scalars stay packed on one line, while an array holding arrays and objects puts
        // each element on its own line.
        const QString mixed = Text({"{",
                                    "  \"m\": [ 1, \"a\", true, null, 2.5 ],",
                                    "  \"aa\": [ ",
                                    "    [ 1 ],",
                                    "    2,",
                                    "    [ ",
                                    "      { ",
                                    "        \"x\": \"y\"",
                                    "      }",
                                    "    ]",
                                    "  ]",
                                    "}"});
        QVERIFY(Read(doc, mixed));
        QCOMPARE(doc.GetJSONString(false), mixed);
    }

    void lineBreaksInsideText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("CR LF") << "x{\"a\": \"1\r\n2\"}";
        QTest::newRow("LF") << "x{\"a\": \"1\n2\"}";
        QTest::newRow("CR") << "x{\"a\": \"1\r2\"}";
    }
    // Texts are read as lines, so every kind of line break reads as CR LF.
    void lineBreaksInsideText()
    {
        QFETCH(QString, text);
        // Each text is read with and without a line before it, so the line break also shows up in
        // the key prefix.
        for (const QString& prefix : {QString(), QString("p\n")}) {
            TJSON doc;
            QVERIFY(Read(doc, prefix + text));
            QString value;
            QVERIFY(doc.GetString("a", value));
            QCOMPARE(value, QString("1\r\n2"));
            // The break inside the prefix reads back as CR LF too.
            QCOMPARE(doc.Content().Key, QString(prefix).replace("\n", "\r\n") + "x");
        }
    }

    // Very deep nesting must not crash, and 300 levels must survive being written and read back
    // unchanged.
    void deepNestingDoesNotCrash()
    {
        const int depth = 200000;
        TJSON doc;
        // 200000 open brackets with no closers are refused, while the same depth closed again is
        // accepted.
        QVERIFY(!Read(doc, "{\"a\": " + QString(depth, '[')));
        QVERIFY(Read(doc, "{\"a\": " + QString(depth, '[') + QString(depth, ']') + "}"));

        const int written = 300;
        QVERIFY(Read(doc, "{\"a\": " + QString(written, '[') + QString(written, ']') + "}"));
        const QString text = doc.GetJSONString(false);
        TJSON back;
        QVERIFY(Read(back, text));
        QCOMPARE(back.GetJSONString(false), text);
    }

    // Save writes a UTF-8 byte order mark before the text, and LoadEx reads it back. Save does not
    // create a missing folder. A missing file gives jlrCannotOpen from LoadEx and false from Load.
    void saveAndLoad()
    {
        QTemporaryDir dir;
        const QString fn = dir.filePath("seite.tpg");
        TJSON doc;
        BuildPage(doc);
        doc.AddString("umlaut", "Gr\u00fc\u00dfe");
        QVERIFY(doc.Save(fn));
        QFile file(fn);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), "\xEF\xBB\xBF" + doc.GetJSONString(false).toUtf8());

        TJSON back;
        QCOMPARE(back.LoadEx(fn), jlrOk);
        QCOMPARE(back.GetJSONString(false), doc.GetJSONString(false));

        QVERIFY(!doc.Save(dir.filePath("missing/seite.tpg")));
        QCOMPARE(back.LoadEx(dir.filePath("missing.tpg")), jlrCannotOpen);
        QVERIFY(!back.Load(dir.filePath("missing.tpg")));
    }

    // Text that is valid UTF-8 is read as UTF-8, with or without the mark. Any other bytes are
    // read as Windows-1252, so one stray byte turns every byte of the string into its own 1252
    // character.
    void loadDecoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("value");
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF{\"s\": \"\xC3\xA4\"}\r\n") << int(jlrOk) << "\u00e4";
        QTest::newRow("UTF-8 without mark") << QByteArray("{\"s\": \"\xC3\xA4\"}") << int(jlrOk) << "\u00e4";
        // Anything that is not UTF-8 is the Western code page Windows-1252.
        QTest::newRow("Windows-1252") << QByteArray("{\"s\": \"\xE4 \x80 \x84\x93\"}") << int(jlrOk)
                                      << "\u00e4 \u20ac \u201e\u201c";
        QTest::newRow("mostly UTF-8, one byte not") << QByteArray("{\"s\": \"\xC3\xA4\xFC\"}") << int(jlrOk)
                                                    << "\u00c3\u00a4\u00fc";
        // {} loads, but the reader refuses an empty root, which LoadEx reports as jlrBadText.
        QTest::newRow("refused text") << QByteArray("{}") << int(jlrBadText) << "";
    }
    void loadDecoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, result);
        QFETCH(QString, value);
        QTemporaryDir dir;
        QFile file(dir.filePath("f.tpg"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        TJSON doc;
        QCOMPARE(int(doc.LoadEx(file.fileName())), result);
        QString s;
        // The result is not checked; when the read fails, s stays empty and matches the empty
        // expected value.
        doc.GetString("s", s);
        QCOMPARE(s, value);
    }

    // Copy and paste run through the fake host's clipboard text.
    void clipboard()
    {
        TFakeHost& host = qmtest::InstallFakeHost();
        TJSON doc;
        // Before anything is copied, pasting fails.
        QVERIFY(!doc.FromClipboard());

        doc.AddObject("");
        doc.AddString("type", "label");
        doc.SetPrevContainer();
        QVERIFY(doc.ToClipboard());
        // A root holding one record is copied in the clipboard form, with the record's members at
        // the top level.
        QCOMPARE(host.Clipboard, Text({"{", "  \"type\": \"label\"", "}"}));

        // the record itself becomes the root
        TJSON pasted;
        QVERIFY(pasted.FromClipboard());
        QString type;
        QVERIFY(pasted.GetString("type", type));
        QCOMPARE(type, QString("label"));

        // Text that is not JSON is refused.
        host.Clipboard = "kein JSON";
        QVERIFY(!pasted.FromClipboard());
    }
};

QM_TEST_MAIN(TestTJSON)
#include "tst_tjson.moc"

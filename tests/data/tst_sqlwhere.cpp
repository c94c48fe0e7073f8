/*
 * Tests the WHERE-section pipeline against a one-row data set registered as table "t.tqf":
 * rendering a section list as text, the normalisation chain, building a tree of parts and
 * conditions, and evaluating that tree for a row. initTestCase must run first, because every build
 * and evaluation resolves field names through FTables, which points at FRow. The normalise rows
 * check both an intermediate list and the end of the chain. traceLines checks the text each step
 * appends. The remaining tests check the tree's layout, the messages the builder sends to the
 * host, how operands read as numbers, and the truth value of single conditions.
 */
#include <QtTest>

#include "data/wherenormalize.h"
#include "testsupport.h"
#include "wherenotation.h"

class TestSqlWhere : public QObject {
    Q_OBJECT

    // One row: s "Abc", n 5, b true, sn "5", nul and nnul without value,
    // a..f, x..z numbers 1.
    TDataSet FRow;
    // Holds a pointer to FRow, so FRow must outlive every tree built against it; entry 0 of Names
    // and DataSets is the only table, and its fields render with the "t." prefix.
    TTableSet FTables;

private Q_SLOTS:
    void initTestCase();
    void traceText();
    void normalise_data();
    void normalise();
    void traceLines();
    void compileGroups();
    void compileMessages_data();
    void compileMessages();
    void numberOperandMustRead();
    void condition_data();
    void condition();
    void emptyGroups();
};

void TestSqlWhere::initTestCase()
{
    // The six fields with their own types get size 20; the numeric fields below use AddFieldDef's
    // default size.
    const QList<QPair<QString, TFieldType>> defs{
        {"s", ftWideString}, {"n", ftFloat}, {"b", ftBoolean}, {"sn", ftWideString},
        {"nul", ftWideString}, {"nnul", ftFloat}};
    for (const auto& d : defs)
        FRow.AddFieldDef(d.first, d.second, 20);
    // There is no "b" in this list because b is the boolean above; these nine floats are the ones
    // the conditions name.
    for (const char* f : {"a", "c", "d", "e", "f", "w", "x", "y", "z"})
        FRow.AddFieldDef(f, ftFloat);
    FRow.CreateDataSet();
    // The six values follow the order of defs; TValue() gives nul and nnul no value.
    QVector<TValue> r{TValue::FromText("Abc"), TValue::FromNumber(5), TValue::FromBool(true),
                      TValue::FromText("5"), TValue(), TValue()};
    // Pads the nine remaining float fields with 1, so the row has 15 values and a, c, d, e, f, w,
    // x, y and z are all 1.
    while (r.size() < FRow.FieldCount())
        r << TValue::FromNumber(1);
    FRow.AppendRecord(r);
    FTables.Names << "t.tqf";
    FTables.DataSets << &FRow;
}

void TestSqlWhere::traceText()
{
    // A keyed raw list renders with a leading blank, and the operand is written as given, without
    // quotes.
    QCOMPARE(WhereSectionsToText({"3=t.a", "4=0", "5=1", "6=x"}), QString(" t.a = x"));
    // WhereList prefixes each field with "t.", renders ~ as IS and drops the quotes of 'q'.
    QCOMPARE(WhereSectionsToText(WhereList("NOT ( a>=1 OR b~true ) AND c<>'q'")),
             QString(" NOT ( t.a >= 1 OR t.b IS true ) AND t.c <> q"));
}

// Each row: the list, after the NOT-before-bracket step, and at the end of the chain.
void TestSqlWhere::normalise_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("afterNotBracket");
    QTest::addColumn<QString>("final");
    // AND binds tighter than OR, so only the AND run gets a bracket; the OR stays at the top.
    QTest::newRow("and before or") << "a=1 AND b=2 OR c=3" << "( a=1 AND b=2 ) OR c=3" << "( a=1 AND b=2 ) OR c=3";
    QTest::newRow("or before and") << "a=1 OR b=2 AND c=3" << "a=1 OR ( b=2 AND c=3 )" << "a=1 OR ( b=2 AND c=3 )";
    QTest::newRow("only and") << "a=1 AND b=2 AND c=3" << "a=1 AND b=2 AND c=3" << "a=1 AND b=2 AND c=3";
    // The NOT-before-bracket step flips AND to OR and puts a NOT on each term. The operand step
    // then turns NOT a=1 into a<>1, and the outer pair goes as useless.
    QTest::newRow("de morgan") << "NOT ( a=1 AND b=2 )" << "( NOT a=1 OR NOT b=2 )" << "a<>1 OR b<>2";
    // The NOT pushed onto an already negated term cancels, which leaves a=1 bare.
    QTest::newRow("not cancels not") << "NOT ( NOT a=1 AND b=2 )" << "( a=1 OR NOT b=2 )" << "a=1 OR b<>2";
    QTest::newRow("nested not") << "NOT ( a=1 OR ( c=2 AND d=3 ) )"
                                << "( NOT a=1 AND ( NOT c=2 OR NOT d=3 ) )" << "a<>1 AND ( c<>2 OR d<>3 )";
    // NOT before an IS becomes the inverted IS operator !~ instead of a bracket change.
    QTest::newRow("not is") << "NOT x~true" << "NOT x~true" << "x!~true";
    // Each comparison is replaced by its opposite: = by <>, > by <=, >= by <, < by >=, <= by >,
    // and <> by =.
    QTest::newRow("inverted operators")
        << "NOT a=1 AND NOT c>1 AND NOT d>=1 AND NOT e<1 AND NOT f<=1 AND NOT w<>1"
        << "NOT a=1 AND NOT c>1 AND NOT d>=1 AND NOT e<1 AND NOT f<=1 AND NOT w<>1"
        << "a<>1 AND c<=1 AND d<1 AND e>=1 AND f>1 AND w=1";
    QTest::newRow("doubled and enclosing brackets") << "( ( a=1 ) )" << "( ( a=1 ) )" << "a=1";
    // Only the doubled pair collapses to one; the single group around c=3 stays, because it is not
    // the whole list.
    QTest::newRow("doubled brackets then a group") << "( ( a=1 ) ) AND ( c=3 )" << "( ( a=1 ) ) AND ( c=3 )"
                                                  << "( a=1 ) AND ( c=3 )";
    QTest::newRow("group starting a run") << "( x=1 OR y=2 ) AND z=3 OR w=4"
                                          << "( ( x=1 OR y=2 ) AND z=3 ) OR w=4"
                                          << "( ( x=1 OR y=2 ) AND z=3 ) OR w=4";
    QTest::newRow("enclosing pair with mixed levels inside") << "( a=1 AND c=2 OR d=3 )"
                                                             << "( ( a=1 AND c=2 ) OR d=3 )"
                                                             << "( a=1 AND c=2 ) OR d=3";
    // The run AND binds starts at the NOT before its first condition.
    QTest::newRow("not inside an and run") << "a=1 OR NOT c=2 AND d=3" << "a=1 OR ( NOT c=2 AND d=3 )"
                                           << "a=1 OR ( c<>2 AND d=3 )";
    // Doubled means the inner group closes right before the outer one.
    QTest::newRow("two groups in a group") << "( ( a=1 ) OR ( c=2 ) ) AND d=3" << "( ( a=1 ) OR ( c=2 ) ) AND d=3"
                                           << "( ( a=1 ) OR ( c=2 ) ) AND d=3";
    QTest::newRow("later groups are looked into") << "( a=1 ) AND ( c=1 AND d=1 OR e=1 )"
                                                  << "( a=1 ) AND ( ( c=1 AND d=1 ) OR e=1 )"
                                                  << "( a=1 ) AND ( ( c=1 AND d=1 ) OR e=1 )";
    QTest::newRow("not before a mixed group") << "NOT ( a=1 OR c=1 AND d=1 )"
                                              << "( NOT a=1 AND ( NOT c=1 OR NOT d=1 ) )"
                                              << "a<>1 AND ( c<>1 OR d<>1 )";
    // An incomplete list passes through both the partial steps and the full chain unchanged.
    QTest::newRow("a list not of the builder's form stays") << "a=1 AND" << "a=1 AND" << "a=1 AND";
}

void TestSqlWhere::normalise()
{
    QFETCH(QString, input);
    QFETCH(QString, afterNotBracket);
    QFETCH(QString, final);
    // BracketsToAnd and RemoveNOTTermsBeforeBracket are run by hand here, in the order the chain
    // uses, to capture the intermediate list.
    QStringList w = WhereList(input);
    BracketsToAnd(w);
    RemoveNOTTermsBeforeBracket(w);
    QCOMPARE(WhereSectionsToText(w), WhereSectionsToText(WhereList(afterNotBracket)));
    // The full chain starts again from a fresh list, not from the intermediate one.
    w = WhereList(input);
    NormalizeWhereSections(w, nullptr);
    QCOMPARE(WhereSectionsToText(w), WhereSectionsToText(WhereList(final)));
    // Comparing the raw lists, not only their text, also requires the entries themselves to match.
    QCOMPARE(w, WhereList(final));
}

void TestSqlWhere::traceLines()
{
    QStringList w = WhereList("NOT ( a=1 AND c=2 )");
    // The existing line must survive, because the chain only appends to the trace.
    QStringList trace{"earlier line"};
    NormalizeWhereSections(w, &trace);
    // Each step adds its name, the rendered list and an empty line. BracketsToAnd runs both at the
    // start and at the end of the chain.
    const QStringList expected{
        "earlier line",
        "Startwert:", " NOT ( t.a = 1 AND t.c = 2 )", "",
        "BracketsToAnd:", " NOT ( t.a = 1 AND t.c = 2 )", "",
        "RemoveNOTTermsBeforeBracket:", " ( NOT t.a = 1 OR NOT t.c = 2 )", "",
        "RemoveNOTTermsBeforeOperand:", " ( t.a <> 1 OR t.c <> 2 )", "",
        "RemoveUselessBrackets:", " t.a <> 1 OR t.c <> 2", "",
        "BracketsToAnd:", " t.a <> 1 OR t.c <> 2", ""};
    QCOMPARE(trace, expected);
}

void TestSqlWhere::compileGroups()
{
    TWhereTree tree;
    // The built tree has two parts: the top AND and the bracketed OR. It has three conditions.
    BuildWhereTree(WhereList("a=1 AND ( c=2 OR sn~true )"), 0, tree, FTables);
    QCOMPARE(tree.Parts.size(), 2);
    QCOMPARE(tree.Conditions.size(), 3);
    const TWherePart& top = tree.Parts[0];
    QCOMPARE(top.BoolOp, wsAnd);
    QCOMPARE(top.Count, 2);
    // In these expected values the first child is condition 0 and the second is part 1, so
    // IndexTypeArray tells a condition (1) from a part (0).
    QCOMPARE(top.IndexTypeArray, QVector<quint8>({1, 0}));
    QCOMPARE(top.IndexArray, QVector<int>({0, 1}));
    QCOMPARE(tree.Parts[1].BoolOp, wsOr);
    // The OR part's children are conditions 1 and 2, which are c=2 and sn~true.
    QCOMPARE(tree.Parts[1].IndexArray, QVector<int>({1, 2}));
    const TWhereCondition& c = tree.Conditions[2];
    QCOMPARE(c.TableIndex1, 0);
    QCOMPARE(c.FieldIndex1, FRow.FieldIndex("sn"));
    QCOMPARE(c.CompareOperator, coIs);
    // sn is a text field compared with IS true, so the condition gets the boolean-string type.
    QCOMPARE(c.ConditionType, ctBooleanString);
    QCOMPARE(c.BooleanValue, true);
    // The group's value takes part in the decision: a=1 holds, c=2 and sn IS true do not.
    const int row = 0;
    // With a and c both 1, the OR is false (c=2 fails and sn "5" is not true), so the AND is
    // false.
    QVERIFY(!EvaluateWherePart(tree, 0, FTables, &row));
    TWhereTree orTree;
    BuildWhereTree(WhereList("c=2 OR ( a=1 AND n=5 )"), 0, orTree, FTables);
    // c=2 is false, but a=1 and n=5 both hold, so the OR is true.
    QVERIFY(EvaluateWherePart(orTree, 0, FTables, &row));
}

void TestSqlWhere::compileMessages_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("topOperator");
    // The list is built without normalising. The one AND-to-OR switch is reported once, and the
    // top part ends with OR.
    QTest::newRow("mixed level") << "( x=1 OR y=2 ) AND z=3 OR w=4"
                                 << QStringList{"Fehler: AND-OR-Wechsel!"} << int(wsOr);
    // Two switches give two messages, and the top part keeps AND, the operator of the last switch.
    QTest::newRow("two changes") << "a=1 AND c=1 OR d=1 AND e=1"
                                 << QStringList{"Fehler: AND-OR-Wechsel!", "Fehler: AND-OR-Wechsel!"} << int(wsAnd);
    // A NOT that normalisation would have removed is reported, and it becomes the top part's
    // operator.
    QTest::newRow("surviving not") << "NOT ( a=1 )" << QStringList{"Fehler in WHERE-Section - NOT gefunden!"}
                                   << int(wsNot);
}

void TestSqlWhere::compileMessages()
{
    QFETCH(QString, input);
    QFETCH(QStringList, messages);
    QFETCH(int, topOperator);
    // host.Messages gathers what the builder sends to the host during this build.
    TFakeHost& host = qmtest::InstallFakeHost();
    TWhereTree tree;
    BuildWhereTree(WhereList(input), 0, tree, FTables);
    QCOMPARE(host.Messages, messages);
    QCOMPARE(int(tree.Parts[0].BoolOp), topOperator);
}

// "," or "." as the decimal separator whatever the locale, no group separators.
void TestSqlWhere::numberOperandMustRead()
{
    TWhereTree tree;
    // The operand "12x" does not read as a number against the float n. The build records
    // ConversionError instead of stopping.
    BuildWhereTree({"3=t.n", "4=0", "5=2", "6=12x"}, 0, tree, FTables);
    QCOMPARE(tree.ConversionError, QString("'12x' ist kein gültiger Gleitkommawert"));
    // The default locale is saved here and restored at the end, so later tests see it unchanged.
    const QLocale before;
    for (const QLocale& locale : {QLocale(QLocale::German), QLocale(QLocale::English)}) {
        QLocale::setDefault(locale);
        // Point and comma both read as decimal separators in either locale, and a separator may
        // lead, as ",5" gives 0.5.
        const QList<QPair<QString, double>> good{{"-1.5", -1.5}, {"-1,5", -1.5}, {"2", 2}, {",5", 0.5}};
        for (const auto& [text, value] : good) {
            double d = 0;
            QVERIFY2(ReadOperandNumber(text, d), qPrintable(text));
            QCOMPARE(d, value);
        }
        // Both kinds of grouping, a blank, empty text, a lone minus and more than one separator
        // are all refused.
        for (const char* text : {"1.000,5", "1,000.5", "1 000", "", "-", "1,2,3"}) {
            double d = 0;
            QVERIFY2(!ReadOperandNumber(text, d), text);
        }
    }
    QLocale::setDefault(before);
}

void TestSqlWhere::condition_data()
{
    QTest::addColumn<QString>("notation");
    QTest::addColumn<bool>("expected");
    // The text "Abc" equals "aBC" once ASCII case is folded.
    QTest::newRow("text folds ASCII case") << "s=aBC" << true;
    // After folding, "ABC" sorts after "ABB".
    QTest::newRow("text order folded") << "s>ABB" << true;
    QTest::newRow("text unequal folded") << "s<>ABC" << false;
    QTest::newRow("number") << "n>4.5" << true;
    // A text operand that reads as a number is compared numerically: 5 = '5'.
    QTest::newRow("number against text that reads") << "n='5'" << true;
    QTest::newRow("number against other text") << "n='x'" << false;
    // When the two sides cannot be compared, <> is false just as = is.
    QTest::newRow("incomparable is never unequal") << "n<>'x'" << false;
    QTest::newRow("text field against number") << "sn=5" << true;
    // "Abc" cannot be compared with 5, so even <> is false.
    QTest::newRow("letters against number") << "s<>5" << false;
    QTest::newRow("is true") << "b~true" << true;
    QTest::newRow("is false") << "b~false" << false;
    QTest::newRow("boolean against text") << "b='TRUE'" << true;
    // A boolean does not equal the number 1, although b is true.
    QTest::newRow("boolean against number") << "b=1" << false;
    // A field without a value reads as empty text, so it equals '' and sorts before 'a'.
    QTest::newRow("no value reads as empty text") << "nul=''" << true;
    QTest::newRow("no value against text") << "nul<'a'" << true;
    QTest::newRow("no value is not true") << "nul~true" << false;
    // A number field without a value fails both = and <> against 5.
    QTest::newRow("no number is not equal") << "nnul=5" << false;
    QTest::newRow("no number is not unequal") << "nnul<>5" << false;
    // @ marks a field operand. n 5 and sn "5" compare as numbers and are equal.
    QTest::newRow("field against text field") << "n=@sn" << true;
    // Two text fields compare their texts exactly, so "Abc" against "5" is false.
    QTest::newRow("field texts exactly") << "s=@sn" << false;
    QTest::newRow("field without value") << "n>@nnul" << false;
    // An unknown field makes the condition false; it does not raise an error.
    QTest::newRow("unknown field") << "nope=1" << false;
}

void TestSqlWhere::condition()
{
    QFETCH(QString, notation);
    QFETCH(bool, expected);
    TWhereTree tree;
    // The notation is built directly, without normalising.
    BuildWhereTree(WhereList(notation), 0, tree, FTables);
    const int row = 0;
    QCOMPARE(EvaluateWherePart(tree, 0, FTables, &row), expected);
}

// A group without operator takes its last child, so an empty group is false and
// turns an AND false; an AND over no children stays true.
void TestSqlWhere::emptyGroups()
{
    const int row = 0;
    TWhereTree empty;
    // The two raw entries give two parts and no conditions.
    BuildWhereTree({"1", "2"}, 0, empty, FTables);
    QCOMPARE(empty.Parts.size(), 2);
    QVERIFY(!EvaluateWherePart(empty, 0, FTables, &row));
    TWhereTree andEmpty;
    // n=5 holds, so only the empty group makes the AND false.
    BuildWhereTree(WhereList("n=5 AND ( )"), 0, andEmpty, FTables);
    QVERIFY(!EvaluateWherePart(andEmpty, 0, FTables, &row));
    TWhereTree onlyAnd;
    // The single entry "7" evaluates true, the opposite of the empty group above.
    BuildWhereTree({"7"}, 0, onlyAnd, FTables);
    QVERIFY(EvaluateWherePart(onlyAnd, 0, FTables, &row));
}

QM_TEST_MAIN(TestSqlWhere)
#include "tst_sqlwhere.moc"

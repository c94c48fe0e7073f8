/*
 * Tests the data views, from labels and lists to bar charts and data menu items, bound to sources
 * over four table files that init writes from the tables map. Helpers create a database on demand
 * and sources in table or SQL mode. They bind a view to a source and a field, or make a view
 * follow a previous one so that it filters on that view's selection. Tests choose entries with
 * DataViewSelect and check entries, values, filter strings, and that the source's shared data set
 * ends up unfiltered. Saving and reloading go through reopen with byte comparison, undo goes
 * through the page's stack, and the last test pastes each kind and checks that the copy keeps no
 * link.
 */
#include <QtTest>

#include <QUndoStack>

#include "base/helpers.h"
#include "base/tjson.h"
#include "data/datacomponents.h"
#include "data/sqlinfo.h"
#include "data/dataviews.h"
#include "data/dataviewtexts.h"
#include "model/inspector.h"
#include "pages/componentfactory.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "pages/undo.h"
#include "persist/clipboard.h"
#include "persist/documentfile.h"
#include "testsupport.h"

namespace {

// Countries, towns (with a town of no country and notes that are empty or
// missing), letters in mixed case and numbers that sort differently as text.
const QMap<QString, QString> tables{
    {"laender.tqf", "var laender = new Array(\"Land\", \"Name\", \"EU\", \"Einwohner\",\n"
                    " \"DE\", \"Deutschland\", true, 84.4,\n"
                    " \"FR\", \"Frankreich\", true, 68.2,\n"
                    " \"CH\", \"Schweiz\", false, 8.9,\n"
                    " 4);\n"},
    {"orte.tqf", "var orte = new Array(\"Stadt\", \"Land\", \"Einwohner\", \"Zeit\", \"Farbe\", \"Notiz\",\n"
                 " \"Hamburg\", \"DE\", 1.9, \"12:15:30.250\", \"00FF00\", \"\",\n"
                 " \"Berlin\", \"DE\", 3.7, \"08:30\", \"FF0000\", \"Hauptstadt\",\n"
                 " \"Paris\", \"FR\", 2.1, \"99:61:00\", \"zz\", null,\n"
                 " \"Lyon\", \"FR\", 0.52, \"x\", \"0000FF\", \"\",\n"
                 " \"Bern\", \"CH\", 0.14, \"\", null, null,\n"
                 " \"Niemandsland\", null, null, null, null, \"\",\n"
                 " 6);\n"},
    {"zeichen.tqf", "Array(\"x\", \"n\", \"B\", 10, \"a\", 9, \"A\", 100, \"b\", 9, \"a\", -1, 2)"},
    {"leer.tqf", "Array(\"Name\", \"Ok\", 2)"},
};

// Turns colours into hex text so that lists of colours compare as readable strings.
QStringList texts(const QList<TColor>& colors)
{
    QStringList t;
    for (TColor c : colors)
        t.append(ColorToRGBHex(c));
    return t;
}

}  // namespace

// The data views: their defaults and rows, what they show of their source,
// the chain filter and the cascade of a selection, records and link-up,
// template copies, undo and the colour list.
class TestDataViews : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> FDir;
    // Installed by init. Tests set its dialog callbacks and read the messages and beeps it
    // recorded.
    TFakeHost* FHost = nullptr;
    TWHTMLPage* FPage = nullptr;
    // The database of FPage that tableSource reuses, created when first needed. It is cleared
    // wherever the project is reset, since the page that owns it is gone.
    TWDatabase* FDatabase = nullptr;

    // Creates a component at 10,10, 150 by 100, on doc or else on FPage. The cast is unchecked, so
    // kind must make a T.
    template <typename T>
    T* create(TWebObjectType kind, TWHTMLWindow* doc = nullptr)
    {
        doc = doc ? doc : FPage;
        return static_cast<T*>(doc->CreateComponent(kind, doc, 10, 10, 150, 100, false));
    }
    TWDataSource* tableSource(const QString& table, TWHTMLWindow* doc = nullptr)
    {
        // On FPage one database serves every source. On another document, such as a template, each
        // call creates a database there. An empty table leaves the source without data, which
        // sqlSource relies on.
        doc = doc ? doc : FPage;
        TWDatabase* db = FDatabase;
        if (doc != FPage || !db) {
            db = create<TWDatabase>(wotDatabase, doc);
            qmtest::CommitRow(db, oiiPath, "daten/");
            if (doc == FPage)
                FDatabase = db;
        }
        auto* s = create<TWDataSource>(wotDataSource, doc);
        qmtest::CommitRow(s, oiiDatabase, db->WName);
        qmtest::CommitRow(s, oiiTable, table);
        return s;
    }
    // A source in SQL mode over the tables of the page's database, with the
    // statement as the builder writes it.
    TWDataSource* sqlSource(const TSQLStatementWriter& statement)
    {
        // The empty table keeps the source out of table mode. Text and info are then set directly
        // and applied with OpenData, without the builder dialog.
        TWDataSource* s = tableSource(QString());
        s->WSQL = statement.Text;
        s->WSQLInfo.AssignStatement(statement.Info);
        s->OpenData();
        return s;
    }
    // Binds the view to the source and chooses its (first) data field.
    void bind(TWPosPageObject* view, TWDataSource* source, const QString& field = QString())
    {
        qmtest::CommitRow(view, oiiDataSource, source->WName);
        // Without a field the view keeps whatever fields binding gave it, which the bar chart and
        // menu item tests rely on.
        if (!field.isEmpty())
            qmtest::CommitRow(view, oiiDataField, field);
    }
    void follow(TWPosPageObject* view, TWPosPageObject* prev, const QString& field)
    {
        // The previous view is committed before the field. The view then takes its source from
        // prev's chain and filters its rows by prev's selection.
        qmtest::CommitRow(view, oiiPrevDataObject, prev->WName);
        qmtest::CommitRow(view, oiiDataField, field);
    }
    TWHTMLPage* reopen(const QString& name)
    {
        // Rebuilds the project with only the page info for name.tpg and opens that file, so every
        // object comes from it. FDatabase is cleared because it belonged to the discarded page.
        qmtest::ResetProject();
        Project().FileDir = FDir->path();
        Project().FileName = QStringLiteral("t.tpr");
        auto info = std::make_unique<TPageInfo>();
        info->Name = name;
        Project().PageInfoList.Add(name, name + ".tpg", std::move(info));
        FDatabase = nullptr;
        return static_cast<TWHTMLPage*>(OpenProjectDocument(false, name));
    }

private Q_SLOTS:
    void init();
    void cleanup();
    void createdWithDefaultsAndRows();
    void labelShowsItsValue_data();
    void labelShowsItsValue();
    void listEntries_data();
    void listEntries();
    void chainFilterText_data();
    void chainFilterText();
    void cascadeOfTwoListsAndALabel();
    void cascadeOverAJoin();
    void radioGroupFollowsToo();
    void twoDataSourcesChained();
    void previousRefusesCirclesAndReleasesFollowers();
    void dataFieldsOfTheBarChart();
    void barChartValues();
    void colourListDialog();
    void menuItemPairsAndSelection();
    void forbiddenAndAllowedChars();
    void pageDataMenuItem();
    void dataTableShowsAllRows();
    void savedLoadedAndLinkedUp();
    void deletingAndUndo();
    void templateCopiesFollowTheirOriginal();
    void pastedViewsLetGoOfTheirLinks_data();
    void pastedViewsLetGoOfTheirLinks();
};

void TestDataViews::init()
{
    FHost = &qmtest::InstallFakeHost();
    qmtest::ResetProject();
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(FDir->path()).mkpath("daten"));
    // Each table of the map is written as UTF-8 into daten under its key.
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        QFile f(FDir->filePath("daten/" + it.key()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(it.value().toUtf8());
    }
    Project().FileDir = FDir->path();
    Project().FileName = QStringLiteral("t.tpr");
    FPage = qmtest::AddPage("P");
    FPage->WFileName = "P.tpg";
    FDatabase = nullptr;
}

void TestDataViews::cleanup()
{
    qmtest::ResetProject();
    FDatabase = nullptr;
}

void TestDataViews::createdWithDefaultsAndRows()
{
    const struct {
        TWebObjectType Kind;
        const char* Name;
        bool CanBePrev;
    } kinds[] = {
        {wotDataLabel, "DatenTextfeld1", false},     {wotDataMemo, "DatenTextbereich1", false},
        {wotDataTableView, "DatenTabelle1", false},  {wotDataListBox, "DatenAuswahlliste1", true},
        {wotDataRadioGroup, "DatenOptionsschaltergruppe1", true},
        {wotDataBarChart, "DatenBalkendiagramm1", false}, {wotDataMenuItem, "DatenmenueEintrag1", true},
        {wotDataMenuStructure, "DatenMenuestruktur1", false},
    };
    for (const auto& k : kinds) {
        QVERIFY(HasComponentClass(k.Kind));
        // One component of each kind is created. CanBePrev marks the kinds the page offers as
        // previous views, which lead a chain: the list box, the radio group and the menu item.
        TWPageObject* c = create<TWPageObject>(k.Kind);
        QCOMPARE(c->WName, QString(k.Name));
        QCOMPARE(c->WOType, k.Kind);
        QCOMPARE(FPage->WPrevDataObjectList.contains(c), k.CanBePrev);
        QCOMPARE(TypeNameOf(k.Kind).isEmpty(), false);
    }
    auto* label = static_cast<TWDataLabel*>(FPage->GetPageComponent("DatenTextfeld1"));
    auto* memo = static_cast<TWDataMemo*>(FPage->GetPageComponent("DatenTextbereich1"));
    auto* list = static_cast<TWDataListBox*>(FPage->GetPageComponent("DatenAuswahlliste1"));
    auto* radio = static_cast<TWDataRadioGroup*>(FPage->GetPageComponent("DatenOptionsschaltergruppe1"));
    auto* chart = static_cast<TWDataBarChart*>(FPage->GetPageComponent("DatenBalkendiagramm1"));
    auto* item = static_cast<TWDataMenuItem*>(FPage->GetPageComponent("DatenmenueEintrag1"));
    auto* structure = static_cast<TWMenuStructure*>(FPage->GetPageComponent("DatenMenuestruktur1"));
    // Without a source every view says so.
    QCOMPARE(label->WText, dvtexts::NoDataSource);
    QCOMPARE(memo->WText, dvtexts::NoDataSource);
    QCOMPARE(list->WEntries, QStringList{dvtexts::NoDataSource});
    QCOMPARE(list->WItemIndex, -1);
    QCOMPARE(radio->WItemList, QStringList{dvtexts::NoDataSource});
    QCOMPARE(radio->WGroup, QString("DatenOptionsschaltergruppe1"));
    QCOMPARE(item->WForbiddenChars, QString(":/\\.,;"));
    QCOMPARE(item->WMaxLength, 32);
    // The data menu list starts with an empty choice before the items.
    QCOMPARE(FPage->WDataMenuItemList, (QList<TWPageObject*>{nullptr, item}));
    QVERIFY(structure->IsDataMenuStructure());
    QVERIFY(FPage->WMenuStructureList.contains(structure));
    QCOMPARE(item->Bounds(), QRect(10, 10, 32, 32));

    // The rows each view adds, and the ones it leaves out.
    label->SetValueEditor();
    QStringList rows = qmtest::InspectorRows();
    for (const char* row : {"Datenquelle=", "Vorgänger=", "Datenfeld=", "Text für Wahr=Ja", "Text für Falsch=Nein"})
        QVERIFY2(rows.contains(row), row);
    QVERIFY(!rows.join('|').contains("Linkadresse"));
    // Because the bar precedes Text=, this matches only a row named exactly Text that is not the
    // first row, so the "Text für" rows do not count.
    QVERIFY(!rows.join('|').contains("|Text="));
    memo->SetValueEditor();
    QVERIFY(!qmtest::InspectorRows().join('|').contains("|Text="));
    list->SetValueEditor();
    rows = qmtest::InspectorRows();
    for (const char* row : {"Duplikate ignorieren=Ja", "Sortieren=Nein", "Sortierrichtung=aufsteigend",
                            "Erster Eintrag vorausgewählt=Nein"})
        QVERIFY2(rows.contains(row), row);
    QVERIFY(!rows.join('|').contains("|Einträge="));
    radio->SetValueEditor();
    rows = qmtest::InspectorRows();
    QVERIFY(rows.contains("Erster Eintrag vorausgewählt=Nein"));
    QVERIFY(!rows.join('|').contains("|Einträge=") && !rows.contains("Ausgewählt=Option 1"));
    chart->SetValueEditor();
    rows = qmtest::InspectorRows();
    // The default bar colours are listed by name in the row.
    QVERIFY(rows.contains("Balkenfarben=Blau, Rot, Grün, Purpur, Himmelblau, Fuchsie, Gelb, Braun"));
    QVERIFY(rows.contains("HTML maskieren=Ja"));
    QVERIFY(!rows.join('|').contains("Daten-Typ") && !rows.join('|').contains("|Daten="));
    for (const char* row : {"Feld für Name=", "Feld für Wert=", "Feld für Farbe="})
        QVERIFY2(rows.contains(row), row);
    item->SetValueEditor();
    rows = qmtest::InspectorRows();
    for (const char* row : {"Feld für Menütext=", "Feld für Parameter=", "Menütext=", "Verbotene Zeichen=:/\\.,;",
                            "Erlaubte Zeichen=", "Maximale Parameter-Länge=32", "Vorgänger="})
        QVERIFY2(rows.contains(row), row);
    QVERIFY(!rows.join('|').contains("Erster Eintrag"));
}

void TestDataViews::labelShowsItsValue_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("trueText");
    QTest::addColumn<QString>("expected");
    // Each row reads its field from the first record: Hamburg for Stadt, 84.4 for Einwohner, a
    // true value shown as the default Ja unless a true text is set, and Hamburg's empty note as an
    // empty text.
    QTest::newRow("text") << "orte.tqf" << "Stadt" << "" << "Hamburg";
    QTest::newRow("number") << "laender.tqf" << "Einwohner" << "" << "84.4";
    QTest::newRow("boolean") << "laender.tqf" << "EU" << "" << "Ja";
    QTest::newRow("own true text") << "laender.tqf" << "EU" << "Mitglied" << "Mitglied";
    QTest::newRow("empty text") << "orte.tqf" << "Notiz" << "" << "";
    // leer.tqf has no rows, so the label shows [NULL]. The next row's table, SELECT, is no file
    // name: it makes the test bind the source to the statement built below.
    QTest::newRow("no rows") << "leer.tqf" << "Name" << "" << "[NULL]";
    // A table file without rows has no types; a statement keeps its columns' types.
    QTest::newRow("no rows, boolean") << "SELECT" << "EU" << "" << "Nein";
}

void TestDataViews::labelShowsItsValue()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QString, trueText);
    QFETCH(QString, expected);
    // A statement that selects EU of the country XX, which no record has, so there are no records
    // but the column still has a type.
    TSQLStatementWriter none;
    none.AddSelectField("laender.tqf", "EU");
    none.AutoFrom();
    none.Where();
    none.Condition("laender.tqf", "Land", coEqual, ctString, "XX");
    TWDataSource* s = table == "SELECT" ? sqlSource(none) : tableSource(table);
    auto* label = create<TWDataLabel>(wotDataLabel);
    auto* memo = create<TWDataMemo>(wotDataMemo);
    bind(label, s, field);
    bind(memo, s, field);
    if (!trueText.isEmpty())
        qmtest::CommitRow(label, oiiTrueText, trueText);
    QCOMPARE(label->WText, expected);
    QCOMPARE(label->WDataView->WFieldValue, expected);
    // The memo is compared only when no true text was set, because that text is set on the label
    // alone.
    if (trueText.isEmpty())
        QCOMPARE(memo->WText, expected);
    // Switching the source to one without data: the text says so.
    if (s->IsSQLMode()) {
        s->WSQL.clear();
        s->OpenData();
    } else {
        qmtest::CommitRow(s, oiiTable, QString());
    }
    QCOMPARE(label->WText, dvtexts::NoDataSource);
}

void TestDataViews::listEntries_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("unique");
    QTest::addColumn<bool>("sorted");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("entries");
    // zeichen.tqf's x holds B, a, A, b, a in row order, and n holds 10, 9, 100, 9, -1. Sorting
    // puts each lower-case letter before its capital, descending order reverses that, and unique
    // drops repeats. Numbers sort by value, so 9 comes before 10, where text order would put 10
    // first.
    QTest::newRow("sorted, unique") << "x" << true << true << false << QStringList{"a", "A", "b", "B"};
    QTest::newRow("row order, all") << "x" << false << false << false << QStringList{"B", "a", "A", "b", "a"};
    QTest::newRow("row order, unique") << "x" << true << false << false << QStringList{"B", "a", "A", "b"};
    QTest::newRow("sorted, all") << "x" << false << true << false << QStringList{"a", "a", "A", "b", "B"};
    QTest::newRow("descending") << "x" << true << true << true << QStringList{"B", "b", "A", "a"};
    QTest::newRow("numbers by value") << "n" << true << true << false << QStringList{"-1", "9", "10", "100"};
}

void TestDataViews::listEntries()
{
    QFETCH(QString, field);
    QFETCH(bool, unique);
    QFETCH(bool, sorted);
    QFETCH(bool, descending);
    QFETCH(QStringList, entries);
    TWDataSource* s = tableSource("zeichen.tqf");
    auto* list = create<TWDataListBox>(wotDataListBox);
    auto* radio = create<TWDataRadioGroup>(wotDataRadioGroup);
    // The list box and the radio group get the same settings and must agree on their entries.
    for (TWPosPageObject* v : {static_cast<TWPosPageObject*>(list), static_cast<TWPosPageObject*>(radio)}) {
        bind(v, s, field);
        qmtest::CommitRow(v, oiiUnique, BoolText(unique));
        qmtest::CommitRow(v, oiiSorted, BoolText(sorted));
        qmtest::CommitRow(v, oiiSortOrder, descending ? "absteigend" : "aufsteigend");
    }
    QCOMPARE(list->WEntries, entries);
    // Both views select their first entry, whose text becomes the view's field value.
    QCOMPARE(list->WItemIndex, 0);
    QCOMPARE(list->WDataView->WFieldValue, entries.first());
    QCOMPARE(radio->WItemList, entries);
    QCOMPARE(radio->WItemIndex, 0);
    QVERIFY(radio->WItems.first().WSelected);
}

void TestDataViews::chainFilterText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("towns");
    // The filter a follower gets from its head's value. Text is quoted and [NULL] becomes IS NULL.
    // An empty text also excludes missing values, so Paris and Bern, which have no note, stay out.
    // Numbers are not quoted.
    QTest::newRow("text") << "Land" << "FR" << "[Land] = 'FR'" << QStringList{"Paris", "Lyon"};
    QTest::newRow("missing value") << "Land" << "[NULL]" << "[Land] IS NULL" << QStringList{"Niemandsland"};
    QTest::newRow("empty text") << "Notiz" << ""
                                << "[Notiz] = '' and [Notiz] IS NOT NULL"
                                << QStringList{"Hamburg", "Lyon", "Niemandsland"};
    QTest::newRow("number") << "Einwohner" << "2.1" << "[Einwohner] = 2.1" << QStringList{"Paris"};
}

void TestDataViews::chainFilterText()
{
    QFETCH(QString, field);
    QFETCH(QString, chosen);
    QFETCH(QString, filter);
    QFETCH(QStringList, towns);
    TWDataSource* s = tableSource("orte.tqf");
    auto* head = create<TWDataListBox>(wotDataListBox);
    auto* towns2 = create<TWDataListBox>(wotDataListBox);
    bind(head, s, field);
    follow(towns2, head, "Stadt");
    // Unique is switched off so that every matching town is listed.
    qmtest::CommitRow(towns2, oiiUnique, "Nein");
    // The entry is found by its text, because its position depends on the head's row order.
    const int index = int(head->WEntries.indexOf(chosen));
    QVERIFY2(index >= 0, qPrintable(head->WEntries.join('|')));
    DataViewSelect(head, index);
    QCOMPARE(head->WDataView->WFieldValue, chosen);
    // Only one filter, because the head has no previous view that could add one.
    QCOMPARE(towns2->WDataView->WFilterList.size(), 1);
    QCOMPARE(towns2->WDataView->GetFilterString(), filter);
    QCOMPARE(towns2->WEntries, towns);
    // The rows are shared: the source is unfiltered again afterwards.
    QVERIFY(!s->WDataSet.Filtered());
    QCOMPARE(s->WDataSet.RecordCount(), 6);
}

void TestDataViews::cascadeOfTwoListsAndALabel()
{
    TWDataSource* s = tableSource("orte.tqf");
    auto* countries = create<TWDataListBox>(wotDataListBox);
    auto* towns = create<TWDataListBox>(wotDataListBox);
    auto* label = create<TWDataLabel>(wotDataLabel);
    bind(countries, s, "Land");
    qmtest::CommitRow(countries, oiiSorted, "Ja");
    follow(towns, countries, "Stadt");
    follow(label, towns, "Einwohner");
    // Sorted, [NULL] comes before the codes and is selected first. The towns list therefore holds
    // only the town without a country, and the label shows that town's missing number.
    QCOMPARE(countries->WEntries, QStringList({"[NULL]", "CH", "DE", "FR"}));
    QCOMPARE(countries->WItemIndex, 0);
    QCOMPARE(towns->WEntries, QStringList{"Niemandsland"});
    QCOMPARE(label->WText, QString("[NULL]"));
    // The follower rows show the chain's source after the arrow.
    towns->SetValueEditor();
    QVERIFY(qmtest::InspectorRows().contains("Datenquelle=→ " + s->WName));
    // The source lists every view of its chain, followers included, in the order they were bound.
    QCOMPARE(s->WDataObjects, (QList<TWPosPageObject*>{countries, towns, label}));

    DataViewSelect(countries, 2);  // DE
    QCOMPARE(towns->WEntries, QStringList({"Hamburg", "Berlin"}));
    QCOMPARE(towns->WItemIndex, 0);
    QCOMPARE(towns->WDataView->WFieldValue, QString("Hamburg"));
    QCOMPARE(label->WText, QString("1.9"));
    // The label's filter joins its previous view's value with the value from further up the chain,
    // nearest first.
    QCOMPARE(label->WDataView->GetFilterString(), QString("[Stadt] = 'Hamburg' and [Land] = 'DE'"));
    DataViewSelect(towns, 1);
    QCOMPARE(label->WText, QString("3.7"));
    // Choosing another country starts the towns at their first entry again.
    DataViewSelect(countries, 3);
    QCOMPARE(towns->WEntries, QStringList({"Paris", "Lyon"}));
    QCOMPARE(towns->WItemIndex, 0);
    QCOMPARE(label->WText, QString("2.1"));
    // The same entry again changes nothing.
    DataViewSelect(towns, 1);
    DataViewSelect(towns, 1);
    QCOMPARE(label->WText, QString("0.52"));
}

void TestDataViews::cascadeOverAJoin()
{
    // Country names come from one table, towns and their numbers from the other.
    TSQLStatementWriter join;
    join.AddSelectField("orte.tqf", "Stadt");
    join.AddSelectField("laender.tqf", "Name");
    join.AddSelectField("orte.tqf", "Einwohner");
    // AutoFrom adds both tables, and the condition joins the towns' Land to the countries' Land.
    // The town without a country drops out, which leaves five rows.
    join.AutoFrom();
    join.Where();
    join.Condition("orte.tqf", "Land", coEqual, ctField, "laender.Land");
    join.OrderBy();
    join.OrderByField("orte.tqf", "Stadt");
    TWDataSource* s = sqlSource(join);
    QCOMPARE(s->WDataSet.RecordCount(), 5);
    auto* countries = create<TWDataListBox>(wotDataListBox);
    auto* towns = create<TWDataListBox>(wotDataListBox);
    auto* label = create<TWDataLabel>(wotDataLabel);
    // The countries are listed by the statement's Name column, so filters use [Name] and not the
    // code.
    bind(countries, s, "Name");
    qmtest::CommitRow(countries, oiiSorted, "Ja");
    follow(towns, countries, "Stadt");
    follow(label, towns, "Einwohner");
    QCOMPARE(countries->WEntries, QStringList({"Deutschland", "Frankreich", "Schweiz"}));
    // Towns per country in the statement's Stadt order, with their numbers, indexed like the
    // sorted country list.
    const struct {
        QStringList Towns;
        QStringList Values;
    } expected[] = {
        {{"Berlin", "Hamburg"}, {"3.7", "1.9"}},
        {{"Lyon", "Paris"}, {"0.52", "2.1"}},
        {{"Bern"}, {"0.14"}},
    };
    // Every order of choosing: backwards, then forwards from another town.
    for (int i : {2, 1, 0, 1, 2, 0}) {
        // Each pass checks the first town right after the country is chosen, and the last town
        // after choosing it.
        DataViewSelect(countries, i);
        QCOMPARE(towns->WEntries, expected[i].Towns);
        QCOMPARE(towns->WItemIndex, 0);
        QCOMPARE(label->WText, expected[i].Values.first());
        DataViewSelect(towns, int(expected[i].Towns.size()) - 1);
        QCOMPARE(label->WText, expected[i].Values.last());
        QCOMPARE(label->WDataView->GetFilterString(),
                 "[Stadt] = '" + expected[i].Towns.last() + "' and [Name] = '" + countries->WEntries[i] + "'");
    }
    QVERIFY(!s->WDataSet.Filtered());
}

void TestDataViews::radioGroupFollowsToo()
{
    TWDataSource* s = tableSource("orte.tqf");
    auto* countries = create<TWDataRadioGroup>(wotDataRadioGroup);
    auto* towns = create<TWDataRadioGroup>(wotDataRadioGroup);
    auto* memo = create<TWDataMemo>(wotDataMemo);
    bind(countries, s, "Land");
    follow(towns, countries, "Stadt");
    follow(memo, towns, "Notiz");
    // Unsorted, the radio group lists the values in the order of their first row, which puts
    // [NULL] last.
    QCOMPARE(countries->WItemList, QStringList({"DE", "FR", "CH", "[NULL]"}));
    DataViewSelect(countries, 1);  // FR
    QCOMPARE(towns->WItemList, QStringList({"Paris", "Lyon"}));
    DataViewSelect(towns, 1);
    DataViewSelect(countries, 0);  // DE: the towns start at their first entry again
    QCOMPARE(towns->WItemList, QStringList({"Hamburg", "Berlin"}));
    QCOMPARE(towns->WItemIndex, 0);
    // Only the chosen item carries WSelected.
    QVERIFY(towns->WItems[0].WSelected && !towns->WItems[1].WSelected);
    DataViewSelect(towns, 1);
    QCOMPARE(memo->WText, QString("Hauptstadt"));
    QVERIFY(towns->WItems[1].WSelected && !towns->WItems[0].WSelected);
}

void TestDataViews::twoDataSourcesChained()
{
    // The head lists the countries of one table; the follower shows the towns
    // of another, filtered on the field both have.
    TWDataSource* countries = tableSource("laender.tqf");
    TWDataSource* places = tableSource("orte.tqf");
    auto* head = create<TWDataListBox>(wotDataListBox);
    auto* towns = create<TWDataListBox>(wotDataListBox);
    bind(head, countries, "Land");
    // Following the head first gives the towns the head's source.
    qmtest::CommitRow(towns, oiiPrevDataObject, head->WName);
    QCOMPARE(towns->WDataView->WDataSource, countries);
    // The arrow form of the Datenquelle row gives a follower a source of its own while it stays in
    // the chain. The filter on Land then applies to the towns table.
    qmtest::CommitRow(towns, oiiDataSource, "→ " + places->WName);
    qmtest::CommitRow(towns, oiiDataField, "Stadt");
    QCOMPARE(towns->WDataView->WPrevDataObject, head);
    QCOMPARE(towns->WDataView->WDataSource, places);
    QCOMPARE(towns->WEntries, QStringList({"Hamburg", "Berlin"}));
    DataViewSelect(head, 2);  // CH
    QCOMPARE(towns->WEntries, QStringList{"Bern"});
    // A new table in the head's source refreshes the chain.
    qmtest::CommitRow(countries, oiiTable, "orte.tqf");
    qmtest::CommitRow(head, oiiDataField, "Land");
    QCOMPARE(head->WEntries, QStringList({"DE", "FR", "CH", "[NULL]"}));
    // CH is at index 2 in the unsorted country lists of both tables, so the selection and the
    // towns filtered by it stay the same.
    QCOMPARE(head->WItemIndex, 2);
    QCOMPARE(towns->WEntries, QStringList{"Bern"});
}

void TestDataViews::previousRefusesCirclesAndReleasesFollowers()
{
    TWDataSource* s = tableSource("orte.tqf");
    auto* a = create<TWDataListBox>(wotDataListBox);
    auto* b = create<TWDataListBox>(wotDataListBox);
    auto* c = create<TWDataLabel>(wotDataLabel);
    auto* item = create<TWDataMenuItem>(wotDataMenuItem);
    bind(a, s, "Land");
    follow(b, a, "Stadt");
    follow(c, b, "Einwohner");
    // The view itself and a follower would close a circle; so would a name
    // that is no candidate (a label).
    for (const QString& name : {a->WName, b->WName, c->WName}) {
        // Each refusal beeps once and shows a single blank in the row. a stays the head, and b
        // stays its follower.
        FHost->Beeps = 0;
        a->SetValueEditor();
        qmtest::CommitRow(a, oiiPrevDataObject, name);
        QCOMPARE(FHost->Beeps, 1);
        QCOMPARE(Inspector().ValueOf(oiiPrevDataObject), QString(" "));
        QVERIFY(!a->WDataView->WPrevDataObject);
        QCOMPARE(a->WDataView->WNextDataObjectList, QList<TWPosPageObject*>{b});
    }
    // b follows the menu item now: its own follower is let go.
    bind(item, s);
    qmtest::CommitRow(b, oiiPrevDataObject, item->WName);
    QCOMPARE(b->WDataView->WPrevDataObject, item);
    QVERIFY(a->WDataView->WNextDataObjectList.isEmpty());
    QCOMPARE(item->WDataView->WNextDataObjectList, QList<TWPosPageObject*>{b});
    QCOMPARE(b->WDataView->WDataFields, QStringList{"Stadt"});
    QVERIFY(b->WDataView->WNextDataObjectList.isEmpty());
    // c loses its previous view, its source and its field. It shows the no-source text and leaves
    // the source's list.
    QVERIFY(!c->WDataView->WPrevDataObject && !c->WDataView->WDataSource);
    QCOMPARE(c->WDataView->WDataFields, QStringList{QString()});
    QCOMPARE(c->WText, dvtexts::NoDataSource);
    QVERIFY(!s->WDataObjects.contains(c));
    // The menu item filters its followers on its parameter field.
    QCOMPARE(item->WDataView->WDataFields, QStringList({"Stadt", "Land"}));
    // The item's first entry is Hamburg, whose parameter is DE.
    QCOMPARE(b->WDataView->GetFilterString(), QString("[Land] = 'DE'"));
    // The empty entry makes b the head of a chain again; it keeps its source.
    qmtest::CommitRow(b, oiiPrevDataObject, QString());
    QVERIFY(!b->WDataView->WPrevDataObject);
    QVERIFY(item->WDataView->WNextDataObjectList.isEmpty());
    // As a head again, b lists all six towns.
    QCOMPARE(b->WEntries.size(), 6);
}

void TestDataViews::dataFieldsOfTheBarChart()
{
    TWDataSource* s = tableSource("orte.tqf");
    auto* chart = create<TWDataBarChart>(wotDataBarChart);
    bind(chart, s);
    // Name: the first field; value: the first number among the middle fields.
    QCOMPARE(chart->WDataView->WDataFields, QStringList({"Stadt", "Einwohner", ""}));
    FHost->Beeps = 0;
    // A text field is accepted as the value field without a beep.
    qmtest::CommitRow(chart, oiiColorDataField, "Farbe");
    qmtest::CommitRow(chart, oiiValueDataField, "Zeit");
    QCOMPARE(FHost->Beeps, 0);
    QCOMPARE(chart->WDataView->WDataFields, QStringList({"Stadt", "Zeit", "Farbe"}));
    TWDataSource* countries = tableSource("laender.tqf");
    // No number between the first and the last field: the value field stays.
    qmtest::CommitRow(chart, oiiDataSource, countries->WName);
    // Land is the first field of laender, and the colour field is emptied.
    QCOMPARE(chart->WDataView->WDataFields, QStringList({"Land", "Zeit", ""}));
    // A truth value is neither a number nor a text.
    qmtest::CommitRow(chart, oiiValueDataField, "EU");
    QCOMPARE(FHost->Beeps, 1);
    QCOMPARE(chart->WDataView->WDataFields.value(1), QString("Zeit"));
    QCOMPARE(Inspector().ValueOf(oiiValueDataField), QString("Zeit"));
    qmtest::CommitRow(chart, oiiValueDataField, "Einwohner");
    QCOMPARE(chart->WDataView->WDataFields.value(1), QString("Einwohner"));
}

void TestDataViews::barChartValues()
{
    TWDataSource* s = tableSource("orte.tqf");
    auto* chart = create<TWDataBarChart>(wotDataBarChart);
    bind(chart, s);
    // All six rows of orte are drawn, and the town without a number gets 0.
    QCOMPARE(chart->WValueCount, 6);
    QCOMPARE(chart->WValueType, cvtNumber);
    QCOMPARE(chart->WTextValues.mid(0, 2), QStringList({"Hamburg", "Berlin"}));
    QCOMPARE(chart->WDoubleValues.mid(0, 2), QVector<double>({1.9, 3.7}));
    QCOMPARE(chart->WDoubleValues.last(), 0.0);
    // Without a colour field the standard colours take turns.
    QCOMPARE(ColorToRGBHex(chart->WColorValues[0]), QString("0000FF"));
    QCOMPARE(ColorToRGBHex(chart->WColorValues[5]), QString("FF00FF"));
    // A valid hex text gives its colour; zz and missing values give black.
    qmtest::CommitRow(chart, oiiColorDataField, "Farbe");
    QCOMPARE(texts(QList<TColor>(chart->WColorValues.begin(), chart->WColorValues.end())),
             QStringList({"00FF00", "FF0000", "000000", "0000FF", "000000", "000000"}));
    // Texts are times of day; hours, minutes or seconds out of range count 0.
    qmtest::CommitRow(chart, oiiValueDataField, "Zeit");
    QCOMPARE(chart->WValueType, cvtTime);
    // Worked example: 12:15:30.250 gives ((12·60+15)·60+30)·1000+250 = 44130250 ms. 99:61:00 and x
    // both count as 0.
    const auto ms = [&](int i) { return TimeOfDayMs(chart->WDoubleValues[i]); };
    QCOMPARE(ms(0), qint64(((12 * 60 + 15) * 60 + 30) * 1000 + 250));
    QCOMPARE(ms(1), qint64((8 * 60 + 30) * 60 * 1000));
    QCOMPARE(ms(2), qint64(0));
    QCOMPARE(ms(3), qint64(0));
    // A follower chart draws its chain's rows.
    auto* countries = create<TWDataListBox>(wotDataListBox);
    bind(countries, s, "Land");
    // Once the chart follows the list, its values are the Einwohner numbers again: Paris 2.1 and
    // Lyon 0.52.
    qmtest::CommitRow(chart, oiiPrevDataObject, countries->WName);
    DataViewSelect(countries, 1);  // FR
    QCOMPARE(chart->WTextValues, QStringList({"Paris", "Lyon"}));
    QCOMPARE(chart->WDoubleValues, QVector<double>({2.1, 0.52}));
    // No name field: nothing to draw.
    chart->WDataView->WDataFields[0].clear();
    chart->Refresh();
    QCOMPARE(chart->WValueCount, 0);
}

void TestDataViews::colourListDialog()
{
    auto* chart = create<TWDataBarChart>(wotDataBarChart);
    // The eight standard colours; the first and the sixth are the ones the chart takes in
    // barChartValues.
    QCOMPARE(texts(chart->WColors),
             QStringList({"0000FF", "FF0000", "008000", "800080", "A6CAF0", "FF00FF", "FFFF00", "800000"}));
    chart->SetValueEditor();
    // The Balkenfarben row is made current before its editor runs.
    Inspector().SetCurrentRow(Inspector().FindRow(oiiColors));
    QString caption;
    QList<TColor> shown;
    FHost->ColorsDialog = [&](const QString& c, QList<TColor>& colors) {
        caption = c;
        shown = colors;
        colors = {RGBHexToColor("123456"), RGBHexToColor("FF0000")};
        return true;
    };
    Inspector().ItemAt(Inspector().CurrentRow())->EditorProc();
    QCOMPARE(caption, QString("BalkenfarbenStandardfarben für Balken bearbeiten"));
    QCOMPARE(shown, StandardBarColors());
    QCOMPARE(texts(chart->WColors), QStringList({"123456", "FF0000"}));
    // A colour that has a name is shown by that name, others as # and hex.
    QCOMPARE(Inspector().ValueOf(oiiColors), QString("#123456, Rot"));
    QVERIFY(FPage->Modified);
    UndoStackOf(FPage)->undo();
    QCOMPARE(chart->WColors, StandardBarColors());
    // Cancelled, or emptied: nothing changes (a chart needs a colour).
    FHost->ColorsDialog = [](const QString&, QList<TColor>& colors) {
        colors.clear();
        return true;
    };
    chart->ColorsDlg();
    QCOMPARE(chart->WColors, StandardBarColors());
    FHost->ColorsDialog = nullptr;
    chart->ColorsDlg();
    QCOMPARE(chart->WColors, StandardBarColors());
}

void TestDataViews::menuItemPairsAndSelection()
{
    TWDataSource* s = tableSource("orte.tqf");
    auto* item = create<TWDataMenuItem>(wotDataMenuItem);
    bind(item, s);
    // Without chosen fields, the item takes the first two: Stadt as the menu text and Land as the
    // parameter.
    QCOMPARE(item->WDataView->WDataFields, QStringList({"Stadt", "Land"}));
    QCOMPARE(item->WMenuTextValues.size(), 6);
    // Niemandsland has no country, so its parameter is [NULL].
    QCOMPARE(item->WParameterValues.last(), QString("[NULL]"));
    QCOMPARE(item->WItemIndex, 0);
    QCOMPARE(item->WMenuTextValue, QString("Hamburg"));
    QCOMPARE(item->WDataView->WFieldValue, QString("DE"));
    // Sorted descending: each text keeps its own parameter.
    qmtest::CommitRow(item, oiiSorted, "Ja");
    qmtest::CommitRow(item, oiiSortOrder, "absteigend");
    QCOMPARE(item->WMenuTextValues, QStringList({"Paris", "Niemandsland", "Lyon", "Hamburg", "Bern", "Berlin"}));
    QCOMPARE(item->WParameterValues, QStringList({"FR", "[NULL]", "FR", "DE", "CH", "DE"}));
    // The selection stays with its parameter.
    QCOMPARE(item->WItemIndex, 3);
    qmtest::CommitRow(item, oiiMenuTextValue, "Bern");
    // Choosing by menu text finds the whole pair, so the parameter follows the choice.
    QCOMPARE(item->WItemIndex, 4);
    QCOMPARE(item->WDataView->WFieldValue, QString("CH"));
    QCOMPARE(Inspector().ValueOf(oiiMenuTextValue), QString("Bern"));
    // Unique texts: two towns of one country give one entry per country.
    qmtest::CommitRow(item, oiiMenuTextField, "Land");
    // Still in descending order, with [NULL] last.
    QCOMPARE(item->WMenuTextValues, QStringList({"FR", "DE", "CH", "[NULL]"}));
    FHost->Beeps = 0;
    // A text that is not a number beeps, and the row goes back to 32.
    qmtest::CommitRow(item, oiiMaxLength, "zwölf");
    QCOMPARE(FHost->Beeps, 1);
    QCOMPARE(Inspector().ValueOf(oiiMaxLength), QString("32"));
    qmtest::CommitRow(item, oiiMaxLength, "12");
    QCOMPARE(item->WMaxLength, 12);
}

void TestDataViews::forbiddenAndAllowedChars()
{
    auto* item = create<TWDataMenuItem>(wotDataMenuItem);
    // Forbidden and allowed characters exclude each other. Setting either one non-empty clears the
    // other, and once one is cleared the other can be set freely.
    qmtest::CommitRow(item, oiiAllowedChars, "abc");
    QCOMPARE(item->WForbiddenChars, QString());
    QCOMPARE(Inspector().ValueOf(oiiForbiddenChars), QString());
    QCOMPARE(item->WAllowedChars, QString("abc"));
    qmtest::CommitRow(item, oiiForbiddenChars, "/");
    QCOMPARE(item->WAllowedChars, QString());
    QCOMPARE(Inspector().ValueOf(oiiAllowedChars), QString());
    QCOMPARE(item->WForbiddenChars, QString("/"));
    qmtest::CommitRow(item, oiiForbiddenChars, QString());
    qmtest::CommitRow(item, oiiAllowedChars, "xyz");
    QCOMPARE(item->WForbiddenChars, QString());
    QCOMPARE(item->WAllowedChars, QString("xyz"));
}

void TestDataViews::pageDataMenuItem()
{
    TWDataSource* s = tableSource("orte.tqf");
    auto* unbound = create<TWDataMenuItem>(wotDataMenuItem);
    auto* item = create<TWDataMenuItem>(wotDataMenuItem);
    bind(item, s);
    FPage->SetValueEditor();
    QVERIFY(qmtest::InspectorRows().contains("Datenmenü="));
    // Only an item bound to a data source can be the page's data menu.
    qmtest::CommitRow(FPage, oiiDataMenuItem, unbound->WName);
    QVERIFY(!FPage->WDataMenuItem);
    qmtest::CommitRow(FPage, oiiDataMenuItem, item->WName);
    QCOMPARE(FPage->WDataMenuItem, item);
    // The choice is also stored in the page info under the item's name.
    QCOMPARE(Project().PageInfoList.InfoOf("P")->DataMenuItemName, item->WName);
    // Deleting the item clears both places. The list keeps its empty choice and the unbound item.
    FPage->DeleteComponent(item);
    QVERIFY(!FPage->WDataMenuItem);
    QCOMPARE(Project().PageInfoList.InfoOf("P")->DataMenuItemName, QString());
    QCOMPARE(FPage->WDataMenuItemList, (QList<TWPageObject*>{nullptr, unbound}));
    QVERIFY(!FPage->WPrevDataObjectList.contains(item));
}

void TestDataViews::dataTableShowsAllRows()
{
    TWDataSource* s = tableSource("laender.tqf");
    auto* table = create<TWDataTableView>(wotDataTableView);
    // Before binding, the table has no rows or columns, and the inspector offers no rows for their
    // counts.
    QCOMPARE(table->WRowCount, 0);
    QCOMPARE(table->WColCount, 0);
    table->SetValueEditor();
    const QStringList rows = qmtest::InspectorRows();
    QVERIFY(!rows.join('|').contains("Zeilenanzahl") && !rows.join('|').contains("Spaltenanzahl"));
    QVERIFY(rows.contains("Datenquelle=") && rows.contains("Text für Falsch=Nein"));
    qmtest::CommitRow(table, oiiDataSource, s->WName);
    qmtest::CommitRow(table, oiiFalseText, "nein");
    // Four rows: the field names, then the three countries. Truth values use the false text nein.
    QCOMPARE(table->WRowCount, 4);
    QCOMPARE(table->WColCount, 4);
    QCOMPARE(table->WContent[0], QStringList({"Land", "Name", "EU", "Einwohner"}));
    QCOMPARE(table->WContent[3], QStringList({"CH", "Schweiz", "nein", "8.9"}));
    // Assigned fields shape the table.
    s->WAssignedFields = {"Name", "Land"};
    s->OpenData();
    QCOMPARE(table->WContent[1], QStringList({"Deutschland", "DE"}));
    // Deleting the source unbinds the table and empties it.
    FPage->DeleteComponent(s);
    QVERIFY(!table->WDataSource);
    QCOMPARE(table->WRowCount, 0);
}

void TestDataViews::savedLoadedAndLinkedUp()
{
    TWDataSource* s = tableSource("orte.tqf");
    auto* countries = create<TWDataListBox>(wotDataListBox);
    auto* towns = create<TWDataRadioGroup>(wotDataRadioGroup);
    auto* label = create<TWDataLabel>(wotDataLabel);
    auto* chart = create<TWDataBarChart>(wotDataBarChart);
    auto* item = create<TWDataMenuItem>(wotDataMenuItem);
    auto* table = create<TWDataTableView>(wotDataTableView);
    create<TWDataMenuStructure>(wotDataMenuStructure);
    create<TWDataMemo>(wotDataMemo);
    bind(countries, s, "Land");
    qmtest::CommitRow(countries, oiiSorted, "Ja");
    follow(towns, countries, "Stadt");
    follow(label, towns, "Einwohner");
    bind(chart, s);
    qmtest::CommitRow(chart, oiiPrevDataObject, countries->WName);
    bind(item, s);
    qmtest::CommitRow(table, oiiDataSource, s->WName);
    qmtest::CommitRow(FPage, oiiDataMenuItem, item->WName);
    DataViewSelect(countries, 3);  // FR
    DataViewSelect(towns, 1);      // Lyon
    QCOMPARE(label->WText, QString("0.52"));
    FPage->ID = 1;
    FPage->WDesignModeVisible = true;
    QVERIFY(SaveDocument(FPage));
    const QByteArray first = qmtest::ReadBytes(FDir->filePath("P.tpg"));
    // The page saves its views under dataViewList in creation order.
    QVERIFY(first.contains("\"dataViewList\": [ \"DatenAuswahlliste1\", \"DatenOptionsschaltergruppe1\", "));
    const QString text = QString::fromUtf8(first);
    // The list box's keys in their order.
    const QStringList keys{"\"itemIndex\": 3", "\"size\"", "\"multiSelect\"", "\"dataSource\": \"Datenquelle1\"",
                           "\"trueText\"", "\"falseText\"", "\"prevDataComponent\": \"\"",
                           "\"nextDataComponentList\": [ \"DatenOptionsschaltergruppe1\",", "\"DatenBalkendiagramm1\" ]",
                           "\"dataField\": \"Land\"", "\"fieldValue\": \"FR\"", "\"unique\": true",
                           "\"sorted\": true", "\"sortOrder\": 0", "\"selectFirst\": false"};
    // Each key is searched for from where the previous one was found, so the keys must follow the
    // list box's type in this order. nextDataComponentList names the radio group and the chart.
    int at = int(text.indexOf("\"type\": \"dataListBox\""));
    for (const QString& key : keys) {
        const int next = int(text.indexOf(key, at));
        QVERIFY2(next > at, qPrintable(key));
        at = next;
    }
    QVERIFY(text.contains("\"barColors\": [ \"0000FF\", \"FF0000\", \"008000\""));
    // Between dataBarChart and the next type key, no dataItems key may appear.
    QVERIFY(!text.section("dataBarChart", 1).section("\"type\"", 0, 0).contains("dataItems"));

    // Reopened from the file alone, every link and selection comes back. The table has seven rows:
    // the header and six towns.
    FPage = reopen("P");
    QVERIFY(FPage);
    QVERIFY(FHost->Messages.isEmpty());
    auto* s2 = static_cast<TWDataSource*>(FPage->GetPageComponent("Datenquelle1"));
    auto* countries2 = static_cast<TWDataListBox*>(FPage->GetPageComponent(countries->WName));
    auto* towns2 = static_cast<TWDataRadioGroup*>(FPage->GetPageComponent("DatenOptionsschaltergruppe1"));
    auto* label2 = static_cast<TWDataLabel*>(FPage->GetPageComponent("DatenTextfeld1"));
    auto* chart2 = static_cast<TWDataBarChart*>(FPage->GetPageComponent("DatenBalkendiagramm1"));
    auto* table2 = static_cast<TWDataTableView*>(FPage->GetPageComponent("DatenTabelle1"));
    QVERIFY(s2 && countries2 && towns2 && label2 && chart2 && table2);
    QCOMPARE(towns2->WDataView->WPrevDataObject, countries2);
    QCOMPARE(label2->WDataView->WPrevDataObject, towns2);
    QCOMPARE(countries2->WDataView->WNextDataObjectList.size(), 2);
    QCOMPARE(towns2->WItemList, QStringList({"Paris", "Lyon"}));
    QCOMPARE(towns2->WItemIndex, 1);
    QCOMPARE(label2->WText, QString("0.52"));
    QCOMPARE(chart2->WTextValues, QStringList({"Paris", "Lyon"}));
    QCOMPARE(table2->WRowCount, 7);
    QCOMPARE(FPage->WDataMenuItem, FPage->GetPageComponent("DatenmenueEintrag1"));
    QVERIFY(!towns2->WDataView->WAfterLoad);
    QVERIFY(SaveDocument(FPage));
    QCOMPARE(qmtest::ReadBytes(FDir->filePath("P.tpg")), first);

    // A selection stored by value is found again when the rows moved.
    QString moved = text;
    // Only the index changes and the stored value FR stays. The loader finds FR at index 3 of the
    // sorted list.
    moved.replace("\"itemIndex\": 3", "\"itemIndex\": 0");
    QFile f(FDir->filePath("Q.tpg"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Renamed Q to match the page info that reopen registers.
    f.write(moved.replace("\"name\": \"P\"", "\"name\": \"Q\"").toUtf8());
    f.close();
    FPage = reopen("Q");
    auto* countries3 = static_cast<TWDataListBox*>(FPage->GetPageComponent(countries->WName));
    QCOMPARE(countries3->WItemIndex, 3);
    QCOMPARE(static_cast<TWDataLabel*>(FPage->GetPageComponent("DatenTextfeld1"))->WText, QString("0.52"));
}

void TestDataViews::deletingAndUndo()
{
    TWDataSource* s = tableSource("orte.tqf");
    auto* countries = create<TWDataListBox>(wotDataListBox);
    auto* towns = create<TWDataListBox>(wotDataListBox);
    auto* label = create<TWDataLabel>(wotDataLabel);
    bind(countries, s, "Land");
    follow(towns, countries, "Stadt");
    follow(label, towns, "Einwohner");
    DataViewSelect(countries, 1);  // FR
    QCOMPARE(label->WText, QString("2.1"));
    QUndoStack* undo = UndoStackOf(FPage);

    // Deleting the source: the views let go of it and get it back by undo.
    DeleteComponentsRecorded(FPage, {s});
    QCOMPARE(label->WText, dvtexts::NoDataSource);
    QCOMPARE(countries->WEntries, QStringList{dvtexts::NoDataSource});
    undo->undo();
    // Undo makes a new source object, so it is found by name.
    s = static_cast<TWDataSource*>(FPage->GetPageComponent("Datenquelle1"));
    QVERIFY(s);
    QCOMPARE(countries->WDataView->WDataSource, s);
    QCOMPARE(label->WText, QString("2.1"));

    // Deleting the head clears its followers; undo brings back the chain.
    DeleteComponentsRecorded(FPage, {countries});
    QVERIFY(!towns->WDataView->WPrevDataObject && !towns->WDataView->WDataSource);
    QVERIFY(!label->WDataView->WPrevDataObject);
    QVERIFY(!FPage->WPrevDataObjectList.contains(countries));
    // towns, a list box, stays on offer as a previous view.
    QVERIFY(FPage->WPrevDataObjectList.contains(towns));
    undo->undo();
    auto* back = static_cast<TWDataListBox*>(FPage->GetPageComponent("DatenAuswahlliste1"));
    QVERIFY(back);
    QCOMPARE(towns->WDataView->WPrevDataObject, back);
    QCOMPARE(label->WDataView->WPrevDataObject, towns);
    // The chain comes back with FR still chosen.
    QCOMPARE(towns->WEntries, QStringList({"Paris", "Lyon"}));
    QCOMPARE(label->WText, QString("2.1"));

    // A new previous view releases the followers; undo links them again.
    qmtest::CommitRow(towns, oiiPrevDataObject, QString());
    QVERIFY(!label->WDataView->WPrevDataObject);
    undo->undo();
    QCOMPARE(towns->WDataView->WPrevDataObject, back);
    QCOMPARE(label->WDataView->WPrevDataObject, towns);
    QCOMPARE(label->WText, QString("2.1"));
}

void TestDataViews::templateCopiesFollowTheirOriginal()
{
    qmtest::ResetProject();
    Project().FileDir = FDir->path();
    TWHTMLTemplate* tpl = qmtest::AddTemplate("V");
    TWHTMLPage* page = qmtest::AddPage("P", "V");
    // tableSource creates a database of its own on the template.
    TWDataSource* s = tableSource("orte.tqf", tpl);
    auto* countries = create<TWDataListBox>(wotDataListBox, tpl);
    auto* label = create<TWDataLabel>(wotDataLabel, tpl);
    bind(countries, s, "Land");
    follow(label, countries, "Stadt");
    auto* copySource = page->GetPageComponent("V_" + s->WName);
    auto* copyList = static_cast<TWDataListBox*>(page->GetPageComponent("V_" + countries->WName));
    auto* copyLabel = static_cast<TWDataLabel*>(page->GetPageComponent("V_" + label->WName));
    QVERIFY(copySource && copyList && copyLabel);
    QCOMPARE(copyList->WDataView->WDataSource, copySource);
    QCOMPARE(copyLabel->WDataView->WPrevDataObject, copyList);
    // The copy of the label shows the first town of the first country, DE.
    QCOMPARE(copyLabel->WText, QString("Hamburg"));
    qmtest::CommitRow(label, oiiDataField, "Einwohner");
    QCOMPARE(copyLabel->WText, QString("1.9"));
    // A copy keeps its selection: the template decides.
    DataViewSelect(copyList, 2);
    QCOMPARE(copyList->WItemIndex, 0);
    // Saved and merged from the file, the copies link up among themselves.
    tpl->WFileName = "V.ttp";
    Project().TemplateInfoList.InfoOf("V")->FileName = "V.ttp";
    // The file name is set in three places: on the template, in its info, and in its list entry.
    Project().TemplateInfoList[Project().TemplateInfoList.IndexOfName("V")].Value = "V.ttp";
    QVERIFY(SaveDocument(tpl));
    // Detaching the template removes the copies; attaching it again merges them from V.ttp.
    page->ChangeTemplate(QString());
    QVERIFY(!page->GetPageComponent("V_" + label->WName));
    page->ChangeTemplate("V");
    copyLabel = static_cast<TWDataLabel*>(page->GetPageComponent("V_" + label->WName));
    QVERIFY(copyLabel);
    QCOMPARE(copyLabel->WDataView->WPrevDataObject, page->GetPageComponent("V_" + countries->WName));
    QCOMPARE(copyLabel->WText, QString("1.9"));
}

void TestDataViews::pastedViewsLetGoOfTheirLinks_data()
{
    // Stored as an int so that every data view kind, the menu structure included, runs through the
    // same test.
    QTest::addColumn<int>("kind");
    QTest::newRow("label") << int(wotDataLabel);
    QTest::newRow("text area") << int(wotDataMemo);
    QTest::newRow("table") << int(wotDataTableView);
    QTest::newRow("list box") << int(wotDataListBox);
    QTest::newRow("radio group") << int(wotDataRadioGroup);
    QTest::newRow("bar chart") << int(wotDataBarChart);
    QTest::newRow("menu item") << int(wotDataMenuItem);
    QTest::newRow("menu structure") << int(wotDataMenuStructure);
}

void TestDataViews::pastedViewsLetGoOfTheirLinks()
{
    QFETCH(int, kind);
    TWDataSource* s = tableSource("orte.tqf");
    auto* head = create<TWDataListBox>(wotDataListBox);
    bind(head, s, "Land");
    DataViewSelect(head, 1);  // FR
    auto* view = create<TWPosPageObject>(TWebObjectType(kind));
    const QString name = view->WName;
    QString menuName;
    // Each kind is linked as far as it can be: the table straight to the source, the chart and the
    // item as followers of head, the menu structure to a vertical menu, and the rest as followers
    // with a field.
    switch (kind) {
    case wotDataTableView: qmtest::CommitRow(view, oiiDataSource, s->WName); break;
    case wotDataBarChart:
        qmtest::CommitRow(view, oiiPrevDataObject, head->WName);
        qmtest::CommitRow(view, oiiNameDataField, "Stadt");
        break;
    case wotDataMenuItem: qmtest::CommitRow(view, oiiPrevDataObject, head->WName); break;
    case wotDataMenuStructure: {
        auto* menu = create<TWMenu>(wotVerticalMenu);
        menu->SetMenuStructure(static_cast<TWMenuStructure*>(view));
        menuName = menu->WName;
        break;
    }
    default: follow(view, head, kind == wotDataLabel ? "Einwohner" : "Stadt");
    }
    const QString headName = head->WName;
    const QString sourceName = s->WName;
    const auto* link = dynamic_cast<TDataViewLink*>(view);
    // Every linked kind except the table follows head; kinds that are not a TDataViewLink skip the
    // link checks.
    const bool follower = kind != wotDataTableView && link;
    if (link) {
        QCOMPARE(link->BoundDataSource(), static_cast<const TWDataSource*>(s));
        QCOMPARE(link->PreviousDataObject(), follower ? static_cast<const TWPageObject*>(head) : nullptr);
    }

    // What a pasted view must show: no source, no previous view, no fields,
    // no value, no selection; nothing of the page lists it. The original
    // keeps its own links. Found by name: undo and reloading make them anew.
    auto verify = [&](const QString& pastedName) {
        TWPageObject* pasted = FPage->GetPageComponent(pastedName);
        TWPageObject* original = FPage->GetPageComponent(name);
        auto* first = static_cast<TWDataListBox*>(FPage->GetPageComponent(headName));
        auto* source = static_cast<TWDataSource*>(FPage->GetPageComponent(sourceName));
        QVERIFY(pasted && original && first && source);
        QVERIFY(!source->WDataObjects.contains(pasted));
        QVERIFY(!first->WDataView->WNextDataObjectList.contains(static_cast<TWPosPageObject*>(pasted)));
        if (auto* structure = dynamic_cast<TWMenuStructure*>(pasted)) {
            auto* menu = static_cast<TWMenu*>(FPage->GetPageComponent(menuName));
            QVERIFY(structure->WMenuObjects.isEmpty());
            QCOMPARE(static_cast<TWPageObject*>(menu->WMenuStructure), original);
            // The copied structure has the same pages as the original.
            QVERIFY(structure->WPages == static_cast<TWMenuStructure*>(original)->WPages);
            return;
        }
        const auto* pastedLink = dynamic_cast<const TDataViewLink*>(pasted);
        const auto* originalLink = dynamic_cast<const TDataViewLink*>(original);
        QVERIFY(!pastedLink->BoundDataSource());
        QVERIFY(!pastedLink->PreviousDataObject());
        QVERIFY(!pasted->IsBoundToDataSource());
        QCOMPARE(originalLink->BoundDataSource(), static_cast<const TWDataSource*>(source));
        QCOMPARE(originalLink->PreviousDataObject(), follower ? static_cast<const TWPageObject*>(first) : nullptr);
        QVERIFY(source->WDataObjects.contains(original) || follower);
        if (follower)
            QVERIFY(first->WDataView->WNextDataObjectList.contains(static_cast<TWPosPageObject*>(original)));
        if (auto* table = dynamic_cast<TWDataTableView*>(pasted)) {
            QVERIFY(table->WDataSourceTempName.isEmpty());
            QCOMPARE(table->WRowCount, 0);
            // The original still has the header and six towns.
            QCOMPARE(static_cast<TWDataTableView*>(original)->WRowCount, 7);
            return;
        }
        const TWDataView& v = *static_cast<TWPosPageObject*>(pasted)->WDataView;
        QVERIFY(v.WDataSourceTempName.isEmpty() && v.WPrevDataObjectTempName.isEmpty());
        QCOMPARE(v.WDataFields.join(QString()), QString());
        QVERIFY(v.WFieldValue.isEmpty() && v.WFieldList.isEmpty() && v.WNextDataObjectList.isEmpty());
        // The original holds a value from head's FR selection, except the chart, which has no
        // value.
        QVERIFY(kind == wotDataBarChart || !static_cast<TWPosPageObject*>(original)->WDataView->WFieldValue.isEmpty());
        switch (kind) {
        case wotDataLabel: QCOMPARE(static_cast<TWDataLabel*>(pasted)->WText, dvtexts::NoDataSource); break;
        case wotDataMemo: QCOMPARE(static_cast<TWDataMemo*>(pasted)->WText, dvtexts::NoDataSource); break;
        case wotDataListBox: {
            auto* list = static_cast<TWDataListBox*>(pasted);
            QCOMPARE(list->WItemIndex, -1);
            QCOMPARE(list->WEntries, QStringList{dvtexts::NoDataSource});
            // A pasted list box is still on offer as a previous view.
            QVERIFY(FPage->WPrevDataObjectList.contains(pasted));
            break;
        }
        case wotDataRadioGroup:
            QCOMPARE(static_cast<TWDataRadioGroup*>(pasted)->WItemIndex, -1);
            QCOMPARE(static_cast<TWDataRadioGroup*>(pasted)->WItemList, QStringList{dvtexts::NoDataSource});
            break;
        case wotDataBarChart: QCOMPARE(static_cast<TWDataBarChart*>(pasted)->WValueCount, 0); break;
        case wotDataMenuItem: {
            auto* item = static_cast<TWDataMenuItem*>(pasted);
            QCOMPARE(item->WItemIndex, -1);
            QVERIFY(item->WMenuTextValue.isEmpty() && item->WMenuTextValues.isEmpty());
            QVERIFY(!static_cast<TWDataMenuItem*>(original)->WMenuTextValue.isEmpty());
            break;
        }
        default: break;
        }
    };

    // Copied and pasted onto the same page, where the copy gets a new name.
    QVERIFY(CopyComponents({view}));
    const QList<TWPageObject*> pasted = PasteComponents(FPage);
    QCOMPARE(pasted.size(), 1);
    const QString pastedName = pasted.first()->WName;
    QVERIFY(pastedName != name);
    verify(pastedName);
    // QVERIFY inside verify only leaves the lambda, so a failure is checked here before going on.
    if (QTest::currentTestFailed())
        return;

    // Undo of the paste takes the copy away and leaves the original's links;
    // redo puts the copy back from its record, still unbound.
    QUndoStack* undo = UndoStackOf(FPage);
    undo->undo();
    QVERIFY(!FPage->GetPageComponent(pastedName));
    QVERIFY(FPage->GetPageComponent(name));
    undo->redo();
    verify(pastedName);
    if (QTest::currentTestFailed())
        return;

    // What the page saves of the copy binds it to nothing when read again.
    FPage->ID = 1;
    QVERIFY(SaveDocument(FPage));
    FPage = reopen("P");
    QVERIFY(FPage);
    QVERIFY(FHost->Messages.isEmpty());
    verify(pastedName);
    if (kind != wotDataListBox || QTest::currentTestFailed())
        return;

    // A pasted list leads a chain of its own: deleting it releases the
    // follower, and undo brings back both the list and the chain.
    auto* copy = static_cast<TWDataListBox*>(FPage->GetPageComponent(pastedName));
    // Once bound, the pasted list leads a chain of its own, unrelated to head. Unsorted, its first
    // country is DE.
    bind(copy, static_cast<TWDataSource*>(FPage->GetPageComponent(sourceName)), "Land");
    auto* label = create<TWDataLabel>(wotDataLabel);
    follow(label, copy, "Einwohner");
    QCOMPARE(label->WText, QString("1.9"));  // DE: Hamburg
    DeleteComponentsRecorded(FPage, {copy});
    QVERIFY(!label->WDataView->WPrevDataObject);
    UndoStackOf(FPage)->undo();
    copy = static_cast<TWDataListBox*>(FPage->GetPageComponent(pastedName));
    QVERIFY(copy);
    QCOMPARE(label->WDataView->WPrevDataObject, static_cast<TWPosPageObject*>(copy));
    QCOMPARE(label->WText, QString("1.9"));
}

QM_TEST_MAIN(TestDataViews)
#include "tst_dataviews.moc"

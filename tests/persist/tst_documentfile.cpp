/*
 * Qt Test suite for how documents are loaded from and saved to their files. It covers template
 * chains copied into pages, title and keyword texts passed down from templates, and damaged,
 * unknown or oversized content. It also covers other encodings, rich-text side folders, file
 * dialogs, closing, and removing a document from the project. Before each test, init installs a
 * fresh fake host and points the project at a new temporary folder. The host records messages and
 * file-dialog requests and hands out scripted answers and file names. Helpers write JSON page
 * (.tpg) and template (.ttp) files and register them without opening them. The tests then open
 * documents and compare component names, messages and file bytes.
 */
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "data/datacomponents.h"
#include "model/formcomponents.h"
#include "model/textcomponents.h"
#include "pages/componentfactory.h"
#include "pages/htmlwindow.h"
#include "persist/documentfile.h"
#include "pages/prjinfo.h"
#include "pages/records.h"

using Mode = TTextPropertyPassMode;
// Registering the pass-mode enum as a metatype lets it be a QTest data column read back with
// QFETCH.
Q_DECLARE_METATYPE(TTextPropertyPassMode)

namespace {
// A small page or template file: one label per name in labels, each showing its name.
QString docText(const QString& name, const QString& templateName, const QStringList& labels,
                const QString& extraKeys = QString())
{
    // The extraKeys text goes in just before "components", so it must end with ",\n". With no
    // labels the join is empty and the file holds "components": [  ] with two spaces, which the
    // 200-million-row row replaces literally.
    QStringList records;
    for (const QString& l : labels)
        records.append(QStringLiteral("{ \"name\": \"%1\", \"type\": \"label\", \"text\": \"%1\" }").arg(l));
    // For example, docText("P", "A", {"LP"}) gives a page named P based on template A, holding one
    // label LP whose text is LP.
    return QStringLiteral("{\n\"name\": \"%1\",\n\"templateName\": \"%2\",\n%3\"components\": [ %4 ]\n}\n")
        .arg(name, templateName, extraKeys, records.join(QStringLiteral(", ")));
}

// Names are kept in list order, so comparing with a QStringList also checks the order of the
// components.
QStringList names(const QList<TWPageObject*>& comps)
{
    QStringList list;
    for (const TWPageObject* c : comps)
        list.append(c->WName);
    return list;
}
}  // namespace

// FDir is replaced in every init, so the previous test's temporary folder is removed when the old
// pointer is released.
class TestDocumentFile : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FDir;
    // Points at the host returned by InstallFakeHost and is fetched again in every init; tests
    // read its Messages and FileDialogs and fill its Answers and FileNames.
    TFakeHost* FHost = nullptr;

    // The file part is always joined with '/', which is why expected messages put the native
    // folder before a literal "/P.tpg".
    QString path(const QString& file) const { return FDir->path() + QLatin1Char('/') + file; }

    void writeFile(const QString& file, const QString& text) const
    {
        // Creating the parent folders first lets a file name carry a subfolder.
        QDir().mkpath(QFileInfo(path(file)).path());
        QFile f(path(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }

    // A project entry with its file (name.ttp or name.tpg), not opened.
    void addDocument(bool isTemplate, const QString& name, const QString& templateName, const QString& text)
    {
        // The extension alone tells template from page, matching what the project entry records.
        const QString file = name + (isTemplate ? QStringLiteral(".ttp") : QStringLiteral(".tpg"));
        auto info = std::make_unique<TPageInfo>();
        info->Name = name;
        info->FileName = file;
        info->TemplateName = templateName;
        (isTemplate ? Project().TemplateInfoList : Project().PageInfoList).Add(name, file, std::move(info));
        // Writing after registering lets a test overwrite the file afterwards while keeping the
        // entry, as damagedTemplateFiles does.
        writeFile(file, text);
    }

    // "A:B" is template A based on template B; each template holds the label L + its name.
    void addTemplates(const QStringList& specs)
    {
        for (const QString& spec : specs) {
            // For "A:B" the name is A and the base B; for "B:" or a spec without a colon the base
            // is empty, so the template has none.
            const QString name = spec.section(QLatin1Char(':'), 0, 0);
            const QString base = spec.section(QLatin1Char(':'), 1);
            addDocument(true, name, base, docText(name, base, {QStringLiteral("L") + name}));
        }
    }

private Q_SLOTS:
    void init()
    {
        // Every test starts from an empty project, a new host and a new folder, so no state is
        // carried over between rows.
        FHost = &qmtest::InstallFakeHost();
        qmtest::ResetProject();
        FDir = std::make_unique<QTemporaryDir>();
        Project().FileDir = FDir->path();
        // The project file name lets a save write t.tpr into the temporary folder, which
        // savingRecordsTheProjectEntry checks.
        Project().FileName = QStringLiteral("t.tpr");
    }

    // Expected names show each copied component prefixed once per template it passed through,
    // deepest template first, so P based on A based on B yields B_A_LB, then A_LA, then P's own
    // LP. A cycle yields the same list as a plain chain, and a template naming itself is copied
    // only once.
    void templateChain_data()
    {
        QTest::addColumn<QStringList>("templates");
        QTest::addColumn<bool>("openTemplate");  // open template A instead of page P (based on A)
        QTest::addColumn<QStringList>("components");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("chain of two") << QStringList{"A:B", "B:"} << false
                                      << QStringList{"B_A_LB", "A_LA", "LP"} << QStringList{};
        QTest::newRow("cycle of two") << QStringList{"A:B", "B:A"} << false
                                      << QStringList{"B_A_LB", "A_LA", "LP"} << QStringList{};
        QTest::newRow("template in a cycle") << QStringList{"A:B", "B:A"} << true
                                             << QStringList{"B_LB", "LA"} << QStringList{};
        QTest::newRow("names itself") << QStringList{"A:A"} << false << QStringList{"A_LA", "LP"} << QStringList{};
        // A template missing from the project leaves only the page's own label and a single
        // message.
        QTest::newRow("not in the project") << QStringList{} << false << QStringList{"LP"}
                                            << QStringList{"Vorlage A konnte für Seite P nicht geladen werden!"};
    }
    void templateChain()
    {
        QFETCH(QStringList, templates);
        QFETCH(bool, openTemplate);
        QFETCH(QStringList, components);
        QFETCH(QStringList, messages);
        addTemplates(templates);
        // Page P is always based on A; the rows change only the templates behind it.
        addDocument(false, "P", "A", docText("P", "A", {"LP"}));
        TWHTMLWindow* doc = OpenProjectDocument(openTemplate, openTemplate ? "A" : "P");
        QVERIFY(doc);
        QCOMPARE(names(doc->PageComponents), components);
        // All components here are top-level labels, so the included list must equal the full list.
        QCOMPARE(names(doc->IncludedComponents), components);
        QCOMPARE(FHost->Messages, messages);
        for (const TWPageObject* c : doc->PageComponents) {
            // The row data encodes origin in the names: an underscore marks a copy, and the text
            // before the first underscore is the template whose file holds it, e.g. B for B_A_LB.
            QCOMPARE(c->IsFromTemplate, c->WName.contains('_'));
            if (c->IsFromTemplate)  // the template whose file holds it
                QCOMPARE(c->FromTemplateName, c->WName.section('_', 0, 0));
        }
        // When the template could not be found, the page drops its template name instead of
        // keeping a dangling one.
        if (!messages.isEmpty())
            QVERIFY(doc->WTemplateName.isEmpty());
    }

    void damagedTemplateFiles_data()
    {
        QTest::addColumn<QStringList>("damaged");
        QTest::addColumn<QString>("message");
        // Each message uses %1 for the project folder; arg fills every %1, and the test passes the
        // folder in native form.
        QTest::newRow("one") << QStringList{"B"} << "Vorlage %1/B.ttp konnte für Seite P nicht geladen werden!";
        QTest::newRow("two") << QStringList{"A", "B"}
                             << "Folgende Vorlagen konnten für Seite P nicht geladen werden:\r\n%1/B.ttp\r\n%1/A.ttp";
    }
    void damagedTemplateFiles()
    {
        QFETCH(QStringList, damaged);
        QFETCH(QString, message);
        addTemplates({"A:B", "B:"});
        for (const QString& t : damaged)
            writeFile(t + ".ttp", "{ \"name\": ");
        addDocument(false, "P", "A", docText("P", "A", {"LP"}));
        TWHTMLWindow* page = OpenProjectDocument(false, "P");
        QCOMPARE(FHost->Messages, QStringList{message.arg(QDir::toNativeSeparators(FDir->path()))});
        // The page itself is whole and may be saved.
        QVERIFY(page->IncompleteFile.isEmpty());
        QVERIFY(page->GetPageComponent("LP"));
    }

    void passedDownTexts_data()
    {
        QTest::addColumn<Mode>("mode1");
        QTest::addColumn<Mode>("mode2");
        QTest::addColumn<QString>("passed");
        QTest::addColumn<QString>("combined");
        QTest::addColumn<QStringList>("keywords");
        // Both templates use one mode for title and keywords. In "after, before", V1 passes A
        // after and V2 passes B before, giving the passed text "B A", and the page's own P ends up
        // last: "B A P". In "default, replace", V2 replaces with B and the page shows only B. In
        // "replace, default", V2 keeps A as the passed text while the page shows its own P.
        QTest::newRow("after, before") << Mode::after_text << Mode::before_text << "B A" << "B A P" << QStringList{"k2", "k1"};
        QTest::newRow("before, after") << Mode::before_text << Mode::after_text << "A B" << "P A B" << QStringList{"k1", "k2"};
        QTest::newRow("default, replace") << Mode::default_text << Mode::replace_text << "B" << "B" << QStringList{"k2"};
        QTest::newRow("replace, default") << Mode::replace_text << Mode::default_text << "A" << "P" << QStringList{"k1"};
    }
    void passedDownTexts()
    {
        QFETCH(Mode, mode1);
        QFETCH(Mode, mode2);
        QFETCH(QString, passed);
        QFETCH(QString, combined);
        QFETCH(QStringList, keywords);
        // After the first arg fills %1 and %2, the second arg replaces every %3 with the mode's
        // integer, so both pass-mode keys get the same value.
        auto header = [](const char* title, const char* keyword, Mode m) {
            return QStringLiteral("\"title\": \"%1\",\n\"keywords\": [ \"%2\" ],\n\"titlePassMode\": %3,\n"
                                  "\"keywordsPassMode\": %3,\n")
                .arg(title, keyword)
                .arg(int(m));
        };
        addDocument(true, "V1", "", docText("V1", "", {}, header("A", "k1", mode1)));
        addDocument(true, "V2", "V1", docText("V2", "V1", {}, header("B", "k2", mode2)));
        // The page has its own title but no keywords or pass modes, so the expected results come
        // from the templates alone.
        addDocument(false, "P", "V2", docText("P", "V2", {}, "\"title\": \"P\",\n"));
        TWHTMLWindow* page = OpenProjectDocument(false, "P");
        QCOMPARE(page->WTitlePrevRealText, passed);
        // The page keeps the mode of its nearest template V2, not V1's.
        QCOMPARE(page->WTitlePrevPassMode, mode2);
        QCOMPARE(page->CombinedTitle(), combined);
        QCOMPARE(page->WKeywordsPrevRealList, keywords);
    }

    void templateChangePutsCopiesBeforeOwnComponents()
    {
        addDocument(true, "A", "",
                    "{\n\"name\": \"A\",\n\"components\": [ { \"name\": \"LA\", \"type\": \"label\" }, "
                    "{ \"name\": \"Liste\", \"type\": \"listBox\", \"items\": [ { \"name\": \"Eintrag1\" } ] } ]\n}\n");
        addDocument(false, "P", "",
                    "{\n\"name\": \"P\",\n\"components\": [ { \"name\": \"LP\", \"type\": \"label\" }, "
                    "{ \"name\": \"F\", \"type\": \"form\", \"components\": [ { \"name\": \"E\", \"type\": \"textField\" } ] } ]\n}\n");
        TWHTMLWindow* page = OpenProjectDocument(false, "P");
        QCOMPARE(names(page->PageComponents), (QStringList{"LP", "F", "E"}));
        page->ChangeTemplate("A");
        // Template copies are placed before the page's own components. The list item Eintrag1
        // keeps its name without a prefix and follows its list.
        QCOMPARE(names(page->PageComponents), (QStringList{"A_LA", "A_Liste", "Eintrag1", "LP", "F", "E"}));
        // The included list holds top-level components only, so Eintrag1 and the form's field E
        // are absent here.
        QCOMPARE(names(page->IncludedComponents), (QStringList{"A_LA", "A_Liste", "LP", "F"}));
        auto* form = dynamic_cast<TWForm*>(page->GetPageComponent("F"));
        QCOMPARE(names(form->IncludedComponents), QStringList{"E"});
        QCOMPARE(page->GetPageComponent("E")->Parent, form);
        // An empty template name removes every copy and restores the page's own order.
        page->ChangeTemplate(QString());
        QCOMPARE(names(page->PageComponents), (QStringList{"LP", "F", "E"}));
    }

    void unreadableDocumentIsNeverWrittenOver_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("damaged") << "{ \"name\": \"P\", " << "Fehler beim Laden der Datei %1/P.tpg!";
        // A missing name gives a message with the bare file name, unlike the other rows, which
        // name the full path.
        QTest::newRow("no name") << docText("", "", {"LP"}) << "Fehler in Datei P.tpg!";
        // Names that climb out of the folder are refused at the document level and at the
        // component level alike.
        QTest::newRow("name leaving the folder")
            << docText("../../P", "", {"LP"})
            << "Ungültiger Name \"../../P\" in Datei %1/P.tpg! Erlaubt sind Buchstaben und Ziffern, beginnend mit einem Buchstaben.";
        QTest::newRow("component name leaving the folder")
            << docText("P", "", {"LP", "../x"})
            << "Ungültiger Name \"../x\" in Datei %1/P.tpg! Erlaubt sind Buchstaben und Ziffern, beginnend mit einem Buchstaben.";
        QTest::newRow("kind this program cannot make yet")
            << "{\n\"name\": \"P\",\n\"components\": [ { \"name\": \"Daten\", \"type\": \"dataTable\" } ]\n}\n"
            << "Unbekannte Komponentenart \"dataTable\" in Datei %1/P.tpg! Diese Komponenten wurden nicht geladen.";
        // Unknown kinds are reported once each, in order of first appearance, so gadget, gizmo,
        // gadget yields "gadget", "gizmo" in the plural message.
        QTest::newRow("kind no program knows")
            << "{\n\"name\": \"P\",\n\"components\": [ { \"name\": \"X\", \"type\": \"gadget\" }, "
               "{ \"name\": \"Y\", \"type\": \"gizmo\" }, { \"name\": \"Z\", \"type\": \"gadget\" } ]\n}\n"
            << "Unbekannte Komponentenarten \"gadget\", \"gizmo\" in Datei %1/P.tpg! Diese Komponenten wurden nicht geladen.";
        // A table claiming 200000000 rows is reported as a damaged component rather than loaded.
        QTest::newRow("table of 200 million rows")
            << docText("P", "", {}, "").replace("[  ]", "[ { \"name\": \"Tabelle1\", \"type\": \"table\", "
                                                        "\"rowCount\": 200000000, \"colCount\": 5 } ]")
            << "Beschädigte Komponente \"Tabelle1\" in Datei %1/P.tpg wurde nicht geladen!";
    }
    void unreadableDocumentIsNeverWrittenOver()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        // Every kind has its class now: one is taken away for the time of the test.
        const bool unmade = text.contains("\"dataTable\"");
        // Passing nullptr removes the class for the data-table kind, so this row sees a kind known
        // by name but with no class to build it.
        if (unmade)
            RegisterComponentClass(wotDataTableView, nullptr);
        // The scope guard re-registers the data components even when a failed QCOMPARE leaves the
        // test early, so later tests see every kind again.
        const auto restore = qScopeGuard([unmade] {
            if (unmade)
                InstallDataComponents();
        });
        addDocument(false, "P", "", text);
        // The bytes are read before opening so the refused save can be checked to leave the file
        // exactly as it was.
        const QByteArray before = qmtest::ReadBytes(path("P.tpg"));
        TWHTMLWindow* page = OpenProjectDocument(false, "P");
        const QString dir = QDir::toNativeSeparators(FDir->path());
        // The user learns it when the page opens, not first when saving is refused.
        QCOMPARE(FHost->Messages, QStringList({QString(message).replace("%1", dir),
                                               "Die Seite \"P\" wurde nicht vollständig geladen. Sie kann bearbeitet werden, "
                                               "wird aber nicht über die Datei " + dir + "/P.tpg gespeichert, damit nichts "
                                               "davon verloren geht."}));
        QVERIFY(!page->IncompleteFile.isEmpty());
        FHost->Messages.clear();
        // Marking the page modified makes SaveDocument try to write, so the refusal is really
        // tested.
        Project().SetModified(page, true);
        QVERIFY(!SaveDocument(page));
        QCOMPARE(FHost->Messages, QStringList{"\"P\" wurde nicht vollständig geladen. Die Datei " + dir +
                                              "/P.tpg wird nicht überschrieben!"});
        QCOMPARE(qmtest::ReadBytes(path("P.tpg")), before);
        // The refused save keeps the page modified, so its changes are not treated as stored.
        QVERIFY(page->Modified);
        // Under another name the document can be kept.
        FHost->FileNames = {path("Kopie.tpg")};
        QVERIFY(SaveDocumentAs(page));
        QCOMPARE(page->WFileName, QStringLiteral("Kopie.tpg"));
        QVERIFY(QFile::exists(path("Kopie.tpg")));
    }

    void recordsWithoutTypeAreSkipped()
    {
        // The kinds without a file form are written with their name only.
        addDocument(false, "P", "",
                    "{\n\"name\": \"P\",\n\"components\": [ { \"name\": \"Y\" }, { \"name\": \"LP\", \"type\": \"label\" } ]\n}\n");
        TWHTMLWindow* page = OpenProjectDocument(false, "P");
        // The record without a type is dropped without a message and without marking the file
        // incomplete.
        QCOMPARE(names(page->PageComponents), QStringList{"LP"});
        QVERIFY(page->IncompleteFile.isEmpty());
        QVERIFY(FHost->Messages.isEmpty());
    }

    // Forms inside forms as no user makes them: the stack must hold.
    void deeplyNestedFormsAreRefused_data()
    {
        QTest::addColumn<int>("depth");
        QTest::newRow("just allowed") << 64;
        QTest::newRow("one too deep") << 65;
        QTest::newRow("60000 deep") << 60000;
    }
    void deeplyNestedFormsAreRefused()
    {
        QFETCH(int, depth);
        QString records;
        // Each form opens a list holding only the next form, so no commas are needed, and the
        // second loop closes them in equal number.
        for (int i = 0; i < depth; ++i)
            records += "{ \"name\": \"F" + QString::number(i) + "\", \"type\": \"form\", \"components\": [ ";
        for (int i = 0; i < depth; ++i)
            records += "] }";
        addDocument(false, "P", "", "{ \"name\": \"P\", \"components\": [ " + records + " ] }");
        TWHTMLWindow* page = OpenProjectDocument(false, "P");
        // The nesting depth beyond the reader's MaxDepth is cut off. Every form up to it is kept,
        // each counting once in the flat PageComponents list: depth 65 keeps 64 and marks the file
        // incomplete, while depth 64 keeps all of them.
        const int kept = qMin(depth, int(TRecordReader::MaxDepth));
        QCOMPARE(page->PageComponents.size(), kept);
        QCOMPARE(page->IncompleteFile.isEmpty(), depth <= kept);
        if (depth > kept)
            QCOMPARE(FHost->Messages.value(0), "Datei " + QDir::toNativeSeparators(path("P.tpg")) +
                                                   " enthält Formulare, die tiefer als 64 Ebenen ineinander liegen. "
                                                   "Was darin liegt, wurde nicht geladen.");
    }

    // Files from other programs: UTF-8 without a mark, or Windows-1252.
    void pageFilesInOtherEncodings_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("UTF-8 without byte-order mark") << "utf8.tpg";
        QTest::newRow("Windows-1252") << "cp1252.tpg";
    }
    void pageFilesInOtherEncodings()
    {
        QFETCH(QString, file);
        // SRCDIR is the source folder holding the fixture files, copied in under the page's file
        // name.
        QVERIFY(QFile::copy(SRCDIR "/fixtures/encodings/" + file, path("P.tpg")));
        auto info = std::make_unique<TPageInfo>();
        info->Name = "P";
        info->FileName = "P.tpg";
        // The entry is registered by hand because the fixture is copied rather than written by
        // addDocument.
        Project().PageInfoList.Add("P", "P.tpg", std::move(info));
        TWHTMLWindow* page = OpenProjectDocument(false, "P");
        QCOMPARE(page->WTitle, QString::fromUtf8("Grüße"));
        QCOMPARE(static_cast<TWLabel*>(page->GetPageComponent("Textfeld1"))->WText,
                 QString::fromUtf8("Straße – „Zitat“ 10 €"));
        // Saved again, it is UTF-8 with its mark and reads back the same.
        Project().SetModified(page, true);
        QVERIFY(SaveDocument(page));
        // "\xEF\xBB\xBF" is the UTF-8 byte-order mark, so whatever the input encoding, the saved
        // file is UTF-8 with a mark.
        QVERIFY(qmtest::ReadBytes(path("P.tpg")).startsWith("\xEF\xBB\xBF"));
        QVERIFY(QString::fromUtf8(qmtest::ReadBytes(path("P.tpg"))).contains(QString::fromUtf8("Straße – „Zitat“ 10 €")));
    }

    void templateWithoutItsFileKeepsItsTemplate()
    {
        addTemplates({"A:"});
        // B's own file is damaged while its entry names A as its template.
        addDocument(true, "B", "A", "{ \"name\": ");
        OpenProjectDocument(true, "B");
        // A failed load must not clear the template recorded in the project entry.
        QCOMPARE(Project().TemplateInfoList.InfoOf("B")->TemplateName, QStringLiteral("A"));
    }

    void savingRecordsTheProjectEntry()
    {
        TWHTMLPage* page = qmtest::AddPage("Seite1");
        page->WFileName = "Seite1.tpg";
        // The page and its entry are renamed while WFileName still holds the old file name, so the
        // save must keep both the file name and the entry's value.
        page->WName = "Neu";  // renamed before its first save
        Project().PageInfoList[0].Name = "Neu";
        QVERIFY(SaveDocument(page));
        const TPageInfo* info = Project().PageInfoList.InfoOf("Neu");
        QCOMPARE(info->FileName, QStringLiteral("Seite1.tpg"));
        QCOMPARE(Project().PageInfoList[0].Value, QStringLiteral("Seite1.tpg"));
        QVERIFY(info->LastSave.isValid());
        // After the save the saved name follows the new name, and neither page nor project stays
        // modified.
        QCOMPARE(page->WSavedName, QStringLiteral("Neu"));
        QVERIFY(!page->Modified);
        QVERIFY(!Project().Modified);
        // Saving a document also writes the project file t.tpr set in init.
        QVERIFY(QFile::exists(path("t.tpr")));
    }

    void newDocumentsAreOfferedInTheProjectFolder()
    {
        TWHTMLPage* page = qmtest::AddPage("Seite1");
        TWHTMLTemplate* tpl = qmtest::AddTemplate("Vorlage1");
        Project().SetModified(page, true);
        Project().SetModified(tpl, true);
        FHost->FileNames = {path("Seite1.tpg"), path("Vorlage1.ttp")};
        // Neither document has a file yet, so SaveAll asks for one per document, page first. The
        // fake host answers each dialog with the next path in FileNames.
        QVERIFY(SaveAll());
        QCOMPARE(FHost->FileDialogs.size(), 2);
        // The offered path is the project folder plus the document name and its kind's extension.
        QCOMPARE(FHost->FileDialogs[0].InitialPath, path("Seite1.tpg"));
        QCOMPARE(FHost->FileDialogs[1].InitialPath, path("Vorlage1.ttp"));
        // Stored by names relative to the project folder.
        QCOMPARE(page->WFileName, QStringLiteral("Seite1.tpg"));
        // Saved once, the dialog starts at the document's file.
        FHost->FileNames = {path("Seite1.tpg")};
        // After the first save the dialog starts at the document's own file.
        QVERIFY(SaveDocumentAs(page));
        QCOMPARE(FHost->FileDialogs.last().InitialPath, path("Seite1.tpg"));
    }

    void failedSaveKeepsEverythingModified()
    {
        TWHTMLPage* page = qmtest::AddPage("Seite1");
        // Writing fails because the folder is absent, so nothing may be marked as saved.
        page->WFileName = "fehlt/Seite1.tpg";  // a folder that does not exist
        Project().SetModified(page, true);
        QVERIFY(!SaveDocument(page));
        QVERIFY(page->Modified);
        QVERIFY(Project().Modified);
        // LastSave stays invalid because no save completed.
        QVERIFY(!Project().PageInfoList.InfoOf("Seite1")->LastSave.isValid());
    }

    void saveAllReportsADocumentItCouldNotWrite()
    {
        TWHTMLPage* good = qmtest::AddPage("Seite1");
        good->WFileName = "Seite1.tpg";
        TWHTMLPage* bad = qmtest::AddPage("Seite2");
        bad->WFileName = "fehlt/Seite2.tpg";
        Project().SetModified(good, true);
        Project().SetModified(bad, true);
        // SaveAll returns false if any document fails, yet the good page is written and no longer
        // modified.
        QVERIFY(!SaveAll());
        QVERIFY(!good->Modified);
        QVERIFY(bad->Modified);
        QVERIFY(Project().Modified);
        QVERIFY(QFile::exists(path("Seite1.tpg")));
    }

    void headerValuesFromTemplate()
    {
        addDocument(true, "A", "",
                    docText("A", "", {}, "\"expireSeconds\": 90,\n\"backgroundColor\": \"102030\",\n"
                                         "\"textColor\": \"FF0000\",\n\"robotsIndex\": false,\n"));
        // A data menu item this program does not know yet keeps its name in the file.
        addDocument(false, "P", "", docText("P", "", {}, "\"dataMenuItem\": \"Menue1\",\n"));
        TWHTMLWindow* page = OpenProjectDocument(false, "P");
        // The template name is set directly, and LoadDocument reloads the page so the template's
        // header values are applied.
        page->WTemplateName = "A";
        QVERIFY(LoadDocument(page, true, true));
        QCOMPARE(page->WExpireSeconds, 90u);
        // The file's hex "102030" is read as 0x302010 and "FF0000" as 0x0000FF, so the byte order
        // of the stored color is reversed.
        QCOMPARE(page->WBGColor, 0x302010);
        QCOMPARE(page->WTextColor, 0x0000FF);
        // robotsIndex false in the template leads to this robots text on the page.
        QCOMPARE(page->RobotsText(), QStringLiteral("Nur Folgeseiten"));
        Project().SetModified(page, true);
        QVERIFY(SaveDocument(page));
        // A key the program does not interpret is written back unchanged on save.
        QVERIFY(QString::fromUtf8(qmtest::ReadBytes(path("P.tpg"))).contains("\"dataMenuItem\": \"Menue1\","));
    }

    void statementStart_data()
    {
        QTest::addColumn<bool>("isTemplate");
        QTest::addColumn<bool>("associative");
        QTest::addColumn<bool>("asObject");
        QTest::addColumn<QString>("start");
        // The associative flag picks the key: the document name instead of the array length.
        // asObject wraps the literal in JSON.parse. Templates go to tsrTemplates, pages to
        // tsrPages.
        QTest::newRow("page") << false << true << true << "tsrPages['Start'] = JSON.parse(`";
        QTest::newRow("page, numbered, text") << false << false << false << "tsrPages[tsrPages.length] = `";
        QTest::newRow("template") << true << true << false << "tsrTemplates['Start'] = `";
        QTest::newRow("template, numbered") << true << false << true << "tsrTemplates[tsrTemplates.length] = JSON.parse(`";
    }
    void statementStart()
    {
        QFETCH(bool, isTemplate);
        QFETCH(bool, associative);
        QFETCH(bool, asObject);
        QFETCH(QString, start);
        TWHTMLWindow* doc = isTemplate ? static_cast<TWHTMLWindow*>(qmtest::AddTemplate("Start"))
                                       : qmtest::AddPage("Start");
        QCOMPARE(DocumentStatementStart(doc, associative, asObject), start);
    }

    void richTextSideFiles()
    {
        addDocument(true, "A", "", docText("A", "", {}));
        TWHTMLWindow* tpl = OpenProjectDocument(true, "A");
        QCOMPARE(FHost->Messages, QStringList{});
        auto* area = static_cast<TWText*>(tpl->CreateComponent(wotText, tpl, 0, 0, 100, 50, false));
        area->Content = TRichText::FromPlainText("fett und mehr");
        // Bolding characters 0 to 4 covers "fett", which the page copy checks at its first
        // character.
        area->Content.Format(0, 4, [](TCharFormat& f) { f.Bold = true; });
        auto* area2 = static_cast<TWText2*>(tpl->CreateComponent(wotText2, tpl, 0, 60, 100, 50, false));
        area2->Content = TRichText::FromPlainText("neu");
        // Saving writes each area's content to rtf/ or rte/ under the template name and the area
        // name, creating the folders first.
        QVERIFY(SaveDocument(tpl));  // creates the side folders
        QCOMPARE(QString::fromUtf8(qmtest::ReadBytes(path("rtf/A_Textbereich1.rtf"))), area->ContentToFile());
        QCOMPARE(QString::fromUtf8(qmtest::ReadBytes(path("rte/A_Textbereich2.rte"))), area2->ContentToFile());

        // A renamed area leaves no stale file behind.
        area->WName = "Fuss";
        QVERIFY(SaveDocument(tpl));
        QVERIFY(QFile::exists(path("rtf/A_Fuss.rtf")));
        // After renaming, the save removes the file under the old area name.
        QVERIFY(!QFile::exists(path("rtf/A_Textbereich1.rtf")));

        // A page based on the template shows the template's content in its copy.
        addDocument(false, "P", "A", docText("P", "A", {}));
        TWHTMLWindow* page = OpenProjectDocument(false, "P");
        auto* copy = dynamic_cast<TWText*>(page->GetPageComponent("A_Fuss"));
        QVERIFY(copy);
        QCOMPARE(copy->Content.Text(), area->Content.Text());
        QVERIFY(copy->Content.FormatAt(0).Bold);
        QCOMPARE(dynamic_cast<TWText2*>(page->GetPageComponent("A_Textbereich2"))->Content, area2->Content);
        // Copies from a template write no side file of the page's own, either when opened or when
        // saved.
        QVERIFY(!QFile::exists(path("rtf/P_A_Fuss.rtf")));  // copies are not the page's own
        Project().SetModified(page, true);
        QVERIFY(SaveDocument(page));
        QVERIFY(!QFile::exists(path("rtf/P_A_Fuss.rtf")));
    }

    void missingSideFolder()
    {
        addDocument(false, "P", "",
                    "{\n\"name\": \"P\",\n\"components\": [ { \"name\": \"T\", \"type\": \"textBox\" } ]\n}\n");
        OpenProjectDocument(false, "P");
        // A text box needs the rtf side folder; when it is absent, opening reports the folder by
        // its native path.
        QCOMPARE(FHost->Messages, QStringList{"Verzeichnis \"" + QDir::toNativeSeparators(path("rtf")) +
                                              "\" nicht gefunden!"});
    }

    void modifiedTemplateGoesToTheTemporaryCopy()
    {
        addDocument(true, "A", "", docText("A", "", {"LA"}));
        addDocument(false, "P", "", docText("P", "", {}));
        TWHTMLWindow* tpl = OpenProjectDocument(true, "A");
        TWHTMLWindow* page = OpenProjectDocument(false, "P");
        // The label exists only in memory; the template file still lacks it.
        const QString added = tpl->CreateComponent(wotLabel, tpl, 0, 0, 10, 10, false)->WName;  // not saved yet
        // Answering No to the save question leaves A.ttp untouched, while the page still takes the
        // unsaved state through template.tmp.
        FHost->Answers = {TMsgResult::No};
        page->ChangeTemplate("A");
        QCOMPARE(FHost->Messages, QStringList{"Änderungen für Vorlage \"A\" in \"A.ttp\" speichern?"});
        QVERIFY(QFile::exists(path("template.tmp")));
        QCOMPARE(names(page->PageComponents), (QStringList{"A_LA", "A_" + added}));
        // The temporary copy carries the new label to the page, yet A.ttp does not contain it.
        QVERIFY(!QString::fromUtf8(qmtest::ReadBytes(path("A.ttp"))).contains(added));
        QVERIFY(tpl->Modified);
    }

    void openFileIntoProject()
    {
        addDocument(false, "Start", "", docText("Start", "", {}));
        // The new file has a byte-order mark and CR LF line ends, and it still opens.
        writeFile("Neu.tpg", "\xEF\xBB\xBF{\r\n  \"name\": \"Neu\",\r\n  \"components\": []\r\n}\r\n");
        writeFile("Doppelt.tpg", "{\r\n  \"name\": \"Start\",\r\n  \"components\": []\r\n}\r\n");
        writeFile("Namenlos.tpg", "{\r\n  \"name\": \"\",\r\n  \"components\": []\r\n}\r\n");
        TPrjInfo& prj = Project();

        QVERIFY(OpenDocumentFile(false, path("Neu.tpg")));
        // The file gets a new entry after Start's, at index 1, and the project becomes modified.
        QCOMPARE(prj.PageInfoList.IndexOfValue("Neu.tpg"), 1);
        QVERIFY(prj.OpenPage("Neu"));
        QVERIFY(prj.Modified);
        // Opening it again while it is open changes nothing.
        QVERIFY(OpenDocumentFile(false, path("Neu.tpg")));
        // Opening an already open file adds neither a second page nor an entry.
        QCOMPARE(prj.PageList.size(), 1);
        // A known file that is not open yet is opened under its entry.
        QVERIFY(OpenDocumentFile(false, path("Start.tpg")));
        QVERIFY(prj.OpenPage("Start"));

        // A file whose name is already taken, and one with an empty name, are refused with a
        // message each and no entry.
        QVERIFY(!OpenDocumentFile(false, path("Doppelt.tpg")));
        QVERIFY(!OpenDocumentFile(false, path("Namenlos.tpg")));
        const QString dir = QDir::toNativeSeparators(FDir->path());
        QCOMPARE(FHost->Messages, (QStringList{"Seite mit Name \"Start\" ist bereits vorhanden!",
                                               "Seite " + dir + "/Namenlos.tpg enthält keinen Seitenname!"}));
        QCOMPARE(prj.PageInfoList.Count(), 2);
    }

    void closeAsksFirst_data()
    {
        QTest::addColumn<bool>("saved");  // the page has a file and a project entry under its saved name
        QTest::addColumn<TMsgResult>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QStringList>("entries");
        // A new page answered No is closed without an entry. Cancel keeps it open with its entry.
        // A renamed page answered No goes back to its saved name Alt, and Yes saves it under Neu.
        QTest::newRow("new page, no") << false << TMsgResult::No << true << QStringList{};
        QTest::newRow("new page, cancel") << false << TMsgResult::Cancel << false << QStringList{"Neu"};
        QTest::newRow("renamed page, no") << true << TMsgResult::No << true << QStringList{"Alt"};
        QTest::newRow("renamed page, yes") << true << TMsgResult::Yes << true << QStringList{"Neu"};
    }
    void closeAsksFirst()
    {
        QFETCH(bool, saved);
        QFETCH(TMsgResult, answer);
        QFETCH(bool, closed);
        QFETCH(QStringList, entries);
        TWHTMLPage* page = qmtest::AddPage(saved ? "Alt" : "Neu");
        if (saved) {
            page->WFileName = "Alt.tpg";
            QVERIFY(SaveDocument(page));
            // This renames the saved page to Neu; the next line confirms that the project entry
            // follows at once.
            qmtest::CommitRow(page, oiiName, "Neu");
            QCOMPARE(Project().PageInfoList[0].Name, QStringLiteral("Neu"));
        }
        FHost->Messages.clear();
        FHost->Answers = {answer};
        // CloseDocument returns true in every row, even when Cancel keeps the page open.
        QVERIFY(CloseDocument(page));
        QCOMPARE(FHost->Messages, QStringList{"Möchten Sie die Seite \"Neu\" vorher speichern?"});
        QCOMPARE(Project().PageList.isEmpty(), closed);
        QStringList left;
        for (const auto& line : Project().PageInfoList)
            left.append(line.Name);
        QCOMPARE(left, entries);
    }

    void removeTemplateFromProject()
    {
        addTemplates({"A:"});
        addDocument(false, "P", "A", docText("P", "A", {"LP"}));
        TWHTMLWindow* page = OpenProjectDocument(false, "P");
        OpenProjectDocument(true, "A");
        QCOMPARE(names(page->PageComponents), (QStringList{"A_LA", "LP"}));
        FHost->Answers = {TMsgResult::Yes};
        // Answering Yes deletes the template file as well as its entry and its open window.
        QVERIFY(RemoveFromProject(true, "A"));
        QCOMPARE(FHost->Messages, QStringList{"Die Vorlage \"A\" wird aus dem Projekt entfernt.\r\nSoll die zugehörige Datei \"" +
                                              QDir::toNativeSeparators(path("A.ttp")) + "\" gelöscht werden?"});
        QVERIFY(!QFile::exists(path("A.ttp")));
        QVERIFY(Project().TemplateInfoList.IsEmpty());
        QVERIFY(Project().TemplateList.isEmpty());
        // The page loses the template's copies and its template name.
        QCOMPARE(names(page->PageComponents), QStringList{"LP"});
        QVERIFY(page->WTemplateName.isEmpty());
        // The page was saved by save all, without its template.
        QVERIFY(!page->Modified);
        // Save all has written the page with an empty template name, so the saved page no longer
        // refers to A.
        QVERIFY(QString::fromUtf8(qmtest::ReadBytes(path("P.tpg"))).contains("\"templateName\": \"\""));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in this .cpp file.
QM_TEST_MAIN(TestDocumentFile)
#include "tst_documentfile.moc"

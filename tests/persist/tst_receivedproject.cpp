#include "testsupport.h"
#include "toolrun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "base/basetexts.h"
#include "base/tjson.h"
#include "model/menus.h"
#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "pages/pagetexts.h"
#include "pages/prjinfo.h"
#include "persist/documentfile.h"
#include "persist/persisttexts.h"
#include "persist/projectfile.h"
#include "website/builder.h"

// A project received from someone else, damaged or made to harm: what the
// loader takes over is named when it is not what the file says, what it
// could not take over is never saved over, and nothing blocks or explodes.
namespace {

const QString SiteFixture = QStringLiteral(SRCDIR "/fixtures/site");
const QString Example = QStringLiteral(SRCDIR "/../../examples/Beispiel");


// A page file of the site fixture's envelope with these component records.
QByteArray pageFile(const QString& name, const QString& components)
{
    return QStringLiteral("{\n  \"name\": \"%1\",\n  \"id\": 9,\n  \"templateName\": \"\",\n"
                          "  \"components\": %2\n}\n")
        .arg(name, components)
        .toUtf8();
}

QString label(const QString& name, const QString& type = QStringLiteral("\"label\""))
{
    return QStringLiteral("{ \"name\": \"%1\", \"type\": %2, \"top\": 10, \"left\": 10, \"width\": 80, "
                          "\"height\": 20, \"text\": \"%1\" }")
        .arg(name, type);
}

QString menuRecord(const QString& name, const QString& type, const QString& structure)
{
    return QStringLiteral("{ \"name\": \"%1\", \"type\": \"%2\", \"top\": 40, \"left\": 10, \"width\": 300, "
                          "\"height\": 30, \"menuStructure\": \"%3\" }")
        .arg(name, type, structure);
}

QString structureRecord(const QString& name, const QString& levels)
{
    QStringList items;
    for (const QString& level : levels.split(' '))
        items << QStringLiteral("{ \"text\": \"E%1\", \"level\": %1, \"page\": \"Leer\" }").arg(level);
    return QStringLiteral("{ \"name\": \"%1\", \"type\": \"menuStructure\", \"top\": 5, \"left\": 400, "
                          "\"items\": [ %2 ], \"menuList\": [] }")
        .arg(name, items.join(", "));
}

}  // namespace

class TestReceivedProject : public QObject {
    Q_OBJECT

    TFakeHost* FHost = nullptr;
    std::unique_ptr<QTemporaryDir> FDir;

    QString path(const QString& file) const { return FDir->path() + QLatin1Char('/') + file; }

    TWHTMLWindow* openPage(const QString& name)
    {
        if (!OpenProject(path("site.tpr")))
            return nullptr;
        return OpenProjectDocument(false, name);
    }

private Q_SLOTS:
    void init()
    {
        FHost = &qmtest::InstallFakeHost();
        qmtest::ResetProject();
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(qmtest::CopyTree(SiteFixture, FDir->path()));
    }
    void cleanup() { qmtest::ResetProject(); }

    // A pipe, a device or a folder where a file belongs: nothing blocks and
    // nothing is read until memory runs out; the message says why.
    void onlyRegularFilesAreOpened()
    {
        QVERIFY(QFile::remove(path("Leer.tpg")));
        QVERIFY(::mkfifo(QFile::encodeName(path("Leer.tpg")).constData(), 0600) == 0);
        QVERIFY(QFile::remove(path("Startseite.tpg")));
        QVERIFY(QFile::link("/dev/zero", path("Startseite.tpg")));
        QVERIFY(OpenProject(path("site.tpr")));
        OpenAllDocuments();
        for (const char* page : {"Leer", "Startseite"}) {
            const QString file = path(QString::fromLatin1(page) + ".tpg");
            QVERIFY2(FHost->Messages.contains(ptexts::LoadError(file) + "\r\n" + filetexts::NotAFile(file)),
                     qPrintable(FHost->Messages.join('\n')));
            QVERIFY(!Project().OpenPage(page)->LoadedCompletely());
        }
        // Nor is such a file saved over.
        for (TWHTMLPage* page : Project().PageList)
            Project().SetModified(page, true);
        QVERIFY(!SaveAll());
        QVERIFY(QFileInfo(path("Startseite.tpg")).isSymLink());

        qmtest::ResetProject();
        FHost->Messages.clear();
        QVERIFY(QFile::rename(path("site.tpr"), path("alt.tpr")));
        QVERIFY(::mkfifo(QFile::encodeName(path("site.tpr")).constData(), 0600) == 0);
        QVERIFY(!OpenProject(path("site.tpr")));
        QCOMPARE(FHost->Messages, QStringList{ptexts::LoadError(path("site.tpr")) + "\r\n" +
                                              filetexts::NotAFile(path("site.tpr"))});
    }

    // Records that are no component record at all: named, and the page is
    // never written over (neither by the editor nor by the tool).
    void damagedRecordsAreNamedAndKept_data()
    {
        QTest::addColumn<QString>("components");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("kept");  // an intact component that was read
        QTest::newRow("array instead of object")
            << "[ " + label("Text1") + ", [ \"Text2\" ], " + label("Text3") + " ]" << pagetexts::NotARecord(2) << "Text3";
        QTest::newRow("components an object") << "{ \"Text1\": " + label("Text1") + " }" << pagetexts::ListNotArray()
                                              << "";
        QTest::newRow("type a number") << "[ " + label("Text1") + ", " + label("Text2", "7") + " ]"
                                       << pagetexts::TypeNotText("Text2") << "Text1";
        QTest::newRow("inside a form")
            << "[ { \"name\": \"Formular1\", \"type\": \"form\", \"components\": [ 3, " + label("Feld") + " ] } ]"
            << pagetexts::NotARecordOf(1, "Formular1") << "Feld";
    }
    void damagedRecordsAreNamedAndKept()
    {
        QFETCH(QString, components);
        QFETCH(QString, named);
        QFETCH(QString, kept);
        const QByteArray file = pageFile("Leer", components);
        QVERIFY(qmtest::WriteBytes(path("Leer.tpg"), file));

        QString err;
        QCOMPARE(qmtest::RunTool({"--check", path("site.tpr")}, &err), 1);
        QVERIFY2(err.contains(ptexts::DamagedRecords({named}, path("Leer.tpg"))), qPrintable(err));
        QCOMPARE(qmtest::RunTool({"--save", path("site.tpr")}, &err), 1);
        QCOMPARE(qmtest::ReadBytes(path("Leer.tpg")), file);

        TWHTMLWindow* leer = openPage("Leer");
        QVERIFY(leer && !leer->LoadedCompletely());
        // What could be read is there to work with.
        QVERIFY(kept.isEmpty() || leer->GetPageComponent(kept));
        Project().SetModified(leer, true);
        QVERIFY(!SaveAll());
        QCOMPARE(qmtest::ReadBytes(path("Leer.tpg")), file);
    }

    // Kuchen.tpg replaced by a copy of Fruehstueck.tpg (to reuse its layout):
    // the file stays Kuchen, and the real Fruehstueck stays in the project.
    void copiedPageFileKeepsItsEntry()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath("Beispiel");
        QVERIFY(qmtest::CopyTree(Example, root));
        QVERIFY(QFile::remove(root + "/Kuchen.tpg"));
        QVERIFY(QFile::copy(root + "/Fruehstueck.tpg", root + "/Kuchen.tpg"));

        QString err;
        QCOMPARE(qmtest::RunTool({"--save", root + "/Beispiel.tpr"}, &err), 1);
        QVERIFY2(err.contains(ptexts::NameDiffersFromEntry(false, root + "/Kuchen.tpg", "Fruehstueck", "Kuchen")),
                 qPrintable(err));
        TJSON project;
        QVERIFY(project.Load(root + "/Beispiel.tpr"));
        const QString text = project.GetJSONString(false);
        for (const char* name : {"Fruehstueck", "Kuchen"})
            QVERIFY2(text.contains(QStringLiteral("\"name\": \"%1\",\r\n      \"fileName\": \"%1.tpg\"").arg(name)),
                     qPrintable(text));
        QVERIFY(qmtest::ReadBytes(root + "/Kuchen.tpg").contains("\"name\": \"Kuchen\""));
        QVERIFY(qmtest::ReadBytes(root + "/Fruehstueck.tpg").contains("\"name\": \"Fruehstueck\""));

        // Built with the others, under its own name.
        QCOMPARE(qmtest::RunTool({root + "/Beispiel.tpr"}), 0);
        QVERIFY(QFile::exists(root + "/website/Kuchen.htm"));
        QVERIFY(QFile::exists(root + "/website/Fruehstueck.htm"));
    }

    // Two menu structures "Navigation", two menus "Hauptmenue" and two rich-text
    // areas sharing one side file: the second of each gets a name of its own
    // on loading, as pasting does, and saving is stable from then on.
    void duplicateNamesAreMadeUnique()
    {
        QVERIFY(QDir().mkpath(path("rte")));
        QVERIFY(qmtest::WriteBytes(path("rte/Leer_Text1.rte"), qmtest::ReadBytes(path("rte/Startseite_Textbereich1.rte"))));
        const QString area = QStringLiteral("{ \"name\": \"Text1\", \"type\": \"textBox2\", \"top\": 100, \"left\": 10, "
                                            "\"width\": 200, \"height\": 60 }");
        QVERIFY(qmtest::WriteBytes(path("Leer.tpg"),
                          pageFile("Leer", "[ " + structureRecord("Navigation", "0 0") + ", " +
                                               structureRecord("Navigation", "0 1") + ", " +
                                               menuRecord("Hauptmenue", "horizontalMenu", "Navigation") + ", " +
                                               menuRecord("Hauptmenue", "verticalMenu", "Navigation") + ", " + area +
                                               ", " + area + " ]")));
        TWHTMLWindow* leer = openPage("Leer");
        QVERIFY(leer);
        QVERIFY2(FHost->Messages.contains(ptexts::NamesMadeUnique(
                     {{"Navigation", "Navigation2"}, {"Hauptmenue", "Hauptmenue2"}, {"Text1", "Text2"}}, path("Leer.tpg"))),
                 qPrintable(FHost->Messages.join('\n')));
        QStringList names;
        for (const TWPageObject* c : leer->PageComponents)
            names << c->WName;
        QCOMPARE(names, QStringList({"Navigation", "Navigation2", "Hauptmenue", "Hauptmenue2", "Text1", "Text2"}));
        auto* first = static_cast<TWMenuStructure*>(leer->GetPageComponent("Navigation"));
        QCOMPARE(first->WMenuObjects.size(), 2);
        const auto* text2 = static_cast<TWText2*>(leer->GetPageComponent("Text2"));
        const auto* text1 = static_cast<TWText2*>(leer->GetPageComponent("Text1"));
        QVERIFY(!text1->Content.IsEmpty());
        QCOMPARE(text2->Content, text1->Content);

        Project().SetModified(leer, true);
        QVERIFY(SaveDocument(leer));
        const QByteArray saved = qmtest::ReadBytes(path("Leer.tpg"));
        QVERIFY(!qmtest::ReadBytes(path("rte/Leer_Text1.rte")).isEmpty());
        QCOMPARE(qmtest::ReadBytes(path("rte/Leer_Text2.rte")), qmtest::ReadBytes(path("rte/Leer_Text1.rte")));

        qmtest::ResetProject();
        FHost->Messages.clear();
        leer = openPage("Leer");
        QCOMPARE(FHost->Messages, QStringList());
        Project().SetModified(leer, true);
        QVERIFY(SaveDocument(leer));
        QCOMPARE(qmtest::ReadBytes(path("Leer.tpg")), saved);
    }

    // File names with a brace, a template placeholder or an apostrophe: the
    // JavaScript form stays JavaScript and the project opens again.
    void javascriptFormTakesAnyProjectName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("brace") << "Cafe{2025}";
        QTest::newRow("placeholder") << "Cafe${x}";
        QTest::newRow("apostrophe") << "Cafe's";
    }
    void javascriptFormTakesAnyProjectName()
    {
        QFETCH(QString, name);
        const QString tpr = path(name + ".tpr");
        QVERIFY(QFile::rename(path("site.tpr"), tpr));
        QCOMPARE(qmtest::RunTool({"--save", "--format", "javascript", tpr}), 0);
        QVERIFY(qmtest::ReadBytes(tpr).startsWith("\xEF\xBB\xBFtsrProjects['"));
        QCOMPARE(qmtest::RunTool({"--save", "--format", "json", tpr}), 0);
        QCOMPARE(qmtest::RunTool({"--save", "--format", "javascript", tpr}), 0);

        // A browser reads the statement as the project registered under its name.
        const QString node = QStandardPaths::findExecutable("node");
        if (node.isEmpty())
            QM_SKIP_MISSING("node is not installed");
        QProcess run;
        run.start(node, {"-e", "const fs = require('fs'); globalThis.tsrProjects = {};"
                               "eval(fs.readFileSync(process.argv[1], 'utf8').replace(/^\\uFEFF/, ''));"
                               "const k = Object.keys(tsrProjects); console.log(k.join('|') + '=' + tsrProjects[k[0]].pages.length);",
                         tpr});
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(run.readAllStandardOutput()).trimmed(), name + "=2");
    }

    // Levels no menu dialog can make: clamped on reading (each entry at most
    // one below the one before it), and the writers hold whatever they get.
    void menuLevelsAreClamped()
    {
        QVERIFY(qmtest::WriteBytes(path("Leer.tpg"),
                          pageFile("Leer", "[ " + structureRecord("Navigation", "0 2147483647 1000000000 -5 1") + ", " +
                                               menuRecord("Seitenmenue", "verticalMenu", "Navigation") + ", " +
                                               menuRecord("Pfad", "breadcrumbMenu", "Navigation") + " ]")));
        TWHTMLWindow* leer = openPage("Leer");
        QVERIFY(leer && leer->LoadedCompletely());
        auto* s = static_cast<TWMenuStructure*>(leer->GetPageComponent("Navigation"));
        QList<int> levels;
        for (const TMenuEntry& e : s->WPages)
            levels << e.Level;
        QCOMPARE(levels, QList<int>({0, 1, 2, 0, 1}));
        QVERIFY(BuildWebsite(false));

        // Levels put there by anything else than the reader.
        s->WPages[1].Level = INT_MAX;
        s->WPages[2].Level = 1000000000;
        QVERIFY(BuildWebsite(false));
        QVERIFY(QFileInfo(path("website/css/Leer.css")).size() < 100000);
    }
};

QM_TEST_MAIN(TestReceivedProject)
#include "tst_receivedproject.moc"

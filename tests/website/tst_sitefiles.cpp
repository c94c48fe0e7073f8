#include "testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "data/datacomponents.h"
#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "persist/documentfile.h"
#include "persist/projectfile.h"
#include "sitetest.h"
#include "website/builder.h"
#include "website/sitecheck.h"
#include "website/websitetexts.h"

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

template <class T>
T* place(TWHTMLWindow* doc, TWebObjectType kind, const QString& name, int top = 10)
{
    auto* c = static_cast<T*>(doc->CreateComponent(kind, doc, top, 10, 120, 30, false));
    c->SetName(name);
    return c;
}

void fileAs(TWHTMLWindow* doc, TInfoList& infos, const QString& file)
{
    doc->WFileName = file;
    infos[infos.IndexOfName(doc->WName)].Value = file;
    infos.InfoOf(doc->WName)->FileName = file;
}

// Everything below the site folder, as relative paths.
QStringList siteFiles(const QString& site)
{
    QStringList files;
    QDir dir(site);
    for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden))
        files.append(f);
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString& f : siteFiles(site + "/" + sub))
            files.append(sub + "/" + f);
    files.sort();
    return files;
}

QStringList pageFiles(const QString& name)
{
    return {name + ".htm", "css/" + name + ".css", "javascript/" + name + ".js"};
}

}  // namespace

// What the build writes into the site folder and what it takes from the
// project: every page of the project, open or not; only files that lie inside
// the project folder; and, by its manifest, the removal of what an earlier
// build wrote and this one does not, never of anything else.
class TestSiteFiles : public QObject {
    Q_OBJECT

    TFakeHost* FHost = nullptr;
    std::unique_ptr<QTemporaryDir> FRoot;  // holds the project folder and a folder beside it
    QString FDir;
    QString FProjectFile;

    QString site() const { return FDir + "/website"; }
    QString outside() const { return FRoot->path() + "/aussen"; }

    // A template with a footer, the start page with a picture, two more pages;
    // saved and closed.
    void makeProject()
    {
        qmtest::ResetProject();
        TPrjInfo& prj = Project();
        prj.FileDir = FDir;
        prj.FileName = "site.tpr";
        writeFile(FDir + "/bilder/logo.png", qmtest::PngPicture(20, 20));
        TWHTMLTemplate* tpl = qmtest::AddTemplate("Rahmen");
        fileAs(tpl, prj.TemplateInfoList, "Rahmen.ttp");
        place<TWLabel>(tpl, wotLabel, "Fuss", 500)->WText = "Fußzeile";
        TWHTMLPage* start = qmtest::AddPage("Start", "Rahmen");
        TWHTMLPage* contact = qmtest::AddPage("Kontakt", "Rahmen");
        TWHTMLPage* prices = qmtest::AddPage("Preise");
        fileAs(start, prj.PageInfoList, "Start.tpg");
        fileAs(contact, prj.PageInfoList, "Kontakt.tpg");
        fileAs(prices, prj.PageInfoList, "Preise.tpg");
        place<TWLabel>(start, wotLabel, "Gruss")->WText = "Hallo";
        place<TWImage>(start, wotImage, "Logo", 100)->WFileName = "bilder/logo.png";
        place<TWLabel>(contact, wotLabel, "Adresse")->WText = "Marktplatz 1";
        place<TWLabel>(prices, wotLabel, "Kaffee")->WText = "2,50";
        for (TWHTMLWindow* doc : std::initializer_list<TWHTMLWindow*>{tpl, start, contact, prices})
            QVERIFY(SaveDocument(doc));
        QVERIFY(SaveProject(prj));
        qmtest::ResetProject();
        FProjectFile = FDir + "/site.tpr";
    }

    // Opens the project with no document open.
    void openClosed()
    {
        QFile::remove(FDir + "/site.dsk");
        QVERIFY(OpenProject(FProjectFile));
        QVERIFY(Project().PageList.isEmpty());
    }

private Q_SLOTS:
    void init()
    {
        FHost = &qmtest::InstallFakeHost();
        FRoot = std::make_unique<QTemporaryDir>();
        FDir = FRoot->path() + "/projekt";
        QVERIFY(QDir().mkpath(FDir));
        QVERIFY(QDir().mkpath(outside()));
        makeProject();
        FHost->Reset();
    }
    void cleanup() { qmtest::ResetProject(); }

    // Closed pages are read from their files, template and all, and built
    // beside the open one, which is built as the editor holds it; nothing of
    // the project changes, nobody is asked, and the count says how many.
    void everyPageIsBuilt()
    {
        openClosed();
        TWHTMLWindow* start = OpenProjectDocument(false, "Start");
        QVERIFY(start);
        static_cast<TWLabel*>(start->GetPageComponent("Gruss"))->WText = "Ungespeichert";
        const int lastPageID = Project().LastPageID;
        FHost->Reset();
        int built = -1;
        QVERIFY(BuildWebsite(false, &built));
        QCOMPARE(built, 3);
        QCOMPARE(FHost->Messages, QStringList());
        for (const char* page : {"Start", "Kontakt", "Preise"})
            for (const QString& file : pageFiles(page))
                QVERIFY2(QFile::exists(site() + "/" + file), qPrintable(file));
        const QString contact = sitetest::ReadGenerated(site() + "/Kontakt.htm").join('\n');
        QVERIFY(contact.contains("<div id=\"Rahmen_Fuss\">") && contact.contains("Marktplatz 1"));
        QVERIFY(sitetest::ReadGenerated(site() + "/Start.htm").join('\n').contains("Ungespeichert"));
        QCOMPARE(Project().PageList.size(), 1);
        QCOMPARE(Project().LastPageID, lastPageID);

        // A page that cannot be read is named and keeps its files; the others are built.
        writeFile(FDir + "/Preise.tpg", "{ \"name\": ");
        const QByteArray before = qmtest::ReadBytes(site() + "/Preise.htm");
        FHost->Reset();
        QVERIFY(!BuildWebsite(false, &built));
        QCOMPARE(built, 2);
        QCOMPARE(FHost->Messages, QStringList(websitetexts::PagesNotBuilt({"Preise"})));
        QCOMPARE(qmtest::ReadBytes(site() + "/Preise.htm"), before);
    }

    // The example, built with every document closed and again with every
    // document open (as quillmere-build has them): the same site, byte for byte.
    void closedAndOpenDocumentsBuildTheSameSite()
    {
        QTemporaryDir dir;
        QVERIFY(qmtest::CopyTree(SRCDIR "/../../examples/Beispiel", dir.path()));
        QFile::remove(dir.filePath("Beispiel.dsk"));
        qmtest::ResetProject();
        QVERIFY(OpenProject(dir.filePath("Beispiel.tpr")));
        QVERIFY(Project().PageList.isEmpty());
        int built = 0;
        QVERIFY(BuildWebsite(false, &built));
        QCOMPARE(built, Project().PageInfoList.Count());
        const QString site = dir.filePath("website");
        const QStringList files = siteFiles(site);
        QHash<QString, QByteArray> closed;
        for (const QString& f : files)
            closed.insert(f, qmtest::ReadBytes(site + "/" + f));
        QDir(site).removeRecursively();

        OpenAllDocuments();
        QCOMPARE(Project().PageList.size(), built);
        QVERIFY(BuildWebsite(false));
        QCOMPARE(siteFiles(site), files);
        for (const QString& f : files)
            QVERIFY2(qmtest::ReadBytes(site + "/" + f) == closed.value(f), qPrintable(f));
        QCOMPARE(FHost->Messages, QStringList());
    }

    // Files of a page or picture the project no longer has go; what the user
    // put into the site folder or changed there stays, and so does anything
    // the manifest names behind a link or outside the site folder.
    void staleFilesGoOthersStay()
    {
        openClosed();
        QVERIFY(BuildWebsite(false));
        const QStringList first = siteFiles(site());
        QVERIFY(first.contains("images/logo.png"));
        writeFile(site() + "/eigene.html", "<p>von Hand</p>");
        writeFile(site() + "/css/eigen.css", "p {}");
        // A page the user changed by hand after the build.
        writeFile(site() + "/Kontakt.htm", "<p>geändert</p>");
        // A manifest that names more than the build wrote: a file of the
        // project beside the site, and one behind a folder link.
        writeFile(outside() + "/x.css", "x");
        QVERIFY(QFile::link(outside(), site() + "/alt"));
        QFile manifestFile(site() + "/" + TWebsiteBuilder::ManifestName());
        QVERIFY(manifestFile.open(QIODevice::ReadOnly));
        QJsonObject manifest = QJsonDocument::fromJson(manifestFile.readAll()).object();
        manifestFile.close();
        QJsonObject projects = manifest["projects"].toObject();
        QJsonObject mine = projects["site.tpr"].toObject();
        QVERIFY(mine.contains("Start.htm"));
        auto hashOf = [](const QString& path) {
            return QString::fromLatin1(QCryptographicHash::hash(qmtest::ReadBytes(path), QCryptographicHash::Sha256).toHex());
        };
        mine.insert("../Start.tpg", hashOf(FDir + "/Start.tpg"));
        mine.insert("alt/x.css", hashOf(outside() + "/x.css"));
        projects.insert("site.tpr", mine);
        manifest.insert("projects", projects);
        writeFile(site() + "/" + TWebsiteBuilder::ManifestName(), QJsonDocument(manifest).toJson());

        // The page Preise and the picture leave the project; Kontakt too.
        RemoveFromProject(false, "Preise");
        RemoveFromProject(false, "Kontakt");
        TWHTMLWindow* start = OpenProjectDocument(false, "Start");
        static_cast<TWImage*>(start->GetPageComponent("Logo"))->WFileName.clear();
        int built = 0;
        QVERIFY(BuildWebsite(false, &built));
        QCOMPARE(built, 1);

        QStringList expected = pageFiles("Start") + QStringList{TWebsiteBuilder::ManifestName(), "eigene.html",
                                                                "css/eigen.css", "Kontakt.htm"};
        expected.sort();
        QCOMPARE(siteFiles(site()).filter(QRegularExpression("^(?!alt/)")), expected);
        QVERIFY(QFile::exists(FDir + "/Start.tpg"));
        QVERIFY(QFile::exists(outside() + "/x.css"));
        QVERIFY(QFileInfo(site() + "/alt").isSymLink());
        // The empty image folder went with its picture.
        QVERIFY(!QFileInfo::exists(site() + "/images"));
        // The manifest now lists what this build wrote.
        QVERIFY(manifestFile.open(QIODevice::ReadOnly));
        const QJsonObject now = QJsonDocument::fromJson(manifestFile.readAll()).object()["projects"].toObject()["site.tpr"].toObject();
        QStringList written = pageFiles("Start");
        written.sort();
        QCOMPARE(now.keys(), written);
    }

    // Only pictures of the project folder go into the site, and only files
    // that are pictures; what lies outside (a name leading out, an absolute
    // name, a link) is named by the build and by the site check.
    void picturesOnlyFromTheProject_data()
    {
        QTest::addColumn<QString>("fileName");  // "@" stands for the folder beside the project
        QTest::addColumn<bool>("copied");
        QTest::addColumn<bool>("referred");
        QTest::addColumn<bool>("outside");
        QTest::newRow("in the project") << "bilder/logo.png" << true << true << false;
        QTest::newRow("a name leading out") << "../aussen/geheim.png" << false << false << true;
        QTest::newRow("an absolute name") << "@/geheim.png" << false << false << true;
        QTest::newRow("a link leading out") << "bilder/link.png" << false << false << true;
        QTest::newRow("a link to a system file") << "bilder/passwort.png" << false << false << true;
        QTest::newRow("no picture") << "bilder/text.png" << false << false << false;
        QTest::newRow("missing") << "bilder/fehlt.png" << false << true << false;
    }
    void picturesOnlyFromTheProject()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, copied);
        QFETCH(bool, referred);
        QFETCH(bool, outside);
        writeFile(this->outside() + "/geheim.png", qmtest::PngPicture(8, 8));
        QVERIFY(QFile::link(this->outside() + "/geheim.png", FDir + "/bilder/link.png"));
        QVERIFY(QFile::link("/etc/passwd", FDir + "/bilder/passwort.png"));
        writeFile(FDir + "/bilder/text.png", "kein Bild");
        fileName.replace("@", this->outside());

        openClosed();
        TWHTMLWindow* start = OpenProjectDocument(false, "Start");
        auto* logo = static_cast<TWImage*>(start->GetPageComponent("Logo"));
        logo->WFileName = fileName;
        FHost->Reset();
        QVERIFY(BuildWebsite(false));
        const QString bare = QFileInfo(fileName).fileName();
        QCOMPARE(QFile::exists(site() + "/images/" + bare), copied);
        QCOMPARE(siteFiles(site()).filter("images/").size(), copied ? 1 : 0);
        const QString html = sitetest::ReadGenerated(site() + "/Start.htm").join('\n');
        QCOMPARE(html.contains("<img src=\"images/" + bare + "\">"), referred);
        const QString note = websitetexts::PagesBuilt(3) + "\r\n\r\n" + websitetexts::OutsideProjectHeader + "\r\n"
                             + websitetexts::ComponentOnPage("Logo", "Start") + ": "
                             + QDir::toNativeSeparators(QDir::cleanPath(logo->ImagePath()));
        QCOMPARE(FHost->Messages, outside ? QStringList(note) : QStringList());

        const TSiteCheckReport report = CheckWebsite();
        bool found = false;
        for (const TSiteFinding& f : report.Findings)
            if (f.Kind == TFindingKind::FileOutsideProject) {
                QCOMPARE(f.Component, QString("Logo"));
                QCOMPARE(f.Level, TFindingLevel::Error);
                found = true;
            }
        QCOMPARE(found, outside);
    }

    // Table files of a database outside the project, and a rich text whose
    // side file is a link to a file outside, stay out of the site too.
    void tablesAndTextsOnlyFromTheProject()
    {
        writeFile(outside() + "/preise.tqf", "var t = new Array(\"Name\", \"Preis\", \"Geheim\", 2.5, 1);");
        writeFile(FDir + "/daten/orte.tqf", "var t = new Array(\"Ort\", \"Bonn\", 1);");
        openClosed();
        TWHTMLWindow* prices = OpenProjectDocument(false, "Preise");
        auto* outer = place<TWDatabase>(prices, wotDatabase, "Aussen");
        outer->WPath = outside() + "/";
        auto* inner = place<TWDatabase>(prices, wotDatabase, "Innen");
        inner->WPath = "daten/";
        auto* fromOutside = place<TWDataSource>(prices, wotDataSource, "Preisliste");
        fromOutside->LinkTo(outer);
        fromOutside->WTable = "preise.tqf";
        auto* fromInside = place<TWDataSource>(prices, wotDataSource, "Orte");
        fromInside->LinkTo(inner);
        fromInside->WTable = "orte.tqf";
        auto* text = place<TWText2>(prices, wotText2, "Notiz", 200);
        text->SetContent(TRichText::FromPlainText("Geheimnis"));
        auto* classic = place<TWText>(prices, wotText, "Hinweis", 300);
        classic->SetContent(TRichText::FromPlainText("Geheimtipp"));
        QVERIFY(SaveDocument(prices));
        // The side files become links to files outside the project.
        for (TWPageObject* area : {static_cast<TWPageObject*>(text), static_cast<TWPageObject*>(classic)}) {
            const QString side = SideFilePath(prices, area);
            const QString moved = outside() + "/" + QFileInfo(side).fileName();
            QVERIFY(QFile::rename(side, moved));
            QVERIFY(QFile::link(moved, side));
        }
        qmtest::ResetProject();
        openClosed();
        FHost->Reset();

        QVERIFY(BuildWebsite(false));
        QCOMPARE(siteFiles(site()).filter("tqf/"), QStringList({"tqf/orte.tqf", "tqf/orte.tqf.js"}));
        const QString html = sitetest::ReadGenerated(site() + "/Preise.htm").join('\n');
        QVERIFY2(html.contains("<div id=\"Notiz\"") && html.contains("<div id=\"Hinweis\"></div>"), qPrintable(html));
        QVERIFY(!html.contains("Geheim"));
        QCOMPARE(FHost->Messages.size(), 1);
        const QString message = FHost->Messages[0];
        QVERIFY2(message.contains(websitetexts::ComponentOnPage("Preisliste", "Preise") + ": "
                                  + QDir::toNativeSeparators(outside() + "/preise.tqf"))
                     && message.contains(websitetexts::ComponentOnPage("Notiz", "Preise"))
                     && message.contains(websitetexts::ComponentOnPage("Hinweis", "Preise")),
                 qPrintable(message));

        QStringList outsideFindings;
        for (const TSiteFinding& f : CheckWebsite().Findings)
            if (f.Kind == TFindingKind::FileOutsideProject)
                outsideFindings.append(f.Component);
        QCOMPARE(outsideFindings, QStringList({"Preisliste", "Notiz", "Hinweis"}));
    }
};

QM_TEST_MAIN(TestSiteFiles)
#include "tst_sitefiles.moc"

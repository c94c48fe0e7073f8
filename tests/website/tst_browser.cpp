/*
 * Generates the sample project's site and checks it in headless Chromium against the model.
 * initTestCase builds the project in a temporary folder and generates the site. For each of the
 * two pages it then writes a copy with the measuring script put into head, runs Chromium with
 * --dump-dom, and parses the JSON that the script leaves in a pre element. The results are kept
 * per page, and the test slots only read them through element(), so they rely on initTestCase
 * having filled them; without Chromium the whole case is skipped.
 */
#include "testsupport.h"

#include <QFile>
#include <QHash>
#include <functional>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "sampleproject.h"
#include "sitetest.h"
#include "website/builder.h"

// Builds the sample project and opens its pages in headless Chromium: every
// component's box lies where the design surface put it, form fields hold their
// values, pictures are there, and no script fails.
class TestBrowser : public QObject {
    Q_OBJECT

    sitetest::TSavedProject* prj = nullptr;
    // Path of the Chromium executable, found once in initTestCase.
    QString chromium;

    // The page with the measuring script in front of everything else, loaded
    // from the site folder so that the page's relative links hold.
    QJsonObject measure(const QString& page)
    {
        const QString site = prj->Site();
        // The old copy is removed first, because QFile::copy does not overwrite an existing file.
        QFile::remove(site + "/measure.js");
        if (!QFile::copy(SRCDIR "/browser/measure.js", site + "/measure.js"))
            return {};
        QStringList lines = sitetest::ReadGenerated(site + "/" + page + ".htm");
        // Put right after the <head> line so that the script runs before the page's own scripts;
        // if that line is missing, indexOf gives -1 and the script lands at the very top.
        lines.insert(lines.indexOf("<head>") + 1, "<script src=\"measure.js\"></script>");
        QFile wrapper(site + "/" + page + "_measure.htm");
        if (!wrapper.open(QIODevice::WriteOnly))
            return {};
        wrapper.write(lines.join("\r\n").toUtf8());
        wrapper.close();

        QTemporaryDir profile;
        QProcess p;
        p.setProgram(chromium);
        // A fresh profile for each run, file access between file URLs for the script, a fixed
        // 1280×1024 window so positions are comparable, a virtual time budget so timers can run,
        // and --dump-dom to print the final DOM on standard output.
        p.setArguments({"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                        "--disable-background-networking", "--disable-component-update", "--disable-sync",
                        "--disable-quic", "--allow-file-access-from-files", "--user-data-dir=" + profile.path(), "--window-size=1280,1024",
                        "--virtual-time-budget=5000", "--dump-dom", QUrl::fromLocalFile(wrapper.fileName()).toString()});
        p.start();
        // After 60 seconds the process is killed and waited for, so no Chromium is left running
        // when the test moves on.
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            qWarning("chromium did not finish in time");
            return {};
        }
        QString dom = QString::fromUtf8(p.readAllStandardOutput());
        const int start = dom.indexOf("<pre id=\"qm-result\">");
        const int end = dom.indexOf("</pre>", start);
        if (start < 0 || end < 0) {
            qWarning("no result in the page: %s", p.readAllStandardError().constData());
            return {};
        }
        // 20 is the length of the start tag <pre id="qm-result">, so only the text between it and
        // the next </pre> is taken.
        QString json = dom.mid(start + 20, end - start - 20);
        // The dumped DOM escapes the text, so the entities are turned back, with &amp; last so
        // that an escaped "&lt;" in the data is not decoded twice.
        json.replace("&lt;", "<").replace("&gt;", ">").replace("&nbsp;", "\u00A0").replace("&amp;", "&");
        return QJsonDocument::fromJson(json.toUtf8()).object();
    }

    // Page name to its measurement, filled once in initTestCase and read by every test.
    QHash<QString, QJsonObject> results;

    // A missing page or id gives an empty object rather than an error, so the checks that follow
    // fail on the values they compare.
    QJsonObject element(const QString& page, const QString& id) const
    {
        return results.value(page)["elements"].toObject()[id].toObject();
    }

private Q_SLOTS:
    void initTestCase()
    {
        chromium = QStandardPaths::findExecutable("chromium");
        if (chromium.isEmpty())
            QM_SKIP_MISSING("chromium is not installed (scripts/install-deps.sh installs it)");
        qmtest::InstallFakeHost();
        qmtest::ResetProject();
        prj = new sitetest::TSavedProject;
        sample::Build();
        QVERIFY(BuildWebsite(false));
        for (const QString& page : {QStringLiteral("Startseite"), QStringLiteral("Kontakt")}) {
            results[page] = measure(page);
            QVERIFY2(!results[page].isEmpty(), qPrintable(page));
        }
    }
    void cleanupTestCase()
    {
        delete prj;
        qmtest::ResetProject();
    }

    void noScriptErrors()
    {
        for (const QJsonObject& r : std::as_const(results))
            QCOMPARE(r["errors"].toArray(), QJsonArray());
    }

    // Every component of every page, forms' fields relative to their form.
    void boxes_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QRect>("box");
        // Form fields are placed relative to their form, so walk recurses into forms with the
        // form's corner as origin: a field at 10,10 in a form at 10,160 is expected at 20,170.
        // Components without a rectangle are skipped.
        std::function<void(const QString&, const QList<TWPageObject*>&, QPoint)> walk =
            [&](const QString& page, const QList<TWPageObject*>& comps, QPoint origin) {
                for (TWPageObject* c : comps) {
                    auto* r = dynamic_cast<TWRectObject*>(c);
                    if (!r)
                        continue;
                    const QRect box = r->PageBox().translated(origin);
                    QTest::newRow(qPrintable(page + "/" + c->WName)) << page << c->WName << box;
                    if (auto* form = dynamic_cast<TWForm*>(c))
                        walk(page, form->IncludedComponents, box.topLeft());
                }
            };
        for (TWHTMLPage* p : Project().PageList)
            walk(p->WName, p->IncludedComponents, QPoint());
    }
    void boxes()
    {
        QFETCH(QString, page);
        QFETCH(QString, id);
        QFETCH(QRect, box);
        // A table stands in a box of its own with its caption.
        const QJsonObject tableBox = element(page, id + "-box");
        const QJsonObject e = tableBox.isEmpty() ? element(page, id) : tableBox;
        QVERIFY2(!e.isEmpty(), "element not in the page");
        QCOMPARE(QPoint(e["x"].toInt(), e["y"].toInt()), box.topLeft());
        // Every component occupies its drawn box, border and padding inside.
        QCOMPARE(e["sizing"].toString(), QStringLiteral("border-box"));
        QCOMPARE(QSize(e["w"].toInt(), e["h"].toInt()), box.size());
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QSize>("shown");
        // The 120×40 file fills its 120×40 box.
        QTest::newRow("template logo, stretched") << "Startseite" << "Vorlage1_Bild1" << QSize(120, 40);
        // The 400×200 picture is scaled by 0.25 to fit the 100×100 box with its ratio kept:
        // 100×50.
        QTest::newRow("photo fitted keeping its ratio") << "Startseite" << "Bild2" << QSize(100, 50);
        QTest::newRow("logo at its own size, clipped") << "Kontakt" << "Bild1" << QSize(120, 40);
    }
    void pictures()
    {
        QFETCH(QString, page);
        QFETCH(QString, id);
        QFETCH(QSize, shown);
        const QJsonObject img = element(page, id)["img"].toObject();
        QVERIFY(img["loaded"].toBool());
        QCOMPARE(QSize(img["w"].toInt(), img["h"].toInt()), shown);
    }

    void formFields()
    {
        // The i-th input field the script found inside the element with this id.
        auto input = [&](const QString& id, int i = 0) {
            return element("Startseite", id)["inputs"].toArray()[i].toObject();
        };
        QCOMPARE(input("Eingabefeld1")["value"].toString(), QStringLiteral("Erika & Max"));
        QCOMPARE(input("Eingabefeld2")["type"].toString(), QStringLiteral("password"));
        QCOMPARE(input("Eingabefeld2")["value"].toString(), QStringLiteral("geheim"));
        // The text area holds exactly its text.
        const QJsonObject memo = element("Startseite", "Eingabebereich1");
        // The CR LF of the model comes back as a single \n in the text area's value.
        QCOMPARE(memo["value"].toString(), QStringLiteral("Zeile1\nZeile2"));
        QVERIFY(memo["readOnly"].toBool());
        QVERIFY(input("Kontrollkaestchen1")["checked"].toBool());
        QVERIFY(input("Optionsschalter1")["disabled"].toBool());
        QVERIFY(!input("Optionsschalter1")["checked"].toBool());
        // Items count from 0, so 1 is Grün and 2 is Blau, following the flags set in the sample.
        QVERIFY(input("Optionsschaltergruppe1", 1)["checked"].toBool());
        QVERIFY(input("Optionsschaltergruppe1", 2)["disabled"].toBool());
        QCOMPARE(input("Optionsschaltergruppe1", 2)["name"].toString(), QStringLiteral("farbe"));
        const QJsonObject list = element("Startseite", "Auswahlliste1");
        QVERIFY(list["multiple"].toBool());
        // Only the values of the entries marked selected in the sample are listed, in document
        // order.
        QCOMPARE(list["selected"].toArray(), QJsonArray({"apfel", "kohl"}));
        QCOMPARE(element("Startseite", "Schaltflaeche1")["type"].toString(), QStringLiteral("submit"));
        QCOMPARE(element("Startseite", "Schaltflaeche2")["type"].toString(), QStringLiteral("reset"));
        QCOMPARE(element("Startseite", "Schaltflaeche2")["text"].toString(), QStringLiteral("Zurücksetzen"));
    }

    void texts()
    {
        // The double space in the heading's text reads back as one space.
        QCOMPARE(element("Startseite", "Vorlage1_Textfeld1")["text"].toString(), QStringLiteral("Firma Muster & Söhne"));
        QCOMPARE(element("Startseite", "Tabelle1")["text"].toString(),
                 QStringLiteral("Preise Name Preis Menge Apfel 0.50 € 3 < 4"));
        QCOMPARE(element("Kontakt", "Textfeld1")["text"].toString(), QStringLiteral("Schreiben Sie uns"));
    }
};

QM_TEST_MAIN(TestBrowser)
#include "tst_browser.moc"

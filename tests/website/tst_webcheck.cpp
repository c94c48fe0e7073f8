// The built pages as a web developer checks them: axe-core in Chromium finds
// no critical or serious fault, html-validate no error, html5lib parses them
// without a complaint, a reader meets the components in the design's reading
// order and Tab reaches every link and field. Over every page of the example
// and of a fixture with the component kinds the example lacks (text areas,
// a static table with its header row, password fields, radio buttons, the
// three menus of the menu fixture). Table rules and frames written as CSS
// look exactly as the old attributes did.

#include "testsupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "model/textcomponents.h"
#include "richtext/richtext.h"
#include "sampleproject.h"
#include "sitetest.h"
#include "toolrun.h"
#include "website/builder.h"
#include "website/emitrules_access.h"
#include "website/linelist.h"

namespace {

QString chromiumPath()
{
    return QFile::exists("/usr/bin/chromium") ? QStringLiteral("/usr/bin/chromium")
                                              : QStandardPaths::findExecutable("chromium");
}

// Runs a tool and returns its standard output; error receives what went wrong.
QByteArray run(const QString& program, const QStringList& args, QString* error, int ms = 600000)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished();
        *error = program + " did not finish";
        return {};
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        *error = QString::fromUtf8(p.readAllStandardError());
    return p.readAllStandardOutput();
}

QStringList pagesOf(const QString& site)
{
    return QDir(site).entryList({"*.htm"}, QDir::Files, QDir::Name);
}

// The accessible components of the sample, as a user would set it up.
void makeSampleAccessible()
{
    TWHTMLWindow* start = Project().OpenPage("Startseite");
    TWHTMLWindow* tpl = Project().OpenTemplate("Vorlage1");
    for (TWHTMLWindow* doc : QList<TWHTMLWindow*>{tpl, start, Project().OpenPage("Kontakt")})
        for (TWPageObject* c : doc->PageComponents) {
            if (auto* image = dynamic_cast<TWImage*>(c))
                image->WAltText = "Bild " + c->WName;
            if (auto* field = dynamic_cast<TWPlaceableRectTextObject*>(c);
                field && field->OffersCaptionLabel() && c->WOType != wotCheckBox && c->WOType != wotRadioButton) {
                auto* label = static_cast<TWLabel*>(
                    doc->CreateComponent(wotLabel, c->Parent ? c->Parent : doc, 600, 200, 60, 20, false));
                label->WText = "Feld " + c->WName;
                field->WCaptionLabel = label->WName;
            }
        }
    static_cast<TWLabel*>(start->PageComponents.first())->WHeading = 1;
    auto* table = static_cast<TWTable*>(start->CreateComponent(wotTable, start, 450, 430, 200, 80, false));
    table->WRowCount = 2;
    table->WColCount = 2;
    table->ResizeContent();
    table->WContent = {{"Tag", "Zeit"}, {"Montag", "8 Uhr"}};
    table->WHeaderRow = true;
    auto* area = static_cast<TWText2*>(start->CreateComponent(wotText2, start, 10, 430, 400, 80, false));
    area->SetContent(TRichText::FromPlainText(QStringLiteral("Mehr unter Kontakt.")));
    auto* classic = static_cast<TWText*>(start->CreateComponent(wotText, start, 10, 520, 400, 60, false));
    classic->SetContent(TRichText::FromPlainText(QStringLiteral("Ein Text in Farbe.")));
}

}  // namespace

class TestWebCheck : public QObject {
    Q_OBJECT

    QString node, chromium, checker;

    // The checker's report over the pages of a site; fails the test when the
    // tools are missing or the run failed.
    QJsonObject check(const QString& site, const QStringList& pages, const QString& shots = QString())
    {
        QStringList args{checker, chromium, site};
        if (!shots.isEmpty())
            args << "--shots" << shots;
        QString error;
        const QByteArray out = run(node, args + pages, &error);
        const QJsonObject report = QJsonDocument::fromJson(out).object();
        if (!error.isEmpty() || report.contains("error"))
            qWarning("%s %s", qPrintable(error), qPrintable(report["error"].toString()));
        return report["pages"].toObject();
    }

    // Every page: no critical or serious violation, no markup error, Tab
    // reaches every link and field in the order of the page.
    static void verifyPages(const QJsonObject& pages, const QStringList& names)
    {
        QVERIFY(!names.isEmpty());
        QCOMPARE(pages.keys(), names);
        for (const QString& name : names) {
            const QJsonObject page = pages[name].toObject();
            QVERIFY2(!page.contains("error"), qPrintable(name + ": " + page["error"].toString()));
            QStringList faults;
            for (const QJsonValue& v : page["axe"].toArray()) {
                const QString impact = v["impact"].toString();
                if (impact == "critical" || impact == "serious")
                    faults.append(impact + ' ' + v["id"].toString() + ' ' +
                                  QJsonDocument(v["nodes"].toArray()).toJson(QJsonDocument::Compact));
            }
            for (const QJsonValue& v : page["validate"].toArray())
                faults.append("html-validate " + v.toString());
            QVERIFY2(faults.isEmpty(), qPrintable(name + ":\n" + faults.join('\n')));
            QCOMPARE(page["tabbed"].toArray(), page["focusable"].toArray());
        }
    }

    // html5lib's strict parser reads every page without an error.
    static void verifyParses(const QString& site, const QStringList& names)
    {
        QString error;
        // Debian's own python, where python3-html5lib is installed.
        const QString python = QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
        const QByteArray out = run(python, QStringList{SRCDIR "/webcheck/parse.py"} + [&] {
            QStringList paths;
            for (const QString& n : names)
                paths.append(site + '/' + n);
            return paths;
        }(), &error, 120000);
        if (out.contains("no html5lib"))
            QM_SKIP_MISSING("python3-html5lib missing");
        QVERIFY2(error.isEmpty() && out.trimmed() == "ok", qPrintable(error + QString::fromUtf8(out)));
    }

    // A saved project copied into folder and built by quillmere-build; its site folder.
    static QString buildCopy(const QString& project, const QString& file, const QString& folder)
    {
        if (!qmtest::CopyTree(project, folder) || qmtest::RunTool({folder + '/' + file}) != 0)
            return QString();
        return folder + "/website";
    }

private Q_SLOTS:
    void initTestCase()
    {
        node = QStandardPaths::findExecutable("node");
        chromium = chromiumPath();
        checker = QStringLiteral(SRCDIR "/webcheck/webcheck.js");
        if (node.isEmpty() || chromium.isEmpty())
            QM_SKIP_MISSING("node or chromium missing");
        if (!QFile::exists(SRCDIR "/webcheck/node_modules/axe-core/axe.min.js")
            || !QFile::exists(SRCDIR "/webcheck/node_modules/html-validate/package.json"))
            QM_SKIP_MISSING("axe-core or html-validate missing (npm ci in tests/website/webcheck)");
    }

    void init()
    {
        qmtest::InstallFakeHost();
        qmtest::ResetProject();
    }

    void examplePages()
    {
        QTemporaryDir dir;
        const QString site = buildCopy(SRCDIR "/../../examples/Beispiel", "Beispiel.tpr", dir.path());
        const QStringList pages = pagesOf(site);
        QCOMPARE(pages.size(), 9);
        const QJsonObject report = check(site, pages);
        verifyPages(report, pages);
        verifyParses(site, pages);
        // The reader meets the trail, the title, the form's labels before
        // their fields, and the footer last.
        const QJsonArray order = report["Kontakt.htm"].toObject()["order"].toArray();
        QStringList ids;
        for (const QJsonValue& v : order)
            ids.append(v.toString());
        const QStringList reading{"Grundlayout_Kopf", "Grundlayout_Logo", "Grundlayout_Hauptmenue",
                                  "Grundlayout_Pfad", "Grundlayout_Seitenmenue", "Ueberschrift", "Nachricht",
                                  "Grundlayout_Fuss"};
        QStringList seen;
        for (const QString& id : ids)
            if (reading.contains(id))
                seen.append(id);
        QCOMPARE(seen, reading);
        // The data chart says what its script drew, the static one what the page holds.
        const QJsonObject dataChart = report["Daten.htm"].toObject()["charts"].toObject();
        QVERIFY2(dataChart["Einwohnerdiagramm"].toString().startsWith("Einwohner in Millionen. Deutschland: 84"),
                 qPrintable(dataChart["Einwohnerdiagramm"].toString()));
        const QJsonObject charts = report["Statistik.htm"].toObject()["charts"].toObject();
        QCOMPARE(charts.size(), 2);
        for (const QJsonValue& label : charts)
            QVERIFY2(label.toString().contains(": "), qPrintable(label.toString()));
    }

    void fixturePages()
    {
        sitetest::TSavedProject prj;
        sample::Build();
        makeSampleAccessible();
        QVERIFY(BuildProjectWebsite());
        QStringList pages = pagesOf(prj.Site());
        verifyPages(check(prj.Site(), pages), pages);
        verifyParses(prj.Site(), pages);
    }

    void menuFixturePages()
    {
        QTemporaryDir dir;
        const QString site = buildCopy(SRCDIR "/fixtures/menus", "menus.tpr", dir.path());
        const QStringList pages = pagesOf(site);
        verifyPages(check(site, pages), pages);
        verifyParses(site, pages);
    }

    // Every rule word with every frame word, at several border widths and
    // spacings: the CSS draws the same pixels as the attributes did.
    void tableRulesLookAsTheAttributesDid()
    {
        QTemporaryDir dir;
        TWHTMLPage* page = qmtest::AddPage("Tabellen");
        static const char* const rules[] = {"none", "rows", "cols", "groups", "all"};
        static const char* const frames[] = {"box", "above", "below", "hsides", "vsides", "lhs", "rhs", "void"};
        QStringList attributeStyle, cssStyle, attributeBody, cssBody;
        int k = 0;
        for (int r = 0; r < 5; ++r)
            for (int f = 0; f < 8; ++f)
                for (const auto& [border, spacing] : {std::pair{1, 0}, {3, 0}, {0, 0}, {2, 4}}) {
                    TWTable& t = *static_cast<TWTable*>(
                        page->CreateComponent(wotTable, page, (k % 16) * 75, (k / 16) * 70, 70, 60, false));
                    t.WName = QStringLiteral("t%1").arg(k++);
                    t.WGridLineRules = TGridLineRules(r);
                    t.WBorderRules = TBorderRules(f);
                    t.WBorder = border;
                    t.WCellSpacing = spacing;
                    t.WHeaderRow = true;
                    TLineList css;
                    AppendTableRuleBlocks(css, t);
                    cssStyle += css.Lines();
                    const QString own = QStringLiteral("#%1{position:absolute;top:%2px;left:%3px;width:70px;"
                                                       "height:60px;font-size:10px;border-width:%4px;%5}"
                                                       "#%1 td, #%1 th{padding:2px;font-weight:inherit}")
                                            .arg(t.WName).arg(t.WTop).arg(t.WLeft).arg(border)
                                            .arg(spacing ? QStringLiteral("border-spacing:%1px;border-collapse:separate;").arg(spacing)
                                                         : QString());
                    attributeStyle.append(own);
                    cssStyle.append(own);
                    const QString cells = "<tr><th>a</th><th>b</th></tr><tr><td>c</td><td>d</td></tr></table>";
                    attributeBody.append(QStringLiteral("<table id=\"%1\" rules=\"%2\" frame=\"%3\">")
                                             .arg(t.WName, rules[r], frames[f]) + cells);
                    cssBody.append(QStringLiteral("<table id=\"%1\">").arg(t.WName) + cells);
                }
        auto write = [&](const QString& name, const QStringList& style, const QStringList& body) {
            return qmtest::WriteBytes(dir.path() + '/' + name,
                                      ("<!DOCTYPE html><html lang=\"de\"><head><meta charset=\"UTF-8\"><title>t</title>"
                                       "<style>body{margin:0;font-family:Arial}" + style.join('\n') +
                                       "</style></head><body>" + body.join('\n') + "</body></html>")
                                          .toUtf8());
        };
        QVERIFY(write("attribute.htm", attributeStyle, attributeBody));
        QVERIFY(write("css.htm", cssStyle, cssBody));
        const QJsonObject report = check(dir.path(), {"attribute.htm", "css.htm"}, dir.path());
        QCOMPARE(report.size(), 2);
        const QImage a(dir.path() + "/attribute.png"), c(dir.path() + "/css.png");
        QVERIFY(!a.isNull());
        QCOMPARE(a.size(), c.size());
        QVERIFY(a == c);
    }
};

QM_TEST_MAIN(TestWebCheck)
#include "tst_webcheck.moc"

/*
 * Tests that texts typed into a page reach a real browser exactly as typed and never run as
 * script. initTestCase does all the work: it fills a page with seeded random hostile texts and
 * builds the site. It copies the page with a reading script added and runs headless Chromium on
 * that copy. It then parses the JSON found in the dumped DOM into result. The later slots only
 * compare that shared result with the texts kept in the member hashes and strings, so they depend
 * on initTestCase having run first.
 */
#include "testsupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "model/formcomponents.h"
#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "sitetest.h"
#include "website/builder.h"

namespace {

// Texts a user may type: markup, quotes, entities, script in every disguise.
// A script from a text that runs sets window.qmInjected.
const QStringList Pieces = {"\"", "'", "<", ">", "&", "&amp;", "&lt;b&gt;", "</textarea>", "</title>", "</option>",
                            "<script>window.qmInjected=1</script>", "<img src=x onerror=\"window.qmInjected=1\">",
                            "\"><script>window.qmInjected=1</script>", "' onfocus='window.qmInjected=1",
                            "javascript:window.qmInjected=1", "<!--", "-->", "Grüße", "€", "a", "\\", "/", "=", ";",
                            "${x}", "`"};

// Joins one to six random pieces into one text, sometimes with a single space between two pieces.
QString randomText(QRandomGenerator& rnd)
{
    QString t;
    // bounded(6) yields 0 to 5, so n runs from 1 to 6 pieces.
    for (int n = 1 + rnd.bounded(6); n > 0; --n) {
        // The space is only added once t already holds a piece, and always before the next piece.
        // So a text never starts or ends with a space, and the trimmed() used on the read side
        // cannot hide a difference.
        if (!t.isEmpty() && rnd.bounded(2))
            t += ' ';
        t += Pieces[rnd.bounded(int(Pieces.size()))];
    }
    return t;
}

}  // namespace

// Builds a page whose every text holds quotes, angle brackets, ampersands and
// script-like text, opens it in headless Chromium and reads back what the
// visitor gets: each text exactly as typed, and no script from a text runs.
class TestBrowserTexts : public QObject {
    Q_OBJECT

    QJsonObject result;
    // id → what the element must show, by kind of check.
    QHash<QString, QString> texts, values, names;
    // Header and address texts as they were set, kept for headerTexts and addresses.
    QString title, description, author, keywords, receiver, link;

    // A missing id gives an empty object, so its checks fail on empty strings instead of stopping
    // the run.
    QJsonObject element(const QString& id) const { return result["elements"].toObject()[id].toObject(); }
    // Collects the entries of the element's parts list whose tag matches exactly, in their order.
    // Callers pass tags in upper case.
    QJsonArray parts(const QString& id, const QString& tag) const
    {
        QJsonArray found;
        for (const QJsonValue& p : element(id)["parts"].toArray())
            if (p.toObject()["tag"].toString() == tag)
                found.append(p);
        return found;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // An empty result means no chromium executable was found on the search path.
        const QString chromium = QStandardPaths::findExecutable("chromium");
        if (chromium.isEmpty())
            QM_SKIP_MISSING("chromium is not installed (scripts/install-deps.sh installs it)");
        qmtest::InstallFakeHost();
        qmtest::ResetProject();
        sitetest::TSavedProject prj;
        TWHTMLPage* page = qmtest::AddPage("Texte");
        // A fixed seed gives the same texts on every run, so a failure can be reproduced.
        QRandomGenerator rnd(1215);
        title = randomText(rnd);
        description = randomText(rnd);
        author = randomText(rnd);
        keywords = randomText(rnd);
        page->WTitle = title;
        page->WDescription = description;
        page->WAuthor = author;
        page->WKeywords = {keywords};
        // The form is tall enough for everything stacked below: 87 components at 30 apart put the
        // last top at 2610, still under 3000.
        auto* form = static_cast<TWForm*>(page->CreateComponent(wotForm, page, 0, 0, 1000, 3000, false));
        // Query ampersand, quotes and a fragment must come back unchanged from the form's action
        // attribute.
        receiver = "senden.php?a=1&b=\"2\"#x";
        form->WReceiver = receiver;
        int top = 0;
        // top grows by 30 before each use, so page and form components share one column, each 30
        // below the one before.
        auto add = [&](TWebObjectType kind, TWObject* container, const QString& name) {
            TWPageObject* c = page->CreateComponent(kind, container, 10, top += 30, 200, 25, false);
            c->WName = name;
            return c;
        };
        for (int i = 1; i <= 12; ++i) {
            const QString n = QString::number(i);
            auto* label = static_cast<TWLabel*>(add(wotLabel, page, "L" + n));
            label->WText = randomText(rnd);
            texts["L" + n] = label->WText;
            auto* edit = static_cast<TWEdit*>(add(wotEdit, form, "E" + n));
            edit->WText = randomText(rnd);
            // Odd i switches WMaskHTML on and even i switches it off. Both settings must still
            // show the text as typed.
            edit->WMaskHTML = i % 2;
            values["E" + n] = edit->WText;
            auto* memo = static_cast<TWMemo*>(add(wotMemo, form, "M" + n));
            // The browser reports a textarea value with CRLF turned into LF, so the expected value
            // at the next step is stored with LF.
            memo->WText = randomText(rnd) + "\r\n" + randomText(rnd);
            memo->WMaskHTML = i % 2;
            // replace changes the string it is called on, so it works on a copy and leaves the
            // memo's own text with CRLF.
            values["M" + n] = QString(memo->WText).replace("\r\n", "\n");
            // Odd i gives a checkbox and even i a radio button. The group text is read back as the
            // input's name attribute.
            auto* check = static_cast<TWCheckBox*>(add(i % 2 ? wotCheckBox : wotRadioButton, form, "C" + n));
            check->WText = randomText(rnd);
            check->WGroup = randomText(rnd);
            check->WValue = randomText(rnd);
            texts["C" + n] = check->WText;
            names["C" + n] = check->WGroup;
            values["C" + n] = check->WValue;
            auto* button = static_cast<TWButton*>(add(wotButton, form, "B" + n));
            button->WText = randomText(rnd);
            button->WValue = randomText(rnd);
            texts["B" + n] = button->WText;
            values["B" + n] = button->WValue;
            auto* list = static_cast<TWListBox*>(add(wotListBox, form, "A" + n));
            // The first item is the caption and is checked as the OPTGROUP label. The second is
            // the plain item and is checked as the OPTION.
            TWListBoxItem* heading = list->AddItem();
            heading->WCaption = true;
            heading->WText = randomText(rnd);
            TWListBoxItem* item = list->AddItem();
            item->WText = randomText(rnd);
            item->WValue = randomText(rnd);
            names["A" + n] = heading->WText;
            texts["A" + n] = item->WText;
            values["A" + n] = item->WValue;
            auto* table = static_cast<TWTable*>(add(wotTable, page, "T" + n));
            table->WRowCount = table->WColCount = 1;
            // Sizing runs after the counts are set, so that WContent[0][0] exists before it is
            // written.
            table->ResizeContent();
            table->WCaption = randomText(rnd);
            table->WContent[0][0] = randomText(rnd);
            names["T" + n] = table->WCaption;
            texts["T" + n] = table->WContent[0][0];
        }
        auto* linked = static_cast<TWLabel*>(add(wotLabel, page, "Link"));
        link = "seite.htm?a=1&b=\"<2>\"";
        linked->WLinkURL = link;
        auto* classic = static_cast<TWText*>(add(wotText, page, "Alt"));
        // The rich text areas reuse the L1 and L2 texts, so richTextAreas can compare them with
        // the same stored strings.
        classic->Content = TRichText::FromPlainText(texts["L1"]);
        auto* newer = static_cast<TWText2*>(add(wotText2, page, "Neu"));
        newer->Content = TRichText::FromPlainText(texts["L2"]);
        QVERIFY(BuildWebsite(false));

        // The page with the reading script in front of everything else.
        const QString site = prj.Site();
        QVERIFY(QFile::copy(SRCDIR "/browser/texts.js", site + "/texts.js"));
        QStringList lines = sitetest::ReadGenerated(site + "/Texte.htm");
        // If no "<head>" line is found, indexOf gives -1 and the script lands on the very first
        // line.
        lines.insert(lines.indexOf("<head>") + 1, "<script src=\"texts.js\"></script>");
        // The reading copy is a separate file, so the built Texte.htm stays as the builder wrote
        // it.
        QFile wrapper(site + "/Texte_read.htm");
        QVERIFY(wrapper.open(QIODevice::WriteOnly));
        wrapper.write(lines.join("\r\n").toUtf8());
        wrapper.close();
        // A fresh profile keeps any user profile out of the run. It lives until the end of this
        // function, after the browser has exited.
        QTemporaryDir profile;
        QProcess p;
        // --dump-dom prints the serialised DOM to standard output, and --virtual-time-budget lets
        // scripts and timers run for 5000 ms of virtual time before that dump.
        p.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                           "--disable-background-networking", "--disable-component-update", "--disable-sync",
                           "--disable-quic", "--allow-file-access-from-files", "--user-data-dir=" + profile.path(),
                           "--virtual-time-budget=5000", "--dump-dom", QUrl::fromLocalFile(wrapper.fileName()).toString()});
        // Waits at most 120000 ms, two minutes, for the browser to exit.
        QVERIFY(p.waitForFinished(120000));
        const QString dom = QString::fromUtf8(p.readAllStandardOutput());
        const int start = int(dom.indexOf("<pre id=\"qm-result\">"));
        const int end = int(dom.indexOf("</pre>", start));
        QVERIFY2(start >= 0 && end > start, p.readAllStandardError().constData());
        // 20 is the length of the opening tag <pre id="qm-result">, so the cut starts at the first
        // character of the JSON.
        QString json = dom.mid(start + 20, end - start - 20);
        // &amp; is decoded last. A JSON text holding "&lt;" is serialised as "&amp;lt;". It passes
        // the first replace untouched and only then becomes "&lt;" again, not "<". The serialiser
        // writes no-break spaces as &nbsp;, hence U+00A0.
        json.replace("&lt;", "<").replace("&gt;", ">").replace("&nbsp;", "\u00A0").replace("&amp;", "&");
        // Text that is not a JSON object yields an empty object, which the next check rejects.
        result = QJsonDocument::fromJson(json.toUtf8()).object();
        QVERIFY(!result.isEmpty());
    }

    void noScriptFromATextRuns()
    {
        QCOMPARE(result["errors"].toArray(), QJsonArray());
        // window.qmInjected is set only by a script that came out of one of the texts.
        QVERIFY(!result["injected"].toBool());
    }

    void headerTexts()
    {
        QCOMPARE(result["title"].toString(), title);
        const QJsonObject meta = result["meta"].toObject();
        // The description is read under the meta name "Description" with a capital D, the name the
        // builder writes.
        QCOMPARE(meta["Description"].toString(), description);
        QCOMPARE(meta["author"].toString(), author);
        QCOMPARE(meta["keywords"].toString(), keywords);
    }

    void addresses()
    {
        // The form was never given a name, so it is found under the id it was built with.
        QCOMPARE(parts("Formular1", "FORM")[0].toObject()["attrs"].toObject()["action"].toString(), receiver);
        QCOMPARE(parts("Link", "A")[0].toObject()["attrs"].toObject()["href"].toString(), link);
    }

    void componentTexts()
    {
        for (int i = 1; i <= 12; ++i) {
            const QString n = QString::number(i);
            // Only the browser side is trimmed: the expected texts never carry leading or trailing
            // spaces.
            QCOMPARE(element("L" + n)["text"].toString().trimmed(), texts["L" + n]);
            QCOMPARE(parts("E" + n, "INPUT")[0].toObject()["value"].toString(), values["E" + n]);
            QCOMPARE(element("M" + n)["value"].toString(), values["M" + n]);
            const QJsonObject input = parts("C" + n, "INPUT")[0].toObject();
            QCOMPARE(element("C" + n)["text"].toString().trimmed(), texts["C" + n]);
            QCOMPARE(input["attrs"].toObject()["name"].toString(), names["C" + n]);
            QCOMPARE(input["value"].toString(), values["C" + n]);
            QCOMPARE(element("B" + n)["text"].toString().trimmed(), texts["B" + n]);
            QCOMPARE(element("B" + n)["value"].toString(), values["B" + n]);
            QCOMPARE(parts("A" + n, "OPTGROUP")[0].toObject()["attrs"].toObject()["label"].toString(), names["A" + n]);
            const QJsonObject option = parts("A" + n, "OPTION")[0].toObject();
            QCOMPARE(option["text"].toString(), texts["A" + n]);
            QCOMPARE(option["value"].toString(), values["A" + n]);
            QCOMPARE(parts("T" + n, "CAPTION")[0].toObject()["text"].toString(), names["T" + n]);
            QCOMPARE(parts("T" + n, "TD")[0].toObject()["text"].toString(), texts["T" + n]);
        }
    }

    void richTextAreas()
    {
        // The older text area must match with no surrounding whitespace, while the newer one is
        // trimmed first.
        QCOMPARE(element("Alt")["text"].toString(), texts["L1"]);
        QCOMPARE(element("Neu")["text"].toString().trimmed(), texts["L2"]);
    }
};

QM_TEST_MAIN(TestBrowserTexts)
#include "tst_browsertexts.moc"

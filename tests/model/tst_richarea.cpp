/*
 * Qt Test cases for rich-text areas. The TWText area stores a link inline, as protected underlined
 * text followed by hidden protected information text. The TWText2 area keeps links in character
 * format fields. Before each test, init installs a fake host whose link dialog counts its calls
 * and answers " index.htm " in the same window. classic builds an area holding "vor Link nach",
 * and withLink turns "Link" into a link through SetLink. Each command works on the selection set
 * through SelStart and SelLength. The tests cover link status, refusals with a beep, address
 * checks, formatting commands, and how a template area passes its content on to dependent pages
 * when committed.
 */
#include "testsupport.h"

#include "base/helpers.h"
#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"

// Registers TLinkStatus so it can serve as a QTest data column type.
Q_DECLARE_METATYPE(TLinkStatus)

namespace {

// "vor Link nach" with "Link" made a link to index.htm in the same window:
// "vor " 0..3, the link's text 4..7, its information 8..51, " nach" 52..56.
constexpr int TextStart = 4, TextLength = 4, InfoStart = 8, InfoLength = 44, AfterInfo = 52;

}  // namespace

class TestRichArea : public QObject {
    Q_OBJECT

    TFakeHost* host = nullptr;
    TWHTMLPage* page = nullptr;
    // Counts link dialog calls, so tests can show when a command never asked.
    int dialogs = 0;

    TWText* classic()
    {
        auto* t = static_cast<TWText*>(page->CreateComponent(wotText, page, 0, 0, 200, 100, false));
        t->Content = TRichText::FromPlainText("vor Link nach");
        return t;
    }

    TWText* withLink()
    {
        TWText* t = classic();
        select(t, TextStart, TextLength);
        t->SetLink();
        return t;
    }

    // Sets the selection fields directly, without going through any control.
    static void select(TRichArea* a, int start, int length)
    {
        a->SelStart = start;
        a->SelLength = length;
    }

private Q_SLOTS:
    void init()
    {
        host = &qmtest::InstallFakeHost();
        qmtest::ResetProject();
        page = qmtest::AddPage("Seite");
        dialogs = 0;
        // The blanks around the address test that the stored url is trimmed. Target 0 is stored as
        // no new window, matching LinkInformation("index.htm", false).
        host->LinkDialog = [this](QString& url, int& target) {
            ++dialogs;
            url = " index.htm ";
            target = 0;
            return true;
        };
    }

    // ------------------------------------------------------------ link markup

    void settingALinkStoresItsMarkup()
    {
        TWText* t = withLink();
        QCOMPARE(dialogs, 1);
        const TRichText& c = t->Content;
        // The size line counts the whole information block, itself included, which is why the
        // block starts with "size=44".
        QCOMPARE(c.Mid(InfoStart, InfoLength), LinkInformation("index.htm", false));
        QCOMPARE(c.Mid(InfoStart, 8), QString("size=44\r"));
        QCOMPARE(c.Mid(AfterInfo, 5), QString(" nach"));
        const TCharFormat text = c.FormatAt(TextStart);
        // The link text takes the area's link colour and is underlined and protected but stays
        // visible.
        QCOMPARE(text.Color, t->WLinkColor);
        QVERIFY(text.Underline && text.Protected && !text.Hidden);
        auto hiddenProtected = [](const TCharFormat& f) { return f.Hidden && f.Protected; };
        QCOMPARE(c.Uniform(InfoStart, InfoLength, hiddenProtected), TUniform::Yes);
        // Text after the information stays editable, so typing after a link does not extend it.
        QVERIFY(!c.FormatAt(AfterInfo).Protected);
        QVERIFY(t->WDirectModified);
    }

    void linkStatus_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<TLinkStatus>("status");
        QTest::addColumn<int>("infoSize");  // -1: the selection stays as it was
        // When the selection reaches the link text, GetLinkStatus answers IsLink, sets size to 44,
        // and widens the selection to text plus information, 4 to 55. In every other row size
        // stays -1 and the selection is untouched.
        QTest::newRow("the link's text") << TextStart << TextLength << IsLink << InfoLength;
        QTest::newRow("the text with its information") << TextStart << TextLength + InfoLength << IsLink << InfoLength;
        QTest::newRow("text and part of the information")
            << TextStart << TextLength + 20 << IsLink << InfoLength;
        QTest::newRow("plain with plain around") << 0 << 3 << IsNotLink << -1;
        // Plain text that touches the link at either end counts as near the link, even as a caret
        // alone at 52.
        QTest::newRow("plain before the link") << 0 << 4 << IsNotLinkNearLink << -1;
        QTest::newRow("plain right after the information") << AfterInfo << 5 << IsNotLinkNearLink << -1;
        QTest::newRow("plain after the link, caret only") << AfterInfo << 0 << IsNotLinkNearLink << -1;
        QTest::newRow("information and plain text after it") << InfoStart << InfoLength + 5 << IsNotLinkNearLink << -1;
        QTest::newRow("plain and link text") << 2 << 4 << IsLinkAndNotLink << -1;
        QTest::newRow("link text and plain text after it") << TextStart << TextLength + InfoLength + 2
                                                           << IsLinkAndNotLink << -1;
        // Only part of the link text, or the hidden information alone, counts as part of a link.
        QTest::newRow("the start of the link's text") << TextStart << 2 << IsLinkPart << -1;
        QTest::newRow("inside the link's text") << TextStart + 1 << 2 << IsLinkPart << -1;
        QTest::newRow("the information alone") << InfoStart << InfoLength << IsLinkPart << -1;
    }
    void linkStatus()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(int, infoSize);
        TWText* t = withLink();
        select(t, start, length);
        int size = -1;
        QFETCH(TLinkStatus, status);
        QCOMPARE(t->GetLinkStatus(size), status);
        QCOMPARE(size, infoSize);
        if (infoSize < 0) {
            QCOMPARE(t->SelStart, start);
            QCOMPARE(t->SelLength, length);
        } else {
            QCOMPARE(t->SelStart, TextStart);
            QCOMPARE(t->SelLength, TextLength + InfoLength);
        }
    }

    void damagedInformationIsAnError_data()
    {
        QTest::addColumn<QString>("text");  // protected text before the hidden information
        QTest::addColumn<QString>("info");
        QTest::addColumn<int>("length");
        // A complete block here is 36 characters long: 8 for the size line, 10 for type, 6 for url
        // and 12 for target. So size=36 is correct, size=99 reaches beyond the text, and a length
        // of 8 selects the 4 link characters plus 4 of the information.
        QTest::newRow("no size") << "Link" << "sise=44\rtype=link\rurl=a\rtarget=self\r" << 4;
        QTest::newRow("unreadable size") << "Link" << "size=x1\rtype=link\rurl=a\rtarget=self\r" << 4;
        QTest::newRow("size beyond the text") << "Link" << "size=99\rtype=link\rurl=a\rtarget=self\r" << 4;
        QTest::newRow("hidden text selected alone") << "" << "size=36\rtype=link\rurl=a\rtarget=self\r" << 3;
        QTest::newRow("text and information without a type line") << "Link" << "size=36\rurl=a\rtarget=self\r" << 8;
    }
    void damagedInformationIsAnError()
    {
        QFETCH(QString, text);
        QFETCH(QString, info);
        TWText* t = classic();
        TCharFormat link;
        link.Protected = true;
        TCharFormat hidden = link;
        hidden.Hidden = true;
        // Builds one paragraph with a default format and two runs: the protected text, then the
        // hidden protected information.
        t->Content = TRichText::FromParagraphs({{{}, {{text, link}, {info, hidden}}}});
        QFETCH(int, length);
        select(t, 0, length);
        int size = -1;
        QCOMPARE(t->GetLinkStatus(size), IsLinkError);
    }

    void removingALink()
    {
        TWText* t = withLink();
        select(t, TextStart + 0, TextLength);
        // SetLink on a selected link removes it without opening the dialog.
        t->SetLink();
        QCOMPARE(dialogs, 1);
        // The hidden information is gone, and the text is back to its 13 characters.
        QCOMPARE(t->Content.Text(), QString("vor Link nach"));
        QCOMPARE(t->SelStart, TextStart);
        QCOMPARE(t->SelLength, TextLength);
        const TCharFormat f = t->Content.FormatAt(TextStart);
        QVERIFY(!f.Protected && !f.Hidden && !f.Underline);
        QCOMPARE(f.Color, -1);  // the area's own colour again
        // Once the link formatting is removed, the whole text merges into a single run.
        QCOMPARE(t->Content.Runs().size(), 1);
    }

    void refusedLinkCommands_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::newRow("text right after a link's information") << AfterInfo << 5;
        QTest::newRow("part of a link") << TextStart + 1 << 2;
        QTest::newRow("nothing selected") << 1 << 0;
    }
    void refusedLinkCommands()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        TWText* t = withLink();
        const TRichText before = t->Content;
        // The flag is cleared after the link is made, so a refused command must leave it false.
        t->WDirectModified = false;
        select(t, start, length);
        t->SetLink();
        QCOMPARE(host->Beeps, 1);
        QCOMPARE(dialogs, 1);  // only the one that made the link
        QVERIFY(t->Content == before);
        QVERIFY(!t->WDirectModified);
    }

    void linkDialogAnswers_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("message");
        // Letter case and a leading blank do not hide "javascript:", while a tab inside the word
        // is caught as an invalid character. A blank-only address counts as empty, and 262
        // characters is the most allowed.
        QTest::newRow("script") << " JavaScript:alert(1)" << "Adressen mit \"javascript:\" sind nicht erlaubt!";
        QTest::newRow("script with a tab in its name") << "java\tscript:x" << "Die Adresse enthält ungültige Zeichen!";
        QTest::newRow("empty") << "  " << "Bitte eine Adresse eingeben!";
        QTest::newRow("too long") << QString(263, 'a') << "Die Adresse darf höchstens 262 Zeichen lang sein!";
        QTest::newRow("longest allowed") << QString(262, 'a') << "";
    }
    void linkDialogAnswers()
    {
        QFETCH(QString, url);
        QFETCH(QString, message);
        QCOMPARE(LinkAddressError(url), message);
        host->LinkDialog = [&](QString& u, int& target) {
            u = url;
            target = 1;
            return true;
        };
        TWText* t = classic();
        select(t, 0, 3);
        t->SetLink();
        QCOMPARE(host->Messages, message.isEmpty() ? QStringList() : QStringList{message});
        // A link is inserted only when there is no message; otherwise the text keeps its 13
        // characters.
        QCOMPARE(t->Content.Length() > 13, message.isEmpty());
        // The stored information stays readable by the length rule.
        if (message.isEmpty()) {
            select(t, 0, 3);
            int size = 0;
            QCOMPARE(t->GetLinkStatus(size), IsLink);
            // With a 262-character address the block grows to 299 characters, and its size line
            // now has three digits that are counted too.
            QCOMPARE(size, 299);
        }
    }

    void cancelledDialogAndUpdatingChangeNothing()
    {
        TWText* t = classic();
        // A cancelled dialog inserts nothing.
        host->LinkDialog = [](QString&, int&) { return false; };
        select(t, 0, 3);
        t->SetLink();
        QCOMPARE(t->Content.Length(), 13);
        // While FUpdating is set, the formatting and link commands change nothing and leave the
        // modified flag false.
        t->FUpdating = true;
        t->SetFontBold(true);
        t->SetAlignCenter();
        t->SetLink();
        QVERIFY(!t->Content.FormatAt(0).Bold);
        QCOMPARE(t->Content.ParagraphFormat(0).Align, TParaAlign::Left);
        QVERIFY(!t->WDirectModified);
    }

    // ------------------------------------------------------------ formatting

    void formattingCommands()
    {
        TWText* t = classic();
        select(t, 4, 4);
        t->SetFontBold(true);
        t->SetFontSize(20);
        t->SetColor(MakeColor(1, 2, 3));
        t->SetFontFamily("NoSuchFont, monospace, serif");
        t->SetAlignRight();
        t->SetList(true);
        const TCharFormat f = t->Content.FormatAt(5);
        QVERIFY(f.Bold);
        // The stored size is twice the value given, so 20 becomes 40, while SelectionAttributes
        // reports 20 again.
        QCOMPARE(f.Size, 40);
        QCOMPARE(f.Color, MakeColor(1, 2, 3));
        // The family list is resolved through ChooseFont: the unknown name is skipped and
        // monospace gives Courier.
        QCOMPARE(f.Font, QString("Courier"));
        QVERIFY(!t->Content.FormatAt(3).Bold);
        QCOMPARE(t->Content.ParagraphFormat(0).Align, TParaAlign::Right);
        QVERIFY(t->Content.ParagraphFormat(0).Bullet);
        QVERIFY(t->WDirectModified);

        const TSelectionAttributes a = t->SelectionAttributes();
        QVERIFY(a.Bold && a.Bullet);
        QCOMPARE(a.Size, 20);
        QCOMPARE(a.Align, TParaAlign::Right);
        // A selection mixing plain "r" and bold text reports not bold.
        select(t, 3, 4);  // mixed: not bold
        QVERIFY(!t->SelectionAttributes().Bold);

        // Without a selection the commands set what typing gets.
        select(t, 2, 0);
        t->SetFontCursive(true);
        // With only a caret, the format goes to TypingFormat; the existing text keeps its format,
        // yet SelectionAttributes shows the change.
        QVERIFY(t->TypingFormat.Italic);
        QVERIFY(!t->Content.FormatAt(2).Italic);
        QVERIFY(t->SelectionAttributes().Italic);
    }

    void chooseFont_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("font");
        // An unknown font falls back to Arial, serif maps to Times New Roman, and quotes around
        // entries are stripped.
        QTest::newRow("nothing known") << "NoSuchFont" << "Arial";
        QTest::newRow("serif") << "NoSuchFont, serif" << "Times New Roman";
        QTest::newRow("sans-serif, quoted entries") << "'No Such', \"sans-serif\"" << "Arial";
    }
    void chooseFont()
    {
        QFETCH(QString, list);
        QFETCH(QString, font);
        QCOMPARE(TRichArea::ChooseFont(list), font);
    }

    void newerAreaRowsApplyToTheWholeText()
    {
        auto* t = static_cast<TWText2*>(page->CreateComponent(wotText2, page, 0, 0, 200, 100, false));
        t->Content = TRichText::FromPlainText("eins zwei");
        t->Content.Format(0, 4, [](TCharFormat& f) { f.Color = MakeColor(9, 9, 9); });
        // Rows on a TWText2 apply to the whole text. The colour row clears every per-character
        // colour to -1 and puts the colour into the area's default format.
        qmtest::CommitRow(t, oiiBold, "Ja");
        qmtest::CommitRow(t, oiiStrikeThrough, "Ja");
        qmtest::CommitRow(t, oiiTextColor, "FF0000");
        auto all = [&](const std::function<bool(const TCharFormat&)>& test) {
            return t->Content.Uniform(0, t->Content.Length(), test) == TUniform::Yes;
        };
        QVERIFY(all([](const TCharFormat& f) { return f.Bold && f.Strike && f.Color == -1; }));
        QCOMPARE(t->DefaultFormat().Color, MakeColor(0xFF, 0, 0));
        qmtest::CommitRow(t, oiiBold, "Nein");
        QVERIFY(all([](const TCharFormat& f) { return !f.Bold; }));
        // Each row was committed as a row: none was taken for typed text.
        QVERIFY(!t->WDirectModified);
        QVERIFY(t->WBold == false && t->WStrikeThrough);
    }

    void newerAreaLinks()
    {
        auto* t = static_cast<TWText2*>(page->CreateComponent(wotText2, page, 0, 0, 200, 100, false));
        t->Content = TRichText::FromPlainText("ein Verweis hier");
        select(t, 4, 7);
        host->LinkDialog = [](QString& url, int& target) {
            url = "seite.htm";
            target = 1;
            return true;
        };
        t->SetLink();
        // The address and new-window flag go into the character format of the selected range only.
        QCOMPARE(t->Content.FormatAt(5).LinkUrl, QString("seite.htm"));
        QVERIFY(t->Content.FormatAt(5).LinkNewWindow);
        QVERIFY(!t->Content.FormatAt(3).IsLink());
        // The caret inside the link removes all of it.
        select(t, 6, 0);
        t->SetLink();
        // After the caret command no character of the text is a link any more.
        QCOMPARE(t->Content.Uniform(0, 16, [](const TCharFormat& f) { return f.IsLink(); }), TUniform::No);
        // Nothing selected outside a link: nothing to make a link of.
        t->SetLink();
        QCOMPARE(host->Beeps, 1);
    }

    // ------------------------------------------------------------ commit

    void commitCopiesTheContentIntoTemplateCopies()
    {
        TWHTMLTemplate* tpl = qmtest::AddTemplate("Vorlage");
        TWHTMLPage* dependent = qmtest::AddPage("Abhaengig", "Vorlage");
        auto* area = static_cast<TWText*>(tpl->CreateComponent(wotText, tpl, 0, 0, 200, 100, false));
        // The dependent page holds a copy named after the template and the template's component.
        auto* copy = dynamic_cast<TWText*>(dependent->GetPageComponent("Vorlage_Textbereich1"));
        QVERIFY(copy);
        TRichText typed = TRichText::FromPlainText("neu");
        typed.Format(0, 3, [](TCharFormat& f) { f.Bold = true; });
        // ControlEdited takes the content as typed and marks the area directly modified.
        area->ControlEdited(typed);
        QVERIFY(area->WDirectModified);
        // Committing through GetValueEditorItem clears the flag, copies the content into the
        // dependent copy, and marks the template modified.
        area->GetValueEditorItem();
        QVERIFY(!area->WDirectModified);
        QVERIFY(copy->Content == typed);
        QVERIFY(!copy->WDirectModified);
        QVERIFY(tpl->Modified);

        // A copy commits nothing of its own.
        copy->ControlEdited(TRichText::FromPlainText("anders"));
        // A commit on the copy leaves the template's area unchanged.
        copy->GetValueEditorItem();
        QVERIFY(area->Content == typed);
    }
};

QM_TEST_MAIN(TestRichArea)
#include "tst_richarea.moc"

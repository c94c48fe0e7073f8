#include "guitest.h"

#include <QClipboard>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>

#include "app/apphost.h"
#include "app/doctab.h"
#include "app/editorwindow.h"
#include "app/inspectorwindow.h"
#include "app/pagelistwindow.h"
#include "app/views.h"
#include "model/formcomponents.h"
#include "model/inspector.h"
#include "model/menus.h"
#include "model/textcomponents.h"
#include "persist/clipboard.h"
#include "website/sitecheck.h"

// The scripted host, but components go to the real clipboard the way the
// editor puts them there, beside the text the text fields copy.
class TClipboardHost : public TFakeHost {
public:
    TAppHost Real{nullptr};
    QString ClipboardComponents() override { return Real.ClipboardComponents(); }
    bool SetClipboardComponents(const QString& records) override { return Real.SetClipboardComponents(records); }
};

// The editor's commands where work could be lost or misplaced: removing a
// page from the project, the clipboard keys while a text field has the focus,
// pasting forms; and what the editor tells about its state.
class TestEditorCommands : public QObject {
    Q_OBJECT

    TfmMain* main = nullptr;
    TClipboardHost host;

    TDocTab* tab() const { return main->fmEditor->ActiveTab(); }
    static QWidget* control(TWPageObject* comp) { return TWidgetView::WidgetOf(comp->VisComp); }

    // A new project, saved into folder when one is given.
    void newProject(const QString& folder = QString())
    {
        host.Answers.clear();  // "No": whatever the last test left unsaved goes
        main->actNewProject->trigger();
        if (!folder.isEmpty()) {
            host.FileNames = {QDir(folder).filePath("Projekt.tpr")};
            main->actSaveProjectAs->trigger();
            QCOMPARE(Project().FileDir, folder);
        }
    }

    TWPageObject* draw(TWebObjectType kind, QWidget* on, QPoint from, QPoint to)
    {
        TWHTMLWindow* doc = tab()->Doc;
        const int before = int(doc->PageComponents.size());
        QTest::mouseClick(main->PaletteButton(kind), Qt::LeftButton);
        QTest::mousePress(on, Qt::LeftButton, {}, from);
        QTest::mouseMove(on, (from + to) / 2);
        QTest::mouseMove(on, to);
        QTest::mouseRelease(on, Qt::LeftButton, {}, to);
        return doc->PageComponents.size() > before ? doc->PageComponents[before] : nullptr;
    }

    // Shows comp's rows and opens the line editor of a row, with the focus in it.
    QLineEdit* openRow(TWObject* comp, TObjectInspectorItem id)
    {
        tab()->Designer.SetSelection({static_cast<TWPageObject*>(comp)});
        main->fmEditor->ShowActiveRows();
        TfmObjectinspector* in = main->fmObjectinspector;
        in->EditRow(in->FindRow(id));
        QLineEdit* edit = in->OpenLineEdit();
        if (edit)
            edit->setFocus();
        return edit;
    }

    void typeIntoRow(TWObject* comp, TObjectInspectorItem id, const QString& text)
    {
        QLineEdit* edit = openRow(comp, id);
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    static QStringList listed(QListWidget* list)
    {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names.append(list->item(i)->text());
        return names;
    }

private Q_SLOTS:
    void initTestCase()
    {
        main = qmtest::ShowMainWindow(host, {1400, 900});
        QApplication::setActiveWindow(main);
        QVERIFY(QTest::qWaitForWindowActive(main));
    }

    void cleanupTestCase() { qmtest::DiscardMainWindow(main); }

    // "Aus Projekt entfernen" asks first; "Abbrechen" changes nothing, "Nein"
    // keeps the file, "Ja" deletes it; undo brings the page back as it was,
    // unsaved changes and the deleted file included, and redo removes it again.
    void removePages_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<TMsgResult>("answer");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<bool>("fileKept");
        QTest::newRow("never saved, Nein") << false << TMsgResult::No << false << false;
        QTest::newRow("never saved, Ja") << false << TMsgResult::Yes << true << false;
        QTest::newRow("saved, Abbrechen") << true << TMsgResult::Abort << false << true;
        QTest::newRow("saved, closed with the window button") << true << TMsgResult::None << false << true;
        QTest::newRow("saved, Nein") << true << TMsgResult::No << true << true;
        QTest::newRow("saved, Ja") << true << TMsgResult::Yes << true << false;
    }
    void removePages()
    {
        QFETCH(bool, saved);
        QFETCH(TMsgResult, answer);
        QFETCH(bool, removed);
        QFETCH(bool, fileKept);
        QTemporaryDir dir;
        newProject(dir.path());
        TWHTMLWindow* page = main->NewDocument(false);
        auto* label = dynamic_cast<TWLabel*>(draw(wotLabel, tab()->PageDesktop, {40, 40}, {200, 70}));
        QVERIFY(label);
        const QString file = dir.filePath("Startseite.tpg");
        if (saved) {
            host.FileNames = {file};
            main->actSavePageOrTemplate->trigger();
            QCOMPARE(host.FileDialogs.last().Filter, QStringLiteral("Quillmere-Seite|*.tpg"));
            QVERIFY(QFile::exists(file));
        }
        main->NewDocument(false);  // a second tab, which stays
        main->fmEditor->pcWebPages->setCurrentWidget(TabOf(page));
        typeIntoRow(label, oiiText, "Ungespeichert");
        QVERIFY(page->Modified);
        const QByteArray fileBefore = qmtest::ReadBytes(file);
        const QByteArray projectBefore = qmtest::ReadBytes(dir.filePath("Projekt.tpr"));

        host.Messages.clear();
        host.Answers = {answer};
        main->actRemoveFromProject->trigger();
        QCOMPARE(host.Messages.size(), 1);
        const QString question = host.Messages[0];
        if (saved) {
            QVERIFY2(question.startsWith("Die Seite \"Startseite\" wird aus dem Projekt entfernt. Ihre ungespeicherten "
                                         "Änderungen werden verworfen.\r\nSoll die zugehörige Datei \""),
                     qPrintable(question));
            QVERIFY(question.contains(QDir::toNativeSeparators(file)));
        } else {
            QCOMPARE(question, QStringLiteral("Die Seite \"Startseite\" wurde noch nie gespeichert. Soll sie aus dem "
                                              "Projekt entfernt werden?"));
        }
        QCOMPARE(QFile::exists(file), saved && fileKept);

        TPrjInfo& prj = Project();
        if (!removed) {
            // Nothing happened: the page with its changes, its entry, the files.
            QCOMPARE(Project().OpenPage("Startseite"), page);
            QCOMPARE(prj.ActPageObject, page);
            QCOMPARE(label->WText, QStringLiteral("Ungespeichert"));
            QCOMPARE(prj.PageInfoList.IndexOfName("Startseite"), 0);
            QCOMPARE(qmtest::ReadBytes(dir.filePath("Projekt.tpr")), projectBefore);
            QVERIFY(!main->actUndo->text().contains("Entfernen"));
            return;
        }
        QVERIFY(!prj.OpenPage("Startseite"));
        QCOMPARE(prj.PageInfoList.IndexOfName("Startseite"), -1);
        QCOMPARE(listed(main->fmPageList->lbWebsitePages), QStringList{"Seite2"});
        QVERIFY(!qmtest::ReadBytes(dir.filePath("Projekt.tpr")).contains("Startseite"));
        QCOMPARE(main->lbStatusNote->text(),
                 QStringLiteral("Seite „Startseite“ aus dem Projekt entfernt. Rückgängig mit Strg+Z."));
        QCOMPARE(main->actUndo->text(), QStringLiteral("Rückgängig: Entfernen von Startseite"));

        main->actUndo->trigger();
        page = prj.OpenPage("Startseite");
        QVERIFY(page);
        QCOMPARE(prj.ActPageObject, page);
        QCOMPARE(tab()->Doc, page);
        label = dynamic_cast<TWLabel*>(page->GetPageComponent("Textfeld1"));
        QVERIFY(label && label->VisComp);
        QCOMPARE(label->WText, QStringLiteral("Ungespeichert"));
        QVERIFY(page->Modified);
        QCOMPARE(prj.PageInfoList.IndexOfName("Startseite"), 0);
        QCOMPARE(listed(main->fmPageList->lbWebsitePages), (QStringList{"Startseite", "Seite2"}));
        QCOMPARE(qmtest::ReadBytes(file), fileBefore);
        QCOMPARE(main->actRedo->text(), QStringLiteral("Wiederholen: Entfernen von Startseite"));

        main->actRedo->trigger();
        QVERIFY(!prj.OpenPage("Startseite"));
        QCOMPARE(QFile::exists(file), saved && fileKept);
    }

    // In the example: a page the menus lead to comes back with its links; the
    // menus of the page itself (copies of its template's) lead to the entry
    // that came back, not to the one that went.
    void removeAndUndoInTheExample()
    {
        QTemporaryDir dir;
        QVERIFY(qmtest::CopyTree(SRCDIR "/../../examples/Beispiel", dir.path()));
        host.Answers.clear();
        QVERIFY(main->OpenProjectFile(dir.filePath("Beispiel.tpr")));
        TWHTMLWindow* page = main->fmPageList->OpenDocument(false, "Anfahrt");
        QVERIFY(page);
        host.Answers = {TMsgResult::No};
        main->actRemoveFromProject->trigger();
        QVERIFY(!Project().OpenPage("Anfahrt"));
        main->actUndo->trigger();
        page = Project().OpenPage("Anfahrt");
        QVERIFY(page);
        const TPageInfo* info = Project().PageInfoList.InfoOf("Anfahrt");
        auto linksIn = [info](const TWHTMLWindow* doc) {
            int links = 0;
            for (TWPageObject* obj : doc->WMenuStructureList)
                for (const TMenuEntry& e : static_cast<TWMenuStructure*>(obj)->WPages)
                    if (e.TargetIs("Anfahrt"))
                        links += e.Target() == info ? 1 : 1000;
            return links;
        };
        QCOMPARE(linksIn(Project().OpenTemplate("Grundlayout")), 1);
        QCOMPARE(linksIn(page), 1);  // the copy of the template's structure
        QCOMPARE(main->fmPageList->lbWebsitePages->currentItem()->text(), QStringLiteral("Anfahrt"));
        QCOMPARE(main->lbStatusNote->text(), QString());
    }

    // After a page was removed, an edit elsewhere is what the next undo takes back.
    void editAfterRemovalIsUndoneFirst()
    {
        newProject();
        TWHTMLWindow* start = main->NewDocument(false);
        auto* label = dynamic_cast<TWLabel*>(draw(wotLabel, tab()->PageDesktop, {40, 40}, {200, 70}));
        main->NewDocument(false);
        host.Answers = {TMsgResult::Yes};
        main->actRemoveFromProject->trigger();
        QCOMPARE(tab()->Doc, start);
        QCOMPARE(main->actUndo->text(), QStringLiteral("Rückgängig: Entfernen von Seite2"));
        typeIntoRow(label, oiiText, "Neu");
        QCOMPARE(main->actUndo->text(), QStringLiteral("Rückgängig: Text ändern von Textfeld1"));
        main->actUndo->trigger();
        QCOMPARE(label->WText, QStringLiteral("Text"));
        QVERIFY(!Project().OpenPage("Seite2"));
    }

    // Ctrl+C, Ctrl+X and Ctrl+V act on the text being edited (text selected in
    // the field, or typed into it), else on the selected components, even when
    // a field only holds the focus. The records of components never land in a
    // text field.
    void clipboardKeysWithAFocusedTextField_data()
    {
        QTest::addColumn<QString>("field");       // "inspector" (the Name row of the label) or "area"
        QTest::addColumn<QString>("state");       // "opened", "caret", "selection", "typed", "label selected"
        QTest::addColumn<QString>("clipboard");   // before: "components" (the label), "text" or ""
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");    // "copied Textfeld1", "copied text", "pasted", ...
        QTest::newRow("inspector, caret, Ctrl+C") << "inspector" << "caret" << "" << int(Qt::Key_C) << "copied Textfeld1";
        QTest::newRow("inspector, selection, Ctrl+C") << "inspector" << "selection" << "" << int(Qt::Key_C) << "copied text";
        QTest::newRow("inspector, opened selected, Ctrl+C") << "inspector" << "opened" << "" << int(Qt::Key_C)
                                                            << "copied Textfeld1";
        QTest::newRow("inspector, caret, Ctrl+V") << "inspector" << "caret" << "components" << int(Qt::Key_V) << "pasted";
        QTest::newRow("inspector, typed, Ctrl+V of components") << "inspector" << "typed" << "components" << int(Qt::Key_V)
                                                                << "nothing";
        QTest::newRow("inspector, typed, Ctrl+V of text") << "inspector" << "typed" << "text" << int(Qt::Key_V)
                                                          << "pasted text";
        QTest::newRow("text area, caret, Ctrl+C") << "area" << "caret" << "" << int(Qt::Key_C) << "copied Textbereich1";
        QTest::newRow("text area, selection, Ctrl+C") << "area" << "selection" << "" << int(Qt::Key_C) << "copied text";
        QTest::newRow("text area, caret, Ctrl+X") << "area" << "caret" << "" << int(Qt::Key_X) << "cut Textbereich1";
        QTest::newRow("text area, caret, Ctrl+V") << "area" << "caret" << "components" << int(Qt::Key_V) << "pasted";
        QTest::newRow("focus left in the area, label selected") << "area" << "label selected" << "" << int(Qt::Key_C)
                                                                << "copied Textfeld1";
    }
    void clipboardKeysWithAFocusedTextField()
    {
        QFETCH(QString, field);
        QFETCH(QString, state);
        QFETCH(QString, clipboard);
        const QString held = clipboard;
        QFETCH(int, key);
        QFETCH(QString, expected);
        newProject();
        main->NewDocument(false);
        TWHTMLWindow* doc = tab()->Doc;
        TWPageObject* label = draw(wotLabel, tab()->PageDesktop, {40, 40}, {200, 70});
        TWPageObject* area = draw(wotText2, tab()->PageDesktop, {40, 120}, {300, 250});
        QVERIFY(label && area);
        QCOMPARE(area->WName, QStringLiteral("Textbereich1"));

        QClipboard* system = QGuiApplication::clipboard();
        system->clear();
        if (held == "components") {
            tab()->Designer.SetSelection({label});
            main->fmEditor->CopySelected();
        } else if (held == "text") {
            system->setText("Zwischentext");
        }

        QPointer<QWidget> focus;
        if (field == "inspector") {
            auto* edit = openRow(label, oiiName);
            QVERIFY(edit);
            QCOMPARE(edit->text(), QStringLiteral("Textfeld1"));
            // A row opens with its text selected; the user's own selection is Ctrl+A.
            QVERIFY(edit->hasSelectedText());
            if (state != "opened") {
                edit->deselect();
                edit->end(false);
            }
            if (state == "selection")
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            if (state == "typed")
                QTest::keyClick(edit, Qt::Key_X);
            focus = edit;
        } else {
            auto* edit = qobject_cast<QTextEdit*>(control(area));
            QVERIFY(edit);
            edit->insertPlainText("Frischer Kuchen");
            tab()->Designer.SetSelection({area});
            edit->setFocus();
            edit->moveCursor(QTextCursor::End);
            if (state == "selection")
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            if (state == "label selected")
                tab()->Designer.SetSelection({label});
            focus = edit;
        }
        QCOMPARE(QApplication::focusWidget(), focus.data());
        // The field may go with what it belongs to (a cut text area).
        auto textOf = [](QWidget* w) {
            if (auto* line = qobject_cast<QLineEdit*>(w))
                return line->text();
            auto* text = qobject_cast<QTextEdit*>(w);
            return text ? text->toPlainText() : QString();
        };
        const QString textBefore = textOf(focus);
        const int componentsOnPage = int(doc->PageComponents.size());

        QTest::keyClick(focus, Qt::Key(key), Qt::ControlModifier);

        const QString textAfter = focus ? textOf(focus) : textBefore;
        QVERIFY2(!textAfter.contains('{'), qPrintable(textAfter));
        if (expected.startsWith("copied ") || expected.startsWith("cut ")) {
            const QString records = host.ClipboardComponents();
            if (expected.endsWith(" text")) {
                QVERIFY(!HoldsComponents(records));
                QVERIFY(!system->text().isEmpty());
                QVERIFY(textBefore.contains(system->text()));
            } else {
                const QString name = expected.section(' ', 1);
                QVERIFY2(HoldsComponents(records) && records.contains("\"name\": \"" + name + "\""), qPrintable(records));
                // Nothing a text field could take: the records are no text.
                QVERIFY(system->text().isEmpty());
                QCOMPARE(doc->PageComponents.size(), componentsOnPage - (expected.startsWith("cut ") ? 1 : 0));
            }
        } else if (expected == "pasted") {
            QCOMPARE(doc->PageComponents.size(), componentsOnPage + 1);
            QCOMPARE(textAfter, textBefore);
        } else if (expected == "pasted text") {
            QCOMPARE(doc->PageComponents.size(), componentsOnPage);
            QVERIFY(textAfter.contains("Zwischentext"));
        } else {
            QCOMPARE(expected, QStringLiteral("nothing"));
            QCOMPARE(doc->PageComponents.size(), componentsOnPage);
            QCOMPARE(textAfter, textBefore);
        }
        if (focus)
            QTest::keyClick(focus, Qt::Key_Escape);
    }

    // A form pasted while a form is selected goes beside it onto the page,
    // not into it; a field pasted onto a selected form goes into the form; a
    // form drawn inside a form lands on the page.
    void pastingAFormTwice()
    {
        newProject();
        main->NewDocument(false);
        TWHTMLWindow* doc = tab()->Doc;
        auto* form = dynamic_cast<TWForm*>(draw(wotForm, tab()->PageDesktop, {40, 40}, {340, 240}));
        QVERIFY(form);
        TWPageObject* edit = draw(wotEdit, control(form), {20, 20}, {140, 44});
        QVERIFY(edit && edit->Parent == form);
        tab()->Designer.SetSelection({form});
        tab()->PageDesktop->setFocus();
        QTest::keyClick(tab()->PageDesktop, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(tab()->PageDesktop, Qt::Key_V, Qt::ControlModifier);
        const QList<TWPageObject*> first = tab()->Designer.Selection();
        QTest::keyClick(tab()->PageDesktop, Qt::Key_V, Qt::ControlModifier);
        const QList<TWPageObject*> second = tab()->Designer.Selection();
        QCOMPARE(first.size(), 1);
        QCOMPARE(second.size(), 1);
        QVERIFY(first[0] != second[0]);
        for (TWPageObject* pasted : {first[0], second[0]}) {
            QCOMPARE(pasted->WOType, wotForm);
            QCOMPARE(pasted->Parent, static_cast<TWObject*>(doc));
            QCOMPARE(static_cast<TWForm*>(pasted)->IncludedComponents.size(), 1);
        }
        QCOMPARE(static_cast<TWForm*>(first[0])->Bounds().topLeft(), QPoint(45, 45));
        QCOMPARE(static_cast<TWForm*>(second[0])->Bounds().topLeft(), QPoint(50, 50));
        QCOMPARE(doc->IncludedComponents.size(), 3);

        // A field pasted on purpose onto a selected form lands in it.
        tab()->Designer.SetSelection({edit});
        QTest::keyClick(tab()->PageDesktop, Qt::Key_C, Qt::ControlModifier);
        tab()->Designer.SetSelection({second[0]});
        QTest::keyClick(tab()->PageDesktop, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(tab()->Designer.Selection().first()->Parent, static_cast<TWObject*>(second[0]));

        // Nor does a form drawn inside a form go into it.
        tab()->Designer.WOClick(form);
        TWPageObject* drawn = draw(wotForm, control(form), {50, 60}, {150, 120});
        QVERIFY(drawn);
        QCOMPARE(drawn->Parent, static_cast<TWObject*>(doc));
        QCOMPARE(static_cast<TWForm*>(drawn)->Bounds(), QRect(90, 100, 100, 60));

        for (const TSiteFinding& f : CheckDocuments({doc}).Findings)
            QVERIFY2(f.Kind != TFindingKind::NestedForm, qPrintable(f.Text));
    }

    // A document with unsaved changes says so in its tab and in the window's
    // caption, until it is saved.
    void unsavedChangesAreShown()
    {
        QTemporaryDir dir;
        newProject(dir.path());
        QTRY_VERIFY(!main->windowTitle().startsWith('*'));
        TWHTMLWindow* page = main->NewDocument(false);
        const int index = main->fmEditor->pcWebPages->indexOf(tab());
        QTRY_VERIFY(main->fmEditor->pcWebPages->tabText(index).startsWith("*Startseite"));
        QVERIFY(main->windowTitle().startsWith("*[" + QDir::toNativeSeparators(dir.filePath("Projekt.tpr")) + "]"));
        host.FileNames = {dir.filePath("Startseite.tpg")};
        main->actSavePageOrTemplate->trigger();
        QVERIFY(!page->Modified);
        QTRY_COMPARE(main->fmEditor->pcWebPages->tabText(index).trimmed(), QStringLiteral("Startseite"));
        QTRY_VERIFY(main->windowTitle().startsWith('['));
        draw(wotLabel, tab()->PageDesktop, {40, 40}, {200, 70});
        QTRY_VERIFY(main->fmEditor->pcWebPages->tabText(index).startsWith('*'));
        QVERIFY(main->windowTitle().startsWith('*'));
    }

    // The page list shows the document of the active tab, on its own list.
    void pageListFollowsTheActiveTab()
    {
        newProject();
        TWHTMLWindow* tpl = main->NewDocument(true);
        TWHTMLWindow* first = main->NewDocument(false);
        TWHTMLWindow* second = main->NewDocument(false);
        TfmPageList* list = main->fmPageList;
        for (TWHTMLWindow* doc : {first, tpl, second, first}) {
            main->fmEditor->pcWebPages->setCurrentWidget(TabOf(doc));
            QListWidget* shown = doc->IsTemplate() ? list->lbWebsiteTemplates : list->lbWebsitePages;
            QCOMPARE(list->pcPages->currentWidget(), shown);
            QVERIFY(shown->currentItem());
            QCOMPARE(shown->currentItem()->text(), doc->WName);
        }
    }

    // Building ends with a note in the status bar: pages, time, and the
    // folder as a link. Right after a check it does not offer to check again.
    void buildReportsInTheStatusBar()
    {
        QTemporaryDir dir;
        newProject(dir.path());
        TWHTMLWindow* page = main->NewDocument(false);
        draw(wotLabel, tab()->PageDesktop, {40, 40}, {200, 70});
        host.FileNames = {dir.filePath("Startseite.tpg")};
        main->actSavePageOrTemplate->trigger();
        QVERIFY(!page->Modified);

        main->actCheckWebsite->trigger();
        host.Messages.clear();
        host.Answers = {TMsgResult::Cancel};  // were the check offered, the build would stop
        main->actBuildWebsite->trigger();
        QCOMPARE(host.Messages, QStringList());
        const QString site = dir.filePath("website");
        QVERIFY(QFile::exists(site + "/Startseite.htm"));
        const QString note = main->lbStatusNote->text();
        QVERIFY2(note.startsWith("Website erstellt: 1 Seite in "), qPrintable(note));
        QVERIFY2(note.contains(">" + QDir::toNativeSeparators(site) + "</a>"), qPrintable(note));

        main->actUpdateWebsite->trigger();
        QVERIFY(main->lbStatusNote->text().startsWith("Website aktualisiert: 1 Seite in "));
        host.OpenedUrls.clear();
        Q_EMIT main->lbStatusNote->linkActivated(QUrl::fromLocalFile(site).toString());
        QCOMPARE(host.OpenedUrls, QStringList{QUrl::fromLocalFile(site).toString()});
    }

    // No palette button that does nothing; one name for the inspector.
    void textsAndPalette()
    {
        QCOMPARE(main->dkObjectinspector->windowTitle(), QStringLiteral("Objektinspektor"));
        for (TWebObjectType kind : {wotLineChart, wotPieChart})
            for (QToolButton* b : main->findChildren<QToolButton*>())
                if (b->property("kind").toInt() == int(kind) || b->toolTip() == "Liniendiagramm" ||
                    b->toolTip() == "Kreisdiagramm")
                    QVERIFY2(b->isHidden(), qPrintable(b->toolTip()));
        QVERIFY(!main->PaletteButton(wotBarChart)->isHidden());
    }
};

QM_GUI_TEST_MAIN(TestEditorCommands)
#include "tst_editorcommands.moc"

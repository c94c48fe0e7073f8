#include "guitest.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "../website/checkproject.h"
#include "app/doctab.h"
#include "app/editorwindow.h"
#include "app/sitecheckwindow.h"
#include "app/views.h"
#include "pages/designsurface.h"

class TestSiteCheckWindow : public QObject {
    Q_OBJECT

    TfmMain* main = nullptr;
    TFakeHost host;
    QTemporaryDir dir;

    QTreeWidgetItem* rowOf(const QString& component) const
    {
        QTreeWidget* tree = main->fmSiteCheck->tvFindings;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(2) == component)
                return tree->topLevelItem(i);
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // The fixture is made before the main window, which installs these too.
        InstallDocumentFiles();
        InstallDataComponents();
        SetHost(&host);
        const QString project = checksite::Build(host, dir.path());
        QFile::remove(dir.filePath("pruefung.dsk"));
        host.Reset();
        main = qmtest::ShowMainWindow(host);
        QVERIFY(main->OpenProjectFile(project));
    }

    void cleanupTestCase() { qmtest::DiscardMainWindow(main); }

    // The menu command lists every finding; a double-click opens the closed
    // page and selects the component.
    void checkAndGoToAFinding()
    {
        QVERIFY(main->actCheckWebsite->isEnabled());
        main->actCheckWebsite->trigger();
        TfmSiteCheck* window = main->fmSiteCheck;
        QVERIFY(window && window->isVisible());
        QVERIFY2(window->tvFindings->topLevelItemCount() == int(std::size(checksite::Findings)),
                 qPrintable(window->Report().Lines().join('\n')));
        QCOMPARE(window->lbSummary->text(), QString::fromUtf8("Website-Prüfung: 9 Fehler, 12 Hinweise."));
        QVERIFY(!Project().OpenPage("Start"));

        QTreeWidgetItem* row = rowOf("Fehlt");
        QVERIFY(row);
        QCOMPARE(row->text(0), QStringLiteral("Fehler"));
        QCOMPARE(row->text(1), QStringLiteral("Start"));
        const QRect cell = window->tvFindings->visualItemRect(row);
        // A double click is a click and a second press, as the view sees it.
        QTest::mouseClick(window->tvFindings->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(window->tvFindings->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(window->lbDetail->text(), row->text(3));
        TWHTMLPage* page = Project().OpenPage("Start");
        QVERIFY(page);
        QCOMPARE(SelectedComponents(page), QList<TWPageObject*>{page->GetPageComponent("Fehlt")});
        QCOMPARE(main->fmEditor->ActiveTab(), TabOf(page));
        QVERIFY(host.Beeps == 0);

        // A finding of the template opens the template.
        QVERIFY(window->GoTo(window->Report().Findings.first()));
        TWHTMLTemplate* tpl = Project().OpenTemplate("Rahmen");
        QVERIFY(tpl);
        QCOMPARE(main->fmEditor->ActiveTab(), TabOf(tpl));
        // Back to the page that is open already: its tab comes to the front.
        QCOMPARE(window->Report().Findings[1].Component, QStringLiteral("Falsch"));
        QVERIFY(window->GoTo(window->Report().Findings[1]));
        QCOMPARE(main->fmEditor->ActiveTab(), TabOf(page));
        QCOMPARE(SelectedComponents(page), QList<TWPageObject*>{page->GetPageComponent("Falsch")});
    }

    // Fixing a fault and checking again: the finding is gone.
    void recheckAfterAFix()
    {
        TWHTMLPage* page = Project().OpenPage("Start");
        QVERIFY(page);
        static_cast<TWImage*>(page->GetPageComponent("Fehlt"))->WFileName = "bilder/logo.png";
        Project().SetModified(page, true);
        QTest::mouseClick(main->fmSiteCheck->bbRecheck, Qt::LeftButton);
        QVERIFY(!rowOf("Fehlt"));
        QCOMPARE(main->fmSiteCheck->tvFindings->topLevelItemCount(), int(std::size(checksite::Findings)) - 1);
    }

    // Closing the project empties and hides the window.
    void closingTheProjectClearsIt()
    {
        QVERIFY(main->fmSiteCheck->isVisible());
        Project().SetModified(nullptr, false);
        for (TWHTMLWindow* doc : Project().PageList)
            doc->Modified = false;
        for (TWHTMLWindow* doc : Project().TemplateList)
            doc->Modified = false;
        main->actCloseAll->trigger();
        QVERIFY(!main->fmSiteCheck->isVisible());
        QCOMPARE(main->fmSiteCheck->tvFindings->topLevelItemCount(), 0);
    }
};

QM_GUI_TEST_MAIN(TestSiteCheckWindow)
#include "tst_sitecheckwindow.moc"

/*
 * Checks project-wide bookkeeping in TPrjInfo: picking free names for new pages and templates,
 * keeping the project's modified flag in step with its documents, and what Clear2 resets. Each
 * test starts from a fresh fake host and an empty project.
 */
#include "testsupport.h"

#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"

class TestProject : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        qmtest::InstallFakeHost();
        qmtest::ResetProject();
    }

    // With no documents, the defaults are Startseite and Vorlage1. With Seite1, Seite2 and Seite4
    // taken, the next free name is Seite5, one past the highest number, so the gap at Seite3 is
    // not reused.
    void freePageNames()
    {
        TPrjInfo& prj = Project();
        QCOMPARE(prj.GetFreePageWName(), QStringLiteral("Startseite"));
        QCOMPARE(prj.GetFreeTemplateWName(), QStringLiteral("Vorlage1"));
        for (const char* name : {"Seite1", "Seite2", "Seite4"})
            prj.PageInfoList.Add(name, QString(), std::make_unique<TPageInfo>());
        QCOMPARE(prj.GetFreePageWName(), QStringLiteral("Seite5"));
        QVERIFY(!prj.IsFreePageWName("Seite2"));
        QVERIFY(prj.IsFreePageWName("seite2"));  // names are compared case-sensitively
    }

    void savingOneDocumentKeepsTheProjectModifiedWhileAnotherIs()
    {
        TPrjInfo& prj = Project();
        TWHTMLPage* a = qmtest::AddPage("Seite1");
        TWHTMLPage* b = qmtest::AddPage("Seite2");
        prj.SetModified(a, true);
        prj.SetModified(b, true);
        // Clearing a while b is still modified leaves the project modified; clearing b as well
        // clears the project's flag.
        prj.SetModified(a, false);
        QVERIFY(!a->Modified);
        QVERIFY(prj.Modified);
        prj.SetModified(b, false);
        QVERIFY(!prj.Modified);
    }

    void clearKeepsTheFormatSettings()
    {
        TPrjInfo& prj = Project();
        qmtest::AddPage("Seite1");
        prj.FileDir = "/tmp/x";
        prj.FileFormat = jffJavascript;
        prj.LastPageID = 7;
        // Clear2 empties the documents, the page info, the file directory and the page id counter,
        // but leaves the file format as it was set.
        prj.Clear2();
        QVERIFY(prj.PageList.isEmpty());
        QVERIFY(prj.PageInfoList.IsEmpty());
        QVERIFY(prj.FileDir.isEmpty());
        QCOMPARE(prj.LastPageID, 0);
        QCOMPARE(prj.FileFormat, jffJavascript);
        // Sets the format back after the checks, since this test just showed that clearing leaves
        // it in place.
        prj.FileFormat = jffJSON;
    }

    void closingADocumentDoesNotMarkTheProjectModified()
    {
        TPrjInfo& prj = Project();
        // A page whose changes were just marked saved is unregistered and deleted; neither step
        // may set the project's modified flag.
        TWHTMLPage* page = qmtest::AddPage("Seite1");
        page->CreateComponent(wotLabel, page, 0, 0, 10, 10, false);
        prj.SetModified(page, false);
        prj.Unregister(page);
        delete page;
        QVERIFY(!prj.Modified);
    }
};

QM_TEST_MAIN(TestProject)
#include "tst_project.moc"

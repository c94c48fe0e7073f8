/*
 * TestDataDialogs copies the example project into a temporary folder and opens its Daten page once
 * in initTestCase. The slots then share that page and run in their declared order. The dialog
 * tests put a lambda on the fake host that builds the real dialog and scripts it from a zero-delay
 * timer inside its event loop. The lambda hands the result back, and the inspector row's
 * EditorProc is expected to reach it. tile, plus and choose find the builder's widgets by their
 * labels and texts, and several changes are undone at the end of their slot.
 */
#include "guitest.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "app/datadialogs.h"
#include "app/doctab.h"
#include "app/editorwindow.h"
#include "app/mainwindow.h"
#include "data/createsql.h"
#include "data/datacomponents.h"
#include "model/inspector.h"
#include "pages/designsurface.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "persist/documentfile.h"

// The data page of the example project in the editor, and the real dialogs of
// the SQL builder and the field assignment driven by clicks. With QM_SHOTS set
// to a folder the windows are saved there as pictures on the way.
class TestDataDialogs : public QObject {
    Q_OBJECT

    TfmMain* main = nullptr;
    // Receives the messages and dialog calls of the code under test. initTestCase requires that
    // opening the project raised no message.
    TFakeHost host;
    QTemporaryDir dir;
    TWHTMLWindow* page = nullptr;

    void shot(QWidget* w, const QString& name)
    {
        const QString folder = qEnvironmentVariable("QM_SHOTS");
        if (!folder.isEmpty())
            w->window()->grab().save(QDir(folder).filePath(name + ".png"));
    }
    // WOClick selects the component as a click on the surface would. The inspector must then show
    // that very object.
    void select(const QString& name)
    {
        TWPageObject* comp = page->GetPageComponent(name);
        QVERIFY(comp);
        main->fmEditor->ActiveTab()->Designer.WOClick(comp);
        QCOMPARE(Inspector().ShownObject(), comp);
    }
    // The tile of the builder's dialog that holds a label with this text.
    static QGroupBox* tile(TfmCreateSQL& d, const QString& text)
    {
        for (QWidget* t : d.Tiles)
            for (QLabel* l : t->findChildren<QLabel*>())
                if (l->text() == text)
                    return static_cast<QGroupBox*>(t);
        return nullptr;
    }
    // The condition being built is always the builder's last tile.
    static QGroupBox* conditionTile(TfmCreateSQL& d) { return static_cast<QGroupBox*>(d.Tiles.last()); }
    static void plus(QGroupBox* t)
    {
        QVERIFY(t);
        QPushButton* b = nullptr;
        // If several buttons in a tile read "+", the last one found is clicked.
        for (QPushButton* p : t->findChildren<QPushButton*>())
            if (p->text() == "+")
                b = p;
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Chooses an entry in the n-th combo box of a tile, as a click in its list would.
    static void choose(QGroupBox* t, int n, const QString& text)
    {
        QVERIFY(t);
        const QList<QComboBox*> boxes = t->findChildren<QComboBox*>();
        // The index n counts the combo boxes in the order findChildren returns them. For example,
        // in a condition tile 0 and 1 are the left table and field and 4 and 5 the right ones.
        QVERIFY(n < boxes.size());
        const int i = boxes[n]->findText(text);
        QVERIFY2(i >= 0, qPrintable(text));
        boxes[n]->setCurrentIndex(i);
        // setCurrentIndex alone does not emit activated, which Qt sends only on user interaction,
        // so the signal is emitted here by hand.
        Q_EMIT boxes[n]->activated(i);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(qmtest::CopyTree(SRCDIR "/../../examples/Beispiel", dir.path()));
        main = new TfmMain;
        // The host is set before the project opens, so any message from opening it lands in
        // host.Messages.
        SetHost(&host);
        main->resize(1400, 900);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QVERIFY(main->OpenProjectFile(dir.filePath("Beispiel.tpr")));
        page = OpenProjectDocument(false, "Daten");
        QVERIFY(page);
        QCOMPARE(main->fmEditor->ActiveTab()->Doc, page);
        QCOMPARE(host.Messages, QStringList());
    }

    void cleanupTestCase() { qmtest::DiscardMainWindow(main); }

    void dataPageInTheEditor()
    {
        auto* db = static_cast<TWDatabase*>(page->GetPageComponent("Tabellen"));
        auto* countries = static_cast<TWDataSource*>(page->GetPageComponent("Laender"));
        QVERIFY(db && countries);
        // Data components have no visible element on the page, yet they need a VisComp for their
        // icon on the surface.
        QVERIFY(db->VisComp && countries->VisComp);  // their icons on the surface
        QCOMPARE(countries->WDataSet.FieldNames(), QStringList({"Staat", "Einwohner"}));
        // Six records in the Laender table, a count that builderDialog also expects from its join.
        QCOMPARE(countries->WDataSet.RecordCount(), 6);
        select("Tabellen");
        QCOMPARE(Inspector().ValueOf(oiiPath), QString("daten/"));
        shot(main, "1-datenbank");
        select("Laender");
        QCOMPARE(Inspector().ValueOf(oiiTable), QString("laender.tqf"));
        QCOMPARE(Inspector().ValueOf(oiiFields), QString("Staat, Einwohner"));
        shot(main, "2-tabellenmodus");
    }

    // The palette's "Datenbank" tab creates both; the icons take 32 x 32 pixels.
    void drawFromThePalette()
    {
        TDocTab* tab = main->fmEditor->ActiveTab();
        for (TWebObjectType kind : {wotDatabase, wotDataSource}) {
            QToolButton* button = main->PaletteButton(kind);
            QVERIFY(button && button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
            // Both drags are 40 x 30 pixels, yet the bounds below come out 32 x 32, because the
            // icon keeps its size and only the press point sets its position.
            const QPoint from(300, kind == wotDatabase ? 400 : 460), to = from + QPoint(40, 30);
            QTest::mousePress(tab->PageDesktop, Qt::LeftButton, {}, from);
            QTest::mouseMove(tab->PageDesktop, to);
            QTest::mouseRelease(tab->PageDesktop, Qt::LeftButton, {}, to);
        }
        // the names count on from the components of their kind already there
        TWPageObject* db = page->GetPageComponent("Datenbank2");
        TWPageObject* source = page->GetPageComponent("Datenquelle3");
        QVERIFY(db && source);
        // The Datenbank2 rectangle starts at the press point (300, 400).
        QCOMPARE(static_cast<TWPosPageObject*>(db)->Bounds(), QRect(300, 400, 32, 32));
        QCOMPARE(TWidgetView::WidgetOf(db->VisComp)->geometry(), QRect(300, 400, 32, 32));
        QCOMPARE(Inspector().ShownObject(), source);
        // One undo for each drawn component, the source last, and then the database is gone too.
        main->actUndo->trigger();
        main->actUndo->trigger();
        QVERIFY(!page->GetPageComponent("Datenbank2"));
    }

    void fieldAssignmentDialog()
    {
        auto* countries = static_cast<TWDataSource*>(page->GetPageComponent("Laender"));
        select("Laender");
        // Available entry 2 is selected and assigned row 0 is current, so Add inserts after Staat:
        // Staat, Einwohner becomes Staat, Hauptstadt, Einwohner.
        host.AssignFieldsDialog = [&](const QString& caption, const QStringList& available, QStringList& assigned) {
            TfmAssignItems d(main, caption, available, assigned);
            QTimer::singleShot(0, &d, [&] {
                d.lbAvailable->item(2)->setSelected(true);  // Hauptstadt
                d.lbAssigned->setCurrentRow(0);
                QTest::mouseClick(d.btAdd, Qt::LeftButton);
                shot(&d, "3-felder");
                QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            });
            // exec returns only after the timer's clicks close the dialog with OK.
            if (d.exec() != QDialog::Accepted)
                return false;
            assigned = d.Assigned();
            return true;
        };
        Inspector().ItemAt(Inspector().FindRow(oiiFields))->EditorProc();
        QCOMPARE(countries->WAssignedFields, QStringList({"Staat", "Hauptstadt", "Einwohner"}));
        // Assigning fields also rebuilds the data set, whose field names must follow the new list.
        QCOMPARE(countries->WDataSet.FieldNames(), countries->WAssignedFields);
        main->actUndo->trigger();
        QCOMPARE(countries->WAssignedFields, QStringList({"Staat", "Einwohner"}));
    }

    // A second source, put together in the builder: a join, a condition, ORDER BY, ENDE.
    void builderDialog()
    {
        // The second source is created directly, without the palette. This slot does not undo it.
        TWPageObject* created = page->CreateComponent(wotDataSource, page, 170, 175, 32, 32, true);
        QVERIFY(created);
        auto* source = static_cast<TWDataSource*>(created);
        qmtest::CommitRow(source, oiiDatabase, "Tabellen");
        // The table list starts with an empty entry, followed by the database's two tables.
        QCOMPARE(source->WTableList, QStringList({"", "laender.tqf", "staedte.tqf"}));
        QString text;
        host.SQLDialog = [&](TCreateSQL& b) {
            TfmCreateSQL d(main);
            QTimer::singleShot(0, &d, [&] {
                // OK stays disabled until ENDE finishes the statement.
                QVERIFY(!d.btOK->isEnabled());
                shot(&d, "4-sql-anfang");
                // The tile pointer is fetched again after each choice and each "+" rather than
                // kept, because these steps can replace tiles. For example, the AND tile is gone
                // after IS is chosen.
                QGroupBox* columns = static_cast<QGroupBox*>(d.Tiles.last());
                choose(columns, 0, "staedte.tqf");
                choose(static_cast<QGroupBox*>(d.Tiles.last()), 1, "Name");
                plus(static_cast<QGroupBox*>(d.Tiles.last()));
                choose(static_cast<QGroupBox*>(d.Tiles.last()), 0, "laender.tqf");
                choose(static_cast<QGroupBox*>(d.Tiles.last()), 1, "Staat");
                plus(static_cast<QGroupBox*>(d.Tiles.last()));
                // Typing into the AS tile's field gives laender.Staat the alias Land.
                QLineEdit* alias = tile(d, "AS")->findChild<QLineEdit*>();
                QTest::keyClicks(alias, "Land");
                plus(tile(d, "AS"));
                plus(tile(d, "FROM"));
                plus(tile(d, "WHERE"));
                QGroupBox* c = conditionTile(d);
                choose(c, 0, "staedte.tqf");
                choose(conditionTile(d), 1, "Land");
                // Positions 4 and 5 set the right side of the comparison, so the condition reads
                // staedte.Land = laender.Kuerzel.
                choose(conditionTile(d), 4, "laender.tqf");
                choose(conditionTile(d), 5, "Kuerzel");
                shot(&d, "5-sql-bedingung");
                plus(conditionTile(d));
                plus(tile(d, "AND"));
                choose(conditionTile(d), 0, "staedte.tqf");
                choose(conditionTile(d), 1, "Hauptstadt");
                // Choosing IS on Hauptstadt gives "IS true" in the final text.
                choose(conditionTile(d), 2, "IS");
                QVERIFY(tile(d, "AND") == nullptr);
                plus(conditionTile(d));
                plus(tile(d, "ORDER BY"));
                choose(static_cast<QGroupBox*>(d.Tiles.last()), 0, "laender.tqf");
                choose(static_cast<QGroupBox*>(d.Tiles.last()), 1, "Staat");
                plus(static_cast<QGroupBox*>(d.Tiles.last()));
                // After ENDE no tile is left and OK becomes enabled. The text must be read before
                // the OK click closes the dialog.
                plus(tile(d, "ENDE"));
                QVERIFY(d.Tiles.isEmpty());
                QVERIFY(d.btOK->isEnabled());
                text = d.mSQLText->toPlainText();
                shot(&d, "6-sql-ende");
                QTest::mouseClick(d.btOK, Qt::LeftButton);
            });
            return d.Run(b);
        };
        Inspector().ItemAt(Inspector().FindRow(oiiSQL))->EditorProc();
        QCOMPARE(text, QString("SELECT staedte.Name, laender.Staat AS Land FROM staedte, laender WHERE staedte.Land = "
                               "laender.Kuerzel AND staedte.Hauptstadt IS true ORDER BY laender.Staat"));
        QCOMPARE(source->WSQL, text);
        // The join keeps the six records whose town is a capital. Ordered by state, the first is
        // Berlin.
        QCOMPARE(source->WDataSet.RecordCount(), 6);
        source->WDataSet.First();
        QCOMPARE(source->WDataSet.AsString(0), QString("Berlin"));
        shot(main, "7-sqlmodus");
    }

    // The number operand takes only what the key filter lets through.
    void numberKeysInTheDialog()
    {
        // A builder with no page, pointed straight at the example's data folder. FormInit fills it
        // before the dialog runs it.
        TCreateSQL b;
        b.DatabasePath = dir.filePath("daten");
        b.FormInit();
        TfmCreateSQL d(main);
        QTimer::singleShot(0, &d, [&] {
            plus(static_cast<QGroupBox*>(d.Tiles.last()));
            plus(tile(d, "FROM"));
            plus(tile(d, "WHERE"));
            choose(conditionTile(d), 1, "Einwohner");
            // Position 3 chooses the number operand, which brings up the line edit.
            choose(conditionTile(d), 3, "Zahl:");
            QLineEdit* number = conditionTile(d)->findChild<QLineEdit*>();
            QVERIFY(number);
            number->selectAll();
            // "-1a,5.2" becomes "-1,52": the letter a and the second separator are dropped, and
            // the rest is kept in order.
            QTest::keyClicks(number, "-1a,5.2");
            QCOMPARE(number->text(), QString("-1,52"));
            // A rejected dialog makes Run return false.
            d.reject();
        });
        QVERIFY(!d.Run(b));
    }
};

QM_GUI_TEST_MAIN(TestDataDialogs)
#include "tst_datadialogs.moc"

#include "guitest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "app/doctab.h"
#include "app/editorwindow.h"
#include "app/tabledialogs.h"
#include "app/tablewindow.h"
#include "data/datacomponents.h"
#include "data/dataviews.h"
#include "data/tablemodel.h"
#include "model/inspector.h"
#include "pages/designsurface.h"
#include "persist/documentfile.h"

// The table editor in the running editor, on the example's data page: a table
// edited in the grid (a cell, undo, a new column, a refused and a good save)
// and imported from a spreadsheet's CSV file; each time the page's data table
// shows the new values. With QM_SHOTS set to a folder the windows are saved
// there as pictures.
class TestTableEditor : public QObject {
    Q_OBJECT

    TfmMain* main = nullptr;
    TFakeHost host;
    QTemporaryDir dir;
    TWHTMLWindow* page = nullptr;

    QString data(const QString& name) const { return dir.filePath("daten/" + name); }
    // Plays the user on the next modal dialog of type T; the dialog is closed
    // afterwards if the script left it open (a failed check must not hang the test).
    template <class T>
    void onDialog(std::function<void(T*)> act)
    {
        auto* timer = new QTimer(this);
        timer->setInterval(20);
        connect(timer, &QTimer::timeout, this, [timer, act] {
            auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!d)
                return;
            timer->stop();
            timer->deleteLater();
            act(d);
            if (d->isVisible())
                d->reject();
        });
        timer->start();
    }
    // The page's data table, row by row.
    QString pageTable() const
    {
        auto* view = static_cast<TWDataTableView*>(page->GetPageComponent("Laendertabelle"));
        QStringList rows;
        for (const QStringList& r : view->WContent)
            rows << r.join(',');
        return rows.join('|');
    }
    // As typed into the cell's editor, which F2 opens.
    static void typeInto(QTableView* grid, const QModelIndex& cell, const QString& text)
    {
        QApplication::setActiveWindow(grid->window());
        grid->setCurrentIndex(cell);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();  // the view takes the text over in the next turn
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        main = qmtest::ShowMainWindow(host, QSize(1400, 900));
        page = qmtest::OpenExamplePage(main, dir.path(), "Daten");
        QVERIFY(page);
        QVERIFY(pageTable().contains("Deutschland,84.4"));
    }

    void cleanupTestCase()
    {
        for (TfmTableEditor* w : TfmTableEditor::Windows())
            w->Model->SetSaved();
        qmtest::DiscardMainWindow(main);
    }

    void editCellUndoAddColumnSave()
    {
        // From the database in the inspector: its tables, then "Bearbeiten".
        main->fmEditor->ActiveTab()->Designer.WOClick(page->GetPageComponent("Tabellen"));
        const int row = Inspector().FindRow(oiiTables);
        QVERIFY(row >= 0);
        QCOMPARE(Inspector().ValueAt(row), QString("laender, staedte"));
        onDialog<TdlgTables>([this](TdlgTables* d) {
            QCOMPARE(d->lbTables->count(), 2);
            d->lbTables->setCurrentRow(0);
            qmtest::Shot(d, "tabellen");
            QTest::mouseClick(d->btEdit, Qt::LeftButton);
        });
        Inspector().ItemAt(row)->EditorProc();
        TfmTableEditor* w = TfmTableEditor::Find(data("laender.tqf"));
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        TTableModel* m = w->Model;
        QCOMPARE(m->Table().ColumnNames(), QStringList({"Kuerzel", "Staat", "Hauptstadt", "Einwohner", "EU"}));
        QCOMPARE(m->Column(3).Kind, ckNumber);
        QCOMPARE(m->Column(4).Kind, ckBoolean);

        typeInto(w->grTable, m->index(0, 3), "85,5");
        QCOMPARE(m->data(m->index(0, 3)).toString(), QString("85.5"));
        QVERIFY(w->isWindowModified());
        QVERIFY(pageTable().contains("Deutschland,84.4"));  // not before it is saved
        w->actUndo->trigger();
        QCOMPARE(m->data(m->index(0, 3)).toString(), QString("84.4"));
        w->actRedo->trigger();
        QCOMPARE(m->data(m->index(0, 3)).toString(), QString("85.5"));

        // a new column right of "Staat", named in the column field
        w->grTable->setCurrentIndex(m->index(0, 1));
        w->actInsertColumn->trigger();
        QCOMPARE(m->columnCount(), 6);
        QVERIFY(w->edColumnName->hasFocus());
        QTest::keyClicks(w->edColumnName, "Sprache");
        QTest::keyClick(w->edColumnName, Qt::Key_Return);
        QCOMPARE(m->Column(2).Name, QString("Sprache"));
        typeInto(w->grTable, m->index(0, 2), "Deutsch");

        // a cell that is no number stops the save, marked red
        typeInto(w->grTable, m->index(1, 4), "viele");
        QVERIFY(w->lbStatus->text().contains("1 Zelle passt nicht"));
        host.Messages.clear();
        QVERIFY(!w->Save());
        QCOMPARE(host.Messages.size(), 1);
        QVERIFY(host.Messages[0].contains("rot markiert"));
        QCOMPARE(w->grTable->currentIndex(), m->index(1, 4));
        qmtest::Shot(w, "tabelle-rot");
        typeInto(w->grTable, m->index(1, 4), "68,3");

        w->actSave->trigger();
        QVERIFY(!w->isWindowModified());
        TTableData saved;
        QVERIFY(LoadTableData(data("laender.tqf"), saved));
        QCOMPARE(saved.ColumnNames(), QStringList({"Kuerzel", "Staat", "Sprache", "Hauptstadt", "Einwohner", "EU"}));
        QCOMPARE(saved.Rows[0][4].Number, 85.5);
        // the page's table shows the saved values at once
        QVERIFY2(pageTable().contains("Deutschland,85.5") && pageTable().contains("Frankreich,68.3"),
                 qPrintable(pageTable()));
        qmtest::Shot(w, "tabelle");
        qmtest::Shot(main, "seite-nach-speichern");
        w->close();
        QVERIFY(!TfmTableEditor::Find(data("laender.tqf")));
    }

    void importedTableReachesThePage()
    {
        const QString csv = dir.filePath("karte.csv");
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\xEF\xBB\xBFName;Preis;Vegan;Seit\r\nKaffee;2,50;Ja;01.03.2020\r\n\"Tee; gr\xC3\xBCn\";1,80;nein;15.4.2021\r\n");
        f.close();
        host.FileNames = {csv};
        onDialog<TdlgImportTable>([this](TdlgImportTable* d) {
            QCOMPARE(d->Job.Kinds, QVector<TImportKind>({ikText, ikNumber, ikBoolean, ikDate}));
            QCOMPARE(d->grPreview->item(0, 1)->text(), QString("Zahl"));
            QCOMPARE(d->grPreview->item(3, 0)->text(), QString("Tee; grün"));
            QVERIFY(d->cbSeparator->itemText(0).contains(";"));
            // a type that does not fit marks the cells; back to the guess
            d->SetKind(1, ikBoolean);
            QVERIFY(d->grPreview->item(2, 1)->background().color() != QColor(Qt::black));
            QVERIFY(!d->grPreview->item(2, 1)->toolTip().isEmpty());
            d->SetKind(1, ikNumber);
            QVERIFY(d->grPreview->item(2, 1)->toolTip().isEmpty());
            QCOMPARE(d->edName->text(), QString("karte"));
            d->edName->setText("Karte");
            qmtest::Shot(d, "import");
            QVERIFY(d->btImport->isEnabled());
            QTest::mouseClick(d->btImport, Qt::LeftButton);
        });
        TfmTableEditor* w = ImportTableDialog(main, dir.filePath("daten"));
        QVERIFY(w);
        QVERIFY(QFile::exists(data("Karte.tqf")));
        QVERIFY(!w->isWindowModified());
        QCOMPARE(w->Model->data(w->Model->index(0, 3)).toString(), QString("2020-03-01"));
        w->close();

        // the page's source shows the new table
        auto* source = static_cast<TWDataSource*>(page->GetPageComponent("Laender"));
        QVERIFY(source->WTableList.contains("Karte.tqf"));
        qmtest::CommitRow(source, oiiTable, "Karte.tqf");
        QVERIFY2(pageTable().contains("Kaffee,2.5,Ja,2020-03-01"), qPrintable(pageTable()));

        // imported again over the same table: the page follows
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Name;Preis;Vegan;Seit\r\nKaffee;2,80;Ja;01.03.2020\r\n");
        f.close();
        host.FileNames = {csv};
        host.Answers = {TMsgResult::Yes};  // replace
        onDialog<TdlgImportTable>([](TdlgImportTable* d) {
            d->edName->setText("Karte");
            QTest::mouseClick(d->btImport, Qt::LeftButton);
        });
        w = ImportTableDialog(main, dir.filePath("daten"));
        QVERIFY(w);
        QVERIFY2(pageTable().contains("Kaffee,2.8") && !pageTable().contains("Tee"), qPrintable(pageTable()));
        w->close();

        // cells that do not fit the chosen type: the grid opens to fix them, nothing is written
        const QByteArray before = qmtest::ReadBytes(data("Karte.tqf"));
        host.FileNames = {csv};
        host.Answers = {TMsgResult::Yes, TMsgResult::Yes};  // replace, fix in the grid
        onDialog<TdlgImportTable>([](TdlgImportTable* d) {
            d->SetKind(0, ikInteger);
            d->edName->setText("Karte");
            QTest::mouseClick(d->btImport, Qt::LeftButton);
        });
        w = ImportTableDialog(main, dir.filePath("daten"));
        QVERIFY(w);
        QVERIFY(w->isWindowModified());
        QCOMPARE(w->Model->InvalidCellCount(), 1);
        QCOMPARE(w->grTable->currentIndex(), w->Model->index(0, 0));
        QCOMPARE(qmtest::ReadBytes(data("Karte.tqf")), before);
        host.Answers = {TMsgResult::No};
        QVERIFY(w->close());
    }

    void newTableChecksItsName()
    {
        main->fmEditor->ActiveTab()->Designer.WOClick(page->GetPageComponent("Tabellen"));
        onDialog<TdlgNewTable>([](TdlgNewTable* d) {
            d->edName->setText("Select");
            QVERIFY(!d->btCreate->isEnabled());
            QVERIFY(d->lbProblem->text().contains("Abfragesprache"));
            d->edName->setText("LAENDER");
            QVERIFY(d->lbProblem->text().contains("schon"));
            d->edName->setText("Öffnungszeiten");
            QVERIFY(d->lbProblem->text().isEmpty());
            QTest::mouseClick(d->btCreate, Qt::LeftButton);
        });
        TfmTableEditor* w = NewTableDialog(main, dir.filePath("daten"));
        QVERIFY(w);
        QVERIFY(QFile::exists(data("Öffnungszeiten.tqf")));
        QCOMPARE(w->Model->Table().ColumnNames(), QStringList({"Spalte1"}));
        // the database in the inspector lists it
        QVERIFY(Inspector().ValueOf(oiiTables).contains("Öffnungszeiten"));
        // the last column cannot go
        host.Messages.clear();
        w->actDeleteColumn->trigger();
        QCOMPARE(w->Model->columnCount(), 1);
        w->close();
    }

    void closingAsksAboutChanges()
    {
        const QByteArray before = qmtest::ReadBytes(data("staedte.tqf"));
        TfmTableEditor* w = TfmTableEditor::OpenFile(data("staedte.tqf"), main);
        QVERIFY(w);
        w->actInsertRow->trigger();
        QVERIFY(w->isWindowModified());
        host.Answers = {TMsgResult::Cancel};
        QVERIFY(!TfmTableEditor::CloseAll());
        QVERIFY(TfmTableEditor::Find(data("staedte.tqf")));
        QVERIFY(host.Messages.last().contains("staedte.tqf"));
        host.Answers = {TMsgResult::No};
        QVERIFY(TfmTableEditor::CloseAll());
        QCOMPARE(qmtest::ReadBytes(data("staedte.tqf")), before);
    }
};

QM_GUI_TEST_MAIN(TestTableEditor)
#include "tst_tableeditor.moc"

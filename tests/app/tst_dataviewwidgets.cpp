/*
 * TestDataViewWidgets opens the example's Daten page once, through the shared test helpers. The
 * slots then run in order against it. selectionCascades clicks the list widgets as a user would
 * and checks that the dependent list and the label follow. The next slot relies on the Frankreich
 * choice it leaves behind. paletteDrawsDataViews draws a data label, links it through inspector
 * rows and undoes each step. colourListDialog scripts the colour dialog through the fake host and
 * checks the chart's colours.
 */
#include "guitest.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "app/dataviewwidgets.h"
#include "base/helpers.h"
#include "app/doctab.h"
#include "app/editorwindow.h"
#include "app/mainwindow.h"
#include "data/dataviews.h"
#include "data/dataviewtexts.h"
#include "model/inspector.h"
#include "pages/designsurface.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "persist/documentfile.h"

// The data views of the example's data page in the editor: a click into the
// country list lets the town list and the label follow; the palette draws new
// views; the colour list dialog edits a chart's bar colours. With QM_SHOTS set
// to a folder the window is saved there as pictures on the way.
class TestDataViewWidgets : public QObject {
    Q_OBJECT

    TfmMain* main = nullptr;
    TFakeHost host;
    QTemporaryDir dir;
    TWHTMLWindow* page = nullptr;

    void shot(QWidget* w, const QString& name)
    {
        const QString folder = qEnvironmentVariable("QM_SHOTS");
        if (!folder.isEmpty())
            w->window()->grab().save(QDir(folder).filePath(name + ".png"));
    }
    template <typename T>
    T* component(const QString& name)
    {
        // dynamic_cast yields null for a missing component or one of another type, which the
        // callers check.
        return dynamic_cast<T*>(page->GetPageComponent(name));
    }
    static QStringList entries(QListWidget* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->item(i)->text());
        return texts;
    }
    // A click on an entry of a list on the design surface, as the user makes it.
    static void clickEntry(QListWidget* list, const QString& text)
    {
        // The text must match exactly one entry. The click goes to the centre of that entry's
        // rectangle in viewport coordinates, and the pending events are processed so that the
        // dependent views update before the checks.
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(text));
        const QPoint at = list->visualItemRect(found.first()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        main = qmtest::ShowMainWindow(host, QSize(1400, 900));
        page = qmtest::OpenExamplePage(main, dir.path(), "Daten");
        QVERIFY(page);
        QCOMPARE(host.Messages, QStringList());
    }

    void cleanupTestCase() { qmtest::DiscardMainWindow(main); }

    void selectionCascades()
    {
        auto* countries = component<TWDataListBox>("Laenderliste");
        auto* towns = component<TWDataListBox>("Staedteliste");
        auto* label = component<TWDataLabel>("Einwohnerzahl");
        QVERIFY(countries && towns && label);
        auto* countryList = qobject_cast<QListWidget*>(TWidgetView::WidgetOf(countries->VisComp));
        auto* townList = qobject_cast<QListWidget*>(TWidgetView::WidgetOf(towns->VisComp));
        QVERIFY(countryList && townList);
        // At the start the first country is current, so the town list and the label follow
        // Deutschland.
        QCOMPARE(entries(countryList), QStringList({"Deutschland", "Frankreich", "Italien", "Norwegen", "Österreich"}));
        QCOMPARE(countryList->currentRow(), 0);
        QCOMPARE(entries(townList), QStringList({"Berlin", "Hamburg", "München", "Köln"}));
        QCOMPARE(label->WText, QString("3.7"));
        // A click below the entries selects the list and keeps its choice,
        // highlight included.
        QTest::mouseClick(townList->viewport(), Qt::LeftButton, {},
                          QPoint(10, townList->viewport()->height() - 3));
        QApplication::processEvents();
        QCOMPARE(Inspector().ShownObject(), towns);
        QCOMPARE(townList->currentRow(), 0);
        QVERIFY(townList->item(0)->isSelected());
        QCOMPARE(label->WText, QString("3.7"));
        shot(main, "1-daten-deutschland");

        // Frankreich is entry 1. The towns change to its three and the first becomes current,
        // which sets the label to 2.1. Lyon then sets it to 0.52.
        clickEntry(countryList, "Frankreich");
        // The click chose the entry and selected the list on the page.
        QCOMPARE(Inspector().ShownObject(), countries);
        QCOMPARE(countries->WDataView->WFieldValue, QString("Frankreich"));
        QCOMPARE(countryList->currentRow(), 1);
        QCOMPARE(entries(townList), QStringList({"Paris", "Marseille", "Lyon"}));
        QCOMPARE(townList->currentRow(), 0);
        QCOMPARE(label->WText, QString("2.1"));
        clickEntry(townList, "Lyon");
        QCOMPARE(label->WText, QString("0.52"));
        QCOMPARE(Inspector().ShownObject(), towns);
        shot(main, "2-daten-frankreich-lyon");

        // The table and the chart show their own source.
        auto* table = component<TWDataTableView>("Laendertabelle");
        auto* chart = component<TWDataBarChart>("Einwohnerdiagramm");
        QVERIFY(table && chart);
        auto* grid = qobject_cast<QTableWidget*>(TWidgetView::WidgetOf(table->VisComp));
        QVERIFY(grid);
        // Row 0 holds the field names, so six records give seven rows.
        QCOMPARE(grid->rowCount(), 7);
        QCOMPARE(grid->item(0, 0)->text(), QString("Staat"));
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(chart->WValueCount, 6);
    }

    void paletteDrawsDataViews()
    {
        TDocTab* tab = main->fmEditor->ActiveTab();
        for (TWebObjectType kind : {wotDataLabel, wotDataMemo, wotDataTableView, wotDataListBox, wotDataRadioGroup,
                                    wotDataBarChart, wotDataMenuItem, wotDataMenuStructure}) {
            QToolButton* button = main->PaletteButton(kind);
            QVERIFY(button && button->isEnabled());
        }
        // Only one label is drawn, after all eight buttons were checked.
        QTest::mouseClick(main->PaletteButton(wotDataLabel), Qt::LeftButton);
        const QPoint from(600, 420), to(720, 450);
        QTest::mousePress(tab->PageDesktop, Qt::LeftButton, {}, from);
        QTest::mouseMove(tab->PageDesktop, to);
        QTest::mouseRelease(tab->PageDesktop, Qt::LeftButton, {}, to);
        auto* label = component<TWDataLabel>("DatenTextfeld2");
        QVERIFY(label);
        // Until it is linked, the new label shows the no-source text.
        QCOMPARE(label->WText, dvtexts::NoDataSource);
        QVERIFY(label->VisComp);
        // Linked to Staedteliste and its field Staat, the label shows Frankreich, because the
        // previous slot chose Frankreich.
        qmtest::CommitRow(label, oiiPrevDataObject, "Staedteliste");
        qmtest::CommitRow(label, oiiDataField, "Staat");
        QCOMPARE(label->WText, QString("Frankreich"));
        QCOMPARE(Inspector().ValueOf(oiiDataSource), QString("→ Staedte"));
        // Three undos take back the two committed rows and then the drawing.
        main->actUndo->trigger();
        main->actUndo->trigger();
        main->actUndo->trigger();
        QVERIFY(!page->GetPageComponent("DatenTextfeld2"));
    }

    void colourListDialog()
    {
        auto* chart = component<TWDataBarChart>("Einwohnerdiagramm");
        main->fmEditor->ActiveTab()->Designer.WOClick(chart);
        QCOMPARE(Inspector().ShownObject(), chart);
        QString caption;
        host.ColorsDialog = [&](const QString& c, QList<TColor>& colors) {
            TdlgSelectColors d(main, c, colors);
            // The caption is taken before exec, so it can be checked after the dialog closes.
            caption = d.windowTitle();
            QTimer::singleShot(0, &d, [&] {
                d.sgColors->setCurrentCell(1, 0);
                QTest::mouseClick(d.btAdd, Qt::LeftButton);
                QTest::mouseClick(d.btDown, Qt::LeftButton);
                QTest::mouseClick(d.btDelete, Qt::LeftButton);
                QTest::mouseClick(d.btUp, Qt::LeftButton);
                shot(&d, "3-balkenfarben");
                QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            });
            if (d.exec() != QDialog::Accepted)
                return false;
            colors = d.Colors();
            return true;
        };
        // The colours row is made current before its editor is called.
        Inspector().SetCurrentRow(Inspector().FindRow(oiiColors));
        Inspector().ItemAt(Inspector().FindRow(oiiColors))->EditorProc();
        QCOMPARE(caption, QString("BalkenfarbenStandardfarben für Balken bearbeiten"));
        // Red was doubled, the copy moved down and deleted there, and green moved up over red.
        QCOMPARE(BarColorsText(chart->WColors), QString("Blau, Grün, Rot, Purpur, Himmelblau, Fuchsie, Gelb, Braun"));
        QCOMPARE(Inspector().ValueOf(oiiColors), BarColorsText(chart->WColors));
        // After the edit, index 1 holds green, which gives this hex value.
        QCOMPARE(ColorToRGBHex(chart->WColorValues[1]), QString("008000"));
        main->actUndo->trigger();
        // A single undo restores the whole colour list.
        QCOMPARE(chart->WColors, StandardBarColors());
    }
};

QM_GUI_TEST_MAIN(TestDataViewWidgets)
#include "tst_dataviewwidgets.moc"

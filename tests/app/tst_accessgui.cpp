// A user gives a picture its text, a field its label and a label its level
// in the editor's inspector, on the example project; with QM_SHOTS set the
// editor is saved as pictures on the way.

#include "guitest.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>

#include "app/doctab.h"
#include "app/editorwindow.h"
#include "app/inspectorwindow.h"
#include "model/formcomponents.h"
#include "model/inspector.h"
#include "model/textcomponents.h"

class TestAccessGui : public QObject {
    Q_OBJECT

    TFakeHost host;
    TfmMain* main = nullptr;
    QTemporaryDir dir;

    TDocTab* tab() const { return main->fmEditor->ActiveTab(); }

    // A click on the design surface where the component lies.
    void clickOn(const TWRectObject* c, QPoint offset = {})
    {
        QPoint at(c->WLeft + 8, c->WTop + 8);
        for (const TWObject* p = c->Parent; p && !p->IsDocument(); p = p->Parent)
            if (const auto* box = dynamic_cast<const TWRectObject*>(p))
                at += QPoint(box->WLeft, box->WTop);
        // The click lands on the component's control, as the user's does.
        QWidget* desk = tab()->PageDesktop;
        QWidget* target = desk->childAt(at + offset);
        if (!target)
            target = desk;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(desk, at + offset));
        QCOMPARE(Inspector().ShownObject(), c);
    }

    TWPageObject* component(const QString& name) const
    {
        for (TWPageObject* c : tab()->Doc->PageComponents)
            if (c->WName == name)
                return c;
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        main = qmtest::ShowMainWindow(host, QSize(1500, 950));
        QVERIFY(qmtest::OpenExamplePage(main, dir.path(), "Startseite"));
    }

    void cleanupTestCase() { qmtest::DiscardMainWindow(main); }

    void pictureGetsItsText()
    {
        auto* picture = static_cast<TWImage*>(component("Kuchenbild"));
        QVERIFY(picture);
        clickOn(picture);
        TfmObjectinspector* in = main->fmObjectinspector;
        in->EditRow(in->FindRow(oiiAltText));
        QLineEdit* edit = in->OpenLineEdit();
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Apfelkuchen mit Sahne"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();  // the view commits on its next turn
        QCOMPARE(picture->WAltText, QStringLiteral("Apfelkuchen mit Sahne"));
        QCOMPARE(in->vlObjectValues->item(in->FindRow(oiiAltText), 1)->text(), QStringLiteral("Apfelkuchen mit Sahne"));
        qmtest::Shot(main, "access-picture-text");
    }

    void labelGetsItsLevel()
    {
        auto* label = static_cast<TWLabel*>(component("Angebot"));
        QVERIFY(label);
        clickOn(label);
        TfmObjectinspector* in = main->fmObjectinspector;
        in->Apply(in->FindRow(oiiHeading), QStringLiteral("Ebene 2"));
        QCOMPARE(label->WHeading, 2);
        qmtest::Shot(main, "access-heading");
    }

    void fieldGetsItsLabel()
    {
        QVERIFY(OpenProjectDocument(false, "Kontakt"));
        auto* field = static_cast<TWCheckBox*>(component("Newsletter"));
        QVERIFY(field);
        clickOn(field, QPoint(30, 0));
        TfmObjectinspector* in = main->fmObjectinspector;
        const int row = in->FindRow(oiiCaptionLabel);
        QVERIFY(row >= 0);
        // The pick list offers the labels of the page.
        QVERIFY(in->ItemAt(row)->PickList->contains("LabelText"));
        in->Apply(row, QStringLiteral("LabelText"));
        QCOMPARE(field->WCaptionLabel, QStringLiteral("LabelText"));
        QCOMPARE(in->vlObjectValues->item(row, 1)->text(), QStringLiteral("LabelText"));
        qmtest::Shot(main, "access-field-label");
    }
};

QM_GUI_TEST_MAIN(TestAccessGui)
#include "tst_accessgui.moc"

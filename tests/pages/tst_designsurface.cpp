#include "testsupport.h"

#include "model/formcomponents.h"
#include "base/helpers.h"
#include "model/inspector.h"
#include "model/textcomponents.h"
#include "pages/designsurface.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"

Q_DECLARE_METATYPE(TMouseMode)
Q_DECLARE_METATYPE(TResizeDirection)

class TestDesignSurface : public QObject {
    Q_OBJECT

    TWHTMLPage* page = nullptr;

    // Drags on the active container from a to b with the given kind armed.
    TWPageObject* drag(TDesignSurface& s, TWebObjectType kind, QPoint a, QPoint b)
    {
        Palette().Kind = kind;
        Palette().Armed = true;
        s.ContainerMouseDown(a);
        s.ContainerMouseMove(b);
        return s.ContainerMouseUp(b);
    }

    // Drags the grip frame: press at p (inside the frame), move by delta, release.
    // Positions are relative to the frame where it is at each moment, as the
    // grabbing widget reports them.
    void dragFrame(TDesignSurface& s, QPoint p, QPoint delta)
    {
        s.ClaspMouseDown(false, p);
        const QPoint origin = s.ClaspBounds.topLeft();
        s.ClaspMouseMove(p + delta - (s.ClaspBounds.topLeft() - origin));
        s.ClaspMouseUp(false);
    }

private Q_SLOTS:
    void init()
    {
        qmtest::InstallFakeHost();
        qmtest::ResetProject();
        page = qmtest::AddPage("Seite1");
        Project().ActPageObject = page;
        page->ActPageComponent = page;
        page->ActContainerComponent = page;
    }

    void dragCreatesAndClickDoesNot()
    {
        TDesignSurface s(page);
        QVERIFY(!drag(s, wotLabel, {10, 10}, {14, 13}));
        QVERIFY(page->PageComponents.isEmpty());
        TWPageObject* edit = drag(s, wotEdit, {200, 120}, {50, 100});
        QVERIFY(edit);
        const auto* r = static_cast<TWRectObject*>(edit);
        QCOMPARE(r->Bounds(), QRect(50, 100, 150, 20));
        QCOMPARE(edit->WName, QStringLiteral("Eingabefeld1"));
        QCOMPARE(page->ActPageComponent, edit);
        QCOMPARE(Inspector().ShownObject(), edit);
        QCOMPARE(Inspector().ValueOf(oiiName), QStringLiteral("Eingabefeld1"));
        // The wide frame leaves 6 pixels around the control.
        QCOMPARE(s.ClaspBounds, QRect(44, 94, 162, 32));
        QCOMPARE(page->MouseMode, mmNone);
    }

    void hitZones_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<TMouseMode>("mode");
        QTest::addColumn<TResizeDirection>("dir");
        // Frame 100 x 40.
        QTest::newRow("left edge middle") << QPoint(4, 20) << mmResize << rdLeft;
        QTest::newRow("10 from the left") << QPoint(10, 20) << mmMove << rdTop;
        QTest::newRow("top left") << QPoint(2, 2) << mmResize << rdTopLeft;
        QTest::newRow("bottom right") << QPoint(97, 37) << mmResize << rdBottomRight;
        QTest::newRow("top middle") << QPoint(50, 3) << mmResize << rdTop;
        QTest::newRow("top off middle") << QPoint(60, 3) << mmMove << rdTop;
        QTest::newRow("bottom middle") << QPoint(49, 36) << mmResize << rdBottom;
        QTest::newRow("left edge off middle") << QPoint(3, 10) << mmMove << rdTop;
    }
    void hitZones()
    {
        QFETCH(QPoint, point);
        QFETCH(TMouseMode, mode);
        QFETCH(TResizeDirection, dir);
        TMouseMode m = mmNone;
        TResizeDirection d = rdTop;
        TDesignSurface::HitTest(point, QSize(100, 40), m, d);
        QCOMPARE(m, mode);
        if (mode == mmResize)
            QCOMPARE(d, dir);
    }

    void moveAndResizeWithTheFrame()
    {
        TDesignSurface s(page);
        auto* label = static_cast<TWLabel*>(drag(s, wotLabel, {100, 100}, {180, 120}));
        QCOMPARE(s.ClaspBounds, label->Bounds());  // tight frame
        dragFrame(s, {40, 10}, {15, -5});
        QCOMPARE(label->Bounds(), QRect(115, 95, 80, 20));
        QCOMPARE(Inspector().ValueOf(oiiLeft), QStringLiteral("115"));
        // Bottom-right grip, 10 wider and 5 higher; the frame stays tight.
        dragFrame(s, {78, 18}, {10, 5});
        QCOMPARE(label->Bounds(), QRect(115, 95, 90, 25));
        QCOMPARE(s.ClaspBounds, label->Bounds());
        QVERIFY(page->Modified);
    }

    void resizingPastTheOppositeEdgeTurnsTheSizePositive()
    {
        TDesignSurface s(page);
        auto* edit = static_cast<TWEdit*>(drag(s, wotEdit, {100, 100}, {200, 110}));
        QCOMPARE(s.ClaspBounds, QRect(94, 94, 112, 22));
        // Press the bottom grip and drag it 20 pixels above the former top.
        // The frame (top 94, height 22) ends up 20 high above its former top.
        dragFrame(s, {56, 19}, {0, -42});
        QCOMPARE(s.ClaspBounds, QRect(94, 74, 112, 20));
        QCOMPARE(edit->WTop, 80);
        QCOMPARE(edit->WHeight, 8);
        QCOMPARE(s.ClaspBounds.adjusted(6, 6, -6, -6), edit->Bounds());
    }

    void templateCopiesCannotBeSelected()
    {
        TWHTMLTemplate* tpl = qmtest::AddTemplate("Vorlage1");
        page->WTemplateName = "Vorlage1";
        tpl->CreateComponent(wotLabel, tpl, 0, 0, 50, 20, false);
        TDesignSurface s(page);
        TWPageObject* own = drag(s, wotButton, {100, 100}, {160, 130});
        s.WOClick(page->GetPageComponent("Vorlage1_Textfeld1"));
        QCOMPARE(page->ActPageComponent, own);
    }

    void drawingInsideAFormOfATemplate()
    {
        TWHTMLTemplate* tpl = qmtest::AddTemplate("Vorlage1");
        TWHTMLPage* dependent = qmtest::AddPage("Seite2", "Vorlage1");
        Project().ActPageObject = tpl;
        tpl->ActPageComponent = tpl;
        TDesignSurface s(tpl);
        auto* form = drag(s, wotForm, {10, 10}, {310, 210});
        QCOMPARE(s.ActiveContainer(), form);  // a new form becomes the active container
        auto* label = drag(s, wotLabel, {20, 20}, {80, 40});
        QCOMPARE(label->Parent, form);
        auto* copy = dependent->GetPageComponent("Vorlage1_Textfeld1");
        QVERIFY(copy && copy->IsFromTemplate);
        QCOMPARE(copy->Parent, dependent->GetPageComponent("Vorlage1_Formular1"));
        // A click on the empty surface goes back to the page as container.
        s.PageDesktopClick();
        QCOMPARE(s.ActiveContainer(), tpl);
        QCOMPARE(Inspector().ShownObject(), tpl);
    }

    void gripColours()
    {
        TDesignSurface s(page);
        auto* label = static_cast<TWLabel*>(drag(s, wotLabel, {10, 10}, {60, 30}));
        QCOMPARE(s.GripColor(), clBlack);
        label->WBackgroundColor = clBlack;
        QCOMPARE(s.GripColor(), clRed);
        page->WBGColor = clRed;
        QCOMPARE(s.GripColor(), clSilver);
        label->WBackgroundColor = clCream;
        QCOMPARE(s.GripColor(), clBlack);
        QVERIFY(!s.ClaspFillsGrey());  // tight frames are not filled
        drag(s, wotEdit, {100, 100}, {200, 120});
        QVERIFY(s.ClaspFillsGrey());
    }
};

QM_TEST_MAIN(TestDesignSurface)
#include "tst_designsurface.moc"

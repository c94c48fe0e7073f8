/*
 * Drives the design surface that draws, selects, moves, resizes, nudges and deletes page
 * components, by calling its mouse and key handlers directly. The helper drag arms a palette kind
 * and presses, moves and releases on the active container. The helper dragFrame does the same on
 * the grip frame. init gives every test an empty page that is the project's active page and its
 * own active component and container. Results are read from component bounds, the frame
 * ClaspBounds, the inspector's shown object and values, and the page's undo stack, where one
 * gesture must add exactly one step.
 */
#include "testsupport.h"

#include "model/formcomponents.h"
#include "base/helpers.h"
#include "model/inspector.h"
#include "model/textcomponents.h"
#include "pages/designsurface.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "pages/undo.h"

#include <QUndoStack>

// Declared as metatypes so both enums can serve as QTest data columns and be compared with
// QCOMPARE.
Q_DECLARE_METATYPE(TMouseMode)
Q_DECLARE_METATYPE(TResizeDirection)

class TestDesignSurface : public QObject {
    Q_OBJECT

    TWHTMLPage* page = nullptr;

    // Drags on the active container from a to b with the given kind armed.
    TWPageObject* drag(TDesignSurface& s, TWebObjectType kind, QPoint a, QPoint b)
    {
        // Arming the palette makes the next container drag draw this kind. The return value is
        // what ContainerMouseUp gives: the new component, or null when the gesture created
        // nothing.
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
        // The move point is p + delta, less any shift of the frame since the press, because the
        // grabbing widget reports positions relative to where the frame is at that moment.
        s.ClaspMouseMove(p + delta - (s.ClaspBounds.topLeft() - origin));
        s.ClaspMouseUp(false);
    }

private Q_SLOTS:
    void init()
    {
        qmtest::InstallFakeHost();
        qmtest::ResetProject();
        page = qmtest::AddPage("Seite1");
        // With the page as its own active component and container, every drag in a test draws on
        // the page itself unless a test changes the container.
        Project().ActPageObject = page;
        page->ActPageComponent = page;
        page->ActContainerComponent = page;
    }

    void dragCreatesAndClickDoesNot()
    {
        TDesignSurface s(page);
        // A drag of 4 by 3 pixels is too short to create anything; see clicksWithJitterAndDrags
        // for where the limit lies.
        QVERIFY(!drag(s, wotLabel, {10, 10}, {14, 13}));
        QVERIFY(page->PageComponents.isEmpty());
        // A drag up and to the left is normalised. From (200,120) to (50,100) it gives left 50,
        // top 100, width 150 and height 20. The new edit becomes the active component and the
        // inspector shows it under its first generated name.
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
        // Release ends the gesture, so the page's mouse mode is back to mmNone.
        QCOMPARE(page->MouseMode, mmNone);
    }

    void hitZones_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<TMouseMode>("mode");
        QTest::addColumn<TResizeDirection>("dir");
        // Frame 100 x 40.
        QTest::newRow("left edge middle") << QPoint(4, 20) << mmResize << rdLeft;
        // As the rows show, grips sit within a few pixels of the frame's edges: (4,20) resizes
        // from the left but (10,20) moves. Side grips exist only around the middle of a side:
        // (50,3) and (49,36) resize, while (60,3) and (3,10) move. Corners resize diagonally.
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
        // HitTest is static and takes a point relative to a frame of the given size, writing mode
        // and direction into m and d. The direction is checked only for resizes.
        TDesignSurface::HitTest(point, QSize(100, 40), m, d);
        QCOMPARE(m, mode);
        if (mode == mmResize)
            QCOMPARE(d, dir);
    }

    void moveAndResizeWithTheFrame()
    {
        TDesignSurface s(page);
        // A label has a tight frame: the drag from (100,100) to (180,120) gives 80 x 20, and
        // ClaspBounds equals those bounds.
        auto* label = static_cast<TWLabel*>(drag(s, wotLabel, {100, 100}, {180, 120}));
        QCOMPARE(s.ClaspBounds, label->Bounds());  // tight frame
        // A press at (40,10) is deep inside the frame, so it moves. A shift of (15,-5) takes the
        // top left from (100,100) to (115,95) and keeps the size; the inspector's Left row
        // follows.
        dragFrame(s, {40, 10}, {15, -5});
        QCOMPARE(label->Bounds(), QRect(115, 95, 80, 20));
        QCOMPARE(Inspector().ValueOf(oiiLeft), QStringLiteral("115"));
        // Bottom-right grip, 10 wider and 5 higher; the frame stays tight.
        dragFrame(s, {78, 18}, {10, 5});
        // The right and bottom edges moved while left and top stayed, so 80 x 20 became 90 x 25.
        QCOMPARE(label->Bounds(), QRect(115, 95, 90, 25));
        QCOMPARE(s.ClaspBounds, label->Bounds());
        QVERIFY(page->Modified);
    }

    void resizingPastTheOppositeEdgeTurnsTheSizePositive()
    {
        TDesignSurface s(page);
        // An edit has a wide frame. Its drag gives bounds 100,100 100 x 10, and the frame adds 6
        // pixels on each side: 94,94 112 x 22.
        auto* edit = static_cast<TWEdit*>(drag(s, wotEdit, {100, 100}, {200, 110}));
        QCOMPARE(s.ClaspBounds, QRect(94, 94, 112, 22));
        // Press the bottom grip and drag it 20 pixels above the former top.
        // The frame (top 94, height 22) ends up 20 high above its former top.
        dragFrame(s, {56, 19}, {0, -42});
        // The frame's bottom was at 94 + 22 = 116. Moving it by -42 puts it at 74, above the top
        // at 94, so the frame flips to top 74 with height 94 - 74 = 20. The control keeps 6 pixels
        // inside that frame: top 80, height 20 - 12 = 8.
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
        // The click on the copy that the page holds from its template is ignored, so the button
        // drawn last stays the active component.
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
        // The label drawn next therefore gets the form as parent, and the dependent page receives
        // copies of both, with the label's copy inside the form's copy.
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

    void clicksWithJitterAndDrags_data()
    {
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<bool>("armed");
        QTest::addColumn<bool>("creates");
        // Pressed at (300, 300) on the empty page while a label is selected.
        QTest::newRow("still") << QPoint(300, 300) << false << false;
        // Pressed at (300,300): releases 3 or 4 pixels away, even 4 both ways, count as clicks
        // even with the palette armed, while 5 pixels in x creates when armed. Unarmed, the same
        // move is a band over empty space, since the label lies at 10..60, 10..30.
        QTest::newRow("3 pixels of jitter") << QPoint(303, 297) << true << false;
        QTest::newRow("4 pixels both ways") << QPoint(304, 304) << true << false;
        QTest::newRow("5 pixels armed") << QPoint(305, 300) << true << true;
        QTest::newRow("5 pixels, nothing armed") << QPoint(305, 300) << false << false;
    }
    void clicksWithJitterAndDrags()
    {
        QFETCH(QPoint, release);
        QFETCH(bool, armed);
        QFETCH(bool, creates);
        TDesignSurface s(page);
        drag(s, wotLabel, {10, 10}, {60, 30});
        QVERIFY(!Palette().Armed);  // drawing releases the palette
        Palette().Armed = armed;
        s.ContainerMouseDown({300, 300});
        TWPageObject* created = s.ContainerMouseUp(release);
        QCOMPARE(created != nullptr, creates);
        if (!creates) {
            // A click, or a band that touches nothing, selects the page.
            QCOMPARE(Inspector().ShownObject(), page);
            QVERIFY(s.Selection().isEmpty());
        }
    }

    void shiftClickAndBandSelect()
    {
        TDesignSurface s(page);
        TWPageObject* a = drag(s, wotLabel, {10, 10}, {60, 30});
        TWPageObject* b = drag(s, wotButton, {100, 10}, {160, 40});
        TWPageObject* c = drag(s, wotEdit, {10, 100}, {110, 120});
        // After three drags only the last one drawn is selected. Shift+clicks then append in click
        // order, while the inspector keeps showing the first one selected.
        QCOMPARE(s.Selection(), QList<TWPageObject*>{c});
        s.WOClick(a, true);
        s.WOClick(b, true);
        QCOMPARE(s.Selection(), (QList<TWPageObject*>{c, a, b}));
        QCOMPARE(Inspector().ShownObject(), c);  // the first one selected
        QCOMPARE(SelectedComponents(page), s.Selection());
        // Shift+click on a selected one takes it out; on the first, the next is shown.
        s.WOClick(c, true);
        QCOMPARE(s.Selection(), (QList<TWPageObject*>{a, b}));
        QCOMPARE(Inspector().ShownObject(), a);
        // A plain click selects one only.
        s.WOClick(b);
        QCOMPARE(s.Selection(), QList<TWPageObject*>{b});

        // The band selects what it touches, in the page's order; with Shift it adds.
        s.ContainerMouseDown({0, 0});
        // The band from (0,0) to (70,50) touches a, which spans 10..60 and 10..30, but not b,
        // which starts at 100.
        s.ContainerMouseMove({70, 50});
        QVERIFY(s.RubberBandVisible);
        s.ContainerMouseUp({70, 50});
        QCOMPARE(s.Selection(), QList<TWPageObject*>{a});
        s.ContainerMouseDown({5, 200});
        // This band is drawn upward, from (5,200) to (30,110), and still touches c at 10..110,
        // 100..120. With Shift, c is added after a.
        s.ContainerMouseUp({30, 110}, true);
        QCOMPARE(s.Selection(), (QList<TWPageObject*>{a, c}));
        // Deleting one of them leaves the rest selected.
        delete c;
        QCOMPARE(s.Selection(), QList<TWPageObject*>{a});
    }

    void templateCopiesAndOtherContainersStayOutOfTheSelection()
    {
        TWHTMLTemplate* tpl = qmtest::AddTemplate("Vorlage1");
        TWHTMLPage* dep = qmtest::AddPage("Seite2", "Vorlage1");
        tpl->CreateComponent(wotLabel, tpl, 0, 0, 50, 20, false);
        TWPageObject* copy = dep->GetPageComponent("Vorlage1_Textfeld1");
        QVERIFY(copy);
        Project().ActPageObject = dep;
        dep->ActPageComponent = dep;
        TDesignSurface s(dep);
        TWPageObject* form = drag(s, wotForm, {100, 100}, {300, 300});
        TWPageObject* inner = drag(s, wotLabel, {10, 10}, {60, 30});
        TWPageObject* own = dep->CreateComponent(wotButton, dep, 400, 0, 50, 20, false);
        // SetSelection drops the copy from the template and the label inside the form, which is
        // another container, and keeps the rest in the order given.
        s.SetSelection({own, copy, inner, form});
        QCOMPARE(s.Selection(), (QList<TWPageObject*>{own, form}));
        s.PageDesktopClick();
        s.ContainerMouseDown({0, 0});
        s.ContainerMouseUp({500, 500});
        // A band over the whole page selects in the page's order, so the form, drawn before the
        // button was created, comes first; the copy and the nested label stay out.
        QCOMPARE(s.Selection(), (QList<TWPageObject*>{form, own}));
    }

    void selectionMovesTogetherInOneStep()
    {
        TDesignSurface s(page);
        auto* a = static_cast<TWLabel*>(drag(s, wotLabel, {10, 10}, {60, 30}));
        auto* b = static_cast<TWButton*>(drag(s, wotButton, {100, 100}, {160, 130}));
        // The selection is b, drawn last, plus a added with Shift. The frame and the inspector
        // stay on b, the first one selected.
        s.WOClick(a, true);
        QUndoStack* stack = UndoStackOf(page);
        const int steps = stack->count();
        // Pressed on the one that is not in the frame, dragged in two moves.
        QVERIFY(s.ComponentMouseDown(a, {5, 5}, false));
        QCOMPARE(page->MouseMode, mmMove);
        // Positions are relative to the control where it is at each moment.
        s.ComponentMouseMove(a, {25, 15}, false);
        // Each point is relative to a where it is at that moment. The first move shifts by
        // (20,10), putting a at (30,20); the second point (15,25) shifts by (10,20) more, so both
        // components move by (30,30) in total. Undo restores both positions in one step.
        s.ComponentMouseMove(a, {15, 25}, false);
        s.ClaspMouseUp(false);
        QCOMPARE(a->Bounds(), QRect(40, 40, 50, 20));
        QCOMPARE(b->Bounds(), QRect(130, 130, 60, 30));
        QCOMPARE(s.ClaspBounds, b->Bounds().adjusted(-6, -6, 6, 6));
        QCOMPARE(Inspector().ValueOf(oiiLeft), QStringLiteral("130"));
        QCOMPARE(stack->count(), steps + 1);
        QCOMPARE(stack->text(stack->count() - 1), QStringLiteral("Verschieben von 2 Komponenten"));
        stack->undo();
        QCOMPARE(a->Bounds(), QRect(10, 10, 50, 20));
        QCOMPARE(b->Bounds(), QRect(100, 100, 60, 30));
    }

    void keysMoveTheSelection()
    {
        TWHTMLTemplate* tpl = qmtest::AddTemplate("Vorlage1");
        TWHTMLPage* dependent = qmtest::AddPage("Seite2", "Vorlage1");
        Project().ActPageObject = tpl;
        tpl->ActPageComponent = tpl;
        TDesignSurface s(tpl);
        TWPageObject* a = drag(s, wotLabel, {10, 10}, {60, 30});
        TWPageObject* b = drag(s, wotButton, {100, 100}, {160, 130});
        auto* copy = static_cast<TWPosPageObject*>(dependent->GetPageComponent("Vorlage1_Textfeld1"));
        QUndoStack* stack = UndoStackOf(tpl);
        const int steps = stack->count();
        s.SetSelection({a, b});
        // A series of nudges is one step.
        QVERIFY(s.MoveSelectionBy(1, 0));
        QVERIFY(s.MoveSelectionBy(1, 0));
        QVERIFY(s.MoveSelectionBy(0, 10));
        QCOMPARE(static_cast<TWPosPageObject*>(a)->Bounds().topLeft(), QPoint(12, 20));
        QCOMPARE(static_cast<TWPosPageObject*>(b)->Bounds().topLeft(), QPoint(102, 110));
        QCOMPARE(copy->Bounds().topLeft(), QPoint(12, 20));  // copies follow
        QCOMPARE(Inspector().ValueOf(oiiTop), QStringLiteral("20"));
        QCOMPARE(stack->count(), steps + 1);
        stack->undo();
        QCOMPARE(static_cast<TWPosPageObject*>(a)->Bounds().topLeft(), QPoint(10, 10));
        QCOMPARE(static_cast<TWPosPageObject*>(b)->Bounds().topLeft(), QPoint(100, 100));
        QCOMPARE(copy->Bounds().topLeft(), QPoint(10, 10));
        stack->redo();
        // Another selection starts another step.
        s.WOClick(a);
        s.MoveSelectionBy(-1, 0);
        QCOMPARE(stack->count(), steps + 2);
        // Nothing selected: the keys are not the surface's.
        s.PageDesktopClick();
        // With nothing selected, MoveSelectionBy returns false, telling the caller that the key
        // was not handled.
        QVERIFY(!s.MoveSelectionBy(1, 0));
    }

    void deletingTheSelectionIsOneStep()
    {
        TDesignSurface s(page);
        TWPageObject* a = drag(s, wotLabel, {10, 10}, {60, 30});
        TWPageObject* b = drag(s, wotButton, {100, 100}, {160, 130});
        TWPageObject* c = drag(s, wotEdit, {200, 100}, {260, 120});
        s.SetSelection({c, a});
        QUndoStack* stack = UndoStackOf(page);
        const int steps = stack->count();
        // Two components go in one step, named by their count. The inspector falls back to the
        // page.
        s.DeleteSelection();
        QCOMPARE(page->PageComponents, QList<TWPageObject*>{b});
        QCOMPARE(Inspector().ShownObject(), page);
        QCOMPARE(stack->count(), steps + 1);
        QCOMPARE(stack->text(stack->count() - 1), QStringLiteral("Löschen von 2 Komponenten"));
        stack->undo();
        QStringList names;
        for (const TWPageObject* comp : page->IncludedComponents)
            names.append(comp->WName);
        // Undo puts them back in their original page order, not in the selection order (c, a).
        QCOMPARE(names, (QStringList{"Textfeld1", "Schaltflaeche1", "Eingabefeld1"}));
    }

    void snapGuides_data()
    {
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<int>("lines");
        // Target: 100,100 100x50 (x lines 100, 150, 200; y lines 100, 125, 150); page edges 0.
        QTest::newRow("left edge 4 away") << QRect(104, 300, 30, 20) << QPoint(-4, 0) << 1;
        QTest::newRow("left edge 5 away") << QRect(105, 300, 30, 20) << QPoint(0, 0) << 0;
        QTest::newRow("right to left edge") << QRect(68, 300, 30, 20) << QPoint(2, 0) << 1;
        // The box's centre is at x 149 and y 123, so it snaps by +1 to 150 and by +2 to 125,
        // showing one line per direction.
        QTest::newRow("centres both ways") << QRect(134, 113, 30, 20) << QPoint(1, 2) << 2;
        // The box spans 196..206 with its centre at 201. Its left edge is 4 from 200, its right
        // edge 6 away and its centre 1 away, so the centre wins with -1.
        QTest::newRow("nearest wins") << QRect(196, 300, 10, 10) << QPoint(-1, 0) << 1;
        QTest::newRow("page edges") << QRect(3, 2, 30, 20) << QPoint(-3, -2) << 2;
    }
    void snapGuides()
    {
        QFETCH(QRect, box);
        QFETCH(QPoint, offset);
        QFETCH(int, lines);
        TSnapGuides g;
        // AddTarget takes a rectangle's edge and centre lines; the two AddLine calls add the page
        // edges at 0, one per direction.
        g.AddTarget(QRect(100, 100, 100, 50));
        g.AddLine(true, 0);
        g.AddLine(false, 0);
        QList<TGuideLine> shown;
        QCOMPARE(g.SnapMove(box, &shown), offset);
        QCOMPARE(shown.size(), lines);
    }

    void dragSnapsToAnotherComponent()
    {
        TDesignSurface s(page);
        auto* other = static_cast<TWButton*>(drag(s, wotButton, {200, 50}, {300, 80}));
        auto* label = static_cast<TWLabel*>(drag(s, wotLabel, {20, 200}, {60, 220}));
        // Dragged so that its left edge ends 3 pixels right of the button's.
        s.ClaspMouseDown(false, {10, 10});
        // The label at 20,200 is moved by (183,-50), so its left edge would be at 203, 3 pixels
        // right of the button's left at 200. It snaps to 200 and ends at top 150. The single
        // vertical guide runs from the button's top at 50 to the label's bottom at 170, and it is
        // gone after release.
        s.ClaspMouseMove({10 + 183, 10 - 50});
        QCOMPARE(label->WLeft, 200);
        QCOMPARE(s.GuideLines.size(), 1);
        const TGuideLine line = s.GuideLines.first();
        QVERIFY(line.Vertical);
        QCOMPARE(line.Pos, 200);
        QCOMPARE(line.From, 50);   // from the button's top
        QCOMPARE(line.To, 170);    // to the label's bottom
        s.ClaspMouseUp(false);
        QVERIFY(s.GuideLines.isEmpty());
        QCOMPARE(label->Bounds(), QRect(200, 150, 40, 20));
        // With the guides off (Alt) it lands where the pointer says.
        s.ClaspMouseDown(false, {10, 10});
        // The extra false argument turns the guides off, so the 3-pixel move lands at 203 without
        // snapping.
        s.ClaspMouseMove({10 + 3, 10}, false);
        s.ClaspMouseUp(false);
        QCOMPARE(label->WLeft, 203);
        // A resize snaps the edge that moves: the right edge to the button's right.
        s.ClaspMouseDown(false, {39, 10});
        // The press at (39,10) is at the right edge of the 40-wide label, so this resizes. The
        // right edge at 243 moves by 55 to 298, then snaps to the button's right at 300, so the
        // width becomes 97. The button itself is untouched.
        s.ClaspMouseMove({39 + 55, 10});
        s.ClaspMouseUp(false);
        QCOMPARE(label->Bounds(), QRect(203, 150, 97, 20));
        QCOMPARE(other->Bounds(), QRect(200, 50, 100, 30));
    }

    void pressInsideTheEdgeOfASelectedControlMovesIt_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<bool>("band");
        // A control of 100 x 40.
        QTest::newRow("4 inside the left edge") << QPoint(4, 20) << true;
        QTest::newRow("inside the bottom edge") << QPoint(50, 35) << true;
        QTest::newRow("deeper") << QPoint(10, 20) << false;
    }
    void pressInsideTheEdgeOfASelectedControlMovesIt()
    {
        QFETCH(QPoint, press);
        QFETCH(bool, band);
        QCOMPARE(TDesignSurface::InEdgeBand(QSize(100, 40), press), band);
        // 10 pixels inside the frame of a table (4 inside the control) start a move.
        TDesignSurface s(page);
        auto* table = static_cast<TWRectObject*>(drag(s, wotTable, {100, 100}, {200, 140}));
        // The table's drag gives exactly 100 x 40. Even a press in the edge band starts a move,
        // not a resize, and a move of 30 takes its left from 100 to 130.
        QVERIFY(s.ComponentMouseDown(table, press, false));
        QCOMPARE(page->MouseMode, mmMove);
        s.ComponentMouseMove(table, press + QPoint(30, 0), false);
        s.ClaspMouseUp(false);
        QCOMPARE(table->WLeft, 130);
    }

    void gripColours()
    {
        TDesignSurface s(page);
        auto* label = static_cast<TWLabel*>(drag(s, wotLabel, {10, 10}, {60, 30}));
        QCOMPARE(s.GripColor(), clBlack);
        label->WBackgroundColor = clBlack;
        // The grips start black. They turn red once the control's background is black, turn silver
        // once the page background is red as well, and go back to black on a cream control.
        QCOMPARE(s.GripColor(), clRed);
        page->WBGColor = clRed;
        QCOMPARE(s.GripColor(), clSilver);
        label->WBackgroundColor = clCream;
        QCOMPARE(s.GripColor(), clBlack);
        // The label's tight frame is not filled; the edit drawn next has a wide frame, which is
        // filled grey.
        QVERIFY(!s.ClaspFillsGrey());  // tight frames are not filled
        drag(s, wotEdit, {100, 100}, {200, 120});
        QVERIFY(s.ClaspFillsGrey());
    }
};

QM_TEST_MAIN(TestDesignSurface)
#include "tst_designsurface.moc"

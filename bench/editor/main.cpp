// Showing a page of 500 components, dragging one across it and dragging a
// selection of 100 of them with the guides on, against a plain widget holding
// 500 labels (created, shown, painted, one of them moved, 100 of them moved).

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <cstdio>

#include "app/doctab.h"
#include "app/editorwindow.h"
#include "app/views.h"
#include "model/formcomponents.h"
#include "model/textcomponents.h"
#include "pages/designsurface.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"

namespace {
// Each round creates this many widgets or components, laid out 20 to a row at a pitch of 78 × 46
// px; index 499 sits at (1482, 1104) and ends at (1556, 1144), inside Area.
constexpr int Components = 500;
// Each drag runs this many move-and-paint steps, so a drag figure covers 200 repaints.
constexpr int Steps = 200;
constexpr int Selected = 100;
const QSize Area(1600, 1200);

// Wall-clock milliseconds of one round, one field per phase; main keeps the minimum of each field
// over the rounds.
struct Figures {
    double show = 0;
    double drag = 0;
    double group = 0;  // the selection of 100
};

// repaint() paints at once, and processEvents() then delivers whatever the moves and the paint
// queued, so each step's time includes both.
void paintNow(QWidget* w)
{
    w->repaint();
    QApplication::processEvents();
}

// The timer starts before the labels are created, so show here counts creating 500 QLabels as well
// as showing and painting them.
Figures floorRun()
{
    Figures f;
    QElapsedTimer t;
    t.start();
    auto* top = new QWidget;
    top->resize(Area);
    QList<QLabel*> labels;
    for (int i = 0; i < Components; ++i) {
        auto* l = new QLabel(QStringLiteral("Textfeld%1").arg(i + 1), top);
        l->setGeometry((i % 20) * 78, (i / 20) * 46, 74, 40);
        // Each label fills its background and so paints an opaque rectangle.
        l->setAutoFillBackground(true);
        labels.append(l);
    }
    top->show();
    paintNow(top);
    f.show = t.nsecsElapsed() / 1e6;
    t.restart();
    // Index 250 lies in the middle of the grid; step s puts it at (10 + 7s, 10 + 5s), so step 199
    // ends at (1403, 1005).
    QLabel* moving = labels[Components / 2];
    for (int s = 0; s < Steps; ++s) {
        moving->move(10 + s * 7, 10 + s * 5);
        paintNow(top);
    }
    f.drag = t.nsecsElapsed() / 1e6;
    t.restart();
    // Start positions are taken first so that each step offsets from them: step s shifts every
    // selected label by (3s, 2s), and step 199 by (597, 398).
    QList<QPoint> origins;
    for (int i = 0; i < Selected; ++i)
        origins.append(labels[i]->pos());
    for (int s = 0; s < Steps; ++s) {
        for (int i = 0; i < Selected; ++i)
            labels[i]->move(origins[i] + QPoint(s * 3, s * 2));
        paintNow(top);
    }
    f.group = t.nsecsElapsed() / 1e6;
    // Deleting the parent deletes its labels too, so nothing carries into the next round.
    delete top;
    return f;
}

// Builds a new page in the project, then times showing it and two drags through the page's design
// surface; the same editor window serves every round.
Figures editorRun(TfmEditor& editor)
{
    Figures f;
    TPrjInfo& prj = Project();
    auto* page = new TWHTMLPage;
    prj.PageList.append(page);
    prj.PageInfoList.Add(page->WName, QString(), std::make_unique<TPageInfo>());
    for (int i = 0; i < Components; ++i) {
        // i % 5 picks edit, button and check box for 0, 1 and 2, and label for both 3 and 4, so
        // two of every five are labels.
        const TWebObjectType kind = i % 5 == 0 ? wotEdit : i % 5 == 1 ? wotButton : i % 5 == 2 ? wotCheckBox : wotLabel;
        page->CreateComponent(kind, page, (i % 20) * 78, (i / 20) * 46, 74, 40, false);
    }
    editor.resize(Area);
    editor.show();
    QElapsedTimer t;
    // Unlike floorRun, this timer starts after the components exist and the window is shown, so
    // show covers Show, FitToContent and one paint.
    t.start();
    page->Show(false);
    TDocTab* tab = TabOf(page);
    tab->PageDesktop->FitToContent();
    paintNow(&editor);
    f.show = t.nsecsElapsed() / 1e6;

    TDesignSurface& designer = tab->Designer;
    // Index 253 gives 253 % 5 == 3, which is a label.
    designer.WOClick(page->PageComponents[Components / 2 + 3]);  // a label
    t.restart();
    designer.ClaspMouseDown(false, {30, 20});
    for (int s = 0; s < Steps; ++s) {
        // Every move passes the same point, offset (7, 5) from the press at (30, 20).
        designer.ClaspMouseMove({30 + 7, 20 + 5});
        paintNow(tab->PageDesktop);
    }
    designer.ClaspMouseUp(false);
    paintNow(tab->PageDesktop);
    f.drag = t.nsecsElapsed() / 1e6;

    // The first 100 selected, dragged by the first of them, guides on.
    designer.SetSelection(page->PageComponents.mid(0, Selected));
    t.restart();
    designer.ClaspMouseDown(false, {30, 20});
    for (int s = 0; s < Steps; ++s) {
        designer.ClaspMouseMove({30 + 3, 20 + 2}, true);
        paintNow(tab->PageDesktop);
    }
    designer.ClaspMouseUp(false);
    paintNow(tab->PageDesktop);
    f.group = t.nsecsElapsed() / 1e6;
    // Runs at the end of each round, before the next round appends its own page.
    prj.Clear2();
    return f;
}
}  // namespace

int main(int argc, char** argv)
{
    // Without a display the benchmark runs offscreen, unless the caller has already chosen a
    // platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TAppViewFactory views;
    SetViewFactory(&views);
    TfmEditor editor;

    // 1e18 stands for no figure yet, so the first round always wins qMin; each field keeps its own
    // minimum, so the three bests may come from different rounds.
    Figures best{1e18, 1e18, 1e18}, bestFloor{1e18, 1e18, 1e18};
    for (int round = 0; round < 5; ++round) {
        const Figures fl = floorRun();
        const Figures ed = editorRun(editor);
        bestFloor.show = qMin(bestFloor.show, fl.show);
        bestFloor.drag = qMin(bestFloor.drag, fl.drag);
        best.show = qMin(best.show, ed.show);
        best.drag = qMin(best.drag, ed.drag);
        bestFloor.group = qMin(bestFloor.group, fl.group);
        best.group = qMin(best.group, ed.group);
    }
    std::printf("%d components, %d drag steps (best of 5)\n", Components, Steps);
    std::printf("show:  editor %8.1f ms   plain widget %8.1f ms   ratio %.2f\n", best.show, bestFloor.show,
                best.show / bestFloor.show);
    std::printf("drag:  editor %8.1f ms   plain widget %8.1f ms   ratio %.2f\n", best.drag, bestFloor.drag,
                best.drag / bestFloor.drag);
    std::printf("move %d selected, guides on:  editor %8.1f ms   plain widget %8.1f ms   ratio %.2f (target <= 3)\n",
                Selected, best.group, bestFloor.group, best.group / bestFloor.group);
    // Cleared while views is still in scope.
    SetViewFactory(nullptr);
    return 0;
}

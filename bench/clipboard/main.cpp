// Pasting a form with 200 fields into a shown page of 500 components,
// against two anchors of the same run: a plain widget of 500 labels that gets
// a frame with the same 200 plain controls (created, shown, painted), and
// reading the same form's records into a shown page of 500 the way a page
// file is loaded, then showing its controls.

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <cstdio>

#include "app/doctab.h"
#include "app/editorwindow.h"
#include "app/views.h"
#include "base/host.h"
#include "base/tjson.h"
#include "model/formcomponents.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "pages/records.h"
#include "persist/clipboard.h"

namespace {
constexpr int Components = 500;
constexpr int Fields = 200;
constexpr int Rounds = 7;
const QSize Area(1600, 1200);

// Handles what is pending and paints the whole window into an image: a
// repaint() of the offscreen window right after new children were shown does
// not reliably paint them, which would leave the anchor without its paint.
void paintNow(QWidget* w)
{
    QApplication::processEvents();
    (void)w->grab();
}

TWHTMLPage* newPage(const QString& name)
{
    TPrjInfo& prj = Project();
    auto* page = new TWHTMLPage;
    page->WName = name;
    prj.PageList.append(page);
    prj.PageInfoList.Add(page->WName, QString(), std::make_unique<TPageInfo>());
    return page;
}

void fill(TWHTMLPage* page)
{
    for (int i = 0; i < Components; ++i) {
        const TWebObjectType kind = i % 5 == 0 ? wotEdit : i % 5 == 1 ? wotButton : i % 5 == 2 ? wotCheckBox : wotLabel;
        page->CreateComponent(kind, page, (i % 20) * 78, (i / 20) * 46, 74, 40, false);
    }
}

// Puts a form of 200 fields on the clipboard (copied from a page of its own).
void copyForm()
{
    TWHTMLPage* source = newPage(QStringLiteral("Quelle"));
    TWPageObject* form = source->CreateComponent(wotForm, source, 10, 10, 1500, 1100, false);
    for (int i = 0; i < Fields; ++i) {
        const TWebObjectType kind = i % 3 == 0 ? wotLabel : i % 3 == 1 ? wotEdit : wotCheckBox;
        source->CreateComponent(kind, form, (i % 10) * 140 + 5, (i / 10) * 50 + 5, 130, 40, false);
    }
    CopyComponents({form});
}

double floorRun()
{
    auto* top = new QWidget;
    top->resize(Area);
    for (int i = 0; i < Components; ++i) {
        auto* l = new QLabel(QStringLiteral("Textfeld%1").arg(i + 1), top);
        l->setGeometry((i % 20) * 78, (i / 20) * 46, 74, 40);
        l->setAutoFillBackground(true);
    }
    top->show();
    paintNow(top);
    QElapsedTimer t;
    t.start();
    auto* frame = new QFrame(top);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(10, 10, 1500, 1100);
    for (int i = 0; i < Fields; ++i) {
        QWidget* w = i % 3 == 0 ? static_cast<QWidget*>(new QLabel(QStringLiteral("Feld%1").arg(i + 1), frame))
                     : i % 3 == 1 ? static_cast<QWidget*>(new QLineEdit(QStringLiteral("Feld%1").arg(i + 1), frame))
                                  : new QCheckBox(QStringLiteral("Feld%1").arg(i + 1), frame);
        w->setGeometry((i % 10) * 140 + 5, (i / 10) * 50 + 5, 130, 40);
        w->setAutoFillBackground(true);
    }
    frame->show();
    paintNow(top);
    const double ms = t.nsecsElapsed() / 1e6;
    delete top;
    return ms;
}

// A page of 500 components shown in the editor's tab, painted.
TDocTab* shownPage(TfmEditor& editor, const QString& name)
{
    TWHTMLPage* page = newPage(name);
    fill(page);
    page->Show(false);
    TDocTab* tab = TabOf(page);
    tab->PageDesktop->FitToContent();
    paintNow(&editor);
    return tab;
}

// Reads the clipboard's form as a page file's records are read into a shown
// page, and shows the controls as opening a page does.
double recordRun(TfmEditor& editor)
{
    TDocTab* tab = shownPage(editor, QStringLiteral("Geladen"));
    TWHTMLWindow* page = tab->Doc;
    QElapsedTimer t;
    t.start();
    TJSON js;
    js.SetJSONString(Host().ClipboardText());
    TRecordReader reader(page);
    reader.ReadRecord(js, page);
    for (TWPageObject* comp : page->PageComponents.mid(0, Fields + 1))
        comp->Show(page->ContainerControl(comp->Parent));
    tab->PageDesktop->FitToContent();
    paintNow(&editor);
    return t.nsecsElapsed() / 1e6;
}

double pasteRun(TfmEditor& editor)
{
    const TWHTMLWindow* page = shownPage(editor, QStringLiteral("Ziel"))->Doc;
    QElapsedTimer t;
    t.start();
    editor.PasteComponents();
    paintNow(&editor);
    const double ms = t.nsecsElapsed() / 1e6;
    if (page->PageComponents.size() != Components + Fields + 1)
        std::printf("paste created %d components, not %d\n", int(page->PageComponents.size()) - Components,
                    Fields + 1);
    return ms;
}
}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    THeadlessHost host;
    SetHost(&host);
    TAppViewFactory views;
    SetViewFactory(&views);
    TfmEditor editor;
    editor.resize(Area);
    editor.show();

    double paste = 1e18, floor = 1e18, records = 1e18;
    for (int round = 0; round < Rounds; ++round) {
        copyForm();
        floor = qMin(floor, floorRun());
        records = qMin(records, recordRun(editor));
        paste = qMin(paste, pasteRun(editor));
        Project().Clear2();
    }
    std::printf("paste a form of %d fields into a shown page of %d components (best of %d)\n", Fields, Components, Rounds);
    std::printf("  plain widget (anchor):   %8.1f ms\n", floor);
    std::printf("  read as page records:    %8.1f ms   (anchor)\n", records);
    std::printf("  paste:                   %8.1f ms   ratio %.2f to the plain widget, %.2f to reading (target <= 3)\n",
                paste, paste / floor, paste / records);
    std::printf("  messages: %d\n", int(host.Messages.size()));
    SetViewFactory(nullptr);
    return 0;
}

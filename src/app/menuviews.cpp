#include "app/menuviews.h"

#include <QPainter>
#include <cmath>
#include <QWidget>

#include "app/icons.h"
#include "app/views.h"
#include "base/csstext.h"
#include "base/fonts.h"
#include "base/helpers.h"
#include "model/menus.h"

namespace {

// A menu's view paints itself from its component on every change.
template <typename C>
class TMenuViewBase : public TView<QWidget, C> {
public:
    using TView<QWidget, C>::TView;
    void Sync() override
    {
        this->SyncGeometry();
        this->setVisible(true);
        this->update();
    }
};

// The structure is invisible on the page: the editor shows its icon, 32 × 32.
class TMenuStructureView : public TMenuViewBase<TWMenuStructure> {
public:
    using TMenuViewBase::TMenuViewBase;
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xF4, 0xF4, 0xF4));
        p.setPen(QColor(0x99, 0x99, 0x99));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.drawPixmap(4, 4, PaletteIcon(Comp->WOType).pixmap(24, 24));
    }
};

// The menu as its page shows it: the entries' lines, the current page's
// entry in swapped colours, the horizontal menu's entries framed.
class TMenuView : public TMenuViewBase<TWMenu> {
public:
    using TMenuViewBase::TMenuViewBase;
    void Sync() override
    {
        // Worked out once per change: a data menu reads its records.
        FLook = Comp->PageLook();
        TMenuViewBase::Sync();
    }
    // The records of another page may have come since (its tab was opened).
    void showEvent(QShowEvent* e) override
    {
        FLook = Comp->PageLook();
        TMenuViewBase::showEvent(e);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor back = ToQColor(Comp->WBackgroundColor);
        const QColor text = ToQColor(Comp->WTextColor);
        p.fillRect(rect(), back);
        const TMenuLook& look = FLook;
        const QFont font = Comp->DesignFont();
        const int baseline = CSSBaseline(font, look.LineHeight);
        for (const TMenuLookItem& item : look.Items) {
            if (item.Selected)
                p.fillRect(item.Box, text);
            if (item.Framed) {
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::black);
                // The frame on whole pixels, as the browser snaps it.
                const int left = int(std::lround(item.Box.left()));
                const int right = int(std::lround(item.Box.left() + item.Box.width()));
                const int top = int(std::lround(item.Box.top()));
                const int bottom = int(std::lround(item.Box.top() + item.Box.height()));
                p.drawRect(QRect(left, top, right - left, 1));
                p.drawRect(QRect(left, bottom - 1, right - left, 1));
                p.drawRect(QRect(left, top, 1, bottom - top));
                p.drawRect(QRect(right - 1, top, 1, bottom - top));
            }
            p.setPen(item.Selected ? back : text);
            const double inset = item.Framed ? 11 : 0;
            const double top = item.Box.top() + (item.Framed ? 1 : 0);
            PaintCSSLine(p, item.Text, font, QPointF(item.Box.left() + inset, top + baseline));
        }
    }

private:
    TMenuLook FLook;
};

}  // namespace

TWidgetView* CreateMenuView(TWPageObject* component, QWidget* parent)
{
    switch (component->WOType) {
    case wotMenuStructure:
    case wotDataMenuStructure: return new TMenuStructureView(static_cast<TWMenuStructure*>(component), parent);
    case wotVerticalMenu:
    case wotHorizontalMenu:
    case wotBreadcrumbMenu: return new TMenuView(static_cast<TWMenu*>(component), parent);
    default: return nullptr;
    }
}

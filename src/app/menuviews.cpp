#include "app/menuviews.h"

#include <QPainter>
#include <QWidget>

#include "app/icons.h"
#include "app/views.h"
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

// The grid the menu's DrawMenuText lays out: columns, rows, merged cells.
class TMenuView : public TMenuViewBase<TWMenu> {
public:
    using TMenuViewBase::TMenuViewBase;
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), ToQColor(Comp->WBackgroundColor));
        const TMenuGrid g = Comp->DrawMenuText();
        p.setFont(Comp->DesignFont());
        QList<int> left{0};
        for (int w : g.ColumnWidths)
            left.append(left.last() + w);
        int top = 0;
        QList<int> tops;
        for (int h : g.RowHeights) {
            tops.append(top);
            top += h;
        }
        const QColor line(0xC0, 0xC0, 0xC0);
        for (const TMenuCell& cell : g.Cells) {
            const int last = qMin(cell.Column + cell.Span, int(g.ColumnWidths.size()));
            const QRect r(left[cell.Column], tops[cell.Row], left[last] - left[cell.Column],
                          g.RowHeights[cell.Row]);
            p.setPen(line);
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.setPen(ToQColor(Comp->WTextColor));
            // Top-aligned, as the rows are made of the font height plus a margin.
            const int flags = Qt::AlignLeft | Qt::AlignTop | (g.WordWrap ? Qt::TextWordWrap : 0);
            p.drawText(r.adjusted(2, 2, -2, 0), flags, cell.Text);
        }
    }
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

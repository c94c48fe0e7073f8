#pragma once
// The design-surface control of list boxes (plain and data): the page's list
// with its grey frame, entries one font line and a pixel high, the chosen
// entry shaded, group headings bold with their entries indented, a slim
// scroll bar when there are more entries than visible ones, and the closed
// drop-down when one entry is visible.

#include <QEvent>
#include <QListWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "app/controllook.h"
#include "app/views.h"
#include "base/csstext.h"
#include "base/fonts.h"
#include "base/helpers.h"
#include "model/formcomponents.h"

// Item data: Qt::UserRole true for a group heading, UserRole + 1 true for an
// entry inside a group.
class TPageListDelegate : public QStyledItemDelegate {
public:
    TPageListDelegate(const TWListBox* list, QObject* parent) : QStyledItemDelegate(parent), FList(list) {}
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(FList->WWidth, FList->ItemHeight());
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        p->save();
        QFont f = FList->DesignFont();
        f.setBold(index.data(Qt::UserRole).toBool());
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            p->fillRect(option.rect, look::SelectedEntry);
        p->setPen(selected ? look::SelectedText : ToQColor(FList->WTextColor));
        p->setFont(f);
        const int indent = index.data(Qt::UserRole + 1).toBool() ? 20 : 2;
        const int line = CSSLineHeight(f);
        p->drawText(QPointF(option.rect.left() + indent, option.rect.top() + CSSBaseline(f, line)),
                    index.data(Qt::DisplayRole).toString());
        p->restore();
    }

private:
    const TWListBox* FList;
};

template <typename C>
class TListControlView : public TView<QListWidget, C> {
public:
    TListControlView(C* comp, QWidget* parent) : TView<QListWidget, C>(comp, parent)
    {
        this->setItemDelegate(new TPageListDelegate(comp, this));
        this->setFrameShape(QFrame::NoFrame);
        this->setViewportMargins(1, 1, 1, 1);
        this->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        this->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        this->setUniformItemSizes(true);
    }

protected:
    bool event(QEvent* e) override
    {
        const bool done = this->QListWidget::event(e);
        if (e->type() == QEvent::Paint) {
            QPainter p(this);
            look::PaintFrame(p, this->rect());
        }
        return done;
    }
    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(this->viewport());
        if (this->Comp->IsDropDown()) {
            p.fillRect(this->viewport()->rect(), ToQColor(this->Comp->WBackgroundColor));
            QString shown;
            for (int i = 0; i < this->count(); ++i) {
                if (this->item(i)->data(Qt::UserRole).toBool())
                    continue;
                if (shown.isEmpty() || this->item(i)->isSelected()) {
                    shown = this->item(i)->text();
                    if (this->item(i)->isSelected())
                        break;
                }
            }
            p.translate(-1, -1);
            look::PaintDropDown(p, this->rect(), this->Comp->DesignFont(), shown, ToQColor(this->Comp->WTextColor));
            return;
        }
        p.end();
        this->QListWidget::paintEvent(e);
        QPainter bar(this->viewport());
        look::PaintScrollBar(bar, this->viewport()->rect(), this->count() * this->Comp->ItemHeight());
    }
};

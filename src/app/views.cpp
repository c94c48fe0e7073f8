/*
 * Builds the design surface's control for each kind of page component and routes the mouse on
 * those controls to the designer. Each view pairs a Qt widget with its component through TView and
 * copies the component's fields in Sync(). Painted views draw the page's look themselves with the
 * CSS text layout. The line edit, text area and table write typed text back to the component, and
 * a syncing flag keeps their own Sync() from echoing into the component. CreateView picks the view
 * by WOType, then installs one TDesignMouseFilter on the widget, its child widgets and a scroll
 * area's viewport; the filter turns presses, moves and releases into selecting, moving or drawing
 * into a container.
 */
#include "app/views.h"

#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "app/chartview.h"
#include "app/controllook.h"
#include "app/listviews.h"
#include "app/menuviews.h"
#include "app/datadialogs.h"
#include "app/dataviewwidgets.h"
#include "app/richtextviews.h"
#include "model/formcomponents.h"
#include "base/csstext.h"
#include "base/helpers.h"
#include "model/tablelayout.h"
#include "model/textcomponents.h"
#include "pages/designsurface.h"
#include "pages/htmlwindow.h"

// Sets both Window and Base, so plain widgets and text or item views (which paint Base) take the
// colour; without autoFillBackground a plain QWidget would not paint Window at all.
void SetViewBackground(QWidget* w, TColor color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ToQColor(color));
    pal.setColor(QPalette::Base, ToQColor(color));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// Three text roles, so labels, line edits and button-like widgets all take the same colour.
void SetViewTextColor(QWidget* w, TColor color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, ToQColor(color));
    pal.setColor(QPalette::Text, ToQColor(color));
    pal.setColor(QPalette::ButtonText, ToQColor(color));
    w->setPalette(pal);
}

namespace {

// Any alignment other than right-justify or center, including values not listed, maps to left.
Qt::Alignment hAlign(TAlignment a)
{
    switch (a) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

// ------------------------------------------------------------------ painted views

// A control that draws itself: syncing sets its frame and colours and repaints.
template <typename C, bool WithFont = true>
class TPaintedView : public TView<QWidget, C> {
public:
    using TView<QWidget, C>::TView;
    // WithFont false (TFormView) skips font and text colour in SyncCommon; update() repaints
    // because these views keep no child widgets that would redraw on their own.
    void Sync() override
    {
        this->SyncCommon(WithFont);
        this->update();
    }
};

class TLabelView : public TPaintedView<TWLabel> {
public:
    using TPaintedView::TPaintedView;
    void paintEvent(QPaintEvent*) override
    {
        // The lines as the page lays them out, at the label's vertical
        // position, cut off at the box.
        QPainter p(this);
        p.setPen(ToQColor(Comp->WTextColor));
        const QFont f = font();
        // Laid out at the widget's full width, wrapping only if the component asks for it, in the
        // component's horizontal alignment.
        const TCSSTextBlock block = LayoutCSSText(Comp->WText, f, width(), Comp->WWordWrap, Comp->WHAlign);
        PaintCSSText(p, block, f, QPointF(0, VAlignOffset(Comp->WVAlign, height(), block.Height)));
    }
};

class TButtonView : public TPaintedView<TWButton> {
public:
    using TPaintedView::TPaintedView;
    void paintEvent(QPaintEvent*) override
    {
        // The page's button: a grey frame, its text in the middle of the
        // height, four pixels from the frame at the sides.
        QPainter p(this);
        // The frame is one pixel wide, so the clip, the start at x = 5 (frame plus four pixels)
        // and width() - 10 keep the text off the frame on both sides.
        look::PaintFrame(p, rect());
        p.setPen(ToQColor(Comp->WTextColor));
        p.setClipRect(rect().adjusted(1, 1, -1, -1));
        const QFont f = font();
        const TCSSTextBlock block = LayoutCSSText(Comp->WText, f, width() - 10, false, Comp->WHAlign);
        // Centered in height() - 2 and shifted down by 1, so the top and bottom frame lines are
        // left out of the centering.
        PaintCSSText(p, block, f, QPointF(5, 1 + VAlignOffset(tlCenter, height() - 2, block.Height)));
    }
};

class TFormView : public TPaintedView<TWForm, false> {
public:
    using TPaintedView::TPaintedView;
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DashLine));
        // adjusted(0, 0, -1, -1) keeps the right and bottom lines inside the widget, since
        // drawRect paints one pixel past the rectangle's width and height.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

class TRadioGroupView : public TPaintedView<TWRadioGroup> {
public:
    using TPaintedView::TPaintedView;
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QList<look::TChoiceEntry> entries;
        // One entry per item, in the component's order; a left-justified text position puts the
        // text before each button.
        for (const TWRadioGroupItem& item : Comp->WItems)
            entries.append({item.WText, item.WSelected, item.WDisabled});
        look::PaintChoiceRows(p, rect(), font(), ToQColor(Comp->WTextColor), entries,
                        Comp->WTextPosition == taLeftJustify);
    }
};

class TImageView : public TView<QWidget, TWImage> {
public:
    using TView::TView;
    void Sync() override
    {
        // The picture shows the page behind it, as on the web page.
        SyncGeometry();
        setVisible(true);
        // The picture is reloaded only when ImagePath() differs from FPath, the last path handled;
        // otherwise Sync() just repaints.
        const QString path = Comp->ImagePath();
        if (path != FPath) {
            FPath = path;
            delete FMovie;
            FMovie = nullptr;
            FPixmap = QPixmap();
            // A path ending in gif (any case) plays as an animation that repaints on every frame;
            // a movie that is not valid is dropped, leaving nothing to draw.
            if (path.endsWith(QLatin1String("gif"), Qt::CaseInsensitive)) {
                FMovie = new QMovie(path, QByteArray(), this);
                if (FMovie->isValid()) {
                    QObject::connect(FMovie, &QMovie::frameChanged, this, [this] { update(); });
                    FMovie->start();
                } else {
                    delete FMovie;
                    FMovie = nullptr;
                }
            } else if (!path.isEmpty()) {
                // A still picture that fails to load leaves FPixmap null, and paintEvent then
                // draws nothing.
                FPixmap.load(path);
            }
        }
        update();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QPixmap pix = FMovie ? FMovie->currentPixmap() : FPixmap;
        // The placeholder depends on WFileName, not on whether a picture was loaded.
        if (Comp->WFileName.isEmpty()) {
            paintPlaceholder(p);
            return;
        }
        if (pix.isNull())
            return;
        // As the page shows it: scaled to the display size, or at its own
        // size, from the top left, cut off at the box.
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // Any of stretch, auto-size or proportional draws at DisplaySize of the picture's own
        // size; otherwise at its own size, with the widget's bounds cutting off what lies outside.
        const bool scaled = Comp->WStretch || Comp->WAutoSize || Comp->WProportional;
        p.drawPixmap(QRect(QPoint(0, 0), scaled ? Comp->DisplaySize(pix.size()) : pix.size()), pix);
    }
    // Shown while no picture is chosen.
    void paintPlaceholder(QPainter& p)
    {
        p.fillRect(rect(), QColor(0xF4, 0xF4, 0xF4));
        p.setPen(QPen(QColor(0x99, 0x99, 0x99), 1, Qt::DashLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.drawLine(rect().topLeft(), rect().bottomRight());
        p.drawLine(rect().bottomLeft(), rect().topRight());
        p.setPen(QColor(0x55, 0x55, 0x55));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Bild"));
    }

private:
    QString FPath = QStringLiteral("\x01");
    QPixmap FPixmap;
    QMovie* FMovie = nullptr;
};

// ------------------------------------------------------------------ widget views

class TCheckView : public TPaintedView<TWCheckBox> {
public:
    using TPaintedView::TPaintedView;
    void paintEvent(QPaintEvent*) override
    {
        // The box and its text side by side in the middle of the height.
        QPainter p(this);
        p.setClipRect(rect());
        const QFont f = font();
        const bool textFirst = Comp->WTextPosition == taLeftJustify;
        // A width of 1e6 without wrapping keeps the text on one line, so block.Width is its
        // natural width.
        const TCSSTextBlock block = LayoutCSSText(Comp->WText, f, 1e6, false, taLeftJustify);
        const int textWidth = Comp->WText.isEmpty() ? 0 : int(std::ceil(block.Width));
        const int gap = textWidth > 0 ? 4 : 0;
        // Example: text 40 pixels wide, text first: text at 0, box at 44; box first: box at 0,
        // text at ChoiceSize + 4. Empty text drops the gap.
        const int boxX = textFirst ? textWidth + gap : 0;
        const int textX = textFirst ? 0 : look::ChoiceSize + gap;
        const int boxY = VAlignOffset(tlCenter, height(), look::ChoiceSize);
        // One view serves both the check box and the single radio button kinds.
        if (Comp->WOType == wotRadioButton)
            look::PaintRadioButton(p, boxX, boxY, Comp->WChecked, Comp->WDisabled);
        else
            look::PaintCheckBox(p, boxX, boxY, Comp->WChecked, Comp->WDisabled);
        p.setPen(ToQColor(Comp->WTextColor));
        PaintCSSText(p, block, f, QPointF(textX, VAlignOffset(tlCenter, height(), block.Height)));
    }
};

// The page's text field: a grey frame around the line.
class TEditView : public TView<QLineEdit, TWEdit> {
public:
    TEditView(TWEdit* comp, QWidget* parent) : TView(comp, parent)
    {
        // textEdited fires only for the user's typing, not for setText in Sync(), so syncing never
        // writes back into the component.
        QObject::connect(this, &QLineEdit::textEdited, this, [this](const QString& t) { Comp->ControlEdited(t); });
    }
    void Sync() override
    {
        SyncCommon();
        // setText only on a change, since it would move the caret and drop the selection while the
        // user types.
        if (text() != Comp->WText)
            setText(Comp->WText);
        setMaxLength(qMax(1, Comp->WMaxLength));
        setEchoMode(Comp->WPassword ? QLineEdit::Password : QLineEdit::Normal);
        // No native frame and no text margins; the one-pixel contents margin leaves room for the
        // frame paintEvent draws.
        setFrame(false);
        setTextMargins(0, 0, 0, 0);
        setContentsMargins(1, 1, 1, 1);
        setAlignment(hAlign(Comp->WHAlign));
        setReadOnly(Comp->IsFromTemplate);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QLineEdit::focusOutEvent(e);
        if (Comp->WDirectModified)
            Comp->GetValueEditorItem();
    }
    void paintEvent(QPaintEvent* e) override
    {
        QLineEdit::paintEvent(e);
        QPainter p(this);
        // Drawn after the line edit's own painting, so the frame lies on top of it.
        look::PaintFrame(p, rect());
    }
};

class TMemoView : public TView<QPlainTextEdit, TWMemo> {
public:
    TMemoView(TWMemo* comp, QWidget* parent) : TView(comp, parent)
    {
        // textChanged also fires for setPlainText, hence the FSyncing guard; line breaks go back
        // as CRLF, e.g. "a\nb" is stored as "a\r\nb".
        QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] {
            if (!FSyncing)
                Comp->ControlEdited(toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
        });
    }
    void Sync() override
    {
        SyncCommon();
        QString text = Comp->WText;
        // The component's CRLF becomes LF before comparing; otherwise the texts would always
        // differ and every Sync() would reset the caret.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (toPlainText() != text) {
            FSyncing = true;
            setPlainText(text);
            FSyncing = false;
        }
        setLineWrapMode(Comp->WWrapMode == TWrapMode::off ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        // A data text area shows its source's value.
        setReadOnly(Comp->IsFromTemplate || Comp->WOType == wotDataMemo);
        setFrameShape(QFrame::NoFrame);
        // The real scroll bars stay off; while unfocused a painted one stands in.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Typing happens where the page's text stands: frame and padding.
        document()->setDocumentMargin(3);
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QPlainTextEdit::focusOutEvent(e);
        if (Comp->WDirectModified)
            Comp->GetValueEditorItem();
        viewport()->update();
    }
    void focusInEvent(QFocusEvent* e) override
    {
        QPlainTextEdit::focusInEvent(e);
        viewport()->update();
    }
    void paintEvent(QPaintEvent* e) override
    {
        // While the text is typed the control draws it; otherwise the text
        // stands as the page's text area shows it: inside a grey frame and
        // two pixels of padding, in lines of the page's height.
        if (hasFocus()) {
            QPlainTextEdit::paintEvent(e);
        } else {
            QPainter p(viewport());
            p.fillRect(viewport()->rect(), ToQColor(Comp->WBackgroundColor));
            p.setPen(ToQColor(Comp->WTextColor));
            // Inset three pixels: one for the frame and two of padding; the clip keeps text off
            // the frame.
            const QRect inner = viewport()->rect().adjusted(3, 3, -3, -3);
            p.setClipRect(viewport()->rect().adjusted(1, 1, -1, -1));
            const bool wrap = Comp->WWrapMode != TWrapMode::off;
            TCSSTextBlock block = LayoutCSSText(Comp->WText, font(), inner.width(), wrap, Comp->WHAlign);
            // Content height is the text plus 3 pixels top and bottom. Example: height 50, text 48
            // gives 54, so wrapped text is laid out again narrower by the scroll bar's width,
            // keeping lines out from under the bar.
            const int content = block.Height + 6;
            if (content > height() && wrap)
                block = LayoutCSSText(Comp->WText, font(), inner.width() - look::ScrollBarWidth, wrap, Comp->WHAlign);
            PaintCSSText(p, block, font(), inner.topLeft());
            look::PaintScrollBar(p, viewport()->rect().adjusted(1, 1, -1, -1), block.Height + 4);
        }
        // The frame is painted whether or not the control has focus, after the content.
        QPainter frame(viewport());
        look::PaintFrame(frame, viewport()->rect());
    }

private:
    bool FSyncing = false;
};

class TListBoxView : public TListControlView<TWListBox> {
public:
    TListBoxView(TWListBox* comp, QWidget* parent) : TListControlView(comp, parent)
    {
        // Without focus, clicks cannot take the keyboard; multi-selection lets every entry the
        // component marks as selected show as selected.
        setFocusPolicy(Qt::NoFocus);
        setSelectionMode(QAbstractItemView::MultiSelection);
    }
    void Sync() override
    {
        SyncCommon();
        // Rebuilt on every sync. UserRole holds the caption flag; UserRole + 1 marks non-caption
        // entries after the first caption. Example: A, Cap, B, Cap2, C marks only B and C.
        clear();
        bool inGroup = false;
        for (const TWListBoxItem* item : Comp->WItems) {
            auto* entry = new QListWidgetItem(item->WText, this);
            inGroup = inGroup || item->WCaption;
            entry->setData(Qt::UserRole, item->WCaption);
            entry->setData(Qt::UserRole + 1, inGroup && !item->WCaption);
            entry->setSelected(item->WSelected);
        }
        if (Comp->WItems.isEmpty())
            addItem(QString());
        viewport()->update();
    }
};

// Cells are painted by the table itself, from the page's layout; the
// delegate only gives the editor that opens in a cell.
class TTableDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const override {}
};

class TTableView : public TView<QTableWidget, TWTable> {
public:
    TTableView(TWTable* comp, QWidget* parent) : TView(comp, parent)
    {
        // Headers, scroll bars, frame and grid are all off because Relayout and paintGrid draw the
        // page's own version of them.
        horizontalHeader()->hide();
        verticalHeader()->hide();
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameShape(QFrame::NoFrame);
        setShowGrid(false);
        setItemDelegate(new TTableDelegate(this));
        // FSyncing stops the item updates from Sync() writing back; after a user edit the layout
        // is redone, since new text can change row heights.
        QObject::connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
            if (!FSyncing) {
                Comp->SetCell(item->row(), item->column(), item->text());
                Relayout();
            }
        });
    }
    void Sync() override
    {
        SyncCommon();
        FSyncing = true;
        setRowCount(Comp->WRowCount);
        setColumnCount(Comp->WColCount);
        for (int r = 0; r < Comp->WRowCount; ++r) {
            for (int c = 0; c < Comp->WColCount; ++c) {
                // value() yields an empty string where WContent has fewer rows or columns than the
                // counts.
                const QString text = Comp->WContent.value(r).value(c);
                QTableWidgetItem* item = this->item(r, c);
                if (!item) {
                    item = new QTableWidgetItem;
                    setItem(r, c, item);
                }
                if (item->text() != text)
                    item->setText(text);
            }
        }
        // Copies from a template and data tables cannot be edited; otherwise a double click, the
        // edit key or any typed key opens the editor.
        setEditTriggers(Comp->IsFromTemplate || Comp->WOType == wotDataTableView ? QAbstractItemView::NoEditTriggers
                                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                   QAbstractItemView::AnyKeyPressed);
        // Cleared before Relayout, which changes no item text.
        FSyncing = false;
        Relayout();
    }
    void CommitEdits() override
    {
        // Writes an open editor's text into its item, which fires itemChanged and so reaches the
        // component; called on focus out so typing is not lost.
        if (state() == QAbstractItemView::EditingState)
            if (QWidget* editor = indexWidget(currentIndex()))
                commitData(editor);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        CommitEdits();
        QTableWidget::focusOutEvent(e);
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QTableWidget::resizeEvent(e);
        // Relayout changes margins and sizes, which can resize the widget again; FRelayingOut
        // stops that from recursing.
        if (!FRelayingOut)
            Relayout();
    }

protected:
    // The page's layout: rows keep their height, a box whose content does not
    // fit scrolls (the bar takes its width from the table). The cells of the
    // grid lie under the layout's cells, so that a cell is edited where it
    // is shown.
    void Relayout()
    {
        FRelayingOut = true;
        const QVector<QStringList>& cells = Comp->WContent;
        // First laid out at full width; only if the content is taller than the widget is it laid
        // out again narrower by the scroll bar. Example: height 100, ContentHeight 130 gives
        // width() - ScrollBarWidth.
        FLayout = LayoutTable(*Comp, cells, font(), width());
        FScrolls = FLayout.ContentHeight > height();
        if (FScrolls)
            FLayout = LayoutTable(*Comp, cells, font(), width() - look::ScrollBarWidth);
        const int gridTop = FLayout.Grid.top();
        // The top margin keeps a caption above the grid outside the viewport; the right margin
        // leaves room for the painted scroll bar.
        FMargins = QMargins(0, gridTop, FScrolls ? look::ScrollBarWidth : 0, 0);
        setViewportMargins(FMargins);
        const int cols = columnCount();
        for (int c = 0; c < cols; ++c) {
            // Widths come from rounded boundaries, so rounding does not add up. Example: lefts 0,
            // 33.4, 66.8 and grid width 100 give widths 33, 34 and 33. Each width is at least 1.
            const double from = c == 0 ? 0 : FLayout.ColumnLefts.value(c);
            const double to = c + 1 < cols ? FLayout.ColumnLefts.value(c + 1) : FLayout.Grid.width();
            setColumnWidth(c, qMax(1, int(std::lround(to)) - int(std::lround(from))));
        }
        for (int r = 0; r < rowCount(); ++r) {
            const int from = r == 0 ? gridTop : FLayout.RowTops.value(r);
            // The last row ends at Grid.bottom() + 1 because QRect's bottom is inclusive. Example:
            // grid top 20, RowTops 20 and 45, bottom 69 give heights 25 and 25.
            const int to = r + 1 < rowCount() ? FLayout.RowTops.value(r + 1) : FLayout.Grid.bottom() + 1;
            setRowHeight(r, qMax(1, to - from));
        }
        FRelayingOut = false;
        viewport()->update();
        update();
    }
    void paintEvent(QPaintEvent* e) override
    {
        QTableWidget::paintEvent(e);
        QPainter p(viewport());
        // The layout's coordinates put the grid at Grid.top(), while the viewport starts there
        // (its top margin); this also follows vertical scrolling.
        p.translate(0, -FLayout.Grid.top() - verticalOffset());
        paintGrid(p);
    }
    // The table view sets its margins for its (hidden) headers: ours stay.
    void updateGeometries() override
    {
        QTableWidget::updateGeometries();
        // QTableView::updateGeometries sets the viewport margins from the header sizes; setting
        // ours again keeps the caption band and the scroll bar's room.
        setViewportMargins(FMargins);
    }
    bool event(QEvent* e) override
    {
        // After normal painting, the band above the grid is filled and a caption at the top is
        // drawn; a caption below the grid is drawn inside the viewport by paintGrid.
        const bool done = QTableWidget::event(e);
        if (e->type() == QEvent::Paint) {
            // Caption and scroll bar lie outside the cells' area.
            QPainter p(this);
            p.fillRect(QRect(0, 0, width(), FLayout.Grid.top()), ToQColor(Comp->WBackgroundColor));
            if (!FLayout.Caption.isEmpty() && FLayout.Caption.top() == 0) {
                p.setPen(ToQColor(Comp->WTextColor));
                PaintCSSText(p, FLayout.CaptionText, font(), FLayout.Caption.topLeft());
            }
            if (FScrolls)
                look::PaintScrollBar(p, rect(), FLayout.ContentHeight);
        }
        return done;
    }

private:
    void paintGrid(QPainter& p)
    {
        // Grid lines are filled rectangles in the text colour, with no outline.
        p.setPen(Qt::NoPen);
        p.setBrush(ToQColor(Comp->WTextColor));
        for (const QRect& line : FLayout.Lines)
            p.drawRect(line);
        p.setPen(ToQColor(Comp->WTextColor));
        for (int i = 0; i < FLayout.Cells.size(); ++i) {
            // The cell being edited shows its editor.
            const int cols = qMax(1, columnCount());
            if (state() == QAbstractItemView::EditingState && currentIndex().row() == i / cols &&
                currentIndex().column() == i % cols)
                continue;
            const TTableCell& cell = FLayout.Cells[i];
            PaintCSSText(p, cell.Text, font(), cell.TextOrigin);
        }
        if (!FLayout.Caption.isEmpty() && FLayout.Caption.top() > 0)
            PaintCSSText(p, FLayout.CaptionText, font(), FLayout.Caption.topLeft());
    }

    TTableLayout FLayout;
    QMargins FMargins;
    bool FScrolls = false;
    bool FSyncing = false;
    bool FRelayingOut = false;
};

}  // namespace

// ------------------------------------------------------------------ mouse routing

TDesignMouseFilter::TDesignMouseFilter(TWPageObject* comp, bool passThrough, QObject* parent)
    : QObject(parent), FComp(comp), FPassThrough(passThrough)
{
}

TDesignMouseFilter* TDesignMouseFilter::Of(QWidget* control)
{
    // Only a direct child counts, which is where CreateView puts the filter; a null control gives
    // null.
    return control ? control->findChild<TDesignMouseFilter*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool TDesignMouseFilter::TakesTyping(QWidget* w)
{
    // The nearest control with a filter decides, starting at w itself, so a control on a form
    // answers for itself; with no filter up the chain the answer is false.
    for (; w; w = w->parentWidget())
        if (const TDesignMouseFilter* filter = Of(w))
            return filter->FPassThrough;
    return false;
}

bool TDesignMouseFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Only mouse press, release, move and double click are handled; every other event passes on
    // unchanged.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonDblClick)
        return false;
    TDesignSurface* designer = DesignerOf(FComp->WPage);
    // Without a designer (no tab) the control gets the mouse as usual.
    if (!designer)
        return false;
    auto* me = static_cast<QMouseEvent*>(event);
    QWidget* self = TWidgetView::WidgetOf(FComp->VisComp);
    auto* source = qobject_cast<QWidget*>(watched);
    // The point is mapped from the watched child or viewport into the control's coordinates, so
    // the edge-band test and the designer see control-relative positions.
    const QPoint pos = self && source ? source->mapTo(self, me->position().toPoint()) : me->position().toPoint();
    const bool toggle = me->modifiers() & Qt::ShiftModifier;
    // Shift toggles the component in the selection; Alt turns snapping off.
    const bool snap = !(me->modifiers() & Qt::AltModifier);

    // The selection is being moved from this control.
    if (FMoving) {
        if (type == QEvent::MouseMove)
            designer->ComponentMouseMove(FComp, pos, snap);
        else if (type == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton) {
            FMoving = false;
            designer->ClaspMouseUp(false);
        }
        // While a move runs, every mouse event is taken; only a left release ends it.
        return true;
    }
    const bool inBand = self && TDesignSurface::InEdgeBand(self->size(), pos);

    // A form that is the active container takes new components (its edge moves it).
    const bool container = FComp->IsContainer && designer->ActiveContainer() == FComp;
    // An active container takes every event except right-button ones, unless a press lands in the
    // edge band. Once a drag has begun, it keeps the drag even inside the band; moves carry no
    // button, so they pass.
    if (container && me->button() != Qt::RightButton && (!inBand || FContainerDrag)) {
        switch (type) {
        case QEvent::MouseButtonPress:
            FocusSurface(FComp->WPage);
            FContainerDrag = true;
            designer->ContainerMouseDown(pos);
            return true;
        case QEvent::MouseMove:
            if (FContainerDrag)
                designer->ContainerMouseMove(pos);
            return true;
        case QEvent::MouseButtonRelease:
            if (FContainerDrag) {
                FContainerDrag = false;
                designer->ContainerMouseUp(pos, toggle);
            }
            return true;
        default: return true;
        }
    }
    if (type == QEvent::MouseButtonPress && me->button() == Qt::RightButton) {
        // The context menu acts on the selection the control belongs to.
        if (!designer->IsSelected(FComp))
            designer->WOClick(FComp);
        // Taken unless the control takes typing and is not a template copy; only such a control
        // also sees the right press.
        return !FPassThrough || FComp->IsFromTemplate;
    }
    if (type == QEvent::MouseButtonPress) {
        // Controls that take typing get presses inside their edge, so the caret lands where clicked.
        if (FPassThrough && !inBand && !toggle) {
            if (!designer->IsSelected(FComp))
                designer->WOClick(FComp);
            return FComp->IsFromTemplate;
        }
        FocusSurface(FComp->WPage);
        // ComponentMouseDown's result decides whether the following moves drag the selection.
        FMoving = designer->ComponentMouseDown(FComp, pos, toggle);
        return true;
    }
    // Other releases, moves and double clicks reach only controls that take typing.
    return !FPassThrough;
}

// ------------------------------------------------------------------ factory

TVisComp* TAppViewFactory::CreateView(TWPageObject* component, TVisComp* parent)
{
    QWidget* parentWidget = TWidgetView::WidgetOf(parent);
    // Without a parent widget there is nothing to place the control in, so no view is made.
    if (!parentWidget)
        return nullptr;
    TWidgetView* view = nullptr;
    // typing becomes the filter's pass-through flag: those controls keep presses inside their edge
    // band.
    bool typing = false;
    switch (component->WOType) {
    case wotLabel: view = new TLabelView(static_cast<TWLabel*>(component), parentWidget); break;
    case wotImage: view = new TImageView(static_cast<TWImage*>(component), parentWidget); break;
    case wotTable:
        view = new TTableView(static_cast<TWTable*>(component), parentWidget);
        typing = true;
        break;
    case wotForm: view = new TFormView(static_cast<TWForm*>(component), parentWidget); break;
    case wotEdit:
        view = new TEditView(static_cast<TWEdit*>(component), parentWidget);
        typing = true;
        break;
    case wotMemo:
        view = new TMemoView(static_cast<TWMemo*>(component), parentWidget);
        typing = true;
        break;
    case wotCheckBox:
    case wotRadioButton: view = new TCheckView(static_cast<TWCheckBox*>(component), parentWidget); break;
    case wotRadioGroup: view = new TRadioGroupView(static_cast<TWRadioGroup*>(component), parentWidget); break;
    case wotListBox: view = new TListBoxView(static_cast<TWListBox*>(component), parentWidget); break;
    case wotButton: view = new TButtonView(static_cast<TWButton*>(component), parentWidget); break;
    case wotBarChart: view = CreateBarChartView(component, parentWidget); break;
    case wotText:
    case wotText2:
        view = CreateRichAreaView(component, parentWidget);
        typing = true;
        break;
    case wotMenuStructure:
    case wotVerticalMenu:
    case wotHorizontalMenu:
    case wotBreadcrumbMenu: view = CreateMenuView(component, parentWidget); break;
    case wotDatabase:
    case wotDataSource:
    case wotDataMenuItem: view = CreateDataIconView(component, parentWidget); break;
    case wotDataLabel: view = new TLabelView(static_cast<TWLabel*>(component), parentWidget); break;
    case wotDataMemo: view = new TMemoView(static_cast<TWMemo*>(component), parentWidget); break;
    case wotDataTableView: view = new TTableView(static_cast<TWTable*>(component), parentWidget); break;
    case wotDataBarChart: view = CreateBarChartView(component, parentWidget); break;
    case wotDataMenuStructure: view = CreateMenuView(component, parentWidget); break;
    case wotDataListBox:
    case wotDataRadioGroup:
        // A click goes to the entries: it chooses one.
        view = CreateDataListView(component, parentWidget);
        typing = true;
        break;
    default: return nullptr;
    }
    // The helper creators may also give no view.
    if (!view)
        return nullptr;
    QWidget* w = view->Widget();
    // Parented to the widget, so it goes with it and Of finds it as a direct child.
    auto* filter = new TDesignMouseFilter(component, typing, w);
    w->installEventFilter(filter);
    for (QWidget* child : w->findChildren<QWidget*>())
        child->installEventFilter(filter);
    // A scroll area gets its mouse events on the viewport, so the filter is installed there as
    // well.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
        area->viewport()->installEventFilter(filter);
    w->show();
    return view;
}

#include "app/chartview.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QRawFont>
#include <vector>

#include "app/views.h"
#include "base/helpers.h"
#include "model/barchart.h"

namespace {

QColor chartColor(TColor c) { return c == ChartBlack ? QColor(Qt::black) : ToQColor(c); }

// Where a canvas puts the "bottom" baseline: the font's typographic descent,
// scaled so that ascent and descent together make the font's size; fonts
// without those figures keep their ordinary descent.
double bottomBaselineOffset(const QFont& font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    if (os2.size() >= 72) {
        auto int16At = [&](int at) { return qint16((quint8(os2[at]) << 8) | quint8(os2[at + 1])); };
        const double ascent = int16At(68);
        const double descent = -double(int16At(70));
        if (ascent > 0 && descent > 0)
            return raw.pixelSize() * descent / (ascent + descent);
    }
    return QFontMetricsF(font).descent();
}

class TBarChartView : public TView<QWidget, TWBarChart> {
public:
    using TView::TView;

    void Sync() override
    {
        // The layout is worked out once per change; painting only replays it.
        FLayout = Comp->Layout();
        FFont = Comp->ChartFont();
        FLaidOut = QSize(Comp->WWidth, Comp->WHeight);
        SyncGeometry();
        setVisible(true);
        update();
    }
    void SyncGeometry() override
    {
        if (FLaidOut != QSize(Comp->WWidth, Comp->WHeight)) {
            Sync();
            return;
        }
        // The page shows the whole canvas, which the bars may make larger than the box.
        const int w = qMax(qMax(0, Comp->WWidth), FLayout.Width);
        const int h = qMax(qMax(0, Comp->WHeight), FLayout.Height);
        setGeometry(Comp->WLeft, Comp->WTop, w, h);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.setClipRect(event->rect());
        PaintChartLayout(p, FLayout, FFont);
    }

private:
    TChartLayout FLayout;
    QFont FFont;
    QSize FLaidOut{-1, -1};
};

}  // namespace

void PaintChartLayout(QPainter& p, const TChartLayout& layout, const QFont& font)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(font);
    const QFontMetricsF fm(font);
    // Texts stand on their bottom edge, as the canvas's "bottom" baseline has them.
    const double descent = bottomBaselineOffset(font);
    // What lies wholly outside the painted area is passed over: a long legend
    // runs far below the canvas. Positions inside a turned value box are
    // mapped by the turn the layout made.
    const QRectF area = p.hasClipping() ? p.clipBoundingRect() : QRectF(0, 0, layout.Width, layout.Height);
    QTransform turn;
    auto outside = [&](const QRectF& box) { return !(turn.isIdentity() ? box : turn.mapRect(box)).intersects(area); };
    // A canvas starts with black for both and a pen of one pixel, square ends.
    QColor fill(Qt::black);
    QPen pen(QColor(Qt::black), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    struct TSaved {
        QColor Fill;
        QColor Stroke;
        QTransform Turn;
    };
    std::vector<TSaved> saved;
    for (const TChartOp& op : layout.Ops) {
        switch (op.Kind) {
        case TChartOpKind::FillStyle: fill = chartColor(op.Color); break;
        case TChartOpKind::StrokeStyle: pen.setColor(chartColor(op.Color)); break;
        case TChartOpKind::FillRect: {
            const QRectF r = QRectF(op.X, op.Y, op.W, op.H).normalized();
            if (!outside(r.adjusted(-1, -1, 1, 1)))
                p.fillRect(r, fill);
            break;
        }
        case TChartOpKind::StrokeRect: {
            const QRectF r = QRectF(op.X, op.Y, op.W, op.H).normalized();
            if (outside(r.adjusted(-1, -1, 1, 1)))
                break;
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            break;
        }
        case TChartOpKind::Line:
            if (outside(QRectF(QPointF(op.X, op.Y), QPointF(op.W, op.H)).normalized().adjusted(-1, -1, 1, 1)))
                break;
            p.setPen(pen);
            p.drawLine(QPointF(op.X, op.Y), QPointF(op.W, op.H));
            break;
        case TChartOpKind::Text: {
            const QString& text = layout.Texts[op.Text];
            // A generous box: no glyph is wider than the font is high twice.
            const double h = layout.FontHeight;
            if (outside(QRectF(op.X - 2 * h * text.size(), op.Y - 2 * h, 4 * h * (text.size() + 1), 4 * h)))
                break;
            double x = op.X;
            if (op.Anchor == TTextAnchor::End)
                x -= fm.horizontalAdvance(text);
            else if (op.Anchor == TTextAnchor::Center)
                x -= std::round(fm.horizontalAdvance(text) / 2);
            p.setPen(fill);
            p.drawText(QPointF(x, op.Y - descent), text);
            break;
        }
        case TChartOpKind::Save:
            p.save();
            saved.push_back({fill, pen.color(), turn});
            break;
        case TChartOpKind::Restore:
            p.restore();
            if (!saved.empty()) {
                fill = saved.back().Fill;
                pen.setColor(saved.back().Stroke);
                turn = saved.back().Turn;
                saved.pop_back();
            }
            break;
        case TChartOpKind::Translate:
            p.translate(op.X, op.Y);
            turn.translate(op.X, op.Y);
            break;
        case TChartOpKind::Rotate:
            p.rotate(op.X);
            turn.rotate(op.X);
            break;
        }
    }
    p.restore();
}

TWidgetView* CreateBarChartView(TWPageObject* component, QWidget* parent)
{
    auto* chart = dynamic_cast<TWBarChart*>(component);
    return chart ? new TBarChartView(chart, parent) : nullptr;
}

#include "base/csstext.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <cmath>

#include "base/fonts.h"

namespace {

// One hard line as the browser keeps it: pairs of blanks are a blank and a
// non-breaking blank (what the page writes for them), blanks and tabs at the
// ends are collapsed away.
QString pageLine(QString line)
{
    line.replace(QLatin1Char('\t'), QLatin1Char(' '));
    line.replace(QLatin1String("  "), QStringLiteral(" \u00A0"));
    qsizetype start = 0;
    while (start < line.size() && line[start] == u' ')
        ++start;
    qsizetype end = line.size();
    while (end > start && line[end - 1] == u' ')
        --end;
    return line.mid(start, end - start);
}

// Texts are shaped at the font's size in font units, where Qt's rounding of
// advances to 1/64 pixel is lost, and scaled down: so the glyphs stand where
// the browser, which keeps the advances exact, puts them.
constexpr int MeasureSize = 2048;

double pixelSizeOf(const QFont& font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
}

QFont measureFont(const QFont& font)
{
    QFont big(font);
    big.setPixelSize(MeasureSize);
    return big;
}

QTextOption lineOption(bool wrap)
{
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    return option;
}

// The glyphs of one line at the measuring size.
QList<QGlyphRun> shapedRuns(const QString& text, const QFont& font, double* width)
{
    QTextLayout layout(text, measureFont(font));
    layout.setTextOption(lineOption(false));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) {
        *width = 0;
        return {};
    }
    *width = line.naturalTextWidth() * pixelSizeOf(font) / MeasureSize;
    return line.glyphRuns();
}

}  // namespace

double CSSTextWidth(const QString& text, const QFont& font)
{
    double width = 0;
    shapedRuns(text, font, &width);
    return width;
}

TCSSTextBlock LayoutCSSText(const QString& text, const QFont& font, double width, bool wrap, TAlignment align)
{
    TCSSTextBlock block;
    block.LineHeight = CSSLineHeight(font);
    block.Baseline = CSSBaseline(font, block.LineHeight);
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QStringList hard = normalized.split(QLatin1Char('\n'));
    const double scale = MeasureSize / std::max(0.01, pixelSizeOf(font));
    for (const QString& raw : hard) {
        const QString line = pageLine(raw);
        QTextLayout layout(line, measureFont(font));
        layout.setTextOption(lineOption(wrap));
        const qsizetype before = block.Lines.size();
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(wrap ? std::max(0.0, width) * scale : 1e12);
            QString part = line.mid(l.textStart(), l.textLength());
            while (part.endsWith(u' '))
                part.chop(1);
            TCSSLine out;
            out.Text = part;
            out.Width = CSSTextWidth(part, font);
            block.Lines.append(out);
        }
        layout.endLayout();
        // A line break right after another still makes a line.
        if (block.Lines.size() == before)
            block.Lines.append(TCSSLine());
    }
    for (TCSSLine& l : block.Lines) {
        const double room = width - l.Width;
        if (room > 0 && align == taCenter)
            l.X = room / 2;
        else if (room > 0 && align == taRightJustify)
            l.X = room;
        block.Width = std::max(block.Width, l.Width);
    }
    block.Height = int(block.Lines.size()) * block.LineHeight;
    return block;
}

void PaintCSSText(QPainter& p, const TCSSTextBlock& block, const QFont& font, QPointF origin)
{
    double top = origin.y();
    for (const TCSSLine& l : block.Lines) {
        if (!l.Text.isEmpty())
            PaintCSSLine(p, l.Text, font, QPointF(origin.x() + l.X, top + block.Baseline));
        top += block.LineHeight;
    }
}

void PaintCSSLine(QPainter& p, const QString& text, const QFont& font, QPointF baseline)
{
    // Glyphs at the fractions of a pixel the browser places them at, the
    // baseline on a whole pixel.
    double width = 0;
    const double k = pixelSizeOf(font) / MeasureSize;
    const double y = std::floor(baseline.y() + 0.5);
    for (QGlyphRun run : shapedRuns(text, font, &width)) {
        QRawFont raw = run.rawFont();
        raw.setPixelSize(pixelSizeOf(font));
        QVector<QPointF> positions = run.positions();
        for (QPointF& at : positions)
            at = QPointF(baseline.x() + at.x() * k, y);
        run.setRawFont(raw);
        run.setPositions(positions);
        p.drawGlyphRun(QPointF(0, 0), run);
    }
}

int VAlignOffset(TTextLayout layout, int boxHeight, int contentHeight)
{
    switch (layout) {
    // Half a pixel goes down, as the browser rounds the line's position.
    case tlCenter: return int(std::floor((boxHeight - contentHeight) / 2.0 + 0.5));
    case tlBottom: return boxHeight - contentHeight;
    case tlTop: break;
    }
    return 0;
}

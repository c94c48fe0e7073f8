// The static bar chart: a canvas and an inline script that replays the
// chart's layout, every number worked out here with the chart's font.

#include "model/barchart.h"
#include "website/builder.h"
#include "website/chartscript.h"
#include "website/emitrules.h"
#include "website/emitrules_access.h"
#include "website/emitters.h"

namespace {

void style(TLineList& out, const char* property, TColor color)
{
    // ChartBlack is written as the colour word; every other colour goes through TCSSColor.
    if (color == ChartBlack)
        out.Add("  ctx.", property, " = \"black\";");
    else
        out.Add("  ctx.", property, " = \"", TCSSColor{color}, "\";");
}

void rect(TLineList& out, const char* call, const TChartOp& op)
{
    // The op's X, Y, W and H become the four arguments of fillRect or strokeRect.
    out.Add("  ctx.", call, "(", TCSSNumber{op.X}, ", ", TCSSNumber{op.Y}, ", ", TCSSNumber{op.W}, ", ",
            TCSSNumber{op.H}, ");");
}

void emitBarChart(TWebsiteBuilder& b, TWBarChart& c)
{
    const TChartLayout layout = c.Layout();
    TLineList& html = b.HTMLLines;
    // The canvas and its style come first. The script that follows defines init plus the chart's
    // name and calls it right away.
    AddChartCanvas(b, c, layout);
    html.Add("<script>");
    html.Add("function init", c.WName, "() {");
    html.Add("  var cv = document.getElementById(\"", c.WName, "\");");
    html.Add("  var ctx = cv.getContext(\"2d\");");
    // Setting the canvas size resets its drawing state, so the font and baseline are set after it.
    html.Add("  cv.width = ", layout.Width, ";");
    html.Add("  cv.height = ", layout.Height, ";");
    html.Add("  ctx.font = \"", EscapeScriptString(c.GetWebFontShortNotation()), "\";");
    // With a bottom baseline, each text op's Y is where the text's bottom sits.
    html.Add("  ctx.textBaseline = \"bottom\";");
    AppendChartStatements(html, layout);
    html.Add("}");
    html.Add("init", c.WName, "();");
    html.Add();
    html.Add("</script>");
}

}  // namespace

// The canvas is placed absolutely at the chart's top and left from the design surface.
void AddChartCanvas(TWebsiteBuilder& b, const TWBarChart& c, const TChartLayout& layout)
{
    // Its text alternative names every bar; a data chart's script writes it
    // again with the rows it draws.
    b.HTMLLines.Add("<canvas id=\"", c.WName, "\" width=\"", layout.Width, "\" height=\"", layout.Height,
                    "\" role=\"img\"", AriaLabel(ChartTextAlternative(c)), '>');
    b.HTMLLines.Add("</canvas>");
    TLineList& css = b.ComponentStyleLines;
    OpenBlock(css, c.WName);
    css.Add("position:absolute;");
    css.Add("top:", c.WTop, "px;");
    css.Add("left:", c.WLeft, "px;");
    css.Add("}");
}

void AppendChartStatements(TLineList& out, const TChartLayout& layout)
{
    for (const TChartOp& op : layout.Ops) {
        switch (op.Kind) {
        case TChartOpKind::FillStyle: style(out, "fillStyle", op.Color); break;
        case TChartOpKind::StrokeStyle: style(out, "strokeStyle", op.Color); break;
        case TChartOpKind::FillRect: rect(out, "fillRect", op); break;
        case TChartOpKind::StrokeRect: rect(out, "strokeRect", op); break;
        // For a line, W and H hold the end point, not a size.
        case TChartOpKind::Line:
            out.Add("  ctx.beginPath();");
            out.Add("  ctx.moveTo(", TCSSNumber{op.X}, ", ", TCSSNumber{op.Y}, ");");
            out.Add("  ctx.lineTo(", TCSSNumber{op.W}, ", ", TCSSNumber{op.H}, ");");
            out.Add("  ctx.stroke();");
            break;
        case TChartOpKind::Text: {
            const QString text = EscapeScriptString(layout.Texts.value(op.Text));
            switch (op.Anchor) {
            case TTextAnchor::Start:
                out.Add("  ctx.fillText(\"", text, "\", ", TCSSNumber{op.X}, ", ", TCSSNumber{op.Y}, ");");
                break;
            // An end anchor moves the text left by its measured width, so X is where the text
            // ends.
            case TTextAnchor::End:
                out.Add("  ctx.fillText(\"", text, "\", ", TCSSNumber{op.X}, " - ctx.measureText(\"", text,
                        "\").width, ", TCSSNumber{op.Y}, ");");
                break;
            // Example: text 41 wide at X 100 starts at 100 - Math.round(20.5) = 79.
            case TTextAnchor::Center:
                out.Add("  ctx.fillText(\"", text, "\", ", TCSSNumber{op.X}, " - Math.round(ctx.measureText(\"", text,
                        "\").width / 2), ", TCSSNumber{op.Y}, ");");
                break;
            }
            break;
        }
        case TChartOpKind::Save: out.Add("  ctx.save();"); break;
        case TChartOpKind::Restore: out.Add("  ctx.restore();"); break;
        case TChartOpKind::Translate:
            out.Add("  ctx.translate(", TCSSNumber{op.X}, ", ", TCSSNumber{op.Y}, ");");
            break;
        // The rotation is held in degrees in X and converted to radians in the script.
        case TChartOpKind::Rotate: out.Add("  ctx.rotate(", TCSSNumber{op.X}, " * Math.PI / 180);"); break;
        }
    }
}

// Only wotBarChart gets an emitter here; the cast in TypedEmitter skips a component whose class is
// not TWBarChart.
void RegisterChartEmitters(TEmitterTable& table) { table[wotBarChart] = TypedEmitter<TWBarChart, emitBarChart>; }

/*
 * Loads the shared fill-function resource once, cutting it into named pieces at each "//@ name
 * [needs ...]" header line, and writes pieces, the query library's head line and table copies into
 * a TWebsiteBuilder so that each appears once per page. UseLibrary and CopyTable check the
 * builder's head lines and copy list before adding anything. AddFunction asks FirstOnPage, then
 * writes a piece's needs before its own lines. ScriptStringBody escapes text for JavaScript string
 * literals, and ChartSettingsEntry turns chart settings into key and literal pairs built from
 * these helpers.
 */
#include "website/datascripts.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include "data/dataset.h"
#include "website/builder.h"
#include "website/emitrules.h"

// The resources live in the core library; a program that links it only gets
// them when something asks for their initialisation.
static void initResources() { Q_INIT_RESOURCE(website); }

namespace datascripts {

namespace {

// Lines is the body below the header line; Needs lists the pieces AddFunction writes before this
// one.
struct TPiece {
    QStringList Lines;
    QStringList Needs;
};

// Names keeps file order and repeats a name that heads two pieces, while ByName holds one entry
// per name, so the second piece's lines are appended to the first's.
struct TPieces {
    QStringList Names;
    QHash<QString, TPiece> ByName;
};

const TPieces& pieces()
{
    // Parsed once, on the first call, by a function-local static; if the resource cannot be opened
    // the result stays empty for the program's life and every lookup finds nothing.
    static const TPieces all = [] {
        TPieces p;
        QFile file(FunctionsFile());
        if (!file.open(QIODevice::ReadOnly))
            return p;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        TPiece* current = nullptr;
        // Lines above the first header have no current piece and are dropped.
        for (QString line : lines) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            if (line.startsWith(QLatin1String("//@ "))) {
                // "//@ a needs b c" gives the name "a" and the needs {"b", "c"}; when the second
                // word is not "needs", the piece gets no needs.
                QStringList words = line.mid(4).split(QLatin1Char(' '), Qt::SkipEmptyParts);
                const QString name = words.value(0);
                p.Names.append(name);
                current = &p.ByName[name];
                if (words.value(1) == QLatin1String("needs"))
                    current->Needs = words.mid(2);
                continue;
            }
            if (current)
                current->Lines.append(line);
        }
        // Trailing blank lines are removed so that the single empty line AddFunction appends is
        // the only gap between pieces.
        for (TPiece& piece : p.ByName)
            while (!piece.Lines.isEmpty() && piece.Lines.last().trimmed().isEmpty())
                piece.Lines.removeLast();
        return p;
    }();
    return all;
}

}  // namespace

QString LibraryFile()
{
    initResources();
    return QStringLiteral(":/website/tabloq.js");
}

QString FunctionsFile()
{
    initResources();
    return QStringLiteral(":/website/dataviews.js");
}

void UseLibrary(TWebsiteBuilder& b)
{
    static const char line[] = "<script src=\"javascript/tabloq.js\" type=\"text/javascript\"></script>";
    // The head line doubles as the marker, so the library is listed and copied at most once per
    // builder.
    if (b.HeadScriptLines.Contains(QString::fromLatin1(line)))
        return;
    b.HeadScriptLines.Add(line);
    b.CopyList.append({LibraryFile(), b.SiteDir() + QLatin1String("/javascript/tabloq.js")});
}

void CopyTable(TWebsiteBuilder& b, const QString& tableFile)
{
    const QString name = QFileInfo(tableFile).fileName();
    const QString destination = b.SiteDir() + QLatin1String("/tqf/") + name;
    // Only an entry with both the same source and the same destination counts as done; another
    // file with the same name gets a second entry for that destination.
    for (const TCopyEntry& e : qAsConst(b.CopyList))
        if (e.Destination == destination && e.Source == tableFile)
            return;
    b.CopyList.append({tableFile, destination, true});
    // The page reads the table's companion script while it loads, after the
    // library, instead of asking for it when the query runs.
    const QString line = QLatin1String("<script src=\"tqf/") + FileURL(name)
                         + QLatin1String(".js\" type=\"text/javascript\" defer></script>");
    if (!b.HeadScriptLines.Contains(line))
        b.HeadScriptLines.Add(line);
}

void AddFunction(TWebsiteBuilder& b, const QString& name)
{
    const auto it = pieces().ByName.constFind(name);
    // Unknown names are skipped without a trace. The page check runs before the needs are
    // followed, so a cycle of needs stops once FirstOnPage answers false for a name already asked
    // about.
    if (it == pieces().ByName.constEnd() || !b.FirstOnPage(QLatin1String("function:") + name))
        return;
    for (const QString& need : it->Needs)
        AddFunction(b, need);
    for (const QString& line : it->Lines)
        b.FunctionLines.Add(line);
    // An empty line separates this piece from the next.
    b.FunctionLines.Add();
}

QString ScriptString(const QString& text) { return QLatin1Char('"') + ScriptStringBody(text) + QLatin1Char('"'); }

QString ScriptStringBody(const QString& text)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(text.size() + 2);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        const char* e = nullptr;
        switch (u) {
        case '\\': e = "\\\\"; break;
        case '"': e = "\\\""; break;
        case '\'': e = "\\'"; break;
        case '\r': e = "\\r"; break;
        case '\n': e = "\\n"; break;
        case '\t': e = "\\t"; break;
        default: break;
        }
        if (e) {
            out += QLatin1String(e);
            continue;
        }
        // A surrogate without its partner would not survive UTF-8.
        const bool lone = QChar::isHighSurrogate(u) ? !(i + 1 < n && text[i + 1].isLowSurrogate())
                          : QChar::isLowSurrogate(u) ? !(i > 0 && text[i - 1].isHighSurrogate())
                                                     : false;
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == '<' || u == '>' || u == '&' || u == 0x2028 || u == 0x2029
            || lone) {
            out += QLatin1String("\\u");
            for (int shift = 12; shift >= 0; shift -= 4)
                out += QLatin1Char(hex[(u >> shift) & 0xF]);
            continue;
        }
        out += text[i];
    }
    return out;
}

QString ScriptNumber(double value) { return NumberText(value); }

QString ChartValueTypeName(TChartValueType type)
{
    // Every type other than cvtTime reads as "Number".
    return type == cvtTime ? QStringLiteral("Time") : QStringLiteral("Number");
}

QList<QPair<QByteArray, QString>> ChartSettingsEntry(const TChartSettings& s)
{
    auto color = [](TColor c) -> QString { return QLatin1Char('"') + CSSColor(c) + QLatin1Char('"'); };
    auto flag = [](bool on) -> QString { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    // Enum values index these words by position; qBound sends anything out of range to an end, so
    // an HAlign of 5 reads as "Center".
    static const char* const hAlign[] = {"Left", "Right", "Center"};
    static const char* const legendAlign[] = {"Left", "Right", "Top", "Bottom"};
    // Texts go through ScriptString, colours become quoted CSS colours, flags become bare true or
    // false, and sizes are written as integers.
    return {
        {"BackgroundColor", color(s.BackgroundColor)},
        {"TextColor", color(s.TextColor)},
        {"HAlign", QLatin1Char('"') + QLatin1String(hAlign[qBound(0, int(s.HAlign), 2)]) + QLatin1Char('"')},
        {"VerticalBars", flag(s.VerticalBars)},
        {"AxisVisible", flag(s.AxisVisible)},
        {"AxisLabels", flag(s.AxisLabels)},
        {"HeaderText", ScriptString(s.HeaderText)},
        {"FooterText", ScriptString(s.FooterText)},
        {"StepWidth", ScriptNumber(s.StepWidth)},
        {"StepLineColor", color(s.StepLineColor)},
        {"ValueToBar", flag(s.ValueToBar)},
        {"ValueToBarVertical", flag(s.ValueToBarVertical)},
        {"Width", QString::number(s.Width)},
        {"Height", QString::number(s.Height)},
        {"BarDistance", QString::number(s.BarDistance)},
        {"BarWidth", QString::number(s.BarWidth)},
        {"DrawAreaMargin", QString::number(s.DrawAreaMargin)},
        {"Legend", flag(s.Legend)},
        {"LegendAlign",
         QLatin1Char('"') + QLatin1String(legendAlign[qBound(0, int(s.LegendAlign), 3)]) + QLatin1Char('"')},
        {"LegendBackgroundColor", color(s.LegendBackgroundColor)},
        {"FontHeight", QString::number(s.FontHeight)},
        {"StepLabels", flag(s.StepLabels)},
        {"StepLabelUnitText", ScriptString(s.StepLabelUnitText)},
        {"DecimalPoint", ScriptString(QString(s.DecimalPoint))},
    };
}

QStringList PieceNames() { return pieces().Names; }

// An unknown name yields a default piece, so its line list is empty.
QStringList PieceLines(const QString& name) { return pieces().ByName.value(name).Lines; }

}  // namespace datascripts

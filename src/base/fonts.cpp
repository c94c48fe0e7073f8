#include "base/fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRawFont>
#include <cmath>
#include <fontconfig/fontconfig.h>

namespace {

const QStringList& genericFamilies()
{
    static const QStringList generic{QStringLiteral("serif"), QStringLiteral("sans-serif"), QStringLiteral("monospace"),
                                     QStringLiteral("cursive"), QStringLiteral("fantasy")};
    return generic;
}

// Fontconfig frees what it hands out through these.
struct TPattern {
    FcPattern* P;
    explicit TPattern(FcPattern* p) : P(p) {}
    ~TPattern()
    {
        if (P)
            FcPatternDestroy(P);
    }
    TPattern(const TPattern&) = delete;
    TPattern& operator=(const TPattern&) = delete;
};

// The pattern fontconfig makes of a family name: the name, then the
// families its rules add, each bound strongly (a stand-in the rules prefer or
// accept as the same) or weakly (a default of its kind).
FcPattern* substituted(const QString& family)
{
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    return p;
}

QString familyAt(FcPattern* p, int i, FcValueBinding* binding = nullptr)
{
    FcValue v;
    FcValueBinding b = FcValueBindingWeak;
    if (FcPatternGetWithBinding(p, FC_FAMILY, i, &v, &b) != FcResultMatch || v.type != FcTypeString)
        return QString();
    if (binding)
        *binding = b;
    return QString::fromUtf8(reinterpret_cast<const char*>(v.u.s));
}

// Families the browser takes for one another because their letters have the
// same widths; fontconfig's own rules offer more stand-ins, which the
// browser passes over for the next family of the list.
int metricClass(const QString& family)
{
    static const QHash<QString, int> classes = [] {
        const QList<QStringList> groups{
            {"arial", "arimo", "liberation sans"},
            {"times new roman", "tinos", "liberation serif"},
            {"courier new", "cousine", "liberation mono"},
            {"symbol", "symbol neu"},
            {"cambria", "caladea"},
            {"calibri", "carlito"},
        };
        QHash<QString, int> out;
        for (int i = 0; i < groups.size(); ++i)
            for (const QString& name : groups[i])
                out.insert(name, i + 1);
        return out;
    }();
    return classes.value(family.toLower(), 0);
}

// The installed face the browser takes for one family of a list: the best
// font fontconfig sorts first for the name, accepted when it is the family
// asked for (or the one fontconfig's rules put first in its place) or its
// metric-compatible twin. The generic names "sans", "serif" and "monospace"
// accept any face. Empty when the browser goes on to the next family.
QString browserMatch(const QString& family)
{
    const TPattern p(substituted(family));
    const QString configured = familyAt(p.P, 0);
    FcResult result;
    FcFontSet* set = FcFontSort(nullptr, p.P, FcFalse, nullptr, &result);
    FcPattern* match = nullptr;
    for (int i = 0; set && i < set->nfont && !match; ++i) {
        FcBool scalable = FcFalse;
        if (FcPatternGetBool(set->fonts[i], FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable)
            match = set->fonts[i];
    }
    QString face;
    if (match) {
        const bool anyFace = family.compare(QLatin1String("sans"), Qt::CaseInsensitive) == 0 ||
                             family.compare(QLatin1String("serif"), Qt::CaseInsensitive) == 0 ||
                             family.compare(QLatin1String("monospace"), Qt::CaseInsensitive) == 0;
        const int twin = metricClass(family);
        for (int i = 0;; ++i) {
            const QString name = familyAt(match, i);
            if (name.isEmpty())
                break;
            if (anyFace || name.compare(configured, Qt::CaseInsensitive) == 0 ||
                name.compare(family, Qt::CaseInsensitive) == 0 || (twin && metricClass(name) == twin)) {
                face = familyAt(match, 0);
                break;
            }
        }
    }
    if (set)
        FcFontSetDestroy(set);
    return face;
}

// The second name the browser tries for a family it has no face for.
QString alternateName(const QString& family)
{
    static const QHash<QString, QString> alternates{
        {"courier", "Courier New"}, {"courier new", "Courier"},      {"times", "Times New Roman"},
        {"times roman", "Times New Roman"}, {"times new roman", "Times"}, {"arial", "Helvetica"},
        {"helvetica", "Arial"},
    };
    return alternates.value(family.toLower());
}

// The face of one named family, under its alternate name when the browser
// has none under the first.
QString familyFace(const QString& family)
{
    const QString face = browserMatch(family);
    const QString alternate = alternateName(family);
    return face.isEmpty() && !alternate.isEmpty() ? browserMatch(alternate) : face;
}

// The faces the browser uses for the generic families: its defaults (Times
// New Roman, Arial, Monospace, Comic Sans MS, Impact) as fontconfig resolves
// them. A generic family whose default is missing takes the standard face.
QString genericFace(const QString& generic)
{
    const QString g = generic.toLower();
    if (g == QLatin1String("sans-serif"))
        return familyFace(QStringLiteral("Arial"));
    if (g == QLatin1String("monospace"))
        return browserMatch(QStringLiteral("monospace"));
    if (g == QLatin1String("cursive"))
        return familyFace(QStringLiteral("Comic Sans MS"));
    if (g == QLatin1String("fantasy"))
        return familyFace(QStringLiteral("Impact"));
    return familyFace(QStringLiteral("Times New Roman"));
}

QString cssString(const QString& name)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : name) {
        if (c == u'"' || c == u'\\')
            out += QLatin1Char('\\') + c;
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\%1 ").arg(c.unicode(), 0, 16);
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

}  // namespace

bool IsGenericFontFamily(const QString& name) { return genericFamilies().contains(name, Qt::CaseInsensitive); }

bool IsValidFontName(const QString& name)
{
    if (name.isEmpty() || name.front().isSpace() || name.back().isSpace())
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029)
            return false;
        switch (u) {
        case ',': case ';': case '{': case '}': case '<': case '>': case '"': case '\'': case '\\':
            return false;
        default: break;
        }
    }
    return true;
}

QString GenericFamilyOf(const QString& family)
{
    if (IsGenericFontFamily(family))
        return family.toLower();
    static QHash<QString, QString> known;
    static QMutex lock;
    QMutexLocker locker(&lock);
    const auto it = known.constFind(family);
    if (it != known.cend())
        return *it;
    // The first of the three plain kinds that fontconfig's rules give the
    // family; a script or playful kind (cursive) is passed over for the plain
    // kind that follows it.
    QString kind = QStringLiteral("sans-serif");
    const TPattern p(substituted(family));
    for (int i = 0;; ++i) {
        const QString name = familyAt(p.P, i);
        if (name.isEmpty())
            break;
        if (name == QLatin1String("serif") || name == QLatin1String("sans-serif") ||
            name == QLatin1String("monospace")) {
            kind = name;
            break;
        }
    }
    known.insert(family, kind);
    return kind;
}

QString CSSFontFamilies(const QStringList& families)
{
    QStringList out;
    bool generic = false;
    QString first;
    for (const QString& f : families) {
        if (IsGenericFontFamily(f)) {
            out.append(f.toLower());
            generic = true;
        } else if (IsValidFontName(f)) {
            out.append(cssString(f));
            if (first.isEmpty())
                first = f;
        }
    }
    if (!generic)
        out.append(first.isEmpty() ? QStringLiteral("sans-serif") : GenericFamilyOf(first));
    return out.join(QLatin1String(", "));
}

QString ResolveFontFace(const QStringList& families)
{
    static QHash<QString, QString> known;
    static QMutex lock;
    QMutexLocker locker(&lock);
    const QString key = families.join(QLatin1Char('\n'));
    const auto it = known.constFind(key);
    if (it != known.cend())
        return *it;
    QString face;
    QString first;
    bool generic = false;
    for (const QString& f : families) {
        if (IsGenericFontFamily(f)) {
            generic = true;
            face = genericFace(f);
        } else if (IsValidFontName(f)) {
            if (first.isEmpty())
                first = f;
            face = familyFace(f);
        }
        if (!face.isEmpty())
            break;
    }
    // The page's style sheet ends the list with the kind of its first family.
    if (face.isEmpty() && !generic)
        face = genericFace(first.isEmpty() ? QStringLiteral("sans-serif") : GenericFamilyOf(first));
    if (face.isEmpty())
        face = genericFace(QStringLiteral("serif"));
    if (face.isEmpty())
        face = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    known.insert(key, face);
    return face;
}

double CSSPixelSize(double size, TSizeUnit unit)
{
    switch (unit) {
    case TSizeUnit::em: return size * 16;
    case TSizeUnit::px: return size;
    case TSizeUnit::percent: return size * 16 / 100;
    case TSizeUnit::pt: return size * 96 / 72;
    case TSizeUnit::cm: return size * 96 / 2.54;
    case TSizeUnit::mm: return size * 96 / 25.4;
    case TSizeUnit::inch: return size * 96;
    }
    return size;
}

QFont CSSFont(const QStringList& families, double pixelSize, bool bold, bool italic)
{
    QFont font(ResolveFontFace(families));
    const double pixels = qBound(1.0, pixelSize, 1000.0);
    // Whole pixels as they are; fractions through points at the 96 dots per
    // inch of CSS, which is what the design surface draws with.
    if (pixels == std::floor(pixels))
        font.setPixelSize(int(pixels));
    else
        font.setPointSizeF(pixels * 72 / 96);
    font.setBold(bold);
    font.setItalic(italic);
    font.setKerning(true);
    return font;
}

namespace {

struct TLineMetrics {
    int Ascent = 0;
    int Descent = 0;
    int Gap = 0;
};

qint16 bigEndian16(const QByteArray& table, int at)
{
    return qint16((quint8(table[at]) << 8) | quint8(table[at + 1]));
}

// The browser's line metrics of a font, in whole pixels: the typographic
// ascent, descent and gap of its OS/2 table when the font asks for them,
// else those of its hhea table (the typographic ones again when the hhea
// table has none). Qt's own metrics take the Windows ascent and descent
// instead, which some fonts (Carlito) set far apart from the others.
TLineMetrics lineMetrics(const QFont& font)
{
    static QHash<QString, TLineMetrics> known;
    static QMutex lock;
    QMutexLocker locker(&lock);
    const QString key = font.key();
    const auto it = known.constFind(key);
    if (it != known.cend())
        return *it;
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray head = raw.fontTable("head");
    const QByteArray hhea = raw.fontTable("hhea");
    const QByteArray os2 = raw.fontTable("OS/2");
    TLineMetrics m;
    if (head.size() >= 20 && hhea.size() >= 10) {
        const double upem = quint16(bigEndian16(head, 18));
        const double scale = raw.pixelSize() / (upem > 0 ? upem : 2048);
        double ascent = bigEndian16(hhea, 4), descent = -bigEndian16(hhea, 6), gap = bigEndian16(hhea, 8);
        const bool typo = os2.size() >= 74 && (quint16(bigEndian16(os2, 62)) & 0x80);
        if (os2.size() >= 74 && (typo || (ascent == 0 && descent == 0))) {
            ascent = bigEndian16(os2, 68);
            descent = -bigEndian16(os2, 70);
            gap = bigEndian16(os2, 72);
        }
        m = {int(std::lround(ascent * scale)), int(std::lround(descent * scale)),
             int(std::lround(std::max(0.0, gap * scale)))};
    } else {
        const QFontMetricsF fm(font);
        m = {int(std::lround(fm.ascent())), int(std::lround(fm.descent())),
             int(std::lround(std::max(0.0, fm.leading())))};
    }
    known.insert(key, m);
    return m;
}

}  // namespace

int CSSLineHeight(const QFont& font)
{
    const TLineMetrics m = lineMetrics(font);
    return m.Ascent + m.Descent + m.Gap;
}

int CSSBaseline(const QFont& font, int lineHeight)
{
    const TLineMetrics m = lineMetrics(font);
    return m.Ascent + (lineHeight - m.Ascent - m.Descent) / 2;
}

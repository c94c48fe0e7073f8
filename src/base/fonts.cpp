#include "base/fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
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

// The installed families, by lower-case name.
const QHash<QString, QString>& installedFamilies()
{
    static const QHash<QString, QString> families = [] {
        QHash<QString, QString> out;
        FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_OUTLINE, nullptr);
        FcPattern* any = FcPatternCreate();
        FcFontSet* set = FcFontList(nullptr, any, os);
        for (int i = 0; set && i < set->nfont; ++i) {
            FcBool outline = FcFalse;
            if (FcPatternGetBool(set->fonts[i], FC_OUTLINE, 0, &outline) == FcResultMatch && !outline)
                continue;
            for (int k = 0;; ++k) {
                const QString name = familyAt(set->fonts[i], k);
                if (name.isEmpty())
                    break;
                out.insert(name.toLower(), name);
            }
        }
        if (set)
            FcFontSetDestroy(set);
        FcPatternDestroy(any);
        FcObjectSetDestroy(os);
        return out;
    }();
    return families;
}

// The installed face of a family, or of one that fontconfig binds to it
// strongly: the family itself and its metric-compatible stand-ins, never a
// mere default of its kind. Empty when the machine has none of them.
QString strongMatch(const QString& family)
{
    const TPattern p(substituted(family));
    for (int i = 0;; ++i) {
        FcValueBinding binding;
        const QString name = familyAt(p.P, i, &binding);
        if (name.isEmpty())
            return QString();
        if (binding != FcValueBindingStrong)
            continue;
        const QString installed = installedFamilies().value(name.toLower());
        if (!installed.isEmpty())
            return installed;
    }
}

// The face fontconfig gives a name when any default may stand in.
QString anyMatch(const QString& family)
{
    const TPattern p(substituted(family));
    FcResult result;
    const TPattern match(FcFontMatch(nullptr, p.P, &result));
    return match.P ? familyAt(match.P, 0) : QString();
}

// The faces the browser uses for the generic families: its defaults (Times
// New Roman, Arial, Monospace, Comic Sans MS, Impact) as fontconfig resolves
// them. A generic family whose default is missing takes the standard face.
QString genericFace(const QString& generic)
{
    const QString g = generic.toLower();
    if (g == QLatin1String("sans-serif"))
        return strongMatch(QStringLiteral("Arial"));
    if (g == QLatin1String("monospace"))
        return anyMatch(QStringLiteral("monospace"));
    if (g == QLatin1String("cursive"))
        return strongMatch(QStringLiteral("Comic Sans MS"));
    if (g == QLatin1String("fantasy"))
        return strongMatch(QStringLiteral("Impact"));
    return strongMatch(QStringLiteral("Times New Roman"));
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
            face = strongMatch(f);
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

int CSSLineHeight(const QFont& font)
{
    const QFontMetricsF fm(font);
    return int(std::lround(fm.ascent()) + std::lround(fm.descent()) + std::lround(std::max(0.0, fm.leading())));
}

int CSSBaseline(const QFont& font, int lineHeight)
{
    const QFontMetricsF fm(font);
    const int ascent = int(std::lround(fm.ascent()));
    const int descent = int(std::lround(fm.descent()));
    return ascent + (lineHeight - ascent - descent) / 2;
}

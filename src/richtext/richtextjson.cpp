/*
 * Converts a TRichText to and from a JSON document. Writing walks Paragraphs(), makes one object
 * per run with runObject, leaving out attributes at their defaults, and stores the pictures once
 * in a top-level array as base64 PNG data. Reading parses and checks the root, reads the pictures
 * first so that readRun can check picture indices against their count, then rebuilds the text with
 * FromParagraphs, which also normalizes it. Missing keys read as defaults, so a document written
 * with defaults omitted reads back the same.
 */
#include "richtext/richtextjson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "base/helpers.h"

namespace {

// The reader rejects a document whose format key differs and accepts one without it.
const QString FormatName = QStringLiteral("quillmere-richtext");
// The order follows TParaAlign, so a cast of the enum indexes it and a loop index converts back.
const char* const AlignNames[] = {"left", "center", "right"};

QJsonObject runObject(const TTextRun& run)
{
    const TCharFormat& f = run.Format;
    QJsonObject o;
    o.insert(QStringLiteral("text"), run.Text);
    if (!f.Font.isEmpty())
        o.insert(QStringLiteral("font"), f.Font);
    // Size counts half points and is stored as points, so 24 becomes 12.
    if (f.Size > 0)
        o.insert(QStringLiteral("size"), f.Size / 2.0);
    if (f.Color >= 0)
        o.insert(QStringLiteral("color"), ColorToRGBHex(f.Color));
    const std::pair<const char*, bool> flags[] = {{"bold", f.Bold},           {"italic", f.Italic},
                                                  {"underline", f.Underline}, {"strike", f.Strike},
                                                  {"protected", f.Protected}, {"hidden", f.Hidden},
                                                  {"newWindow", f.LinkNewWindow}};
    for (const auto& [key, on] : flags)
        if (on)
            o.insert(QLatin1String(key), true);
    if (f.IsLink())
        o.insert(QStringLiteral("link"), f.LinkUrl);
    if (f.Image >= 0)
        o.insert(QStringLiteral("image"), f.Image);
    return o;
}

TTextRun readRun(const QJsonObject& o, int imageCount)
{
    TTextRun run;
    TCharFormat& f = run.Format;
    run.Text = o.value(QStringLiteral("text")).toString();
    f.Font = o.value(QStringLiteral("font")).toString();
    const double size = o.value(QStringLiteral("size")).toDouble();
    // Points go back to half points within 1 to 3276: 12 gives 24, 0.2 gives 1 and 5000 gives
    // 3276.
    if (size > 0)
        f.Size = qRound(qBound(1.0, size * 2, 3276.0));
    const QString color = o.value(QStringLiteral("color")).toString();
    if (!color.isEmpty())
        f.Color = RGBHexToColor(color);
    f.Bold = o.value(QStringLiteral("bold")).toBool();
    f.Italic = o.value(QStringLiteral("italic")).toBool();
    f.Underline = o.value(QStringLiteral("underline")).toBool();
    f.Strike = o.value(QStringLiteral("strike")).toBool();
    f.Protected = o.value(QStringLiteral("protected")).toBool();
    f.Hidden = o.value(QStringLiteral("hidden")).toBool();
    f.LinkUrl = o.value(QStringLiteral("link")).toString();
    // newWindow is kept only together with a link.
    f.LinkNewWindow = f.IsLink() && o.value(QStringLiteral("newWindow")).toBool();
    // A missing key reads as -1. An index outside the pictures read drops the picture, and a
    // picture run without text gets its ImageChar.
    const int image = o.value(QStringLiteral("image")).toInt(-1);
    if (image >= 0 && image < imageCount) {
        f.Image = image;
        if (run.Text.isEmpty())
            run.Text = ImageChar;
    }
    return run;
}

}  // namespace

QString WriteRichTextJSON(const TRichText& text)
{
    QJsonArray paragraphs;
    // Paragraphs() leaves out the breaks, so each paragraph's runs hold only its own text.
    for (const TParagraph& p : text.Paragraphs()) {
        QJsonObject po;
        if (p.Format.Align != TParaAlign::Left)
            po.insert(QStringLiteral("align"), QLatin1String(AlignNames[int(p.Format.Align)]));
        if (p.Format.Bullet)
            po.insert(QStringLiteral("bullet"), true);
        if (p.Format.TableRow)
            po.insert(QStringLiteral("tableRow"), true);
        QJsonArray runs;
        for (const TTextRun& run : p.Runs)
            runs.append(runObject(run));
        po.insert(QStringLiteral("runs"), runs);
        paragraphs.append(po);
    }
    QJsonObject root;
    root.insert(QStringLiteral("format"), FormatName);
    // The version is written, but ReadRichTextJSON does not check it.
    root.insert(QStringLiteral("version"), RichTextFormatVersion);
    root.insert(QStringLiteral("paragraphs"), paragraphs);
    if (!text.Images.isEmpty()) {
        QJsonArray images;
        for (const TRichImage& image : text.Images) {
            QJsonObject io;
            io.insert(QStringLiteral("width"), image.Width);
            io.insert(QStringLiteral("height"), image.Height);
            io.insert(QStringLiteral("png"), QString::fromLatin1(image.Png.toBase64()));
            images.append(io);
        }
        root.insert(QStringLiteral("images"), images);
    }
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

bool ReadRichTextJSON(const QString& json, TRichText& text)
{
    // The text is reset first, so a false return leaves it empty.
    text = TRichText();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    const QJsonObject root = doc.object();
    const QJsonValue format = root.value(QStringLiteral("format"));
    // Reading fails on a parse error, on a missing or non-array paragraphs key, or on a format key
    // that names another format.
    if (error.error != QJsonParseError::NoError || !root.value(QStringLiteral("paragraphs")).isArray() ||
        (!format.isUndefined() && format.toString() != FormatName))
        return false;

    QVector<TRichImage> images;
    for (const QJsonValue& v : root.value(QStringLiteral("images")).toArray()) {
        const QJsonObject io = v.toObject();
        TRichImage image;
        // Width and height are bounded to 0 to 10000.
        image.Width = qBound(0, io.value(QStringLiteral("width")).toInt(), 10000);
        image.Height = qBound(0, io.value(QStringLiteral("height")).toInt(), 10000);
        image.Png = QByteArray::fromBase64(io.value(QStringLiteral("png")).toString().toLatin1());
        images.append(image);
    }
    QVector<TParagraph> paragraphs;
    for (const QJsonValue& v : root.value(QStringLiteral("paragraphs")).toArray()) {
        const QJsonObject po = v.toObject();
        TParagraph p;
        const QString align = po.value(QStringLiteral("align")).toString();
        // An unknown or missing alignment stays Left.
        for (int i = 0; i < 3; ++i)
            if (align == QLatin1String(AlignNames[i]))
                p.Format.Align = TParaAlign(i);
        p.Format.Bullet = po.value(QStringLiteral("bullet")).toBool();
        p.Format.TableRow = po.value(QStringLiteral("tableRow")).toBool();
        for (const QJsonValue& r : po.value(QStringLiteral("runs")).toArray())
            p.Runs.append(readRun(r.toObject(), int(images.size())));
        paragraphs.append(p);
    }
    text = TRichText::FromParagraphs(paragraphs, images);
    return true;
}

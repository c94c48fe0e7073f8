/*
 * Converts between the rich-text model (TRichText, made of paragraphs of formatted runs) and a
 * QTextDocument, and maps cursor positions between the two. RichTextToDocument clears the document
 * and rebuilds it block by block. Each hidden run becomes one zero-size object character that
 * carries the run's text as a property. Each image run's characters become images that point at
 * numbered document resources. RichTextFromDocument walks the blocks and fragments back into runs
 * and stores each distinct image resource once. Since a hidden run fills its full length in the
 * model but one character in the document, positions must pass through the mapping functions.
 */
#include "richtext/textdocument.h"

#include "base/helpers.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

namespace {

// Draws hidden text as nothing, taking no room.
class THiddenTextHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;
    // A zero size together with an empty drawObject makes the object replacement character that
    // stands for hidden text take no room on screen.
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat&) override { return QSizeF(0, 0); }
    void drawObject(QPainter*, const QRectF&, QTextDocument*, int, const QTextFormat&) override {}
};

void registerHiddenTextHandler(QTextDocument& doc)
{
    // The flag is stored on the layout, so calling this again for the same layout does not
    // register a second handler. The handler is parented to the layout, so it is freed along with
    // it.
    const char* const key = "qm-hidden-text-handler";
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    if (layout->property(key).toBool())
        return;
    layout->registerHandler(HiddenTextObject, new THiddenTextHandler(layout));
    layout->setProperty(key, true);
}

// Names are built from the image's index in TRichText::Images, so index 2 gives "qm-image:2".
// RichTextFromDocument finds each image resource by this name and uses it to avoid storing an
// image twice.
QString imageResourceName(int index) { return QStringLiteral("qm-image:") + QString::number(index); }

Qt::Alignment toAlignment(TParaAlign a)
{
    switch (a) {
    case TParaAlign::Center: return Qt::AlignHCenter;
    case TParaAlign::Right: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

// Centre is checked before right. Justified and any other alignment fall back to Left, so they do
// not survive a round trip.
TParaAlign fromAlignment(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter)
        return TParaAlign::Center;
    if (a & (Qt::AlignRight | Qt::AlignTrailing))
        return TParaAlign::Right;
    return TParaAlign::Left;
}

// A byte-array resource is returned exactly as stored. A QImage or QPixmap resource is encoded as
// PNG. Any other type, or a null image, gives an empty array.
QByteArray pngOf(const QVariant& resource)
{
    if (resource.userType() == QMetaType::QByteArray)
        return resource.toByteArray();
    QImage image;
    if (resource.userType() == QMetaType::QImage)
        image = resource.value<QImage>();
    else if (resource.userType() == QMetaType::QPixmap)
        image = resource.value<QPixmap>().toImage();
    QByteArray png;
    if (!image.isNull()) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    return png;
}

}  // namespace


QTextCharFormat ToTextCharFormat(const TCharFormat& f, const TDocumentStyle& style)
{
    QTextCharFormat c;
    if (!f.Font.isEmpty())
        c.setFontFamilies(QStringList{f.Font});
    // Size is counted in half points, so a Size of 24 gives a 12 pt font. Zero or a negative value
    // leaves the size unset.
    if (f.Size > 0)
        c.setFontPointSize(f.Size / 2.0);
    if (f.Color >= 0)
        c.setForeground(ToQColor(f.Color));
    if (f.Bold)
        c.setFontWeight(QFont::Bold);
    if (f.Italic)
        c.setFontItalic(true);
    if (f.Underline)
        c.setFontUnderline(true);
    if (f.Strike)
        c.setFontStrikeOut(true);
    if (f.Protected)
        c.setProperty(ProtectedProperty, true);
    // A link takes its colour from the style and replaces the run's own colour. Its underline
    // always comes from the style, so a false setting there removes the run's underline.
    if (f.IsLink()) {
        c.setAnchor(true);
        c.setAnchorHref(f.LinkUrl);
        if (f.LinkNewWindow)
            c.setProperty(NewWindowProperty, true);
        if (style.LinkColor >= 0)
            c.setForeground(ToQColor(style.LinkColor));
        c.setFontUnderline(style.LinkUnderline);
    }
    return c;
}

TCharFormat FromTextCharFormat(const QTextCharFormat& c)
{
    TCharFormat f;
    if (c.hasProperty(QTextFormat::FontFamilies))
        f.Font = c.fontFamilies().toStringList().value(0);
    // Point size is turned back into half points and clamped to 1..3276, so 10.5 pt gives 21. A
    // pixel size is multiplied by 1.5 instead, so 16 px gives 24.
    if (c.hasProperty(QTextFormat::FontPointSize))
        f.Size = qBound(1, qRound(c.fontPointSize() * 2), 3276);
    else if (c.hasProperty(QTextFormat::FontPixelSize))
        f.Size = qBound(1, qRound(c.intProperty(QTextFormat::FontPixelSize) * 1.5), 3276);
    if (c.hasProperty(QTextFormat::ForegroundBrush) && c.foreground().style() != Qt::NoBrush)
        f.Color = FromQColor(c.foreground().color());
    // Bold is set only when a weight is given explicitly and it is DemiBold or heavier.
    f.Bold = c.hasProperty(QTextFormat::FontWeight) && c.fontWeight() >= QFont::DemiBold;
    f.Italic = c.fontItalic();
    f.Underline = c.fontUnderline();
    f.Strike = c.fontStrikeOut();
    f.Protected = c.boolProperty(ProtectedProperty);
    if (c.isAnchor() && !c.anchorHref().isEmpty()) {
        // The editor draws links in the area's link look; that look is not theirs.
        f.LinkUrl = c.anchorHref();
        f.LinkNewWindow = c.boolProperty(NewWindowProperty);
        f.Color = -1;
        f.Underline = false;
    }
    return f;
}

// Protection, hiddenness, image and link are cleared, so text typed right after such a run does
// not take on those traits.
QTextCharFormat TypingCharFormat(const QTextCharFormat& format)
{
    // A link's drawn colour and underline are not its own (see FromTextCharFormat).
    TCharFormat f = FromTextCharFormat(format);
    f.Protected = false;
    f.Hidden = false;
    f.Image = -1;
    f.LinkUrl.clear();
    f.LinkNewWindow = false;
    return ToTextCharFormat(f);
}

void RichTextToDocument(const TRichText& text, QTextDocument& doc, const TDocumentStyle& style, bool undoable)
{
    registerHiddenTextHandler(doc);
    // While undo is turned off, the rebuild leaves no entry on the undo stack. Afterwards undo is
    // set back to its earlier state, not forced on.
    const bool undoWas = doc.isUndoRedoEnabled();
    if (!undoable)
        doc.setUndoRedoEnabled(false);
    QTextCursor cur(&doc);
    cur.beginEditBlock();
    // Clearing the document leaves one empty block. The first paragraph therefore formats that
    // block instead of inserting a new one; otherwise the document would begin with an empty
    // block.
    cur.select(QTextCursor::Document);
    cur.removeSelectedText();
    for (int i = 0; i < text.Images.size(); ++i)
        doc.addResource(QTextDocument::ImageResource, QUrl(imageResourceName(i)), text.Images[i].Png);

    QTextList* list = nullptr;
    bool first = true;
    for (const TParagraph& p : text.Paragraphs()) {
        QTextBlockFormat bf;
        bf.setAlignment(toAlignment(p.Format.Align));
        if (p.Format.TableRow)
            bf.setProperty(TableRowProperty, true);
        if (first)
            cur.setBlockFormat(bf);
        else
            cur.insertBlock(bf, QTextCharFormat());
        first = false;
        // Adjacent bullet paragraphs join a single list. A paragraph without a bullet resets the
        // pointer, so the next bullet paragraph starts a new list.
        if (p.Format.Bullet) {
            if (list)
                list->add(cur.block());
            else
                list = cur.createList(QTextListFormat::ListDisc);
        } else {
            list = nullptr;
        }
        for (const TTextRun& run : p.Runs) {
            QTextCharFormat cf = ToTextCharFormat(run.Format, style);
            if (run.Format.Hidden) {
                cf.setObjectType(HiddenTextObject);
                cf.setProperty(HiddenTextProperty, run.Text);
                cur.insertText(QString(QChar::ObjectReplacementCharacter), cf);
            } else if (run.Format.Image >= 0) {
                const TRichImage& image = text.Images[run.Format.Image];
                QTextImageFormat img;
                img.merge(cf);
                img.setName(imageResourceName(run.Format.Image));
                if (image.Width > 0 && image.Height > 0) {
                    img.setWidth(image.Width);
                    img.setHeight(image.Height);
                }
                // Each model character of an image run stands for one copy of the image, so a run
                // of three characters inserts the image three times.
                for (int k = 0; k < run.Text.size(); ++k)
                    cur.insertImage(img);
            } else {
                QString t = run.Text;
                // Stray line ends would split the block.
                t.replace(QLatin1Char('\r'), LineBreak).replace(QLatin1Char('\n'), LineBreak);
                cur.insertText(t, cf);
            }
        }
    }
    cur.endEditBlock();
    if (!undoable)
        doc.setUndoRedoEnabled(undoWas);
}

TRichText RichTextFromDocument(const QTextDocument& doc)
{
    QVector<TParagraph> paragraphs;
    QVector<TRichImage> images;
    QHash<QString, int> imageIndex;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        TParagraph p;
        p.Format.Align = fromAlignment(block.blockFormat().alignment());
        p.Format.Bullet = block.textList() != nullptr;
        p.Format.TableRow = block.blockFormat().boolProperty(TableRowProperty);
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat cf = fragment.charFormat();
            const QString text = fragment.text();
            TCharFormat f = FromTextCharFormat(cf);
            if (cf.objectType() == HiddenTextObject) {
                f.Hidden = true;
                // Adjacent hidden objects that share a format come back as one fragment of several
                // characters. Each character becomes its own hidden run carrying its object's
                // text.
                for (int k = 0; k < text.size(); ++k)
                    p.Runs.append({cf.stringProperty(HiddenTextProperty), f});
            } else if (cf.isImageFormat()) {
                const QTextImageFormat img = cf.toImageFormat();
                // The first fragment that uses a resource name decides the stored image. Its size
                // comes from the image format if that size is positive, otherwise from the decoded
                // PNG.
                int index = imageIndex.value(img.name(), -1);
                if (index < 0) {
                    TRichImage image;
                    image.Png = pngOf(doc.resource(QTextDocument::ImageResource, QUrl(img.name())));
                    const QImage decoded = QImage::fromData(image.Png);
                    image.Width = img.width() > 0 ? qRound(img.width()) : decoded.width();
                    image.Height = img.height() > 0 ? qRound(img.height()) : decoded.height();
                    index = int(images.size());
                    images.append(image);
                    imageIndex.insert(img.name(), index);
                }
                f.Image = index;
                p.Runs.append({QString(text.size(), ImageChar), f});
            } else {
                QString t = text;
                // Object replacement characters that carry neither the hidden nor the image format
                // have nothing in the model to stand for, so they are dropped.
                t.remove(QChar::ObjectReplacementCharacter);
                p.Runs.append({t, f});
            }
        }
        paragraphs.append(p);
    }
    return TRichText::FromParagraphs(paragraphs, images);
}

namespace {
// Walks the runs counting both ways; fromModel: pos counts model characters.
// A position inside hidden text lands after the object that stands for it.
int mapPosition(const TRichText& text, int pos, bool fromModel)
{
    int model = 0;
    int document = 0;
    for (const TTextRun& run : text.Runs()) {
        const int length = int(run.Text.size());
        const int shown = run.Format.Hidden ? 1 : length;
        const int at = fromModel ? model : document;
        // Example with runs "ab", hidden "xyz" and "cd". From model position 3, which is inside
        // "xyz", the result is document position 2 + 1 = 3, just after the object. Model position
        // 5 maps to document position 3. Going the other way, document position 3 maps back to
        // model position 5, and document position 2 maps to model position 2.
        if (pos < at + (fromModel ? length : shown)) {
            const int target = fromModel ? document : model;
            if (!run.Format.Hidden)
                return target + pos - at;
            return target + (pos > at ? (fromModel ? shown : length) : 0);
        }
        model += length;
        document += shown;
    }
    // A position past the last run maps to the total length on the other side.
    return fromModel ? document : model;
}
}  // namespace

int ModelToDocumentPosition(const TRichText& text, int pos) { return mapPosition(text, pos, true); }
int DocumentToModelPosition(const TRichText& text, int pos) { return mapPosition(text, pos, false); }

#include "textdocument.moc"

/*
 * A QTextEdit that shows and edits a TRichArea's formatted content in place on the design surface.
 * Sync copies the model into the control: geometry, colours, read-only state, the content when its
 * revision or link style changed, the selection and the typing format. FSyncing is set meanwhile
 * so the control's own signals are ignored. User typing sets FDirty, and CommitEdits returns the
 * document to the area through ControlEdited. It also reports the selection and typing format
 * through ControlSelection each time it runs. In the classic area, keys, pastes and menu commands
 * that would change protected or hidden text are refused.
 */
#include "app/richtextviews.h"

#include "app/controllook.h"
#include "base/helpers.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>

#include "base/host.h"
#include "model/textcomponents.h"

namespace {

// Text is shielded when its format carries ProtectedProperty or is a HiddenTextObject.
bool isShielded(const QTextCharFormat& f)
{
    return f.boolProperty(ProtectedProperty) || f.objectType() == HiddenTextObject;
}

}  // namespace

TRichAreaView::TRichAreaView(TWPosPageObject* comp, TRichArea* area, bool classic, QWidget* parent)
    : QTextEdit(parent), FComp(comp), FArea(area), FClassic(classic)
{
    setFont(QFont(QStringLiteral("Arial"), 12));
    // As the page's box: no frame, no margin, a slim bar when the text is longer.
    setFrameShape(QFrame::NoFrame);
    // Both bars stay off. paintEvent draws its own slim bar from the document's height.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The classic area takes no rich text. insertFromMimeData narrows its input further to plain
    // text.
    setAcceptRichText(!classic);
    document()->setDocumentMargin(0);
    // Content that Sync loads also fires textChanged. The FSyncing check keeps that from being
    // taken as a user edit that would mark the component as modified.
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (FSyncing)
            return;
        FDirty = true;
        FComp->WDirectModified = true;
    });
    connect(this, &QTextEdit::cursorPositionChanged, this, &TRichAreaView::selectionChangedByUser);
    connect(this, &QTextEdit::selectionChanged, this, &TRichAreaView::selectionChangedByUser);
}

void TRichAreaView::paintEvent(QPaintEvent* event)
{
    QTextEdit::paintEvent(event);
    QPainter p(viewport());
    // The bar is painted on the viewport after the text, so it lies on top.
    look::PaintScrollBar(p, viewport()->rect(), int(document()->size().height()));
}

TDocumentStyle TRichAreaView::style() const
{
    TDocumentStyle s;
    // Only a non-classic TWText2 supplies a link colour and underline. The classic area always
    // gets a default TDocumentStyle.
    if (!FClassic)
        if (const auto* t = dynamic_cast<const TWText2*>(FComp)) {
            s.LinkColor = t->WLinkColor;
            s.LinkUnderline = t->WLinkUnderline;
        }
    return s;
}

void TRichAreaView::SyncGeometry()
{
    const QRect r = FComp->Bounds();
    // Negative widths or heights from the bounds are clamped to 0.
    setGeometry(r.x(), r.y(), qMax(0, r.width()), qMax(0, r.height()));
}

void TRichAreaView::Sync()
{
    // FSyncing stays set until just before selectionMoved, covering every change made here.
    FSyncing = true;
    SyncGeometry();
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ToQColor(FComp->WBackgroundColor));
    pal.setColor(QPalette::Text, ToQColor(FArea->DefaultFormat().Color));
    setPalette(pal);
    setReadOnly(FComp->IsFromTemplate);

    const TDocumentStyle s = style();
    const bool styleChanged = s.LinkColor != FShownStyle.LinkColor || s.LinkUnderline != FShownStyle.LinkUnderline;
    // The document is rebuilt only when the model's revision differs or the link style changed.
    // Otherwise the control's text and undo history are left as they are.
    if (FArea->ContentRevision != FShownRevision || styleChanged) {
        // A command is one undo step; a content read from a file starts the history.
        const bool undoable = FArea->UndoableRevision && FShownRevision != 0 && !styleChanged;
        RichTextToDocument(FArea->Content, *document(), s, undoable);
        const TRichText& t = FArea->Content;
        QTextCursor c(document());
        // Model offsets are converted to document positions. The anchor goes to SelStart and the
        // cursor to SelStart+SelLength, which restores the area's selection.
        c.setPosition(ModelToDocumentPosition(t, FArea->SelStart));
        c.setPosition(ModelToDocumentPosition(t, FArea->SelStart + FArea->SelLength), QTextCursor::KeepAnchor);
        setTextCursor(c);
        FShownRevision = FArea->ContentRevision;
        FShownStyle = s;
        // The document now matches the model exactly, so there is nothing to commit.
        FDirty = false;
    }
    // The area's typing format only applies to a collapsed caret. An existing selection keeps the
    // formats it shows.
    if (!textCursor().hasSelection())
        setCurrentCharFormat(TypingCharFormat(ToTextCharFormat(FArea->TypingFormat)));
    setVisible(true);
    FSyncing = false;
    Q_EMIT selectionMoved();
}

void TRichAreaView::CommitEdits()
{
    // The content is read back only when typing changed it. The selection and typing format are
    // reported on every call.
    if (FDirty) {
        FDirty = false;
        FArea->ControlEdited(RichTextFromDocument(*document()));
    }
    const QTextCursor c = textCursor();
    // Document positions are mapped back to model offsets, and the length is end minus start.
    const int start = DocumentToModelPosition(FArea->Content, c.selectionStart());
    const int end = DocumentToModelPosition(FArea->Content, c.selectionEnd());
    FArea->ControlSelection(start, end - start, FromTextCharFormat(TypingCharFormat(currentCharFormat())));
}

void TRichAreaView::selectionChangedByUser()
{
    // Changes made by Sync, or by the format fix below, are not user moves.
    if (FSyncing)
        return;
    // Next to a link's text or information the caret must not take their look.
    if (!textCursor().hasSelection()) {
        const QTextCharFormat typing = typingFormat();
        if (typing != currentCharFormat()) {
            // FSyncing guards the format change so any signal it raises is not handled here again.
            FSyncing = true;
            setCurrentCharFormat(typing);
            FSyncing = false;
        }
    }
    // Every caret move first commits pending typing, so the area's content and selection stay
    // current.
    CommitEdits();
    Q_EMIT selectionMoved();
}

QTextCharFormat TRichAreaView::typingFormat() const
{
    const QTextCharFormat current = currentCharFormat();
    // A format that is neither shielded nor an image is used as it is.
    if (!isShielded(current) && !current.isImageFormat())
        return current;
    // After protected text the text that follows gives the look, else the area's own.
    const int pos = textCursor().position();
    // A position below characterCount()-1 means a real character follows the caret; the last
    // position is the document's closing separator. That following character must not be
    // protected.
    if (pos < document()->characterCount() - 1 && !protectedAt(pos)) {
        QTextCursor next(document());
        // A cursor at pos+1 reports the format of the character at pos, which is the one right
        // after the caret.
        next.setPosition(pos + 1);
        if (!next.charFormat().isImageFormat())
            return TypingCharFormat(next.charFormat());
    }
    // The empty format is used when nothing suitable follows, including an image right after the
    // caret.
    return QTextCharFormat();
}

bool TRichAreaView::protectedAt(int pos) const
{
    // Positions outside the text, including the closing separator, count as unprotected.
    if (pos < 0 || pos >= document()->characterCount() - 1)
        return false;
    QTextCursor c(document());
    c.setPosition(pos + 1);  // the format of the character before the cursor
    return isShielded(c.charFormat());
}

bool TRichAreaView::touchesProtected(int from, int to) const
{
    // Only the classic area protects text. The newer area allows every edit.
    if (!FClassic)
        return false;
    // An insertion is refused only inside a shielded run. For example, with protected text at
    // 5..7, a caret at 5 has an unprotected character at 4 and may type. A caret at 6 has
    // protected characters on both sides and is refused.
    if (from == to)
        return protectedAt(from - 1) && protectedAt(from);
    // The walk starts at the block holding from. Any fragment overlapping [from, to) with a
    // shielded format blocks the edit.
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() < to; b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() < to && f.position() + f.length() > from && isShielded(f.charFormat()))
                return true;
        }
    return false;
}

bool TRichAreaView::editRange(QKeyEvent* event, int& from, int& to) const
{
    // The selection is the range by default.
    QTextCursor c = textCursor();
    from = c.selectionStart();
    to = c.selectionEnd();
    const bool deleting = event->matches(QKeySequence::Delete) || event->key() == Qt::Key_Backspace ||
                          event->matches(QKeySequence::DeleteStartOfWord) ||
                          event->matches(QKeySequence::DeleteEndOfWord) || event->matches(QKeySequence::Cut);
    // With no selection, the cursor is extended the way the key would delete. For example,
    // Backspace at position 10 gives the range 9..10. Cut without a selection leaves the range
    // empty.
    if (deleting && !c.hasSelection()) {
        if (event->matches(QKeySequence::DeleteStartOfWord))
            c.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
        else if (event->matches(QKeySequence::DeleteEndOfWord))
            c.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        else if (event->key() == Qt::Key_Backspace)
            c.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
        else if (!event->matches(QKeySequence::Cut))
            c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        from = c.selectionStart();
        to = c.selectionEnd();
        return true;
    }
    // A printable first character counts as typing. Shortcuts whose text is a control character do
    // not.
    const bool typing = !event->text().isEmpty() && event->text().at(0).isPrint();
    // Paste, Return, Enter and Tab replace the selection too. Other keys, such as arrows, change
    // nothing and return false.
    return deleting || typing || event->matches(QKeySequence::Paste) || event->key() == Qt::Key_Return ||
           event->key() == Qt::Key_Enter || event->key() == Qt::Key_Tab;
}

void TRichAreaView::keyPressEvent(QKeyEvent* event)
{
    int from = 0;
    int to = 0;
    // A refused key is accepted so the base class never sees it.
    if (!isReadOnly() && editRange(event, from, to) && touchesProtected(from, to)) {
        Host().Beep();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

bool TRichAreaView::canInsertFromMimeData(const QMimeData* source) const
{
    // Images are offered as insertable as well, so a picture can reach insertFromMimeData.
    return source->hasImage() || QTextEdit::canInsertFromMimeData(source);
}

void TRichAreaView::insertFromMimeData(const QMimeData* source)
{
    const QTextCursor c = textCursor();
    // A paste or drop over protected text beeps and inserts nothing.
    if (touchesProtected(c.selectionStart(), c.selectionEnd())) {
        Host().Beep();
        return;
    }
    // A picture of the newer area goes into its content as PNG.
    if (!FClassic && source->hasImage())
        if (auto* area = dynamic_cast<TWText2*>(FComp)) {
            // The picture is encoded to PNG in memory. If it is null or the encoding fails,
            // nothing is inserted, and the method still returns without falling back to text.
            const QImage image = qvariant_cast<QImage>(source->imageData());
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            if (!image.isNull() && image.save(&buffer, "PNG")) {
                // Pending typing and the selection are committed first, so InsertImage works on
                // the area's current content and caret.
                CommitEdits();
                area->InsertImage(png, image.width(), image.height());
            }
            return;
        }
    // The classic area takes text only: what it holds besides is its own markup.
    if (FClassic) {
        insertPlainText(source->text());
        return;
    }
    QTextEdit::insertFromMimeData(source);
}

void TRichAreaView::contextMenuEvent(QContextMenuEvent* event)
{
    // The standard menu's cut, paste and delete actions are found by their object names and
    // disabled over protected text.
    QMenu* menu = createStandardContextMenu(event->pos());
    const QTextCursor c = textCursor();
    if (touchesProtected(c.selectionStart(), c.selectionEnd()))
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String("edit-cut") || a->objectName() == QLatin1String("edit-paste") ||
                a->objectName() == QLatin1String("edit-delete"))
                a->setEnabled(false);
    menu->exec(event->globalPos());
    // The menu is created for this event only and deleted once exec returns.
    delete menu;
}

TWidgetView* CreateRichAreaView(TWPageObject* component, QWidget* parent)
{
    // A TWText gets the classic view and a TWText2 the newer one. The component serves as both the
    // page object and the area.
    if (auto* t = dynamic_cast<TWText*>(component))
        return new TRichAreaView(t, t, true, parent);
    if (auto* t = dynamic_cast<TWText2*>(component))
        return new TRichAreaView(t, t, false, parent);
    return nullptr;
}

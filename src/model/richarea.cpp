/*
 * Keeps a rich-text area's content and selection in step with its editing control, and applies the
 * toolbar's formatting commands to that content. Edits arrive by two paths. The control reports
 * typing through ControlEdited and ControlSelection. Commands first pull unreported edits, then
 * change Content and call contentChanged, whose new revision tells the control to redraw. Typing
 * and commands set the owner's modified flag, and CommitTyping later clears it while giving a
 * template area's content to its copies in other documents.
 */
#include "model/richarea.h"

#include "base/helpers.h"
#include "model/viscomp.h"
#include "model/wobject.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"

void TRichArea::ControlEdited(const TRichText& content)
{
    // Only the owner's flag is set; ContentRevision stays, so the control, which already shows
    // this text, is not redrawn.
    Content = content;
    FOwner.WDirectModified = true;
}

void TRichArea::ControlSelection(int start, int length, const TCharFormat& typing)
{
    // Both values are clamped to the content: with 10 characters, start 12 and length 5 become
    // start 10 and length 0.
    SelStart = qBound(0, start, Content.Length());
    SelLength = qBound(0, length, Content.Length() - SelStart);
    TypingFormat = typing;
}

void TRichArea::PullFromControl() const
{
    if (FOwner.VisComp)
        FOwner.VisComp->CommitEdits();
}

bool TRichArea::ContentFromBytes(const QByteArray& bytes) { return ContentFromFile(DecodeTextFile(bytes)); }

void TRichArea::SetContent(const TRichText& content)
{
    Content = content;
    // The old selection may lie past the end of the new content, so it goes back to the start.
    SelStart = 0;
    SelLength = 0;
    ++ContentRevision;
    UndoableRevision = false;
    FOwner.SetVisComp();
}

void TRichArea::contentChanged(bool typedChange)
{
    // The new revision makes the control show the content again; typedChange false leaves the
    // modified flag as it is.
    ++ContentRevision;
    UndoableRevision = true;
    if (typedChange)
        FOwner.WDirectModified = true;
    FOwner.SetVisComp();
}

void TRichArea::changeCharacters(const std::function<void(TCharFormat&)>& change)
{
    if (FUpdating)
        return;
    // Brings in typing the control has not reported yet, so the change applies to the text and
    // selection the user sees.
    PullFromControl();
    if (SelLength > 0) {
        Content.Format(SelStart, SelLength, change);
        contentChanged();
    } else {
        // Only what typing gets changes: the text stays as it is.
        change(TypingFormat);
        FOwner.SetVisComp();
    }
}

void TRichArea::FormatAll(const std::function<void(TCharFormat&)>& change)
{
    PullFromControl();
    Content.Format(0, Content.Length(), change);
    // The typing format changes too, so text typed afterwards matches; the selection collapses to
    // the caret.
    change(TypingFormat);
    SelLength = 0;
    // The row reaches the template's copies and marks the page by itself.
    contentChanged(false);
}

QString TRichArea::ChooseFont(const QString& fontList)
{
    QStringList entries;
    // Each entry is trimmed and loses one pair of matching quotes: "'My Font', serif" gives My
    // Font and serif; empty entries are dropped.
    for (QString e : fontList.split(QLatin1Char(','))) {
        e = e.trimmed();
        if (e.size() >= 2 && (e.front() == u'\'' || e.front() == u'"') && e.back() == e.front())
            e = e.mid(1, e.size() - 2);
        if (!e.isEmpty())
            entries.append(e);
    }
    for (const QString& e : entries)
        if (IsInstalledFont(e))
            return e;
    static const std::pair<const char*, const char*> generic[] = {
        {"serif", "Times New Roman"}, {"sans-serif", "Arial"}, {"monospace", "Courier"}};
    for (const QString& e : entries)
        for (const auto& [family, font] : generic)
            if (e.compare(QLatin1String(family), Qt::CaseInsensitive) == 0)
                return QLatin1String(font);
    return QStringLiteral("Arial");
}

void TRichArea::SetFontFamily(const QString& fontList)
{
    const QString font = ChooseFont(fontList);
    changeCharacters([&](TCharFormat& f) { f.Font = font; });
}

void TRichArea::SetFontSize(int points)
{
    if (points <= 0)
        return;
    // Sizes are kept in half points and capped at 3276: 12 points become 24, and 2000 points
    // become 3276. Sizes of zero or less change nothing.
    const int half = qMin(points * 2, 3276);
    changeCharacters([&](TCharFormat& f) { f.Size = half; });
}

void TRichArea::SetFontBold(bool bold) { changeCharacters([&](TCharFormat& f) { f.Bold = bold; }); }
void TRichArea::SetFontCursive(bool cursive) { changeCharacters([&](TCharFormat& f) { f.Italic = cursive; }); }
void TRichArea::SetFontUnterline(bool underline) { changeCharacters([&](TCharFormat& f) { f.Underline = underline; }); }
void TRichArea::SetFontStrikeOut(bool strike) { changeCharacters([&](TCharFormat& f) { f.Strike = strike; }); }
void TRichArea::SetColor(TColor color) { changeCharacters([&](TCharFormat& f) { f.Color = color; }); }

void TRichArea::changeParagraphs(const std::function<void(TParaFormat&)>& change)
{
    if (FUpdating)
        return;
    PullFromControl();
    Content.FormatParagraphs(SelStart, SelLength, change);
    contentChanged();
}

void TRichArea::setAlign(TParaAlign align) { changeParagraphs([align](TParaFormat& p) { p.Align = align; }); }
void TRichArea::SetList(bool isList) { changeParagraphs([isList](TParaFormat& p) { p.Bullet = isList; }); }

TSelectionAttributes TRichArea::SelectionAttributes() const
{
    const TCharFormat defaults = DefaultFormat();
    // Font, size and colour come from the first selected character, or from the typing format at a
    // caret; whatever that leaves open is filled from DefaultFormat.
    const TCharFormat f = (SelLength > 0 ? Content.FormatAt(SelStart) : TypingFormat).ResolvedBy(defaults);
    // With a selection, a style flag counts as set only when every selected character has it.
    auto all = [&](bool TCharFormat::*flag) {
        if (SelLength <= 0)
            return TypingFormat.*flag;
        return Content.Uniform(SelStart, SelLength, [flag](const TCharFormat& c) { return c.*flag; }) == TUniform::Yes;
    };
    TSelectionAttributes a;
    a.Font = f.Font;
    a.Size = f.Size / 2;
    a.Color = f.Color;
    a.Bold = all(&TCharFormat::Bold);
    a.Italic = all(&TCharFormat::Italic);
    a.Underline = all(&TCharFormat::Underline);
    a.Strike = all(&TCharFormat::Strike);
    const TParaFormat& p = Content.ParagraphFormat(Content.ParagraphAt(SelStart));
    a.Align = p.Align;
    a.Bullet = p.Bullet;
    // At a caret, the link state is that of the character before it, which is the one typing
    // extends.
    a.Link = SelLength > 0 ? Content.FormatAt(SelStart).IsLink() : SelStart > 0 && Content.FormatAt(SelStart - 1).IsLink();
    return a;
}

TCharFormat TRichArea::AreaFormat(TColor color)
{
    TCharFormat f;
    f.Font = QStringLiteral("Arial");
    f.Size = 24;  // half points
    f.Color = color;
    return f;
}

bool TRichArea::CommitTyping()
{
    PullFromControl();
    if (!FOwner.WDirectModified || FOwner.IsFromTemplate)
        return false;
    // The flag is cleared before copying; SetContent on the copies does not set it again.
    FOwner.WDirectModified = false;
    // The copies in dependent documents: the first area of the same kind whose
    // name, split at "_", starts with the template and ends with this area's name.
    TWHTMLWindow* tpl = FOwner.WPage;
    if (!tpl || !tpl->IsTemplate())
        return true;
    // In each document other than the template, only the first matching copy is given the content.
    auto visit = [&](TWHTMLWindow* doc) {
        if (doc == tpl)
            return;
        for (TWPageObject* c : doc->PageComponents) {
            auto* copy = dynamic_cast<TRichArea*>(c);
            if (!copy || c->WOType != FOwner.WOType)
                continue;
            const QStringList parts = c->WName.split(QLatin1Char('_'));
            if (parts.size() >= 2 && parts.first() == tpl->WName && parts.last() == FOwner.WName) {
                copy->SetContent(Content);
                break;
            }
        }
    };
    for (TWHTMLPage* p : Project().PageList)
        visit(p);
    for (TWHTMLTemplate* t : Project().TemplateList)
        visit(t);
    return true;
}

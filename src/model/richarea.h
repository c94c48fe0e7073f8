#pragma once
// What the two rich-text areas share: their formatted content, the selection
// their control reports, and the formatting commands of the text toolbars.
// The control (a view) hands typed text and selection changes in; every
// command changes the content here and lets the control show it again.

#include <functional>

#include "richtext/richtext.h"

class TWPosPageObject;

// The selection's look as the text toolbar shows it.
struct TSelectionAttributes {
    QString Font;
    int Size = 12;  // points
    TColor Color = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    TParaAlign Align = TParaAlign::Left;
    bool Bullet = false;
    bool Link = false;  // inside a link of the newer area
};

class TRichArea {
public:
    explicit TRichArea(TWPosPageObject& owner) : FOwner(owner) {}
    virtual ~TRichArea() = default;
    TRichArea(const TRichArea&) = delete;
    TRichArea& operator=(const TRichArea&) = delete;

    // True while the toolbar is being synchronised: commands do nothing then.
    bool FUpdating = false;
    TRichText Content;
    int SelStart = 0;
    int SelLength = 0;
    // What text typed at the caret gets.
    TCharFormat TypingFormat;
    // Raised by every change made here, so that the control shows the content
    // again only after those; UndoableRevision tells it whether the last one
    // is a command the user may undo (not a content read from a file).
    quint64 ContentRevision = 1;
    bool UndoableRevision = false;

    // The area's font, size and colour for text that leaves them open.
    virtual TCharFormat DefaultFormat() const = 0;
    // Arial 12 points in a colour: what both areas start with.
    static TCharFormat AreaFormat(TColor color);
    // Commits text typed into the control: a template area gives its content
    // to its copies. False when nothing was typed (or for a copy): the
    // inspector's row is committed as usual then.
    bool CommitTyping();
    // The name the area had in its page file when loading gave it another
    // one (a second component of that name): its content is still in that
    // name's side file, which the first one keeps.
    QString NameInFile;
    // The side file's text, and reading it back (false: it was damaged).
    virtual QString ContentToFile() const = 0;
    virtual bool ContentFromFile(const QString& text) = 0;
    // The side file's bytes, decoded as text files are (an area whose files
    // can be large reads them without a decoded copy).
    virtual bool ContentFromBytes(const QByteArray& bytes);

    // The control reports what was typed (no redraw) and where the selection is.
    void ControlEdited(const TRichText& content);
    void ControlSelection(int start, int length, const TCharFormat& typing);
    // Takes over edits the control has not reported yet.
    void PullFromControl() const;
    // New content from a file or from the template's original: not modified.
    void SetContent(const TRichText& content);

    // Formatting commands: the selection, or the typing format when nothing
    // is selected; paragraphs of the selection.
    void SetFontFamily(const QString& fontList);
    void SetFontSize(int points);
    void SetFontBold(bool bold);
    void SetFontCursive(bool cursive);
    void SetFontUnterline(bool underline);
    void SetFontStrikeOut(bool strike);
    void SetColor(TColor color);
    void SetAlignLeft() { setAlign(TParaAlign::Left); }
    void SetAlignCenter() { setAlign(TParaAlign::Center); }
    void SetAlignRight() { setAlign(TParaAlign::Right); }
    void SetList(bool isList);
    // Applies a change to every character (the inspector's rows for the whole text).
    void FormatAll(const std::function<void(TCharFormat&)>& change);

    TSelectionAttributes SelectionAttributes() const;
    // The font a font list names: the first installed one, else the first
    // generic family, else Arial.
    static QString ChooseFont(const QString& fontList);

protected:
    void changeCharacters(const std::function<void(TCharFormat&)>& change);
    void changeParagraphs(const std::function<void(TParaFormat&)>& change);
    void setAlign(TParaAlign align);
    // A command changed the content: shown again and, as typing would be,
    // marked for the next commit (which copies it to the template's copies).
    void contentChanged(bool typedChange = true);

    TWPosPageObject& FOwner;
};

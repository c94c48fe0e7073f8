#pragma once
// The design-surface controls of the two rich-text areas: text edits bound to
// the area's formatted content. Typing is handed to the area as it happens;
// commands of the text toolbars change the area's content, which the control
// then shows again (one undo step in the control).

#include <QTextEdit>

#include "app/views.h"
#include "richtext/textdocument.h"

class TRichArea;
class TWPosPageObject;

class TRichAreaView : public QTextEdit, public TWidgetView {
    Q_OBJECT
public:
    // classic: the old area, whose link text and information are protected.
    TRichAreaView(TWPosPageObject* comp, TRichArea* area, bool classic, QWidget* parent);
    static TRichAreaView* Of(TVisComp* vis) { return dynamic_cast<TRichAreaView*>(vis); }

    QWidget* Widget() override { return this; }
    void Sync() override;
    void SyncGeometry() override;
    // Hands what was typed and where the selection is to the area.
    void CommitEdits() override;

    TWPosPageObject* Component() const { return FComp; }
    TRichArea* Area() const { return FArea; }

Q_SIGNALS:
    // The selection moved or the content was shown again: toolbars follow.
    void selectionMoved();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void selectionChangedByUser();
    TDocumentStyle style() const;
    // Whether an edit of [from, to) (document positions) would change
    // protected text; an empty range is an insertion there.
    bool touchesProtected(int from, int to) const;
    bool protectedAt(int pos) const;
    // The range a key would change, or false when it changes nothing.
    bool editRange(QKeyEvent* event, int& from, int& to) const;
    // What typing at the caret gets: never the look of a link's protected
    // text or hidden information.
    QTextCharFormat typingFormat() const;

    TWPosPageObject* FComp;
    TRichArea* FArea;
    bool FClassic;
    bool FSyncing = false;
    bool FDirty = false;
    quint64 FShownRevision = 0;
    TDocumentStyle FShownStyle;
};

// The control of a rich-text area (nullptr for other kinds).
TWidgetView* CreateRichAreaView(TWPageObject* component, QWidget* parent);

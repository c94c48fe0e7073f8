#pragma once
// The editor tab of one open document: a scrolling surface in the document's
// background colour, the controls of its components, the grip frame around the
// selected one and the rubber band while a new component is drawn.

#include <QPointer>
#include <QScrollArea>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWidget>

#include "app/views.h"
#include "pages/designsurface.h"
#include "pages/docview.h"

class QRubberBand;
class TDocTab;

// The background of the design surface; the parent of top-level controls.
class TPageDesktop : public QWidget, public TWidgetView {
    Q_OBJECT
public:
    explicit TPageDesktop(TDocTab* tab);
    QWidget* Widget() override { return this; }
    void Sync() override;
    // Grows to hold every component (and at least the visible area).
    void FitToContent();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    TDocTab* FTab;
    bool FPressed = false;
};

// Drawn over the surface: the marks of the selected components other than the
// one in the grip frame, and the guide lines while dragging. The mouse passes
// through it.
class TSelectionOverlay : public QWidget {
    Q_OBJECT
public:
    TSelectionOverlay(TDocTab* tab, QWidget* parent);
    // Repaints where the marks and lines were and where they are now.
    void Refresh();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // The rectangles of the marks and lines in surface coordinates.
    QList<QRect> MarkRects() const;
    QList<QRect> LineRects() const;
    QPoint ContainerOffset() const;
    TDocTab* FTab;
    QRegion FPainted;
};

// The grip frame: eight grips around the selected component.
class TClaspWidget : public QWidget {
    Q_OBJECT
public:
    TClaspWidget(TDocTab* tab, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    TDocTab* FTab;
};

class TDocTab : public QWidget, public TDocumentView, public TDesignSurfaceListener {
    Q_OBJECT
public:
    TDocTab(TWHTMLWindow* doc, QWidget* parent);
    ~TDocTab() override;
    // The document is being deleted while the tab waits for its own deletion
    // (which may come only with the main window): the tab no longer reads it.
    void DocumentGone();

    TWHTMLWindow* Doc;
    TDesignSurface Designer;
    QScrollArea* ScrollBox;
    TPageDesktop* PageDesktop;
    QPointer<TClaspWidget> WOClasp;  // lives in a form's panel at times
    QUndoStack* UndoStack;

    // TDocumentView
    TVisComp* Surface() override { return PageDesktop; }
    void NameChanged() override;
    void BackgroundChanged() override;
    void ClaspPaint() override;
    void SelectionChanged() override;
    void Activate() override;

    // TDesignSurfaceListener
    void ClaspChanged() override;
    void RubberBandChanged() override;
    void GuidesChanged() override;
    void PaletteReleased() override;
    void DragFinished(TWPageObject* comp) override;

    TSelectionOverlay* Overlay = nullptr;

    // The control that holds a container's children (desktop or form panel).
    QWidget* ControlOf(TWObject* container) const;

Q_SIGNALS:
    void captionChanged(TDocTab* tab);
    void selectionChanged(TDocTab* tab);
    void contextMenuRequested(const QPoint& globalPos);
    void paletteReleased();

private:
    QPointer<QRubberBand> FRubberBand;
    bool FDocumentGone = false;
};

TDocTab* TabOf(TWHTMLWindow* doc);

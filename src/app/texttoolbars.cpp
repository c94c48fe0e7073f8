/*
 * Builds a rich-text formatting toolbar and ties it to whichever text component is bound at the
 * moment. The constructor fills the given QToolBar; the undo, clipboard, strike-out and image
 * buttons exist only in the newer mode. Bind accepts only a component of the matching text kind
 * that does not come from a template, follows its view's selectionMoved signal, and calls
 * SelectionChange. SelectionChange copies the attributes at the cursor into the buttons and boxes
 * while the area's FUpdating flag is set. The handlers pass each change to the bound TRichArea and
 * do nothing while none is bound.
 */
#include "app/texttoolbars.h"

#include "app/icons.h"

#include <QActionGroup>
#include <QBuffer>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QSpinBox>
#include <QToolBar>

#include "app/richtextviews.h"
#include "base/helpers.h"
#include "base/host.h"
#include "model/textcomponents.h"

namespace {

// Text of the last colour item, which opens the colour dialog, and the dialog's title.
const QString CustomColorText = QStringLiteral("Benutzerdefiniert...");

// Small drawn icons: lines of text for the alignments and the list.
QIcon linesIcon(Qt::Alignment align, bool bullets)
{
    // Four strokes 4 px apart at y = 2, 6, 10, 14. Centred, a width of 9 starts at (16 - 9) / 2 =
    // 3; right-aligned it starts at 15 - 9 = 6.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    const int widths[] = {14, 9, 12, 7};
    for (int i = 0; i < 4; ++i) {
        const int y = 2 + i * 4;
        if (bullets) {
            p.fillRect(1, y - 1, 2, 2, Qt::black);
            p.drawLine(5, y, 15, y);
            continue;
        }
        const int w = widths[i];
        const int x = align == Qt::AlignRight ? 15 - w : align == Qt::AlignHCenter ? (16 - w) / 2 : 1;
        p.drawLine(x, y, x + w - 1, y);
    }
    return QIcon(pm);
}

// The button's letter is drawn in the style it switches, so F appears bold and S struck out.
QAction* addToggle(QToolBar* bar, const QString& text, const QString& hint, const QString& name)
{
    QAction* a = bar->addAction(text);
    a->setToolTip(hint);
    a->setObjectName(name);
    a->setCheckable(true);
    QFont f = bar->font();
    if (text == QLatin1String("F"))
        f.setBold(true);
    else if (text == QLatin1String("K"))
        f.setItalic(true);
    else if (text == QLatin1String("U"))
        f.setUnderline(true);
    else if (text == QLatin1String("S"))
        f.setStrikeOut(true);
    a->setFont(f);
    return a;
}

}  // namespace

// The toolbar owns this object. Bind(nullptr) starts it unbound, so every handler does nothing
// until a fitting component is bound.
TTextToolBar::TTextToolBar(QToolBar* bar, bool newerArea) : QObject(bar), FNewer(newerArea)
{
    if (FNewer)
        addEditingTools(bar);
    addFormattingTools(bar);
    Bind(nullptr);
}

void TTextToolBar::addEditingTools(QToolBar* bar)
{
    // The tooltip names the shortcut in the platform's notation, but the action is given no
    // shortcut itself. A click calls the QTextEdit slot on the bound view, if there is one.
    auto edit = [&](const QString& text, const QString& hint, const QKeySequence& keys, void (QTextEdit::*slot)()) {
        QAction* a = bar->addAction(text);
        a->setToolTip(hint + QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) + QLatin1Char(')'));
        connect(a, &QAction::triggered, this, [this, slot] {
            if (FView)
                (FView->*slot)();
        });
        return a;
    };
    actUndo = edit(QStringLiteral("↶"), QStringLiteral("Rückgängig"), QKeySequence::Undo, &QTextEdit::undo);
    actRedo = edit(QStringLiteral("↷"), QStringLiteral("Wiederholen"), QKeySequence::Redo, &QTextEdit::redo);
    actCut = edit(QStringLiteral("✂"), QStringLiteral("Ausschneiden"), QKeySequence::Cut, &QTextEdit::cut);
    actCopy = edit(QStringLiteral("⎘"), QStringLiteral("Kopieren"), QKeySequence::Copy, &QTextEdit::copy);
    actPaste = edit(QStringLiteral("📋"), QStringLiteral("Einfügen"), QKeySequence::Paste, &QTextEdit::paste);
    bar->addSeparator();
}

void TTextToolBar::addFormattingTools(QToolBar* bar)
{
    cbSelectFontFamily = new QComboBox(bar);
    cbSelectFontFamily->setObjectName(QStringLiteral("cbSelectFontFamily"));
    cbSelectFontFamily->addItems(QFontDatabase::families());
    cbSelectFontFamily->setMinimumContentsLength(16);
    cbSelectFontFamily->setToolTip(QStringLiteral("Schriftart"));
    bar->addWidget(cbSelectFontFamily);
    // This also fires when SelectionChange sets the box, which happens while FUpdating is set on
    // the area.
    connect(cbSelectFontFamily, &QComboBox::currentTextChanged, this, [this](const QString& font) {
        if (FArea)
            FArea->SetFontFamily(font);
    });

    edFontSize = new QSpinBox(bar);
    edFontSize->setObjectName(QStringLiteral("edFontSize"));
    edFontSize->setRange(1, 1638);
    edFontSize->setValue(12);
    edFontSize->setToolTip(QStringLiteral("Schriftgröße"));
    bar->addWidget(edFontSize);
    connect(edFontSize, &QSpinBox::valueChanged, this, [this](int points) {
        if (FArea)
            FArea->SetFontSize(points);
    });

    cbTextColor = new QComboBox(bar);
    cbTextColor->setObjectName(QStringLiteral("cbTextColor"));
    cbTextColor->setToolTip(QStringLiteral("Schriftfarbe"));
    // Each item stores its colour as data; the last item stores -1, which ChooseColor treats as
    // the request for the dialog.
    for (TColor c : ColorBoxColors().mid(0, StandardColorCount))
        cbTextColor->addItem(ColorSwatch(c), GermanColorName(c), int(c));
    cbTextColor->addItem(CustomColorText, -1);
    bar->addWidget(cbTextColor);
    // activated fires only on a user choice, not when SelectionChange sets the index.
    connect(cbTextColor, &QComboBox::activated, this, &TTextToolBar::ChooseColor);

    bar->addSeparator();
    sbFontBold = addToggle(bar, QStringLiteral("F"), QStringLiteral("Fett"), QStringLiteral("sbFontBold"));
    sbFontCursive = addToggle(bar, QStringLiteral("K"), QStringLiteral("Kursiv"), QStringLiteral("sbFontCursive"));
    sbFontUnderline =
        addToggle(bar, QStringLiteral("U"), QStringLiteral("Unterstrichen"), QStringLiteral("sbFontUnderline"));
    connect(sbFontBold, &QAction::triggered, this, [this](bool on) { run([](TRichArea& a, bool b) { a.SetFontBold(b); }, on); });
    connect(sbFontCursive, &QAction::triggered, this,
            [this](bool on) { run([](TRichArea& a, bool b) { a.SetFontCursive(b); }, on); });
    connect(sbFontUnderline, &QAction::triggered, this,
            [this](bool on) { run([](TRichArea& a, bool b) { a.SetFontUnterline(b); }, on); });
    if (FNewer) {
        sbFontStrikeOut =
            addToggle(bar, QStringLiteral("S"), QStringLiteral("Durchgestrichen"), QStringLiteral("sbFontStrikeOut"));
        connect(sbFontStrikeOut, &QAction::triggered, this,
                [this](bool on) { run([](TRichArea& a, bool b) { a.SetFontStrikeOut(b); }, on); });
    }

    bar->addSeparator();
    // A QActionGroup is exclusive by default, so checking one alignment unchecks the others.
    FAlignGroup = new QActionGroup(this);
    auto align = [&](Qt::Alignment a, const QString& hint, const QString& name, void (TRichArea::*command)()) {
        QAction* action = bar->addAction(linesIcon(a, false), hint);
        action->setObjectName(name);
        action->setCheckable(true);
        action->setActionGroup(FAlignGroup);
        connect(action, &QAction::triggered, this, [this, command] {
            if (FArea)
                (FArea->*command)();
        });
        return action;
    };
    sbAlignLeft = align(Qt::AlignLeft, QStringLiteral("Linksbündig"), QStringLiteral("sbAlignLeft"), &TRichArea::SetAlignLeft);
    sbAlignCenter = align(Qt::AlignHCenter, QStringLiteral("Zentriert"), QStringLiteral("sbAlignCenter"),
                          &TRichArea::SetAlignCenter);
    sbAlignRight =
        align(Qt::AlignRight, QStringLiteral("Rechtsbündig"), QStringLiteral("sbAlignRight"), &TRichArea::SetAlignRight);
    sbList = bar->addAction(linesIcon(Qt::AlignLeft, true), QStringLiteral("Aufzählung"));
    sbList->setObjectName(QStringLiteral("sbList"));
    sbList->setCheckable(true);
    connect(sbList, &QAction::triggered, this, [this](bool on) { run([](TRichArea& a, bool b) { a.SetList(b); }, on); });

    bar->addSeparator();
    sbLink = bar->addAction(QStringLiteral("Link"));
    sbLink->setObjectName(QStringLiteral("sbLink"));
    sbLink->setToolTip(QStringLiteral("Link"));
    connect(sbLink, &QAction::triggered, this, &TTextToolBar::setLink);
    if (FNewer) {
        sbImage = bar->addAction(QStringLiteral("Bild"));
        sbImage->setObjectName(QStringLiteral("sbImage"));
        sbImage->setToolTip(QStringLiteral("Bild einfügen"));
        connect(sbImage, &QAction::triggered, this, &TTextToolBar::insertImage);
    }
}

// Shared by the toggle buttons: captureless lambdas turn into this plain function pointer, which
// is applied to the bound area with the checked state.
void TTextToolBar::run(void (*command)(TRichArea&, bool), bool on)
{
    if (FArea)
        command(*FArea, on);
}

void TTextToolBar::ChooseColor(int index)
{
    if (!FArea || index < 0)
        return;
    TColor color = cbTextColor->itemData(index).toInt();
    // Cancelling the dialog calls SelectionChange, which sets the combo back to the colour at the
    // cursor.
    if (color < 0) {
        const QColor c = QColorDialog::getColor(Qt::black, cbTextColor, CustomColorText);
        if (!c.isValid()) {
            SelectionChange();
            return;
        }
        color = MakeColor(c.red(), c.green(), c.blue());
    }
    FArea->SetColor(color);
}

void TTextToolBar::setLink()
{
    // Only the two text kinds have a link command; any other component does nothing.
    if (auto* t = dynamic_cast<TWText*>(FComponent))
        t->SetLink();
    else if (auto* t2 = dynamic_cast<TWText2*>(FComponent))
        t2->SetLink();
}

void TTextToolBar::insertImage()
{
    // Only TWText2 takes pictures; without one, or when the file choice is cancelled, nothing
    // happens.
    auto* t = dynamic_cast<TWText2*>(FComponent);
    QString fileName;
    if (!t || !Host().EditPictureFile(QStringLiteral("Bild einfügen"), fileName))
        return;
    QImage image(fileName);
    if (image.isNull()) {
        Host().Beep();
        return;
    }
    QByteArray png;
    QBuffer buffer(&png);
    // The picture is encoded as PNG in memory, whatever format the file had.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // A picture wider than the area is shown at the area's width.
    QSize shown = image.size();
    // With WWidth 400 the room is 376, so an 800 x 600 picture is shown at 376 x 282; the room
    // never drops below 16.
    const int room = qMax(16, t->WWidth - 24);
    if (shown.width() > room)
        shown = shown.scaled(room, shown.height(), Qt::KeepAspectRatio);
    t->InsertImage(png, shown.width(), shown.height());
}

void TTextToolBar::Bind(TWPageObject* component)
{
    // A component of the wrong kind, or one from a template, counts as none.
    const bool fits = component && !component->IsFromTemplate &&
                      component->WOType == (FNewer ? wotText2 : wotText);
    if (!fits)
        component = nullptr;
    // Signals are rewired only when the component changes; the old view's connections to this
    // object are cut first. SelectionChange runs in every case, so binding again refreshes the
    // buttons.
    if (component != FComponent) {
        if (FView)
            disconnect(FView, nullptr, this, nullptr);
        FComponent = component;
        FArea = dynamic_cast<TRichArea*>(component);
        FView = component ? TRichAreaView::Of(component->VisComp) : nullptr;
        if (FView)
            connect(FView, &TRichAreaView::selectionMoved, this, &TTextToolBar::SelectionChange);
    }
    SelectionChange();
}

void TTextToolBar::SelectionChange()
{
    if (!FArea)
        return;
    // Pending edits in the view are committed before the attributes are read.
    if (FView)
        FView->CommitEdits();
    // FUpdating is set on the area while the controls are set below, since setting them can fire
    // their change handlers.
    FArea->FUpdating = true;
    const TSelectionAttributes a = FArea->SelectionAttributes();
    sbFontBold->setChecked(a.Bold);
    sbFontCursive->setChecked(a.Italic);
    sbFontUnderline->setChecked(a.Underline);
    // sbFontStrikeOut and sbImage are created only in the newer mode, hence the checks.
    if (sbFontStrikeOut)
        sbFontStrikeOut->setChecked(a.Strike);
    sbList->setChecked(a.Bullet);
    edFontSize->setValue(a.Size);
    if (cbSelectFontFamily->findText(a.Font) < 0)
        cbSelectFontFamily->addItem(a.Font);
    cbSelectFontFamily->setCurrentText(a.Font);
    (a.Align == TParaAlign::Center ? sbAlignCenter : a.Align == TParaAlign::Right ? sbAlignRight : sbAlignLeft)
        ->setChecked(true);
    int colorIndex = cbTextColor->findData(int(a.Color));
    if (colorIndex < 0) {
        // A colour outside the list takes the place before "Benutzerdefiniert...".
        if (cbTextColor->count() > StandardColorCount + 1)
            cbTextColor->removeItem(StandardColorCount);
        cbTextColor->insertItem(StandardColorCount, ColorSwatch(a.Color), QLatin1Char('#') + ColorToRGBHex(a.Color),
                                int(a.Color));
        colorIndex = StandardColorCount;
    }
    cbTextColor->setCurrentIndex(colorIndex);
    // The link button reads "Link entfernen" while the cursor is on a link.
    if (sbImage)
        sbLink->setText(a.Link ? QStringLiteral("Link entfernen") : QStringLiteral("Link"));
    FArea->FUpdating = false;
}

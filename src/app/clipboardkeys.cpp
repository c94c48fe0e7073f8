#include "app/clipboardkeys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "app/doctab.h"
#include "app/editorwindow.h"
#include "app/views.h"
#include "base/host.h"
#include "model/wobject.h"
#include "persist/clipboard.h"

namespace {
bool readOnly(const QWidget* field)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(field))
        return e->isReadOnly();
    if (const auto* e = qobject_cast<const QTextEdit*>(field))
        return e->isReadOnly();
    if (const auto* e = qobject_cast<const QPlainTextEdit*>(field))
        return e->isReadOnly();
    return true;
}

bool hasSelectedText(const QWidget* field)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(field))
        return e->hasSelectedText();
    if (const auto* e = qobject_cast<const QTextEdit*>(field))
        return e->textCursor().hasSelection();
    if (const auto* e = qobject_cast<const QPlainTextEdit*>(field))
        return e->textCursor().hasSelection();
    return false;
}

// Keys that change the text of a field (not those that only move the caret).
bool editsText(const QKeyEvent* key)
{
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
        return true;
    return !key->text().isEmpty() && key->text().at(0).isPrint() &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}
}  // namespace

TClipboardKeys::TClipboardKeys(TfmEditor* editor) : QObject(editor), FEditor(editor)
{
    qApp->installEventFilter(this);
}

TClipboardKeys::~TClipboardKeys() { qApp->removeEventFilter(this); }

QWidget* TClipboardKeys::TextField(QWidget* w)
{
    if (!w)
        return nullptr;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
        return w;
    // A text edit's viewport or a spin box hands the keys to its edit.
    if (QWidget* parent = w->parentWidget())
        if (qobject_cast<QTextEdit*>(parent) || qobject_cast<QPlainTextEdit*>(parent))
            return parent;
    if (qobject_cast<QAbstractSpinBox*>(w))
        return w->findChild<QLineEdit*>();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->isEditable() ? combo->lineEdit() : nullptr;
    return nullptr;
}

QKeySequence::StandardKey TClipboardKeys::CommandOf(const QKeyEvent* key)
{
    for (QKeySequence::StandardKey command : {QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste})
        if (key->matches(command))
            return command;
    return QKeySequence::UnknownKey;
}

bool TClipboardKeys::Watches(const QWidget* w) const
{
    if (!w || QApplication::activeModalWidget())
        return false;
    const QWidget* main = FEditor->window();
    const QWidget* window = w->window();
    // The docked windows may float as windows of their own.
    return window == main || (qobject_cast<const QDockWidget*>(window) && window->parentWidget() == main);
}

bool TClipboardKeys::BelongsToSelection(const QWidget* field) const
{
    TDocTab* tab = FEditor->ActiveTab();
    if (!tab || !tab->isAncestorOf(field))
        return true;
    for (TWPageObject* comp : tab->Designer.Selection())
        if (QWidget* control = TWidgetView::WidgetOf(comp->VisComp); control && control->isAncestorOf(field))
            return true;
    return false;
}

TClipboardKeys::TTarget TClipboardKeys::TargetOf(QKeySequence::StandardKey command) const
{
    QWidget* field = TextField(QApplication::focusWidget());
    // A field left behind by a click elsewhere on the page is not being edited.
    if (!field || !BelongsToSelection(field))
        return ttComponents;
    const bool editable = !readOnly(field);
    // A selection counts when the user made it (a row of the inspector opens
    // with its text selected: that is no editing yet).
    if (FTouched == field && hasSelectedText(field) && (command == QKeySequence::Copy || editable))
        return ttText;
    if (!editable)
        return ttComponents;
    if (FTyped == field)
        return ttText;
    // Only the caret is in the field: the command goes to what it can act on.
    TDocTab* tab = FEditor->ActiveTab();
    if (command == QKeySequence::Paste)
        return tab && HoldsComponents(Host().ClipboardComponents()) ? ttComponents : ttText;
    return tab && !tab->Designer.Selection().isEmpty() ? ttComponents : ttText;
}

void TClipboardKeys::Run(QKeySequence::StandardKey command)
{
    switch (command) {
    case QKeySequence::Cut: FEditor->CutSelected(); break;
    case QKeySequence::Copy: FEditor->CopySelected(); break;
    case QKeySequence::Paste:
        if (HoldsComponents(Host().ClipboardComponents()))
            FEditor->PasteComponents();
        break;
    default: break;
    }
}

bool TClipboardKeys::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched != FTyped)
            FTyped = nullptr;
        if (watched != FTouched)
            FTouched = nullptr;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (QWidget* field = TextField(qobject_cast<QWidget*>(watched)))
            FTouched = field;
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (FRouted != QKeySequence::UnknownKey && CommandOf(key) == FRouted) {
            const QKeySequence::StandardKey command = FRouted;
            FRouted = QKeySequence::UnknownKey;
            Run(command);
            key->accept();  // not passed on to the field's parents either
            return true;
        }
        QWidget* focus = QApplication::focusWidget();
        if (watched != focus)
            break;
        // Holding down Ctrl for Ctrl+C does not touch the text yet.
        const int k = key->key();
        if (k == Qt::Key_Control || k == Qt::Key_Shift || k == Qt::Key_Alt || k == Qt::Key_Meta || k == Qt::Key_AltGr)
            break;
        if (QWidget* field = TextField(focus)) {
            FTouched = field;
            if (editsText(key) || CommandOf(key) != QKeySequence::UnknownKey)
                FTyped = field;
        }
        break;
    }
    case QEvent::ShortcutOverride: {
        auto* key = static_cast<QKeyEvent*>(event);
        QWidget* focus = QApplication::focusWidget();
        const QKeySequence::StandardKey command = CommandOf(key);
        FRouted = QKeySequence::UnknownKey;
        if (watched != focus || command == QKeySequence::UnknownKey || !Watches(focus))
            break;
        if (TargetOf(command) == ttText)
            break;  // the field takes the key as usual
        // The key comes to this filter as a key press instead of a shortcut,
        // whichever window of the editor has the focus.
        FRouted = command;
        event->accept();
        return true;
    }
    default: break;
    }
    return false;
}

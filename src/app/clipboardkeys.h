#pragma once
// Where Ctrl+X, Ctrl+C and Ctrl+V go. While text is being edited (a text field
// of the inspector or a text component on the page with text the user
// selected in it, or typed into since it took the focus) they act on that
// text; otherwise they act on the selected components, even when a text field
// merely holds the focus. Pasting components never puts their records into a
// text field.

#include <QKeySequence>
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;
class TfmEditor;

class TClipboardKeys : public QObject {
    Q_OBJECT
public:
    // Watches the keys of the editor's main window and its docked windows.
    explicit TClipboardKeys(TfmEditor* editor);
    ~TClipboardKeys() override;

    enum TTarget { ttText, ttComponents };
    // What the command (QKeySequence::Cut, Copy or Paste) acts on now.
    TTarget TargetOf(QKeySequence::StandardKey command) const;

    // The text control inside w (a line edit, text edit, spin box or editable
    // combo box), or none.
    static QWidget* TextField(QWidget* w);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QKeySequence::StandardKey CommandOf(const QKeyEvent* key);
    bool Watches(const QWidget* w) const;
    // The field belongs to the editing of the selection: not on the design
    // surface, or the control of a selected component.
    bool BelongsToSelection(const QWidget* field) const;
    void Run(QKeySequence::StandardKey command);

    TfmEditor* FEditor;
    QPointer<QWidget> FTyped;    // typed into since it took the focus
    QPointer<QWidget> FTouched;  // clicked or keyed into since it took the focus
    QKeySequence::StandardKey FRouted = QKeySequence::UnknownKey;
};

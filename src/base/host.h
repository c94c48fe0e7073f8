#pragma once
// Everything the core needs from the person at the keyboard goes through THost:
// message boxes, questions, the beep, file and folder dialogs, the dialogs behind
// inspector ellipsis buttons, the clipboard and the desktop's "open".
// The editor implements it with Qt dialogs; quillmere-build and the tests use
// their own implementations.

#include <QList>
#include <QString>
#include <QStringList>

class TMenuTree;
class TNewMenuItems;
class TCreateSQL;
class TWListBox;
struct TWBarChartDataItem;
struct TWRadioGroupItem;

enum class TMsgButtons { Ok, YesNo, YesNoCancel, YesNoAbort };
enum class TMsgKind { Information, Confirmation, Warning, Error };
// None: the box was closed without choosing a button.
enum class TMsgResult { Ok, Yes, No, Cancel, Abort, None };

// Copies of unsaved work that an editor left behind when it ended without
// saving: what happened, one row per document (its name, then the times of
// both versions, headed by Columns), and what the answers do.
struct TRestoreQuestion {
    QString Text;
    QStringList Columns;
    QList<QStringList> Rows;
    QString Question;
    // Everything as one text, for hosts that show no list.
    QString PlainText() const;
};

struct TFileDialogSpec {
    QString Title;
    QString Filter;       // "Beschreibung|*.ext"
    QString DefaultExt;   // appended to a name typed without one
    QString InitialPath;  // folder or file to start with
};

class THost {
public:
    virtual ~THost() = default;

    // A modal message box with an OK button.
    virtual void ShowMessage(const QString& text) = 0;
    // A message box with a title and an error icon.
    virtual void ShowError(const QString& title, const QString& text) { ShowMessage(title + ": " + text); }
    virtual TMsgResult Ask(const QString& text, TMsgButtons buttons,
                           TMsgKind kind = TMsgKind::Confirmation) = 0;
    // Copies of unsaved work were found: Yes restores them, No discards them,
    // None: the question was closed without a choice.
    virtual TMsgResult AskRestore(const TRestoreQuestion& question)
    {
        return Ask(question.PlainText(), TMsgButtons::YesNo, TMsgKind::Confirmation);
    }
    virtual void Beep() = 0;

    // File and folder dialogs: an empty result means the user cancelled.
    virtual QString OpenFileName(const TFileDialogSpec& spec) = 0;
    virtual QString SaveFileName(const TFileDialogSpec& spec) = 0;
    virtual QString DirectoryName(const QString& caption, const QString& startDir) = 0;

    virtual QString ClipboardText() = 0;
    virtual bool SetClipboardText(const QString& text) = 0;
    // The component clipboard: the records of copied components. The editor
    // keeps them apart from text, so that pasting into a text field never
    // inserts them; hosts without a clipboard of their own keep them as text.
    virtual QString ClipboardComponents() { return ClipboardText(); }
    virtual bool SetClipboardComponents(const QString& records) { return SetClipboardText(records); }
    // The desktop's "open" for a web address or a file URL.
    virtual bool OpenUrl(const QString& url) = 0;
    // Hourglass while a long command runs.
    virtual void SetBusy(bool) {}

    // Dialogs behind inspector ellipsis buttons. Each returns false when cancelled
    // and changes its arguments only when confirmed.
    virtual bool EditTextList(const QString& caption, QStringList& lines, bool memo) = 0;
    virtual bool EditFontList(const QString& caption, QStringList& fonts) = 0;
    virtual bool EditRadioItems(const QString& caption, QList<TWRadioGroupItem>& items) = 0;
    virtual bool EditPictureFile(const QString& caption, QString& fileName) = 0;
    // target: 0 same window, 1 new window
    virtual bool EditLink(QString& url, int& target) = 0;
    // The list-item dialog edits the list box directly (a tool window).
    virtual void EditListBoxItems(TWListBox* listBox) = 0;

    // The bar chart's values: labels, values (times as fractions of a day when
    // timeValues) and colours. Without a dialog the edit counts as cancelled.
    virtual bool EditBarChartData(const QString& caption, QList<TWBarChartDataItem>& items, bool timeValues)
    {
        Q_UNUSED(caption);
        Q_UNUSED(items);
        Q_UNUSED(timeValues);
        return false;
    }
    // The menu structure dialog works on the tree (the caller's working copy,
    // dropped when cancelled); the new entry dialog fills in its rows. Without
    // a dialog (no user) both count as cancelled.
    virtual bool EditMenuStructure(TMenuTree&) { return false; }
    virtual bool NewMenuStructureItems(TNewMenuItems&) { return false; }
    // The data dialogs. The SQL builder works on the builder's own state (it is
    // prepared by the caller); true when it was closed with OK.
    virtual bool EditSQL(TCreateSQL&) { return false; }
    // The field assignment: the available fields and the assigned ones, in order.
    virtual bool EditAssignedFields(const QString&, const QStringList&, QStringList&) { return false; }
    // The colour list of a data bar chart ("Balkenfarben"), in order. Without a
    // dialog the edit counts as cancelled.
    virtual bool EditColors(const QString&, QList<qint32>&) { return false; }
};

// A host for runs without a user: messages go to standard error, every question is
// answered "No", every dialog is cancelled. Messages are also kept for the caller.
class THeadlessHost : public THost {
public:
    QStringList Messages;
    int Beeps = 0;

    void ShowMessage(const QString& text) override;
    TMsgResult Ask(const QString& text, TMsgButtons buttons, TMsgKind kind) override;
    void Beep() override { ++Beeps; }
    QString OpenFileName(const TFileDialogSpec&) override { return {}; }
    QString SaveFileName(const TFileDialogSpec&) override { return {}; }
    QString DirectoryName(const QString&, const QString&) override { return {}; }
    QString ClipboardText() override { return Clipboard; }
    bool SetClipboardText(const QString& text) override { Clipboard = text; return true; }
    bool OpenUrl(const QString&) override { return false; }
    bool EditTextList(const QString&, QStringList&, bool) override { return false; }
    bool EditFontList(const QString&, QStringList&) override { return false; }
    bool EditRadioItems(const QString&, QList<TWRadioGroupItem>&) override { return false; }
    bool EditPictureFile(const QString&, QString&) override { return false; }
    bool EditLink(QString&, int&) override { return false; }
    void EditListBoxItems(TWListBox*) override {}

    bool EchoToStderr = true;
    QString Clipboard;
};

// The host of the running program. Until SetHost is called a THeadlessHost serves.
THost& Host();
// Does not take ownership; pass nullptr to go back to the built-in headless host.
void SetHost(THost* host);

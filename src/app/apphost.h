#pragma once
// The editor's host: Qt message boxes, file dialogs, the clipboard, the desktop's
// "open" and the dialogs behind inspector ellipsis buttons.

#include <QPointer>
#include <QWidget>

#include "base/host.h"
#include "base/types.h"

class TdlgEditItem;
class TfmCreateSQL;

class TAppHost : public THost {
public:
    explicit TAppHost(QWidget* parentWindow);
    ~TAppHost() override;

    void ShowMessage(const QString& text) override;
    void ShowError(const QString& title, const QString& text) override;
    TMsgResult Ask(const QString& text, TMsgButtons buttons, TMsgKind kind) override;
    // The dialog that lists the documents (app/recoverydialog.cpp).
    TMsgResult AskRestore(const TRestoreQuestion& question) override;
    void Beep() override;
    QString OpenFileName(const TFileDialogSpec& spec) override;
    QString SaveFileName(const TFileDialogSpec& spec) override;
    QString DirectoryName(const QString& caption, const QString& startDir) override;
    QString ClipboardText() override;
    bool SetClipboardText(const QString& text) override;
    // Components go on the clipboard under a type of their own, not as text.
    QString ClipboardComponents() override;
    bool SetClipboardComponents(const QString& records) override;
    bool OpenUrl(const QString& url) override;
    void SetBusy(bool busy) override;
    bool EditTextList(const QString& caption, QStringList& lines, bool memo) override;
    bool EditFontList(const QString& caption, QStringList& fonts) override;
    bool EditRadioItems(const QString& caption, QList<TWRadioGroupItem>& items) override;
    bool EditPictureFile(const QString& caption, QString& fileName) override;
    bool EditLink(QString& url, int& target) override;
    void EditListBoxItems(TWListBox* listBox) override;
    bool EditBarChartData(const QString& caption, QList<TWBarChartDataItem>& items, bool timeValues) override;
    bool EditMenuStructure(TMenuTree& tree) override;
    bool NewMenuStructureItems(TNewMenuItems& items) override;
    bool EditSQL(TCreateSQL& builder) override;
    bool EditAssignedFields(const QString& caption, const QStringList& available, QStringList& assigned) override;
    bool EditColors(const QString& caption, QList<TColor>& colors) override;

    // "Beschreibung|*.ext" into Qt's "Beschreibung (*.ext)".
    static QString QtFilter(const QString& filter);
    // Where a file dialog starts for a path the program suggests: the path
    // itself when absolute, else the path in the folder used last.
    static QString StartPath(const QString& suggested);
    // The folder of a file chosen in a dialog is where the next one starts.
    static void RememberFolder(const QString& chosenFile);

private:
    QWidget* Parent() const;
    QPointer<QWidget> FParent;
    QPointer<TdlgEditItem> FItemDialog;
    QPointer<TfmCreateSQL> FSQLDialog;  // made once and kept, as its choices are
};

// Qt's own dialogs and standard context menus in German (their catalogues come
// with the Debian package qt6-translations-l10n). False when none was found.
bool InstallGermanTranslations();

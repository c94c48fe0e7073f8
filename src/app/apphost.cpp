/*
 * Implements the editor's host on top of Qt: message boxes with German button texts, file and
 * folder dialogs that start in the folder used last, the clipboard for plain text and for
 * component records, the busy cursor, and the modal dialogs that edit component properties. Every
 * dialog gets its parent from Parent(). The last folder is kept in QSettings under one key:
 * RememberFolder and DirectoryName write it, and StartPath reads it. The list-box item dialog and
 * the SQL dialog are made on first use and kept in guarded pointers. The component-freed hook set
 * in the constructor tells the item dialog when a list box goes away.
 */
#include "app/apphost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QTranslator>
#include <QUrl>

#include "app/datadialogs.h"
#include "app/dialogs.h"
#include "app/listitemsdialog.h"
#include "app/menudialogs.h"
#include "model/formcomponents.h"

TAppHost::TAppHost(QWidget* parentWindow) : FParent(parentWindow)
{
    // The item dialog outlives a single edit, so it must drop a list box that is being freed.
    // Other component kinds, and a dialog never made, are ignored.
    SetComponentFreedHook([this](TWPageObject* comp) {
        if (FItemDialog && comp->WOType == wotListBox)
            FItemDialog->Forget(static_cast<TWListBox*>(comp));
    });
}

// The hook captures this, so it is cleared before the host goes away.
TAppHost::~TAppHost() { SetComponentFreedHook(nullptr); }

// An open modal dialog comes first, so a question asked from inside a dialog appears above it.
// Otherwise the window given at construction is used, or, once that widget is destroyed and the
// QPointer is null, the active window.
QWidget* TAppHost::Parent() const
{
    if (QWidget* active = QApplication::activeModalWidget())
        return active;
    return FParent ? FParent.data() : QApplication::activeWindow();
}

void TAppHost::ShowMessage(const QString& text)
{
    QMessageBox::information(Parent(), QApplication::applicationDisplayName(), text);
}

void TAppHost::ShowError(const QString& title, const QString& text)
{
    QMessageBox::critical(Parent(), title, text);
}

// The host's button sets and kinds are mapped onto a QMessageBox, and its result is mapped back.
// Any exec result not listed below becomes TMsgResult::None.
TMsgResult TAppHost::Ask(const QString& text, TMsgButtons buttons, TMsgKind kind)
{
    QMessageBox box(Parent());
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setText(text);
    switch (kind) {
    case TMsgKind::Confirmation: box.setIcon(QMessageBox::Question); break;
    case TMsgKind::Information: box.setIcon(QMessageBox::Information); break;
    case TMsgKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case TMsgKind::Error: box.setIcon(QMessageBox::Critical); break;
    }
    QMessageBox::StandardButtons set = QMessageBox::Ok;
    switch (buttons) {
    case TMsgButtons::Ok: set = QMessageBox::Ok; break;
    case TMsgButtons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
    case TMsgButtons::YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case TMsgButtons::YesNoAbort: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Abort; break;
    }
    box.setStandardButtons(set);
    // The standard buttons get German texts by hand. Cancel and Abort both read "Abbrechen", but
    // no button set holds both.
    if (QAbstractButton* b = box.button(QMessageBox::Yes))
        b->setText(QStringLiteral("&Ja"));
    if (QAbstractButton* b = box.button(QMessageBox::No))
        b->setText(QStringLiteral("&Nein"));
    if (QAbstractButton* b = box.button(QMessageBox::Cancel))
        b->setText(QStringLiteral("Abbrechen"));
    if (QAbstractButton* b = box.button(QMessageBox::Abort))
        b->setText(QStringLiteral("Abbrechen"));
    // A warning's default is the careful answer: Enter never deletes anything.
    if (kind == TMsgKind::Warning && box.button(QMessageBox::No))
        box.setDefaultButton(QMessageBox::No);
    const int result = box.exec();
    switch (result) {
    case QMessageBox::Ok: return TMsgResult::Ok;
    case QMessageBox::Yes: return TMsgResult::Yes;
    case QMessageBox::No: return TMsgResult::No;
    case QMessageBox::Cancel: return TMsgResult::Cancel;
    case QMessageBox::Abort: return TMsgResult::Abort;
    default: return TMsgResult::None;
    }
}

void TAppHost::Beep() { QApplication::beep(); }

// Pieces are taken in pairs: "Text|*.txt|Alle|*.*" becomes "Text (*.txt);;Alle (*.*)". An odd last
// piece has no pattern and is dropped, and an empty filter gives an empty string.
QString TAppHost::QtFilter(const QString& filter)
{
    QStringList parts;
    const QStringList pieces = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < pieces.size(); i += 2)
        parts.append(pieces[i].trimmed() + QStringLiteral(" (") + pieces[i + 1] + QLatin1Char(')'));
    return parts.join(QStringLiteral(";;"));
}

namespace {
const QString LastFolderKey = QStringLiteral("dialogs/lastFolder");

// A folder path opens as is. A file path opens its folder, when that folder exists, with the file
// name already filled in.
void prepare(QFileDialog& dialog, const TFileDialogSpec& spec)
{
    dialog.setWindowTitle(spec.Title);
    dialog.setNameFilter(TAppHost::QtFilter(spec.Filter));
    dialog.setDefaultSuffix(spec.DefaultExt);
    const QString path = TAppHost::StartPath(spec.InitialPath);
    const QFileInfo start(path);
    if (start.isDir()) {
        dialog.setDirectory(path);
    } else {
        if (start.dir().exists())
            dialog.setDirectory(start.dir());
        dialog.selectFile(start.fileName());
    }
}

// Gives an empty string on cancel. An accepted file also sets the folder the next dialog starts
// in.
QString chosen(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QString file = dialog.selectedFiles().value(0);
    TAppHost::RememberFolder(file);
    return file;
}
}  // namespace

// Example: with "seite.html" suggested and /home/u/web stored, the result is
// /home/u/web/seite.html. An empty suggestion gives the folder itself. A stored folder that no
// longer exists falls back to the home folder.
QString TAppHost::StartPath(const QString& suggested)
{
    if (!suggested.isEmpty() && QDir::isAbsolutePath(suggested))
        return suggested;
    QString folder = QSettings().value(LastFolderKey).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return suggested.isEmpty() ? folder : QDir(folder).filePath(suggested);
}

// The file's folder is stored, not the file. An empty name leaves the setting unchanged.
void TAppHost::RememberFolder(const QString& chosenFile)
{
    if (!chosenFile.isEmpty())
        QSettings().setValue(LastFolderKey, QFileInfo(chosenFile).absolutePath());
}

QString TAppHost::OpenFileName(const TFileDialogSpec& spec)
{
    QFileDialog dialog(Parent());
    prepare(dialog, spec);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosen(dialog);
}

QString TAppHost::SaveFileName(const TFileDialogSpec& spec)
{
    QFileDialog dialog(Parent());
    prepare(dialog, spec);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Hidden entries are left out of the save dialog's listing.
    dialog.setFilter(dialog.filter() & ~QDir::Hidden);
    return chosen(dialog);
}

// Unlike the file dialogs, this stores the chosen folder itself, not its parent.
QString TAppHost::DirectoryName(const QString& caption, const QString& startDir)
{
    const QString dir = QFileDialog::getExistingDirectory(Parent(), caption, StartPath(startDir));
    if (!dir.isEmpty())
        QSettings().setValue(LastFolderKey, dir);
    return dir;
}

QString TAppHost::ClipboardText() { return QGuiApplication::clipboard()->text(); }

bool TAppHost::SetClipboardText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text);
    // Without a clipboard owner (no display connection, a platform without
    // one) the text is gone at once: a cut must not delete then.
    QString back = clipboard->text();
    // Carriage returns are removed on both sides before comparing, so line ends turned into CRLF
    // on the way still count as equal.
    return back.remove(QLatin1Char('\r')) == QString(text).remove(QLatin1Char('\r'));
}

namespace {
const QString ComponentsType = QStringLiteral("application/x-quillmere-components");
}

// The private MIME type written by SetClipboardComponents comes first. Its bytes are UTF-8.
QString TAppHost::ClipboardComponents()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data && data->hasFormat(ComponentsType))
        return QString::fromUtf8(data->data(ComponentsType));
    // Records put there as text (by hand, or by another program).
    return ClipboardText();
}

bool TAppHost::SetClipboardComponents(const QString& records)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QByteArray bytes = records.toUtf8();
    // The clipboard takes ownership of the QMimeData given to setMimeData.
    auto* data = new QMimeData;
    data->setData(ComponentsType, bytes);
    clipboard->setMimeData(data);
    // Without a clipboard owner the records are gone at once: a cut must not delete then.
    const QMimeData* back = clipboard->mimeData();
    // Success only when reading back gives the same bytes under the component type.
    return back && back->data(ComponentsType) == bytes;
}

bool TAppHost::OpenUrl(const QString& url) { return QDesktopServices::openUrl(QUrl(url)); }

// Qt stacks override cursors, so every SetBusy(true) needs one matching SetBusy(false).
void TAppHost::SetBusy(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// The editors below share one shape. The dialog starts from the current value, and only on OK is
// the value written back and true returned. On cancel the argument is left as it was.
bool TAppHost::EditTextList(const QString& caption, QStringList& lines, bool memo)
{
    TDlgTextList dialog(Parent(), caption, lines, memo);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    lines = dialog.Lines();
    return true;
}

bool TAppHost::EditFontList(const QString& caption, QStringList& fonts)
{
    TfmFontDialog dialog(Parent(), caption, fonts);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    fonts = dialog.Fonts();
    return true;
}

bool TAppHost::EditRadioItems(const QString& caption, QList<TWRadioGroupItem>& items)
{
    TdlgEditItem2 dialog(Parent(), caption, items);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    items = dialog.Items();
    return true;
}

bool TAppHost::EditPictureFile(const QString& caption, QString& fileName)
{
    TdlgFileOpen dialog(Parent(), caption, fileName);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    fileName = dialog.FileName();
    return true;
}

bool TAppHost::EditLink(QString& url, int& target)
{
    TfmURLInput dialog(Parent(), url, target);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    url = dialog.Url();
    target = dialog.Target();
    return true;
}

// Nothing is copied back here; the result only says whether the dialog was accepted.
bool TAppHost::EditMenuStructure(TMenuTree& tree)
{
    TdlgEditMenuStructure dialog(Parent(), tree);
    return dialog.exec() == QDialog::Accepted;
}

bool TAppHost::NewMenuStructureItems(TNewMenuItems& items)
{
    TdlgNewMenuStructureItem dialog(Parent(), items);
    return dialog.exec() == QDialog::Accepted;
}

// Made on first use with the host window as parent, then reused for every list box.
void TAppHost::EditListBoxItems(TWListBox* listBox)
{
    if (!FItemDialog)
        FItemDialog = new TdlgEditItem(FParent);
    FItemDialog->ShowFor(listBox);
}

// Qt's German catalogue is loaded from Qt's translations folder. If loading fails, the translator
// is deleted at once and nothing is installed.
bool InstallGermanTranslations()
{
    // Parented to the application, so they live as long as it does.
    auto* qt = new QTranslator(qApp);
    if (!qt->load(QStringLiteral("qt_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    QCoreApplication::installTranslator(qt);
    return true;
}

// Made on first use and then reused for every call. The result is whatever Run reports.
bool TAppHost::EditSQL(TCreateSQL& builder)
{
    if (!FSQLDialog)
        FSQLDialog = new TfmCreateSQL(FParent);
    return FSQLDialog->Run(builder);
}

// Only the assigned list is written back, and only on OK.
bool TAppHost::EditAssignedFields(const QString& caption, const QStringList& available, QStringList& assigned)
{
    TfmAssignItems dialog(Parent(), caption, available, assigned);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    assigned = dialog.Assigned();
    return true;
}

/*
 * Builds the editor's smaller modal dialogs: a list editor with an inline edit panel that two
 * dialogs derive from, a plain or comma-separated text list, radio group options, font lists,
 * picture file choice, link address input, project options and the info box. TListPanelDialog owns
 * the list, its buttons and the panel; subclasses fill the panel and supply Count, EntryText,
 * PrepareNew, PrepareChange, ApplyPanel and optionally CanDelete, DeleteEntry and MoveEntry. A
 * click opens the panel through OpenPanel, which calls PrepareNew or PrepareChange, and the
 * panel's OK runs ApplyPanel, whose true result closes the panel again. The other dialogs read
 * their input from their widgets once they are accepted; the project options write straight into
 * the shared project object.
 */
#include "app/dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/apphost.h"
#include "base/fonts.h"
#include "base/helpers.h"
#include "base/host.h"
#include "data/datacomponents.h"
#include "model/proginfo.h"
#include "model/texts.h"
#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"

namespace {
// The OK and Cancel buttons are wired to accept and reject of the given dialog, so a caller that
// wants other behaviour must disconnect them first.
QDialogButtonBox* okCancel(QDialog* dialog)
{
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}
}  // namespace

// ---------------------------------------------------------------- TListPanelDialog

TListPanelDialog::TListPanelDialog(QWidget* parent, const QString& caption, const QString& panelCaption,
                                   const QString& addCaption)
    : QDialog(parent)
{
    setWindowTitle(caption);
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    top->addLayout(row);

    lbItems = new QListWidget(this);
    row->addWidget(lbItems, 1);
    auto* arrows = new QVBoxLayout;
    btUp = new QToolButton(this);
    btUp->setArrowType(Qt::UpArrow);
    btUp->setToolTip(QStringLiteral("Nach oben"));
    btDown = new QToolButton(this);
    btDown->setArrowType(Qt::DownArrow);
    btDown->setToolTip(QStringLiteral("Nach unten"));
    arrows->addWidget(btUp);
    arrows->addWidget(btDown);
    arrows->addStretch();
    row->addLayout(arrows);
    auto* buttons = new QVBoxLayout;
    btAdd = new QPushButton(addCaption, this);
    btChange = new QPushButton(QStringLiteral("Ändern"), this);
    btDelete = new QPushButton(QStringLiteral("Löschen"), this);
    buttons->addWidget(btAdd);
    buttons->addWidget(btChange);
    buttons->addWidget(btDelete);
    buttons->addStretch();
    row->addLayout(buttons);

    pnEdit = new QGroupBox(panelCaption, this);
    auto* panelLayout = new QVBoxLayout(pnEdit);
    pnEditContent = new QWidget(pnEdit);
    panelLayout->addWidget(pnEditContent);
    auto* panelButtons = okCancel(this);
    // The panel's buttons must not close the whole dialog, so the accept and reject links made by
    // okCancel are removed and replaced by the panel handlers below.
    disconnect(panelButtons, nullptr, this, nullptr);
    panelLayout->addWidget(panelButtons);
    top->addWidget(pnEdit);
    pnEdit->hide();

    // A second button box closes the dialog itself; its OK is hidden while the panel is open.
    bbDialog = okCancel(this);
    top->addWidget(bbDialog);

    connect(btAdd, &QPushButton::clicked, this, [this] { OpenPanel(true); });
    connect(btChange, &QPushButton::clicked, this, [this] {
        if (lbItems->currentRow() >= 0)
            OpenPanel(false);
    });
    // A double click opens the panel for the current row; OpenPanel itself returns without action
    // when no row is current.
    connect(lbItems, &QListWidget::itemDoubleClicked, this, [this] { OpenPanel(false); });
    connect(btDelete, &QPushButton::clicked, this, [this] {
        const int i = lbItems->currentRow();
        if (i < 0)
            return;
        // CanDelete may ask the user; a refusal leaves the list unchanged.
        if (!CanDelete(i))
            return;
        DeleteEntry(i);
        // The row above the deleted one is selected: deleting row 3 selects row 2, deleting row 0
        // selects the new row 0.
        Refill(qMax(0, i - 1));
    });
    auto move = [this](int delta) {
        const int i = lbItems->currentRow();
        const int j = i + delta;
        // A move past either end does nothing: row 0 cannot go up because j would be -1.
        if (i < 0 || j < 0 || j >= Count())
            return;
        MoveEntry(i, j);
        // The moved entry stays selected at its new position j.
        Refill(j);
    };
    connect(btUp, &QToolButton::clicked, this, [move] { move(-1); });
    connect(btDown, &QToolButton::clicked, this, [move] { move(1); });
    connect(panelButtons, &QDialogButtonBox::accepted, this, [this] {
        // For a new entry the current row is the position to insert after; ApplyPanel decides, and
        // only a true result closes the panel.
        if (ApplyPanel(lbItems->currentRow(), FNewEntry))
            ClosePanel();
    });
    connect(panelButtons, &QDialogButtonBox::rejected, this, [this] { ClosePanel(); });
    // The buttons follow each change of the current row, including those caused by Refill and
    // PrepareNew.
    connect(lbItems, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
}

void TListPanelDialog::Refill(int select)
{
    // The list widget is rebuilt from the subclass's entries on each change, so it never holds its
    // own copy of the data.
    lbItems->clear();
    for (int i = 0; i < Count(); ++i)
        lbItems->addItem(EntryText(i));
    if (Count() > 0)
        lbItems->setCurrentRow(qBound(0, select, Count() - 1));
    UpdateButtons();
}

void TListPanelDialog::OpenPanel(bool isNew)
{
    // The flag is kept for ApplyPanel, which receives it when the panel's OK is pressed.
    FNewEntry = isNew;
    if (isNew)
        PrepareNew();
    else if (lbItems->currentRow() >= 0)
        PrepareChange(lbItems->currentRow());
    else
        return;
    pnEdit->show();
    // While the panel is open the list and all its buttons are disabled, so the current row that
    // ApplyPanel receives cannot change under the edit.
    lbItems->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(btAdd), static_cast<QWidget*>(btChange),
                       static_cast<QWidget*>(btDelete), static_cast<QWidget*>(btUp),
                       static_cast<QWidget*>(btDown)})
        w->setEnabled(false);
    // Hiding the dialog's OK means the dialog cannot be accepted with an unfinished edit; Cancel
    // still closes it.
    bbDialog->button(QDialogButtonBox::Ok)->hide();
}

void TListPanelDialog::ClosePanel()
{
    pnEdit->hide();
    lbItems->setEnabled(true);
    bbDialog->button(QDialogButtonBox::Ok)->show();
    // The buttons are re-enabled only as the current row allows, not all at once.
    UpdateButtons();
}

void TListPanelDialog::UpdateButtons()
{
    const int i = lbItems->currentRow();
    btAdd->setEnabled(true);
    btChange->setEnabled(i >= 0);
    btDelete->setEnabled(i >= 0);
    btUp->setEnabled(i > 0);
    // Down needs a row below the current one: with 4 entries it is enabled for rows 0 to 2 only.
    btDown->setEnabled(i >= 0 && i + 1 < Count());
}

// ---------------------------------------------------------------- TDlgTextList

TDlgTextList::TDlgTextList(QWidget* parent, const QString& caption, const QStringList& lines, bool memo)
    : QDialog(parent), FMemo(memo)
{
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    meLines = new QPlainTextEdit(this);
    // The lines are edited as one text, one entry per line.
    meLines->setPlainText(lines.join(QLatin1Char('\n')));
    // The filter lets the dialog see key presses before the editor handles them.
    meLines->installEventFilter(this);
    layout->addWidget(meLines);
    layout->addWidget(okCancel(this));
    resize(360, 280);
}

bool TDlgTextList::eventFilter(QObject* watched, QEvent* event)
{
    // Entries of a comma list cannot hold blanks, commas or semicolons.
    if (!FMemo && watched == meLines && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Returning true swallows the key, so these characters can never be typed; pasted text is
        // not filtered here.
        if (text == QLatin1String(" ") || text == QLatin1String(",") || text == QLatin1String(";"))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

QStringList TDlgTextList::Lines() const
{
    QStringList lines = meLines->toPlainText().split(QLatin1Char('\n'));
    // For a comma list each line is trimmed and blank lines are dropped: "a", "  " and " b " give
    // "a" and "b". A memo keeps every line as typed, empty ones included.
    if (!FMemo) {
        QStringList trimmed;
        for (const QString& l : lines)
            if (!l.trimmed().isEmpty())
                trimmed.append(l.trimmed());
        return trimmed;
    }
    return lines;
}

// ---------------------------------------------------------------- TdlgEditItem2

TdlgEditItem2::TdlgEditItem2(QWidget* parent, const QString& caption, const QList<TWRadioGroupItem>& items)
    : TListPanelDialog(parent, caption, QStringLiteral("Optionsfeld bearbeiten")), FItems(items)
{
    auto* form = new QFormLayout(pnEditContent);
    edText = new QLineEdit(pnEditContent);
    edValue = new QLineEdit(pnEditContent);
    cbDisabled = new QCheckBox(QStringLiteral("Gesperrt"), pnEditContent);
    cbSelected = new QCheckBox(QStringLiteral("Ausgewählt"), pnEditContent);
    form->addRow(QStringLiteral("Text"), edText);
    form->addRow(QStringLiteral("Wert"), edValue);
    form->addRow(cbDisabled);
    form->addRow(cbSelected);
    // The rows are shown with the first selected once the panel widgets exist.
    Refill(0);
}

void TdlgEditItem2::PrepareNew()
{
    // New options are numbered after the current count, so with 2 options the defaults end in 3.
    edText->setText(QStringLiteral("Option ") + QString::number(Count() + 1));
    edValue->setText(QStringLiteral("Wert ") + QString::number(Count() + 1));
    cbDisabled->setChecked(false);
    cbSelected->setChecked(false);
}

void TdlgEditItem2::PrepareChange(int index)
{
    const TWRadioGroupItem& item = FItems[index];
    edText->setText(item.WText);
    edValue->setText(item.WValue);
    cbDisabled->setChecked(item.WDisabled);
    cbSelected->setChecked(item.WSelected);
}

bool TdlgEditItem2::ApplyPanel(int index, bool isNew)
{
    TWRadioGroupItem item{edText->text().trimmed(), edValue->text().trimmed(), cbDisabled->isChecked(),
                          cbSelected->isChecked()};
    // Only one option can be selected: choosing this one clears the flag on every other, including
    // the entry being replaced.
    if (item.WSelected)
        for (TWRadioGroupItem& other : FItems)
            other.WSelected = false;
    int select = index;
    if (isNew) {
        // A new option goes below the current row, or at the end when there is no current row;
        // with a current row of 1 it is inserted at index 2.
        select = index >= 0 ? index + 1 : int(FItems.size());
        FItems.insert(select, item);
    } else if (index >= 0) {
        FItems[index] = item;
    }
    Refill(select);
    return true;
}

// ---------------------------------------------------------------- TfmFontDialog

const QStringList& TfmFontDialog::GenericFamilies()
{
    // Each entry is a generic CSS family followed by a description in parentheses; only the part
    // before " (" is stored.
    static const QStringList list{
        QStringLiteral("serif (mit Serifen)"), QStringLiteral("sans-serif (ohne Serifen)"),
        QStringLiteral("cursive (Schreibschrift)"), QStringLiteral("fantasy (Dekorative Schrift)"),
        QStringLiteral("monospace (Schrift mit fester Breite)")};
    return list;
}

namespace {
// "serif (mit Serifen)" gives "serif"; an entry without " (" is returned whole.
QString genericName(const QString& entry) { return entry.section(QStringLiteral(" ("), 0, 0).trimmed(); }
}  // namespace

TfmFontDialog::TfmFontDialog(QWidget* parent, const QString& caption, const QStringList& fonts)
    : TListPanelDialog(parent, caption, QStringLiteral("Schrift bearbeiten"), QStringLiteral("Neu")),
      FFonts(fonts)
{
    auto* layout = new QVBoxLayout(pnEditContent);
    rbGeneric = new QRadioButton(QStringLiteral("Generische Schriftfamilie"), pnEditContent);
    cbGeneric = new QComboBox(pnEditContent);
    cbGeneric->addItems(GenericFamilies());
    rbSystem = new QRadioButton(QStringLiteral("Ausgewählte System-Schrift"), pnEditContent);
    cbSystem = new QFontComboBox(pnEditContent);
    lbPreview = new QLabel(QStringLiteral("ABC abc 123"), pnEditContent);
    rbOther = new QRadioButton(QStringLiteral("Sonstige Schrift"), pnEditContent);
    edOther = new QLineEdit(pnEditContent);
    for (QWidget* w : {static_cast<QWidget*>(rbGeneric), static_cast<QWidget*>(cbGeneric),
                       static_cast<QWidget*>(rbSystem), static_cast<QWidget*>(cbSystem),
                       static_cast<QWidget*>(lbPreview), static_cast<QWidget*>(rbOther),
                       static_cast<QWidget*>(edOther)})
        layout->addWidget(w);
    connect(cbSystem, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        QFont preview = f;
        preview.setPointSize(14);
        lbPreview->setFont(preview);
    });
    Refill(0);
}

void TfmFontDialog::PrepareNew()
{
    // Clearing the current row means ApplyPanel receives -1, and a new font is then appended.
    lbItems->setCurrentRow(-1);
    rbGeneric->setChecked(true);
    // Index 1 is the second generic entry, the sans-serif family.
    cbGeneric->setCurrentIndex(1);
    edOther->clear();
}

void TfmFontDialog::PrepareChange(int index)
{
    const QString name = FFonts[index];
    for (int i = 0; i < GenericFamilies().size(); ++i) {
        // The stored name is matched against the generic names first, then against installed
        // fonts, and anything else is shown as free text.
        if (genericName(GenericFamilies()[i]) == name) {
            rbGeneric->setChecked(true);
            cbGeneric->setCurrentIndex(i);
            return;
        }
    }
    if (IsInstalledFont(name)) {
        rbSystem->setChecked(true);
        cbSystem->setCurrentFont(QFont(name));
        return;
    }
    rbOther->setChecked(true);
    edOther->setText(name);
}

bool TfmFontDialog::ApplyPanel(int index, bool isNew)
{
    QString name;
    if (rbGeneric->isChecked()) {
        // Only the generic choice is checked for duplicates; a system or typed font may appear
        // twice.
        name = genericName(cbGeneric->currentText());
        if (FFonts.contains(name)) {
            Host().Beep();
            Host().ShowMessage(QStringLiteral("Schrift ist bereits vorhanden!"));
            // Returning true after the message closes the panel with the list unchanged.
            return true;
        }
    } else if (rbSystem->isChecked()) {
        name = cbSystem->currentFont().family();
    } else {
        if (edOther->text().trimmed().isEmpty()) {
            Host().Beep();
            Host().ShowMessage(QStringLiteral("Es wurde kene Schrift eingegeben!"));
            return true;
        }
        name = edOther->text().trimmed();
        if (!IsValidFontName(name)) {
            Host().Beep();
            Host().ShowMessage(texts::BadFontName);
            return true;
        }
    }
    // A change replaces the entry and keeps it selected; a new font is appended and selected as
    // the last row.
    if (!isNew && index >= 0) {
        FFonts[index] = name;
        Refill(index);
    } else {
        FFonts.append(name);
        Refill(int(FFonts.size()) - 1);
    }
    return true;
}

bool TfmFontDialog::CanDelete(int index) const
{
    // Deletion goes ahead only when the user answers Yes.
    return Host().Ask(QStringLiteral("Soll die Schrift  \"") + FFonts[index] +
                          QStringLiteral("\" wirklich gelöscht werden?"),
                      TMsgButtons::YesNo) == TMsgResult::Yes;
}

// ---------------------------------------------------------------- TdlgFileOpen

TdlgFileOpen::TdlgFileOpen(QWidget* parent, const QString& caption, const QString& fileName) : QDialog(parent)
{
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    edFileName = new QLineEdit(fileName, this);
    // The name can only be set through the file chooser, so the field always holds a chosen path
    // or the initial name.
    edFileName->setReadOnly(true);
    edFileName->setMinimumWidth(360);
    auto* browse = new QPushButton(QStringLiteral("Durchsuchen..."), this);
    row->addWidget(edFileName, 1);
    row->addWidget(browse);
    layout->addLayout(row);
    layout->addWidget(okCancel(this));
    connect(browse, &QPushButton::clicked, this, [this, caption] {
        const QString chosen = QFileDialog::getOpenFileName(
            this, caption, StartPath(),
            QStringLiteral("Bilder (*.png *.jpg *.jpeg *.gif *.bmp *.svg *.webp);;Alle Dateien (*)"));
        // A cancelled chooser returns an empty name and leaves the field and the remembered folder
        // unchanged.
        if (!chosen.isEmpty()) {
            TAppHost::RememberFolder(chosen);
            edFileName->setText(chosen);
        }
    });
}

QString TdlgFileOpen::FileName() const { return edFileName->text(); }

QString TdlgFileOpen::StartPath() const
{
    // A picture not chosen yet is looked for in the project folder first.
    const QString name = edFileName->text().trimmed();
    // An empty name starts in the project folder, or in the host's start folder when the project
    // has no folder yet.
    const QString projectDir = Project().FileDir;
    if (name.isEmpty())
        return projectDir.isEmpty() ? TAppHost::StartPath(QString()) : projectDir;
    // A relative name is taken relative to the project folder: "img/a.png" in the folder "/site"
    // starts at "/site/img/a.png".
    if (!QDir::isAbsolutePath(name) && !projectDir.isEmpty())
        return QDir(projectDir).filePath(name);
    return TAppHost::StartPath(name);
}

// ---------------------------------------------------------------- TfmURLInput

TfmURLInput::TfmURLInput(QWidget* parent, const QString& url, int target) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("URL-Eingabe"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // An empty address is replaced by a sample address for the user to overwrite.
    leURL = new QLineEdit(url.isEmpty() ? QStringLiteral("https://www.example.com/") : url, this);
    // The field stops further typing at MaxAddressLength characters.
    leURL->setMaxLength(MaxAddressLength);
    leURL->setMinimumWidth(320);
    form->addRow(QStringLiteral("Adresse:"), leURL);
    layout->addLayout(form);
    auto* group = new QGroupBox(QStringLiteral("Zielfenster"), this);
    auto* groupLayout = new QVBoxLayout(group);
    rbSame = new QRadioButton(QStringLiteral("Aktuelles Fenster"), group);
    rbNew = new QRadioButton(QStringLiteral("Neues Fenster"), group);
    groupLayout->addWidget(rbSame);
    groupLayout->addWidget(rbNew);
    (target == 1 ? rbNew : rbSame)->setChecked(true);
    layout->addWidget(group);
    layout->addWidget(okCancel(this));
}

void TfmURLInput::accept()
{
    // An empty error text means the address is accepted; otherwise the dialog stays open with the
    // field focused.
    const QString error = LinkAddressError(Url());
    if (!error.isEmpty()) {
        Host().ShowMessage(error);
        leURL->setFocus();
        return;
    }
    QDialog::accept();
}

QString TfmURLInput::Url() const { return leURL->text().trimmed(); }
int TfmURLInput::Target() const { return rbNew->isChecked() ? 1 : 0; }

// ---------------------------------------------------------------- TfmProjectOptions

namespace {

// Shows the numbers of every open document anew (charts, data views).
void RefreshNumberViews()
{
    // Pages and templates are gathered into one list so each document's components are visited the
    // same way.
    QList<TWHTMLWindow*> docs;
    for (TWHTMLPage* p : Project().PageList)
        docs.append(p);
    for (TWHTMLTemplate* t : Project().TemplateList)
        docs.append(t);
    for (TWHTMLWindow* doc : docs) {
        for (TWPageObject* c : doc->PageComponents) {
            // The type check for data view links comes first, so a component of both types is only
            // refreshed as a data view.
            if (auto* link = dynamic_cast<TDataViewLink*>(c))
                link->RefreshDataView();
            else if (auto* shown = dynamic_cast<TWPosPageObject*>(c))
                shown->SetVisComp();
        }
    }
}

}  // namespace

TfmProjectOptions::TfmProjectOptions(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Projekt-Optionen"));
    auto* layout = new QVBoxLayout(this);
    auto* format = new QGroupBox(QStringLiteral("Datenformat für Projektdatei, Seiten und Vorlagen:"), this);
    auto* formatLayout = new QVBoxLayout(format);
    rbJSON = new QRadioButton(QStringLiteral("JSON"), format);
    rbJavascript = new QRadioButton(QStringLiteral("JavaScript"), format);
    formatLayout->addWidget(rbJSON);
    formatLayout->addWidget(rbJavascript);
    auto* variable = new QGroupBox(QStringLiteral("Variablen-Typ"), format);
    auto* variableLayout = new QVBoxLayout(variable);
    rbString = new QRadioButton(QStringLiteral("JSON-String"), variable);
    rbObject = new QRadioButton(QStringLiteral("Javascript-Objekt"), variable);
    variableLayout->addWidget(rbString);
    variableLayout->addWidget(rbObject);
    auto* array = new QGroupBox(QStringLiteral("Array-Typ"), format);
    auto* arrayLayout = new QVBoxLayout(array);
    rbAssociative = new QRadioButton(QStringLiteral("Assoziatives Array; Name als Index"), array);
    rbNumeric = new QRadioButton(QStringLiteral("Array mit numerischen Index"), array);
    arrayLayout->addWidget(rbAssociative);
    arrayLayout->addWidget(rbNumeric);
    formatLayout->addWidget(variable);
    formatLayout->addWidget(array);
    layout->addWidget(format);
    auto* iconRow = new QHBoxLayout;
    auto* iconLabel = new QLabel(QStringLiteral("Symbol:"), this);
    leIcon = new QLineEdit(this);
    leIcon->setObjectName(QStringLiteral("leIcon"));
    leIcon->setReadOnly(true);
    leIcon->setPlaceholderText(QStringLiteral("kein Symbol"));
    iconLabel->setBuddy(leIcon);
    auto* chooseIcon = new QToolButton(this);
    chooseIcon->setObjectName(QStringLiteral("btIcon"));
    chooseIcon->setText(QStringLiteral("..."));
    chooseIcon->setToolTip(QStringLiteral("Bild für das Symbol der Website wählen"));
    auto* clearIcon = new QToolButton(this);
    clearIcon->setText(QStringLiteral("Entfernen"));
    connect(chooseIcon, &QToolButton::clicked, this, [this] {
        QString stored;
        if (ChooseProjectPicture(leIcon->text().isEmpty() ? QString() : Project().AbsolutePath(leIcon->text()), stored))
            leIcon->setText(stored);
    });
    connect(clearIcon, &QToolButton::clicked, leIcon, &QLineEdit::clear);
    iconRow->addWidget(iconLabel);
    iconRow->addWidget(leIcon, 1);
    iconRow->addWidget(chooseIcon);
    iconRow->addWidget(clearIcon);
    layout->addLayout(iconRow);
    auto* numbers = new QGroupBox(QStringLiteral("Dezimaltrennzeichen der Zahlen auf den Seiten"), this);
    auto* numbersLayout = new QVBoxLayout(numbers);
    rbDecimalPoint = new QRadioButton(QStringLiteral("Punkt (84.4)"), numbers);
    rbDecimalComma = new QRadioButton(QStringLiteral("Komma (84,4)"), numbers);
    numbersLayout->addWidget(rbDecimalPoint);
    numbersLayout->addWidget(rbDecimalComma);
    layout->addWidget(numbers);
    layout->addWidget(okCancel(this));
    // Each pair is its own group of exclusive choices.
    for (auto pair : {std::pair{rbJSON, rbJavascript}, std::pair{rbString, rbObject}, std::pair{rbAssociative, rbNumeric},
                      std::pair{rbDecimalPoint, rbDecimalComma}}) {
        auto* group = new QButtonGroup(this);
        group->addButton(pair.first);
        group->addButton(pair.second);
    }
    // The two format buttons are exclusive, so a toggle of rbJSON covers both and one connection
    // suffices.
    connect(rbJSON, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
}

void TfmProjectOptions::UpdateEnabled()
{
    const bool js = rbJavascript->isChecked();
    for (QRadioButton* rb : {rbString, rbObject, rbAssociative, rbNumeric})
        rb->setEnabled(js);
}

void TfmProjectOptions::Load()
{
    // The widgets are set from the shared project object each time Load is called, so the dialog
    // shows the current options when it is reused.
    const TPrjInfo& prj = Project();
    (prj.FileFormat == jffJavascript ? rbJavascript : rbJSON)->setChecked(true);
    (prj.JavascriptAsObject ? rbObject : rbString)->setChecked(true);
    (prj.JavascriptAsAssociativeArray ? rbAssociative : rbNumeric)->setChecked(true);
    leIcon->setText(prj.IconFile);
    (prj.DecimalSeparator == u',' ? rbDecimalComma : rbDecimalPoint)->setChecked(true);
    // Checking rbJavascript does not toggle rbJSON when neither was checked before, so the enabled
    // state is set here explicitly.
    UpdateEnabled();
}

void TfmProjectOptions::Store() const
{
    TPrjInfo& prj = Project();
    // Every option is written back, including the string and array choices while they are
    // disabled.
    prj.FileFormat = rbJavascript->isChecked() ? jffJavascript : jffJSON;
    prj.JavascriptAsObject = rbObject->isChecked();
    prj.JavascriptAsAssociativeArray = rbAssociative->isChecked();
    prj.IconFile = leIcon->text();
    const QChar separator = rbDecimalComma->isChecked() ? u',' : u'.';
    // The open pages show their numbers anew.
    const bool numbersChanged = separator != prj.DecimalSeparator;
    prj.DecimalSeparator = separator;
    if (numbersChanged)
        RefreshNumberViews();
    // The project is marked modified on every store, even when nothing was changed.
    prj.SetModified(nullptr, true);
}

// ---------------------------------------------------------------- TAboutBox

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Info"));
    const TProgInfo& pi = ProgInfo();
    auto* layout = new QVBoxLayout(this);
    auto* icon = new QLabel(this);
    // The application's window icon is shown at 64 by 64 pixels.
    icon->setPixmap(QApplication::windowIcon().pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);
    auto* name = new QLabel(pi.ProgName + (pi.Beta ? QStringLiteral(" (Beta)") : QString()), this);
    QFont big = name->font();
    // The program name is shown 6 points larger than the label's default font and in bold.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(QStringLiteral("Version ") + pi.ProgVersion, this);
    version->setAlignment(Qt::AlignCenter);
    auto* what = new QLabel(QStringLiteral("Ein Editor für kleine Websites."), this);
    what->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addWidget(what);
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(ok);
}

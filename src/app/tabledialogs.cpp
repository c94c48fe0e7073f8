/*
 * Dialogs for a project's data tables. They share a folder chooser and offer a list of a folder's
 * tables, creating an empty table, importing CSV or SQLite data into a new or replaced table, and
 * exporting a table to CSV. TTableTarget adds the folder, name and problem rows and the button
 * box. Its check callback runs on every name or folder change, and its act callback decides
 * whether the dialog closes. The free functions at the end run each dialog modally and return the
 * table editor opened, if any. AddTableCommands puts them in a menu. Folders are offered from
 * ProjectTableFolders, which reads the databases of the open documents.
 */
#include "app/tabledialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/tablewindow.h"
#include "base/host.h"
#include "data/datacomponents.h"
#include "data/sqlinfo.h"
#include "data/tablemodel.h"
#include "data/tabletexts.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"

using namespace tabletexts;

namespace {

// Folders are compared as absolute, cleaned paths, so relative forms and ".." steps of the same
// folder match.
QString clean(const QString& folder) { return QDir::cleanPath(QDir(folder).absolutePath()); }

QLabel* problemLabel(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setWordWrap(true);
    // Problems are shown in red.
    l->setStyleSheet(QStringLiteral("color:#c00000"));
    return l;
}

// The type row of the import preview: a choice of the import's types.
class TKindDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Only the type row, row 0, gets a choice box. The name row keeps the default editor.
        if (index.row() != 0)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* box = new QComboBox(parent);
        // The entries follow TImportKind's order, one label per kind.
        for (int k = 0; k < ImportKindCount; ++k)
            box->addItem(ImportKindLabel(TImportKind(k)));
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // The box shows and stores the label text. TdlgImportTable's itemChanged handler maps the
        // label back to a kind.
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentText(index.data().toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor))
            model->setData(index, box->currentText());
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }
};

}  // namespace

void TTableTarget::AddRows(QFormLayout* form, QWidget* owner, const QString& folder)
{
    // AddRows creates cbFolder, edName and lbProblem. AddButtons connects to them, so AddRows must
    // run first.
    cbFolder = new TTableFolderBox(owner);
    cbFolder->SetFolder(folder);
    form->addRow(LabelFolder, cbFolder);
    edName = new QLineEdit(owner);
    edName->setObjectName(QStringLiteral("edName"));
    form->addRow(LabelTableName, edName);
    lbProblem = problemLabel(owner);
    form->addRow(lbProblem);
}

QDialogButtonBox* TTableTarget::AddButtons(QDialog* dialog, const QString& okText, QPushButton*& ok,
                                           std::function<bool()> act, std::function<void()> check)
{
    auto* box = new QDialogButtonBox(dialog);
    ok = box->addButton(okText, QDialogButtonBox::AcceptRole);
    box->addButton(ButtonCancel, QDialogButtonBox::RejectRole);
    // The check callback runs on each change of the name or the folder.
    QObject::connect(edName, &QLineEdit::textChanged, dialog, check);
    QObject::connect(cbFolder, &TTableFolderBox::folderChanged, dialog, check);
    // The dialog closes only when act succeeds. Otherwise it stays open with what was entered.
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, [dialog, act] {
        if (act())
            dialog->accept();
    });
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

QList<TTableFolder> ProjectTableFolders()
{
    QList<TTableFolder> folders;
    QStringList seen;
    const TPrjInfo& prj = Project();
    // Only documents that are open are searched. Each entry of WDatabaseList is treated as a
    // TWDatabase.
    for (TWHTMLWindow* doc : prj.OpenDocuments())
        for (TWPageObject* comp : doc->WDatabaseList) {
            const auto* db = static_cast<TWDatabase*>(comp);
            // Databases without a path are skipped. A folder named by several databases is listed
            // once, with the label of the first one found.
            if (db->WPath.trimmed().isEmpty() || seen.contains(clean(db->Folder())))
                continue;
            seen.append(clean(db->Folder()));
            folders.append({DatabaseFolder(db->WName, db->WPath, doc->WName), db->Folder(), true});
        }
    // When no database gives a folder and the project has been saved, its "daten" folder is
    // offered. The label is plain "daten" if the folder exists, otherwise NewDataFolder's wording.
    // Database is false, so the per-database menu does not list it.
    if (folders.isEmpty() && !prj.FileDir.isEmpty()) {
        const QString folder = prj.FileDir + QStringLiteral("/daten");
        folders.append({QDir(folder).exists() ? QStringLiteral("daten") : NewDataFolder(QStringLiteral("daten")), folder,
                        false});
    }
    return folders;
}

// ------------------------------------------------------------------ folder box

TTableFolderBox::TTableFolderBox(QWidget* parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("cbFolder"));
    setMinimumContentsLength(40);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (const TTableFolder& f : ProjectTableFolders())
        addItem(f.Label, f.Folder);
    // The last item chooses another folder. It has no data, so Folder() is empty while it is
    // current.
    addItem(OtherFolder);
    // FLast is the last real folder chosen, or -1 when only the last item exists. Index -1 leaves
    // nothing selected.
    FLast = count() > 1 ? 0 : -1;
    setCurrentIndex(FLast);
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &TTableFolderBox::Chosen);
}

QString TTableFolderBox::Folder() const { return currentData().toString(); }

void TTableFolderBox::SetFolder(const QString& folder)
{
    // An empty folder leaves the box unchanged and emits nothing.
    if (folder.isEmpty())
        return;
    // Real items are every entry except the last one, and they are matched by cleaned path.
    for (int i = 0; i + 1 < count(); ++i)
        if (clean(itemData(i).toString()) == clean(folder)) {
            setCurrentIndex(i);
            FLast = i;
            // folderChanged is emitted even when the folder was already current.
            Q_EMIT folderChanged(Folder());
            return;
        }
    // An unknown folder is inserted just before the last item, labelled with native separators and
    // storing the path as given. For example, with 2 folders plus the last item it becomes index
    // 2, which is count()-2 once count() is 4.
    insertItem(count() - 1, QDir::toNativeSeparators(folder), folder);
    setCurrentIndex(count() - 2);
    FLast = currentIndex();
    Q_EMIT folderChanged(Folder());
}

void TTableFolderBox::Chosen(int index)
{
    // A real folder is simply recorded.
    if (index != count() - 1) {
        FLast = index;
        Q_EMIT folderChanged(Folder());
        return;
    }
    // The folder dialog starts at the last chosen folder, or at the project's folder when there is
    // none.
    const QString start = FLast >= 0 ? itemData(FLast).toString() : Project().FileDir;
    const QString chosen = Host().DirectoryName(ChooseFolder, start);
    if (chosen.isEmpty()) {
        // Cancelling selects the previous entry again, which shows nothing when FLast is -1.
        setCurrentIndex(FLast);
        return;
    }
    // Going through SetFolder reuses an existing entry for a folder already listed.
    SetFolder(chosen);
}

// ------------------------------------------------------------------ the tables of a folder

TdlgTables::TdlgTables(QWidget* parent, const QString& folder) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgTables"));
    setWindowTitle(TablesCaption);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    cbFolder = new TTableFolderBox(this);
    top->addRow(LabelFolder, cbFolder);
    layout->addLayout(top);
    auto* middle = new QHBoxLayout;
    lbTables = new QListWidget(this);
    lbTables->setObjectName(QStringLiteral("lbTables"));
    middle->addWidget(lbTables, 1);
    auto* buttons = new QVBoxLayout;
    btEdit = new QPushButton(ButtonEdit, this);
    btNew = new QPushButton(ButtonNew, this);
    btImport = new QPushButton(ButtonImport, this);
    btExport = new QPushButton(ButtonExport, this);
    auto* btClose = new QPushButton(ButtonClose, this);
    for (QPushButton* b : {btEdit, btNew, btImport, btExport})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btClose);
    middle->addLayout(buttons);
    layout->addLayout(middle);
    lbHint = new QLabel(this);
    layout->addWidget(lbHint);
    resize(560, 360);

    // The folder is set before folderChanged is connected, so Fill runs once at the end instead of
    // during construction.
    cbFolder->SetFolder(folder);
    connect(cbFolder, &TTableFolderBox::folderChanged, this, &TdlgTables::Fill);
    auto edit = [this] {
        // The tables dialog closes only when the editor opened.
        if (!TableFile().isEmpty() && TfmTableEditor::OpenFile(TableFile(), parentWidget()))
            accept();
    };
    connect(btEdit, &QPushButton::clicked, this, edit);
    connect(lbTables, &QListWidget::itemDoubleClicked, this, edit);
    connect(btNew, &QPushButton::clicked, this, [this] {
        // New and Import pass this dialog's parent, so their dialogs and editors do not belong to
        // this dialog, which is then accepted.
        if (NewTableDialog(parentWidget(), cbFolder->Folder()))
            accept();
    });
    connect(btImport, &QPushButton::clicked, this, [this] {
        if (ImportTableDialog(parentWidget(), cbFolder->Folder()))
            accept();
    });
    connect(btExport, &QPushButton::clicked, this, [this] {
        // Export leaves this dialog open.
        ExportTableDialog(this, TableFile());
    });
    connect(btClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(lbTables, &QListWidget::currentRowChanged, this, [this] {
        btEdit->setEnabled(!TableFile().isEmpty());
        btExport->setEnabled(!TableFile().isEmpty());
    });
    Fill();
}

void TdlgTables::Fill()
{
    lbTables->clear();
    // The list shows base names. TableFile rebuilds the file name with TableFileName, so the two
    // must round-trip.
    for (const QString& file : TableFilesIn(cbFolder->Folder()))
        lbTables->addItem(TableBaseName(file));
    if (lbTables->count() > 0)
        lbTables->setCurrentRow(0);
    lbHint->setText(lbTables->count() == 0 ? NoTablesYet : QString());
    btEdit->setEnabled(!TableFile().isEmpty());
    btExport->setEnabled(!TableFile().isEmpty());
    // New and Import need a folder, and there is none while nothing is chosen.
    btNew->setEnabled(!cbFolder->Folder().isEmpty());
    btImport->setEnabled(!cbFolder->Folder().isEmpty());
}

QString TdlgTables::TableFile() const
{
    const QListWidgetItem* item = lbTables->currentItem();
    // Empty when no table is current. Edit and Export are disabled in that case.
    return item ? QDir(cbFolder->Folder()).filePath(TableFileName(item->text())) : QString();
}

// ------------------------------------------------------------------ new table

TdlgNewTable::TdlgNewTable(QWidget* parent, const QString& folder) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgNewTable"));
    setWindowTitle(NewTableCaption);
    auto* layout = new QFormLayout(this);
    AddRows(layout, this, folder);
    // The act callback stores the opened editor in Result. A null result keeps the dialog open.
    QDialogButtonBox* box = AddButtons(this, ButtonCreate, btCreate, [this] { return (Result = Create()) != nullptr; },
                                       [this] { Check(); });
    layout->addRow(box);
    Check();
}

void TdlgNewTable::Check()
{
    // An empty name shows no problem but keeps Create disabled.
    const QString problem = edName->text().isEmpty() ? QString() : NewTableProblem(cbFolder->Folder(), edName->text());
    lbProblem->setText(problem);
    btCreate->setEnabled(!cbFolder->Folder().isEmpty() && !edName->text().isEmpty() && problem.isEmpty());
}

TfmTableEditor* TdlgNewTable::Create()
{
    const QString folder = cbFolder->Folder();
    // The name is normalised to NFC, so a name typed with combining characters is stored as
    // composed text. It is checked again in that form.
    const QString name = edName->text().normalized(QString::NormalizationForm_C);
    const QString problem = NewTableProblem(folder, name);
    if (folder.isEmpty() || !problem.isEmpty()) {
        Host().ShowMessage(problem.isEmpty() ? ChooseFolder : problem);
        return nullptr;
    }
    TTableData table;
    // A new table starts with one text column, named ColumnPrefix followed by "1".
    table.Columns.append(TTableColumn{ColumnPrefix + QLatin1Char('1'), ckText});
    const QString file = QDir(folder).filePath(TableFileName(name));
    QString error;
    // mkpath also creates a folder that does not exist yet, such as a new "daten". When
    // WriteTableFile gives no message, a general write error is shown.
    if (!QDir().mkpath(folder) || !WriteTableFile(file, table, &error)) {
        Host().ShowMessage(error.isEmpty() ? CannotWrite(QDir::toNativeSeparators(file), QString()) : error);
        return nullptr;
    }
    // Users of the table are reloaded before its editor opens.
    ReloadTableUsers(file);
    return TfmTableEditor::OpenFile(file, parentWidget());
}

// ------------------------------------------------------------------ import

// A file name with its "Durchsuchen" button beside it.
static QHBoxLayout* fileNameRow(QWidget* parent, QLineEdit*& edit, QPushButton*& browse)
{
    auto* row = new QHBoxLayout;
    edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("edFile"));
    browse = new QPushButton(ButtonBrowse, parent);
    row->addWidget(edit, 1);
    row->addWidget(browse);
    return row;
}

TdlgImportTable::TdlgImportTable(QWidget* parent, const QString& folder) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgImportTable"));
    setWindowTitle(ImportCaption);
    auto* layout = new QVBoxLayout(this);
    // The source form is kept so Reread can hide the SQLite table row.
    auto* source = FSourceForm = new QFormLayout;
    QHBoxLayout* fileRow = fileNameRow(this, edFile, btBrowse);
    source->addRow(LabelFile, fileRow);
    auto* options = new QHBoxLayout;
    cbSeparator = new QComboBox(this);
    cbSeparator->setObjectName(QStringLiteral("cbSeparator"));
    cbSeparator->addItem(Automatic(QString()));
    cbSeparator->addItem(SepSemicolon, QStringLiteral(";"));
    cbSeparator->addItem(SepComma, QStringLiteral(","));
    cbSeparator->addItem(SepTab, QStringLiteral("\t"));
    cbSeparator->addItem(SepBar, QStringLiteral("|"));
    cbEncoding = new QComboBox(this);
    cbEncoding->setObjectName(QStringLiteral("cbEncoding"));
    cbEncoding->addItem(Automatic(QString()), int(TTextEncoding::Auto));
    cbEncoding->addItem(QStringLiteral("UTF-8"), int(TTextEncoding::Utf8));
    cbEncoding->addItem(QStringLiteral("Windows-1252"), int(TTextEncoding::Windows1252));
    cbDecimal = new QComboBox(this);
    cbDecimal->setObjectName(QStringLiteral("cbDecimal"));
    cbDecimal->addItem(Automatic(QString()));
    cbDecimal->addItem(DecimalComma, QStringLiteral(","));
    cbDecimal->addItem(DecimalPoint, QStringLiteral("."));
    // Wide enough for "Automatisch (Windows-1252)" and the like, found only later.
    for (QComboBox* c : {cbSeparator, cbEncoding, cbDecimal})
        c->setMinimumContentsLength(24);
    options->addWidget(new QLabel(LabelSeparator, this));
    options->addWidget(cbSeparator);
    options->addWidget(new QLabel(LabelEncoding, this));
    options->addWidget(cbEncoding);
    options->addWidget(new QLabel(LabelDecimal, this));
    options->addWidget(cbDecimal);
    options->addSpacing(12);
    options->addStretch();
    chFirstRowNames = new QCheckBox(FirstRowNames, this);
    chFirstRowNames->setChecked(true);
    // The checkbox is inserted before the stretch, at count()-1, so it sits after the spacing.
    options->insertWidget(options->count() - 1, chFirstRowNames);
    FCsvOptions = new QWidget(this);
    FCsvOptions->setLayout(options);
    source->addRow(FCsvOptions);
    cbSqliteTable = new QComboBox(this);
    cbSqliteTable->setObjectName(QStringLiteral("cbSqliteTable"));
    source->addRow(LabelSqliteTable, cbSqliteTable);
    layout->addLayout(source);

    grPreview = new QTableWidget(this);
    grPreview->setObjectName(QStringLiteral("grPreview"));
    // Every trigger starts editing. The delegate turns row 0 into a choice of kinds, while the
    // data cells are made read-only in ShowPreview.
    grPreview->setItemDelegate(new TKindDelegate(grPreview));
    grPreview->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grPreview->horizontalHeader()->setDefaultSectionSize(120);
    layout->addWidget(grPreview, 1);
    lbNote = new QLabel(this);
    lbNote->setWordWrap(true);
    layout->addWidget(lbNote);

    auto* target = new QFormLayout;
    AddRows(target, this, folder);
    layout->addLayout(target);
    QDialogButtonBox* box = AddButtons(this, ButtonDoImport, btImport,
                                       [this] { return (Result = Import()) != nullptr; }, [this] { Check(); });
    layout->addWidget(box);
    resize(900, 640);

    connect(btBrowse, &QPushButton::clicked, this, [this] {
        TFileDialogSpec spec{ChooseSource, ImportFilter, QString(), edFile->text()};
        const QString file = Host().OpenFileName(spec);
        if (!file.isEmpty())
            SetSourceFile(file);
    });
    connect(edFile, &QLineEdit::editingFinished, this, [this] {
        // Losing focus also ends editing. The file is read again only when the text differs from
        // the job's file.
        if (edFile->text() != Job.SourceFile)
            SetSourceFile(edFile->text());
    });
    // activated fires only on user choices, so the programmatic resets in SetSourceFile and Reread
    // do not read the file again.
    for (QComboBox* c : {cbSeparator, cbEncoding, cbDecimal, cbSqliteTable})
        connect(c, QOverload<int>::of(&QComboBox::activated), this, &TdlgImportTable::Reread);
    connect(chFirstRowNames, &QCheckBox::toggled, this, &TdlgImportTable::Reread);
    connect(grPreview, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Changes made while filling or marking are ignored, as are all data rows.
        if (FFilling || item->row() > 1)
            return;
        const int c = item->column();
        if (item->row() == 0) {
            // Row 0's label is mapped back to its kind, and the column's cells are checked again
            // against that kind.
            for (int k = 0; k < ImportKindCount; ++k)
                if (ImportKindLabel(TImportKind(k)) == item->text())
                    Job.Kinds[c] = TImportKind(k);
            MarkColumn(c);
        } else {
            // Row 1 holds the column's name, which is trimmed into the job.
            Job.Names[c] = item->text().trimmed();
        }
        Check();
    });
    Check();
}

void TdlgImportTable::SetSourceFile(const QString& file)
{
    edFile->setText(QDir::toNativeSeparators(file));
    Job.SourceFile = file;
    Job.SqliteTable.clear();
    // A new file resets every choice to automatic and forgets the SQLite table.
    cbSeparator->setCurrentIndex(0);
    cbEncoding->setCurrentIndex(0);
    cbDecimal->setCurrentIndex(0);
    cbSqliteTable->clear();
    // The table is named after the file, as far as a table name allows.
    edName->setText(ImportColumnNames({QFileInfo(file).completeBaseName()}, 1).first());
    Reread();
}

void TdlgImportTable::Reread()
{
    // The job takes its settings from the controls on every read.
    Job.SourceFile = QDir::fromNativeSeparators(edFile->text());
    // The automatic entries have no data. They give a null QChar, which leaves detection to
    // ReadImport.
    Job.Separator = cbSeparator->currentData().toString().isEmpty() ? QChar() : cbSeparator->currentData().toString()[0];
    Job.Encoding = TTextEncoding(cbEncoding->currentData().toInt());
    Job.Decimal = cbDecimal->currentData().toString().isEmpty() ? QChar() : cbDecimal->currentData().toString()[0];
    Job.FirstRowNames = chFirstRowNames->isChecked();
    // With no table chosen, the job keeps its table name, which SetSourceFile has cleared.
    if (cbSqliteTable->currentIndex() >= 0)
        Job.SqliteTable = cbSqliteTable->currentText();
    QString error;
    const bool ok = ReadImport(Job, error);
    // An SQLite file with several tables: the first is shown until another is chosen.
    if (!ok && Job.Sqlite && Job.SqliteTable.isEmpty() && !Job.SqliteTables.isEmpty()) {
        Job.SqliteTable = Job.SqliteTables.first();
        Reread();
        return;
    }
    // The table box is refilled only when its count no longer matches the file's tables.
    if (Job.Sqlite && cbSqliteTable->count() != Job.SqliteTables.size()) {
        cbSqliteTable->clear();
        cbSqliteTable->addItems(Job.SqliteTables);
        cbSqliteTable->setCurrentText(Job.SqliteTable);
    }
    // The choices of the kind of file read.
    FCsvOptions->setVisible(!Job.Sqlite);
    FSourceForm->setRowVisible(cbSqliteTable, Job.Sqlite);
    if (!Job.Sqlite) {
        // The automatic entries show what was detected, with a tab shown by its label.
        const QString sep = Job.FoundSeparator == QLatin1Char('\t') ? SepTab : QString(Job.FoundSeparator);
        cbSeparator->setItemText(0, Automatic(sep));
        cbEncoding->setItemText(0, Automatic(Job.FoundEncoding == TTextEncoding::Windows1252 ? QStringLiteral("Windows-1252")
                                             : Job.FoundEncoding == TTextEncoding::Utf16     ? QStringLiteral("UTF-16")
                                                                                             : QStringLiteral("UTF-8")));
        cbDecimal->setItemText(0, Automatic(Job.FoundDecimal == QLatin1Char(',') ? DecimalComma : DecimalPoint));
    }
    // A failed read clears the rows, kinds and names. The preview is then empty and Import is
    // disabled, and the error is shown in red.
    if (!ok) {
        Job.Source = TImportSource();
        Job.Kinds.clear();
        Job.Names.clear();
        lbNote->setStyleSheet(QStringLiteral("color:#c00000"));
        lbNote->setText(error);
    } else {
        lbNote->setStyleSheet(QString());
    }
    ShowPreview();
    Check();
}

void TdlgImportTable::ShowPreview()
{
    // At most 100 rows are shown. For example, a source of 250 rows shows 100, and the note comes
    // from PreviewNote(100, 250).
    static const int PreviewRows = 100;
    FFilling = true;
    const int columns = Job.Kinds.size();
    const int rows = qMin(PreviewRows, int(Job.Source.Rows.size()));
    grPreview->clear();
    grPreview->setColumnCount(columns);
    // Two editable rows, kind and name, sit above the data. Without columns the grid has no rows
    // at all.
    grPreview->setRowCount(columns ? rows + 2 : 0);
    QStringList vertical{RowKind, RowName};
    for (int r = 0; r < rows; ++r)
        vertical.append(QString::number(r + 1));
    grPreview->setVerticalHeaderLabels(vertical);
    for (int c = 0; c < columns; ++c) {
        auto* kind = new QTableWidgetItem(ImportKindLabel(Job.Kinds[c]));
        kind->setBackground(QColor(0xE8, 0xF0, 0xFF));
        grPreview->setItem(0, c, kind);
        // A name missing from Job.Names shows as empty.
        auto* name = new QTableWidgetItem(Job.Names.value(c));
        name->setBackground(QColor(0xF4, 0xF4, 0xF4));
        grPreview->setItem(1, c, name);
        for (int r = 0; r < rows; ++r) {
            auto* cell = new QTableWidgetItem(Job.Source.Rows[r].value(c));
            // Data cells are read-only, because only kinds and names are imported as edited.
            cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            grPreview->setItem(r + 2, c, cell);
        }
        MarkColumn(c);
    }
    FFilling = false;
    if (columns)
        lbNote->setText(PreviewNote(rows, Job.Source.Rows.size()));
}

void TdlgImportTable::MarkColumn(int column)
{
    // The previous FFilling is saved and restored. ShowPreview calls this while already filling,
    // and the itemChanged handler calls it while not filling.
    const bool filling = FFilling;
    FFilling = true;
    for (int r = 2; r < grPreview->rowCount(); ++r) {
        QTableWidgetItem* cell = grPreview->item(r, column);
        if (!cell)
            continue;
        // A cell whose text does not fit the column's kind is shown in pink, with the reason as
        // its tooltip.
        const QString problem = ImportCellProblem(Job, Job.Kinds[column], cell->text());
        cell->setBackground(problem.isEmpty() ? QBrush() : QBrush(QColor(0xFF, 0xC8, 0xC8)));
        cell->setToolTip(problem);
    }
    FFilling = filling;
}

void TdlgImportTable::SetKind(int column, TImportKind kind)
{
    // Changing the text fires itemChanged, whose handler updates the job, so these setters act
    // like a user edit.
    if (QTableWidgetItem* item = grPreview->item(0, column))
        item->setText(ImportKindLabel(kind));
}

void TdlgImportTable::SetColumnName(int column, const QString& name)
{
    if (QTableWidgetItem* item = grPreview->item(1, column))
        item->setText(name);
}

void TdlgImportTable::Check()
{
    QString problem;
    // No columns read: no message, and Import stays disabled anyway.
    if (Job.Kinds.isEmpty())
        problem = QString();
    else if (!edName->text().isEmpty()) {
        problem = NewTableProblem(cbFolder->Folder(), edName->text());
        // An existing table of that name is allowed here; Import asks whether to replace it.
        if (problem == TableExists(edName->text()))
            problem.clear();  // asked when importing
    }
    // Column names: valid and each once.
    QStringList seen;
    // The loop stops at the first problem. Names are compared in lower case, so "Name" and "name"
    // clash.
    for (int c = 0; c < Job.Names.size() && problem.isEmpty(); ++c) {
        const QString& n = Job.Names[c];
        const QString why = NewTableNameProblem(n, true);
        if (!why.isEmpty())
            problem = BadColumnName(n, why);
        else if (seen.contains(n.toLower()))
            problem = ColumnTwice(n);
        seen.append(n.toLower());
    }
    lbProblem->setText(problem);
    btImport->setEnabled(!Job.Kinds.isEmpty() && !edName->text().isEmpty() && !cbFolder->Folder().isEmpty()
                         && problem.isEmpty());
}

TfmTableEditor* TdlgImportTable::Import()
{
    if (Job.Kinds.isEmpty()) {
        Host().ShowMessage(ChooseFileFirst);
        return nullptr;
    }
    const QString folder = cbFolder->Folder();
    const QString name = edName->text().normalized(QString::NormalizationForm_C);
    const QString problem = NewTableProblem(folder, name);
    // Only the existing-table problem is let through. Any other problem, or a missing folder,
    // stops the import.
    if (folder.isEmpty() || (!problem.isEmpty() && problem != TableExists(name))) {
        Host().ShowMessage(problem.isEmpty() ? ChooseFolder : problem);
        return nullptr;
    }
    QString file = QDir(folder).filePath(TableFileName(name));
    if (!problem.isEmpty()) {
        // On yes, the file becomes the existing one as it is written on disk, whatever the case of
        // its name.
        if (Host().Ask(AskReplace(name), TMsgButtons::YesNo) != TMsgResult::Yes)
            return nullptr;
        // the table of that name, in whatever case it is written
        for (const QString& existing : TableFilesIn(folder))
            if (existing.compare(TableFileName(name), Qt::CaseInsensitive) == 0)
                file = QDir(folder).filePath(existing);
    }
    // An open editor with unsaved changes blocks the import. It is raised and the user is asked to
    // save first.
    TfmTableEditor* open = TfmTableEditor::Find(file);
    if (open && open->Model->IsModified()) {
        open->raise();
        Host().ShowMessage(AskSave(QFileInfo(file).fileName()));
        return nullptr;
    }
    TTableData table;
    // When cells do not fit their kinds, the user may still open the table unsaved in an editor to
    // fix it. Nothing is written, and an editor already open on that file is closed first.
    if (const int misfits = BuildImportTable(Job, table)) {
        if (Host().Ask(AskFixLater(misfits), TMsgButtons::YesNo) != TMsgResult::Yes)
            return nullptr;
        if (open)
            open->close();
        return TfmTableEditor::OpenTable(std::move(table), file, parentWidget());
    }
    QString error;
    // Without misfits, the table is written straight to its file.
    if (!QDir().mkpath(folder) || !WriteTableFile(file, table, &error)) {
        Host().ShowMessage(error.isEmpty() ? CannotWrite(QDir::toNativeSeparators(file), QString()) : error);
        return nullptr;
    }
    ReloadTableUsers(file);
    // The old editor is closed only after writing, and the new one opens from disk.
    if (open)
        open->close();
    return TfmTableEditor::OpenFile(file, parentWidget());
}

// ------------------------------------------------------------------ export

TdlgExportTable::TdlgExportTable(QWidget* parent, const QString& tableFile, const TTableData* current)
    : QDialog(parent), FCurrentFile(tableFile), FCurrent(current)
{
    setObjectName(QStringLiteral("dlgExportTable"));
    setWindowTitle(ExportCaption);
    auto* layout = new QFormLayout(this);
    cbFolder = new TTableFolderBox(this);
    layout->addRow(LabelFolder, cbFolder);
    cbTable = new QComboBox(this);
    cbTable->setObjectName(QStringLiteral("cbTable"));
    layout->addRow(LabelTable, cbTable);
    QHBoxLayout* fileRow = fileNameRow(this, edFile, btBrowse);
    layout->addRow(LabelFile, fileRow);
    FStyle = new QButtonGroup(this);
    auto* german = new QRadioButton(ExportGerman, this);
    auto* plain = new QRadioButton(ExportPlain, this);
    FStyle->addButton(german, int(TCsvStyle::German));
    FStyle->addButton(plain, int(TCsvStyle::Plain));
    german->setChecked(true);
    layout->addRow(german);
    layout->addRow(plain);
    auto* box = new QDialogButtonBox(this);
    box->addButton(ButtonDoExport, QDialogButtonBox::AcceptRole);
    box->addButton(ButtonCancel, QDialogButtonBox::RejectRole);
    layout->addRow(box);

    // The folder is set before folderChanged is connected, so the tables are filled here and the
    // given table is selected by its file name.
    if (!tableFile.isEmpty())
        cbFolder->SetFolder(QFileInfo(tableFile).absolutePath());
    FillTables();
    if (!tableFile.isEmpty())
        cbTable->setCurrentText(QFileInfo(tableFile).fileName());
    // The suggestion is the table's folder and base name with ".csv". It replaces whatever file
    // was typed on each folder or table change.
    auto suggest = [this] {
        if (!TableFile().isEmpty())
            edFile->setText(QDir::toNativeSeparators(QFileInfo(TableFile()).absolutePath() + QLatin1Char('/')
                                                     + QFileInfo(TableFile()).completeBaseName()
                                                     + QStringLiteral(".csv")));
    };
    suggest();
    connect(cbFolder, &TTableFolderBox::folderChanged, this, [this, suggest] {
        FillTables();
        suggest();
    });
    connect(cbTable, QOverload<int>::of(&QComboBox::activated), this, suggest);
    connect(btBrowse, &QPushButton::clicked, this, [this] {
        const QString file = Host().SaveFileName({ExportCaption, CsvFilter, QStringLiteral("csv"), edFile->text()});
        if (!file.isEmpty())
            edFile->setText(QDir::toNativeSeparators(file));
    });
    connect(box, &QDialogButtonBox::accepted, this, [this] {
        if (Export())
            accept();
    });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TdlgExportTable::FillTables()
{
    cbTable->clear();
    cbTable->addItems(TableFilesIn(cbFolder->Folder()));
}

QString TdlgExportTable::TableFile() const
{
    return cbTable->currentText().isEmpty() ? QString() : QDir(cbFolder->Folder()).filePath(cbTable->currentText());
}

bool TdlgExportTable::Export()
{
    if (TableFile().isEmpty()) {
        Host().ShowMessage(ChooseTableFirst);
        return false;
    }
    const QString target = QDir::fromNativeSeparators(edFile->text().trimmed());
    if (target.isEmpty()) {
        Host().ShowMessage(ChooseFileFirst);
        return false;
    }
    TTableData read;
    QString error;
    // A grid window with unsaved edits exports what it shows.
    const TTableData* table = nullptr;
    // Files are compared through QFileInfo. A caller's table for the chosen file is used first,
    // then an open editor's model, and otherwise the file as loaded from disk.
    if (FCurrent && QFileInfo(FCurrentFile) == QFileInfo(TableFile()))
        table = FCurrent;
    else if (const TfmTableEditor* open = TfmTableEditor::Find(TableFile()))
        table = &open->Model->Table();
    else if (LoadTableData(TableFile(), read, &error))
        table = &read;
    // When loading fails, table stays null and the load error is shown.
    if (!table || !WriteCsvFile(target, *table, TCsvStyle(FStyle->checkedId()), &error)) {
        Host().ShowMessage(error);
        return false;
    }
    // The message reports the target and the number of rows written.
    Host().ShowMessage(Exported(QDir::toNativeSeparators(target), table->RowCount()));
    return true;
}

// ------------------------------------------------------------------ commands

namespace {
// An explicit folder wins. Otherwise the first project folder is used, or an empty one when there
// is none.
QString firstFolder(const QString& folder)
{
    if (!folder.isEmpty())
        return folder;
    const QList<TTableFolder> folders = ProjectTableFolders();
    return folders.isEmpty() ? QString() : folders.first().Folder;
}
}  // namespace

void ShowTablesDialog(QWidget* parent, const QString& folder)
{
    TdlgTables dialog(parent, firstFolder(folder));
    dialog.exec();
}

TfmTableEditor* NewTableDialog(QWidget* parent, const QString& folder)
{
    TdlgNewTable dialog(parent, firstFolder(folder));
    dialog.exec();
    return dialog.Result;
}

TfmTableEditor* ImportTableDialog(QWidget* parent, const QString& folder)
{
    // The source file is asked for before the dialog is built. Cancelling opens nothing.
    const QString file = Host().OpenFileName({ChooseSource, ImportFilter, QString(), Project().FileDir});
    if (file.isEmpty())
        return nullptr;
    TdlgImportTable dialog(parent, firstFolder(folder));
    dialog.SetSourceFile(file);
    dialog.exec();
    return dialog.Result;
}

bool ExportTableDialog(QWidget* parent, const QString& tableFile, const TTableData* current)
{
    TdlgExportTable dialog(parent, tableFile, current);
    // Without a table, the first project folder is chosen. Its folderChanged fills the tables and
    // suggests a file through the connections made in the constructor.
    if (tableFile.isEmpty())
        dialog.cbFolder->SetFolder(firstFolder(QString()));
    return dialog.exec() == QDialog::Accepted;
}

void AddTableCommands(QMenu* menu, QWidget* parent, bool perDatabase)
{
    if (perDatabase) {
        // Only folders of databases get an entry, one each, opening the tables dialog on that
        // folder.
        for (const TTableFolder& f : ProjectTableFolders())
            if (f.Database) {
                QAction* a = menu->addAction(MenuTablesOf(f.Label));
                QObject::connect(a, &QAction::triggered, parent, [parent, folder = f.Folder] {
                    ShowTablesDialog(parent, folder);
                });
            }
        // The separator is added when the menu holds any action by then.
        if (!menu->isEmpty())
            menu->addSeparator();
    }
    // These commands pass no folder, so each dialog starts at the first project folder.
    QObject::connect(menu->addAction(MenuEditTable), &QAction::triggered, parent, [parent] { ShowTablesDialog(parent); });
    QObject::connect(menu->addAction(MenuNewTable), &QAction::triggered, parent, [parent] { NewTableDialog(parent); });
    QObject::connect(menu->addAction(MenuImportTable), &QAction::triggered, parent, [parent] { ImportTableDialog(parent); });
    QObject::connect(menu->addAction(MenuExportTable), &QAction::triggered, parent, [parent] { ExportTableDialog(parent); });
}

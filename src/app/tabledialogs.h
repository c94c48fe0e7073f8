#pragma once
// The dialogs around the user's own tables: the tables of a database folder,
// "Neue Tabelle", "Tabelle importieren" with its preview and "Tabelle
// exportieren"; and the commands that open them from the menus.

#include <QComboBox>
#include <QDialog>
#include <functional>

#include "data/tableimport.h"

class QButtonGroup;
class QCheckBox;
class QDialogButtonBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTableWidget;
class TfmTableEditor;

// The folders of the project's databases (those of the open pages and
// templates); a saved project without one offers its folder "daten".
struct TTableFolder {
    QString Label;
    QString Folder;
    bool Database = true;  // false: the suggested folder of a project without databases
};
QList<TTableFolder> ProjectTableFolders();

// A choice of those folders and "Anderer Ordner..." (the folder dialog).
class TTableFolderBox : public QComboBox {
    Q_OBJECT
public:
    explicit TTableFolderBox(QWidget* parent);
    QString Folder() const;
    void SetFolder(const QString& folder);

Q_SIGNALS:
    void folderChanged(const QString& folder);

private:
    void Chosen(int index);
    int FLast = -1;
};

// Where a new table goes: the folder, the table's name and why that name will not do.
struct TTableTarget {
    TTableFolderBox* cbFolder = nullptr;
    QLineEdit* edName = nullptr;
    QLabel* lbProblem = nullptr;
    void AddRows(QFormLayout* form, QWidget* owner, const QString& folder);
    // OK (act: true closes the dialog) and Cancel; check runs whenever folder or name change.
    QDialogButtonBox* AddButtons(QDialog* dialog, const QString& okText, QPushButton*& ok, std::function<bool()> act,
                                 std::function<void()> check);
};

class TdlgTables : public QDialog {
    Q_OBJECT
public:
    TdlgTables(QWidget* parent, const QString& folder);
    TTableFolderBox* cbFolder;
    QListWidget* lbTables;
    QLabel* lbHint;
    QPushButton* btEdit;
    QPushButton* btNew;
    QPushButton* btImport;
    QPushButton* btExport;
    // The file of the chosen table; empty when none.
    QString TableFile() const;
    void Fill();
};

class TdlgNewTable : public QDialog, public TTableTarget {
    Q_OBJECT
public:
    TdlgNewTable(QWidget* parent, const QString& folder);
    QPushButton* btCreate;
    // Writes the new table (one text column) and opens it; none when refused.
    TfmTableEditor* Create();
    TfmTableEditor* Result = nullptr;  // the window of the table made

private:
    void Check();
};

class TdlgImportTable : public QDialog, public TTableTarget {
    Q_OBJECT
public:
    TdlgImportTable(QWidget* parent, const QString& folder);
    QLineEdit* edFile;
    QPushButton* btBrowse;
    QComboBox* cbSeparator;
    QComboBox* cbEncoding;
    QComboBox* cbDecimal;
    QCheckBox* chFirstRowNames;
    QComboBox* cbSqliteTable;
    QTableWidget* grPreview;
    QLabel* lbNote;
    QPushButton* btImport;
    TImportJob Job;

    // Reads the file anew with the current choices and shows the preview.
    void SetSourceFile(const QString& file);
    void Reread();
    void SetKind(int column, TImportKind kind);
    void SetColumnName(int column, const QString& name);
    // Writes the table (or opens it to fix cells); the window of the table, none when refused.
    TfmTableEditor* Import();
    TfmTableEditor* Result = nullptr;  // the window of the table imported

private:
    void ShowPreview();
    void MarkColumn(int column);
    void Check();
    bool FFilling = false;
    QWidget* FCsvOptions;
    QFormLayout* FSourceForm;
};

class TdlgExportTable : public QDialog {
    Q_OBJECT
public:
    // current: the table of tableFile as a grid window holds it (unsaved edits included).
    TdlgExportTable(QWidget* parent, const QString& tableFile, const TTableData* current = nullptr);
    TTableFolderBox* cbFolder;
    QComboBox* cbTable;
    QLineEdit* edFile;
    QPushButton* btBrowse;
    QButtonGroup* FStyle;
    // Writes the CSV file of the chosen table; false when refused.
    bool Export();
    QString TableFile() const;

private:
    void FillTables();
    QString FCurrentFile;
    const TTableData* FCurrent;
};

// The commands. folder: the database folder to start in (empty: the first of the project).
void ShowTablesDialog(QWidget* parent, const QString& folder = QString());
TfmTableEditor* NewTableDialog(QWidget* parent, const QString& folder = QString());
TfmTableEditor* ImportTableDialog(QWidget* parent, const QString& folder = QString());
// current: the table as a grid window holds it (unsaved edits included).
bool ExportTableDialog(QWidget* parent, const QString& tableFile = QString(), const TTableData* current = nullptr);
// "Tabelle bearbeiten...", "Neue Tabelle...", "Tabelle importieren...", "Tabelle
// exportieren..."; with perDatabase also one entry for the tables of each database.
void AddTableCommands(QMenu* menu, QWidget* parent, bool perDatabase = false);

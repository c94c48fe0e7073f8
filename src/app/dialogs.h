#pragma once
// The item, list and text dialogs behind inspector ellipsis buttons, and the
// small dialogs of the main window.

#include <QDialog>
#include <QList>
#include <QStringList>

#include "model/formcomponents.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// A list with "Hinzufügen"/"Ändern"/"Löschen", up and down, and an edit panel for
// one entry. While the panel is open the list and the dialog's OK are out of reach,
// so that an entry edit is always finished or abandoned first.
class TListPanelDialog : public QDialog {
    Q_OBJECT
public:
    TListPanelDialog(QWidget* parent, const QString& caption, const QString& panelCaption,
                     const QString& addCaption = QStringLiteral("Hinzufügen"));

protected:
    QListWidget* lbItems;
    QGroupBox* pnEdit;
    QWidget* pnEditContent;  // subclasses put their fields here
    bool FNewEntry = false;

    // Subclass hooks.
    virtual int Count() const = 0;
    virtual QString EntryText(int index) const = 0;
    virtual void PrepareNew() = 0;
    virtual void PrepareChange(int index) = 0;
    // Applies the panel; returns false to keep it open.
    virtual bool ApplyPanel(int index, bool isNew) = 0;
    // The last entry cannot be deleted.
    virtual bool CanDelete(int index) const { Q_UNUSED(index); return Count() > 1; }
    virtual void DeleteEntry(int index) = 0;
    virtual void MoveEntry(int from, int to) = 0;

    void Refill(int select);
    void OpenPanel(bool isNew);
    void ClosePanel();

private:
    void UpdateButtons();
    QPushButton* btAdd;
    QPushButton* btChange;
    QPushButton* btDelete;
    QToolButton* btUp;
    QToolButton* btDown;
    QDialogButtonBox* bbDialog;
};

class TDlgTextList : public QDialog {
    Q_OBJECT
public:
    TDlgTextList(QWidget* parent, const QString& caption, const QStringList& lines, bool memo);
    QStringList Lines() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* meLines;
    bool FMemo;
};

class TdlgEditItem2 : public TListPanelDialog {
    Q_OBJECT
public:
    TdlgEditItem2(QWidget* parent, const QString& caption, const QList<TWRadioGroupItem>& items);
    QList<TWRadioGroupItem> Items() const { return FItems; }

protected:
    int Count() const override { return int(FItems.size()); }
    QString EntryText(int index) const override { return FItems[index].WText; }
    void PrepareNew() override;
    void PrepareChange(int index) override;
    bool ApplyPanel(int index, bool isNew) override;
    void DeleteEntry(int index) override { FItems.removeAt(index); }
    void MoveEntry(int from, int to) override { FItems.move(from, to); }

private:
    QList<TWRadioGroupItem> FItems;
    QLineEdit* edText;
    QLineEdit* edValue;
    QCheckBox* cbDisabled;
    QCheckBox* cbSelected;
};

class TfmFontDialog : public TListPanelDialog {
    Q_OBJECT
public:
    TfmFontDialog(QWidget* parent, const QString& caption, const QStringList& fonts);
    QStringList Fonts() const { return FFonts; }
    static const QStringList& GenericFamilies();

protected:
    int Count() const override { return int(FFonts.size()); }
    QString EntryText(int index) const override { return FFonts[index]; }
    void PrepareNew() override;
    void PrepareChange(int index) override;
    bool ApplyPanel(int index, bool isNew) override;
    bool CanDelete(int index) const override;
    void DeleteEntry(int index) override { FFonts.removeAt(index); }
    void MoveEntry(int from, int to) override { FFonts.move(from, to); }

private:
    QStringList FFonts;
    QRadioButton* rbGeneric;
    QRadioButton* rbSystem;
    QRadioButton* rbOther;
    QComboBox* cbGeneric;
    QFontComboBox* cbSystem;
    QLabel* lbPreview;
    QLineEdit* edOther;
};

class TdlgFileOpen : public QDialog {
    Q_OBJECT
public:
    TdlgFileOpen(QWidget* parent, const QString& caption, const QString& fileName);
    QString FileName() const;
    // Where "Durchsuchen..." starts.
    QString StartPath() const;

private:
    QLineEdit* edFileName;
};

class TfmURLInput : public QDialog {
    Q_OBJECT
public:
    TfmURLInput(QWidget* parent, const QString& url, int target);
    QString Url() const;
    int Target() const;
    // Longer addresses would not fit into a link's stored information.
    static constexpr int MaxAddressLength = 262;
    // An address that cannot be used is refused with its message.
    void accept() override;

private:
    QLineEdit* leURL;
    QRadioButton* rbSame;
    QRadioButton* rbNew;
};

class TfmProjectOptions : public QDialog {
    Q_OBJECT
public:
    explicit TfmProjectOptions(QWidget* parent);
    // Takes the project's settings in and, after OK, out again.
    void Load();
    void Store() const;

private:
    void UpdateEnabled();
    QRadioButton* rbJSON;
    QRadioButton* rbJavascript;
    QRadioButton* rbString;
    QRadioButton* rbObject;
    QRadioButton* rbAssociative;
    QRadioButton* rbNumeric;
    // The project's picture ("Symbol"), shown by browsers beside the title.
    QLineEdit* leIcon;
    QRadioButton* rbDecimalPoint;
    QRadioButton* rbDecimalComma;
};

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent);
};

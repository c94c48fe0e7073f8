#pragma once
// Test fakes shared by every core test: a host that records what the program
// would show and answers from a script, and the offscreen test main.

#include <QGuiApplication>
#include <QList>
#include <QStringList>
#include <QTest>
#include <functional>

#include "base/host.h"
#include "data/datacomponents.h"
#include "persist/documentfile.h"

class TFakeHost : public THost {
public:
    QStringList Messages;        // every message and question text, in order
    int Beeps = 0;
    QList<TMsgResult> Answers;   // answers to questions, taken from the front; empty: No
    QStringList FileNames;       // results of file and folder dialogs, from the front
    QList<TFileDialogSpec> FileDialogs;  // every file dialog shown, in order
    QString Clipboard;
    QStringList OpenedUrls;
    // Dialog scripts: return false to cancel, or change the argument and return true.
    std::function<bool(const QString&, QStringList&, bool)> TextListDialog;
    std::function<bool(const QString&, QStringList&)> FontDialog;
    std::function<bool(const QString&, QList<TWRadioGroupItem>&)> RadioItemsDialog;
    std::function<bool(const QString&, QString&)> PictureDialog;
    std::function<bool(QString&, int&)> LinkDialog;
    std::function<bool(const QString&, QList<TWBarChartDataItem>&, bool)> BarChartDataDialog;
    std::function<bool(TMenuTree&)> MenuStructureDialog;
    std::function<bool(TNewMenuItems&)> NewMenuItemsDialog;

    void ShowMessage(const QString& text) override { Messages.append(text); }
    TMsgResult Ask(const QString& text, TMsgButtons, TMsgKind) override
    {
        Messages.append(text);
        return Answers.isEmpty() ? TMsgResult::No : Answers.takeFirst();
    }
    void Beep() override { ++Beeps; }
    QString OpenFileName(const TFileDialogSpec& spec) override { FileDialogs.append(spec); return nextFile(); }
    QString SaveFileName(const TFileDialogSpec& spec) override { FileDialogs.append(spec); return nextFile(); }
    QString DirectoryName(const QString&, const QString&) override { return nextFile(); }
    QString ClipboardText() override { return Clipboard; }
    bool SetClipboardText(const QString& text) override { Clipboard = text; return true; }
    bool OpenUrl(const QString& url) override { OpenedUrls.append(url); return true; }
    bool EditTextList(const QString& c, QStringList& l, bool m) override { return TextListDialog && TextListDialog(c, l, m); }
    bool EditFontList(const QString& c, QStringList& f) override { return FontDialog && FontDialog(c, f); }
    bool EditRadioItems(const QString& c, QList<TWRadioGroupItem>& i) override { return RadioItemsDialog && RadioItemsDialog(c, i); }
    bool EditPictureFile(const QString& c, QString& f) override { return PictureDialog && PictureDialog(c, f); }
    bool EditLink(QString& u, int& t) override { return LinkDialog && LinkDialog(u, t); }
    void EditListBoxItems(TWListBox*) override {}
    bool EditBarChartData(const QString& c, QList<TWBarChartDataItem>& i, bool t) override
    {
        return BarChartDataDialog && BarChartDataDialog(c, i, t);
    }
    bool EditMenuStructure(TMenuTree& t) override { return MenuStructureDialog && MenuStructureDialog(t); }
    bool NewMenuStructureItems(TNewMenuItems& i) override { return NewMenuItemsDialog && NewMenuItemsDialog(i); }

    // The data dialogs: the script plays the user on the builder's state.
    std::function<bool(TCreateSQL&)> SQLDialog;
    std::function<bool(const QString&, const QStringList&, QStringList&)> AssignFieldsDialog;
    bool EditSQL(TCreateSQL& b) override { return SQLDialog && SQLDialog(b); }
    bool EditAssignedFields(const QString& c, const QStringList& a, QStringList& f) override
    {
        return AssignFieldsDialog && AssignFieldsDialog(c, a, f);
    }

    // The colour list dialog: caption and the colours, in order.
    std::function<bool(const QString&, QList<qint32>&)> ColorsDialog;
    bool EditColors(const QString& c, QList<qint32>& colors) override { return ColorsDialog && ColorsDialog(c, colors); }

    void Reset() { *this = TFakeHost(); }

private:
    QString nextFile() { return FileNames.isEmpty() ? QString() : FileNames.takeFirst(); }
};

class TWHTMLPage;
class TWHTMLTemplate;
class TWHTMLWindow;
class TWObject;

namespace qmtest {
// Installs a fresh fake host (and whatever globals the core needs) for one test.
TFakeHost& InstallFakeHost();
// Empties the project (closing every document) and the inspector.
void ResetProject();
// A new open template or page registered in the project, based on templateName.
TWHTMLTemplate* AddTemplate(const QString& name, const QString& templateName = QString());
TWHTMLPage* AddPage(const QString& name, const QString& templateName = QString());
// Shows obj's rows, types value into the row of id and leaves the row (commit).
void CommitRow(TWObject* obj, int id, const QString& value);
// The rows the inspector shows, as "label=value" lines in order.
QStringList InspectorRows();
int RunTest(QObject* test, int argc, char** argv);
// Copies a folder with everything in it (a fixture project into a temporary folder).
bool CopyTree(const QString& from, const QString& to);
// The bytes of a file (empty when it cannot be read).
QByteArray ReadBytes(const QString& path);
// Writes a file with these bytes; false when that failed.
bool WriteBytes(const QString& path, const QByteArray& bytes);
// A small one-coloured picture as PNG.
QByteArray PngPicture(int width, int height);

// A disk that fills up under a test. Where the machine allows it (root), a
// small tmpfs is mounted on the folder in the test's own mount namespace
// (EnterPrivateMounts, first thing in main: QM_TEST_MAIN_PRIVATE_MOUNTS);
// elsewhere the size of the files this process writes is limited, as a quota
// does. Whatever the test writes after Fill() finds at most `room` bytes.
bool EnterPrivateMounts();
class TFullDisk {
public:
    // folder: an empty folder, which the test fills with its files first.
    explicit TFullDisk(const QString& folder);
    ~TFullDisk();
    TFullDisk(const TFullDisk&) = delete;
    TFullDisk& operator=(const TFullDisk&) = delete;

    // The real disk (true) or the file-size limit (false).
    bool IsTmpfs() const { return FMounted; }
    // From now on only room bytes can be written.
    void Fill(qint64 room = 0);
    // Room again (the limit or the filler goes).
    void Free();
    // Forces the file-size limit even where a tmpfs could be mounted.
    static void UseLimitOnly(bool only);

private:
    QString FFolder;
    bool FMounted = false;
    bool FLimited = false;
};
}  // namespace qmtest

// A test that needs a tool of the machine (chromium, node, a server) skips when
// the tool is missing on a developer's machine, but fails under CI, where
// scripts/install-deps.sh must have installed it.
#define QM_SKIP_MISSING(why)                                     \
    do {                                                         \
        if (qEnvironmentVariableIsSet("CI"))                     \
            QFAIL(why);                                          \
        QSKIP(why);                                              \
    } while (false)

// A QtTest main with a QGuiApplication on the offscreen platform, so that fonts
// are measured the same way as in the editor; first runs before anything else.
#define QM_TEST_MAIN_WITH(TestClass, first)                      \
    int main(int argc, char** argv)                              \
    {                                                            \
        first;                                                   \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))      \
            qputenv("QT_QPA_PLATFORM", "offscreen");             \
        QGuiApplication app(argc, argv);                         \
        InstallDocumentFiles();                                  \
        InstallDataComponents();                                 \
        TestClass tc;                                            \
        QTEST_SET_MAIN_SOURCE_PATH                               \
        return qmtest::RunTest(&tc, argc, argv);                 \
    }
#define QM_TEST_MAIN(TestClass) QM_TEST_MAIN_WITH(TestClass, (void)0)
// For a test that fills disks (TFullDisk): its mounts are its own.
#define QM_TEST_MAIN_PRIVATE_MOUNTS(TestClass) QM_TEST_MAIN_WITH(TestClass, qmtest::EnterPrivateMounts())

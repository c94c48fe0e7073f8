/*
 * The test executable plays two roles, chosen in main: given the edit-until-killed switch and a
 * project path, it becomes a scripted editor; otherwise it runs the Qt test class.
 * killedEditorComesBack starts a copy of itself in the editor role, with its own config and data
 * folders. It reads one line from that copy, kills it with SIGKILL, and checks that no saved file
 * changed. It then opens the same project in this process and checks the restore question and the
 * restored page state. restoreQuestion drives the restore dialog through the host and checks its
 * texts and column widths, and the answer that each button or Escape yields.
 */
#include "guitest.h"

#include <QDialogButtonBox>
#include <QDirIterator>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <csignal>
#include <cstdio>

#include "app/apphost.h"
#include "app/doctab.h"
#include "app/editorwindow.h"
#include "app/inspectorwindow.h"
#include "app/recoverydialog.h"
#include "app/recoverywatch.h"
#include "app/richtextviews.h"
#include "model/richarea.h"
#include "persist/recovery.h"
#include "persist/recoverytexts.h"

// The editor killed in the middle of its work and started again: the restore
// question, and the work that comes back.
namespace {
// main takes the editor role only when argc is exactly 3, with this switch first and the project
// path second, which is how killedEditorComesBack starts the child.
const char* EditUntilKilled = "--edit-until-killed";
// The child prints this after its last edit. The parent compares the first line it reads with it
// before killing, so the kill cannot come before the edits.
const QString Ready = QStringLiteral("bereit");
// This title and the text below are typed only in the child, so after the restart they can only
// come from the recovery copy.
const QString TypedTitle = QStringLiteral("Vor dem Absturz");
const QString TypedText = QStringLiteral("Getippt, nie bestaetigt");

// Sets a row of the inspector as the user does by typing and leaving it.
bool setRow(TfmMain* main, TObjectInspectorItem id, const QString& text)
{
    // FindRow gives a negative row when the inspector has no such row for the shown object.
    // Nothing is applied then, and false lets the caller leave with its own exit code.
    TfmObjectinspector* in = main->fmObjectinspector;
    const int row = in->FindRow(id);
    if (row < 0)
        return false;
    in->Apply(row, text);
    return true;
}

// A press, a move through the midpoint, a second move and a release give the surface a drag
// rectangle rather than a click. For example, from (40,560) to (200,590) passes through (120,575).
void draw(TfmMain* main, TWebObjectType kind, QWidget* on, QPoint from, QPoint to)
{
    QTest::mouseClick(main->PaletteButton(kind), Qt::LeftButton);
    QTest::mousePress(on, Qt::LeftButton, {}, from);
    QTest::mouseMove(on, (from + to) / 2);
    QTest::mouseMove(on, to);
    QTest::mouseRelease(on, Qt::LeftButton, {}, to);
}

void waitMs(int ms)
{
    // Waits in qWait steps of 20 ms until the clock reaches ms, so events and timers keep running
    // during the pause.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QTest::qWait(20);
}

// The editor as a user drives it, with the settings and recovery copies of
// the real program: edits of every kind, a pause longer than the interval,
// one more edit, then it waits to be killed.
int editUntilKilled(const QString& project)
{
    // On Linux, QSettings builds its path from these two names under XDG_CONFIG_HOME, which gives
    // the Quillmere/Quillmere.conf that the parent writes with a one-second interval.
    QApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    TFakeHost host;
    TfmMain* main = qmtest::ShowMainWindow(host, QSize(1200, 800));
    StartRecovery(main);
    // Exit codes 2 to 5 tell which step failed. The parent sees only that no ready line came and
    // fails its comparison.
    if (!main->OpenProjectFile(project))
        return 2;
    TDocTab* tab = main->fmEditor->ActiveTab();
    TWHTMLWindow* page = tab ? tab->Doc : nullptr;
    if (!page || !setRow(main, oiiTitel, TypedTitle))
        return 3;
    // This label is new on the page. After the restart it must be found as a component that does
    // not come from the template.
    draw(main, wotLabel, tab->PageDesktop, {40, 560}, {200, 590});
    TWPageObject* text = page->GetPageComponent(QStringLiteral("Textbereich1"));
    TRichAreaView* area = text ? TRichAreaView::Of(text->VisComp) : nullptr;
    if (!area)
        return 4;
    // Ctrl+End moves the cursor to the end, so the typed text is appended to the area's content
    // rather than placed at the click point.
    QTest::mouseClick(area->viewport(), Qt::LeftButton);
    QTest::keyClick(area, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(area, TypedText);
    // This page is never saved. After the restart it is expected back as Seite3 with an empty file
    // name.
    main->actNewPage->trigger();

    waitMs(2500);  // more than the interval of one second
    // The new page took the front, so the first tab is brought back and its value editor set again
    // before the inspector row is edited.
    main->fmEditor->pcWebPages->setCurrentWidget(tab);
    page->SetValueEditor();
    // This last edit is not checked after the restart, because it comes shortly before the kill.
    if (!setRow(main, oiiAutor, QStringLiteral("Zuletzt")))
        return 5;
    // stdout is a pipe to the parent and is block-buffered, so without the flush the parent would
    // wait for its 60-second limit.
    std::printf("%s\n", qPrintable(Ready));
    std::fflush(stdout);
    // This call does not return during the test, because the parent ends the process with SIGKILL.
    return QApplication::exec();
}
}  // namespace

// Checks the restore question on its own and the full cycle of kill and restart. The second case
// needs the executable's editor role.
class TestCrashRecovery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The question itself: the list of documents with both times, and what
    // each way of answering it means.
    void restoreQuestion_data()
    {
        QTest::addColumn<int>("action");  // 0 restore, 1 discard, 2 Escape
        QTest::addColumn<int>("answer");
        // A restore click maps to Yes, a discard click to No, and Escape to None.
        QTest::newRow("Wiederherstellen") << 0 << int(TMsgResult::Yes);
        QTest::newRow("Verwerfen") << 1 << int(TMsgResult::No);
        QTest::newRow("Escape") << 2 << int(TMsgResult::None);
    }
    void restoreQuestion()
    {
        QFETCH(int, action);
        QFETCH(int, answer);
        TRestoreQuestion q;
        q.Text = rtexts::ProjectLeftUnsaved;
        q.Columns = {rtexts::ColumnDocument, rtexts::ColumnCopy, rtexts::ColumnSaved};
        q.Rows = {{rtexts::TemplateRow(QStringLiteral("Vorlage1")), QStringLiteral("05.03.2024 14:07:09"),
                   QStringLiteral("05.03.2024 13:50:00")},
                  {rtexts::PageRow(QStringLiteral("Seite3")), QStringLiteral("05.03.2024 14:07:09"), rtexts::NeverSaved}};
        q.Question = rtexts::RestoreQuestion;

        QWidget parent;
        TAppHost host(&parent);
        bool seen = false;
        // AskRestore shows a modal dialog and returns only once the dialog closes. The zero-delay
        // timer fires inside the dialog's event loop, and the checks and the answer run from
        // there.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TdlgRestore*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // seen is set only after the dialog was found. A QVERIFY failure leaves only the
            // lambda, so the check of seen after AskRestore catches a missing dialog.
            seen = true;
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Wiederherstellung"));
            QCOMPARE(dialog->lbText->text(), rtexts::ProjectLeftUnsaved);
            QCOMPARE(dialog->lbQuestion->text(), rtexts::RestoreQuestion);
            QCOMPARE(dialog->tvDocuments->headerItem()->text(2), rtexts::ColumnSaved);
            QCOMPARE(dialog->tvDocuments->topLevelItemCount(), 2);
            // Row 1 was built with rtexts::PageRow and NeverSaved, which must show as "Seite
            // Seite3" and "nie".
            QCOMPARE(dialog->tvDocuments->topLevelItem(1)->text(0), QStringLiteral("Seite Seite3"));
            QCOMPARE(dialog->tvDocuments->topLevelItem(1)->text(2), QStringLiteral("nie"));
            // Each column shows its whole text.
            const QFontMetrics fm(dialog->tvDocuments->font());
            // Each of the three columns must be at least as wide as the text of row 0 in that
            // column, measured in the tree's font.
            for (int c = 0; c < 3; ++c)
                QVERIFY(dialog->tvDocuments->columnWidth(c) >= fm.horizontalAdvance(q.Rows[0][c]));
            QCOMPARE(dialog->btRestore->text(), QStringLiteral("&Wiederherstellen"));
            QVERIFY(dialog->btRestore->isDefault());
            // With QM_SHOT_DIR set, the dialog is saved as a picture before it is answered.
            const QString shots = qEnvironmentVariable("QM_SHOT_DIR");
            if (!shots.isEmpty())
                dialog->grab().save(QDir(shots).filePath(QStringLiteral("dlgRestore.png")));
            if (action == 0)
                QTest::mouseClick(dialog->btRestore, Qt::LeftButton);
            else if (action == 1)
                QTest::mouseClick(dialog->btDiscard, Qt::LeftButton);
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
        // The enum result is compared as an int with the expected answer of this data row.
        QCOMPARE(int(host.AskRestore(q)), answer);
        QVERIFY(seen);
    }

    // SIGKILL in the middle of editing; started again, everything edited more
    // than one interval before the kill comes back, and no saved file was touched.
    void killedEditorComesBack()
    {
        QTemporaryDir dir;
        const QString site = dir.filePath(QStringLiteral("site"));
        QVERIFY(qmtest::CopyTree(QStringLiteral(SRCDIR "/../persist/fixtures/site"), site));
        const QString project = site + QStringLiteral("/site.tpr");
        // The desk file lists Startseite as the only open page, so opening the project brings up
        // that page in both processes.
        QFile desk(site + QStringLiteral("/site.dsk"));
        QVERIFY(desk.open(QIODevice::WriteOnly));
        desk.write("[OpenTemplates]\r\n\r\n[OpenPages]\r\nStartseite=Startseite.tpg\r\n");
        desk.close();
        QDirIterator it(site, QDir::Files, QDirIterator::Subdirectories);
        QMap<QString, QByteArray> saved;
        while (it.hasNext()) {
            const QString file = it.next();
            QFile f(file);
            // setFileTime needs an open file, hence ReadWrite. Each file gets a modification time
            // an hour back, and its bytes are kept for the comparisons after the kill and after
            // the restore.
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
            saved.insert(file, f.readAll());
        }
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("config/Quillmere"))));
        QFile conf(dir.filePath(QStringLiteral("config/Quillmere/Quillmere.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        // A one-second interval, read by the child through its own config folder, makes the 2500
        // ms pause span more than two intervals.
        conf.write("[recovery]\nintervalSeconds=1\n");
        conf.close();

        QProcess editor;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Separate config and data homes keep the child away from the user's settings and recovery
        // folder. The offscreen platform needs no display.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        editor.setProcessEnvironment(env);
        editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        editor.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(EditUntilKilled), project});
        QVERIFY(editor.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        // Waits at most 60 seconds, in 500 ms steps, for a full line, and stops early if the child
        // exits.
        while (!editor.canReadLine() && waited.elapsed() < 60000 && editor.state() == QProcess::Running)
            editor.waitForReadyRead(500);
        QCOMPARE(QString::fromUtf8(editor.readLine()).trimmed(), Ready);
        ::kill(pid_t(editor.processId()), SIGKILL);
        QVERIFY(editor.waitForFinished());
        QCOMPARE(editor.exitStatus(), QProcess::CrashExit);

        // The kill must leave every saved file byte for byte as it was.
        for (auto f = saved.constBegin(); f != saved.constEnd(); ++f)
            QCOMPARE(qmtest::ReadBytes(f.key()), f.value());

        // Started again.
        TFakeHost host;
        // The single queued answer says Yes to the restore question.
        host.Answers = {TMsgResult::Yes};
        TfmMain* main = qmtest::ShowMainWindow(host, QSize(1200, 800));
        TRecoverySettings settings;
        settings.IntervalMs = 1000;
        // Points the watch at the recovery folder under the data home that the child was given.
        settings.UnsavedRoot = dir.filePath(QStringLiteral("data/recovery"));
        new TRecoveryWatch(settings, main);
        QVERIFY(main->OpenProjectFile(project));
        // Exactly one message, the restore question, must come while the project opens.
        QCOMPARE(host.Messages.size(), 1);
        QVERIFY2(host.Messages[0].startsWith(rtexts::ProjectLeftUnsaved), qPrintable(host.Messages[0]));
        QVERIFY(host.Messages[0].contains(rtexts::PageRow(QStringLiteral("Startseite"))));

        TWHTMLPage* page = Project().OpenPage(QStringLiteral("Startseite"));
        QVERIFY(page && page->Modified);
        QCOMPARE(page->WTitle, TypedTitle);
        // The label drawn (the saved page has none of its own).
        QVERIFY(std::any_of(page->PageComponents.begin(), page->PageComponents.end(),
                            [](const TWPageObject* c) { return c->WOType == wotLabel && !c->IsFromTemplate; }));
        auto* area = dynamic_cast<TRichArea*>(page->GetPageComponent(QStringLiteral("Textbereich1")));
        QVERIFY2(area->Content.Text().contains(TypedText), qPrintable(area->Content.Text()));
        TWHTMLPage* fresh = Project().OpenPage(QStringLiteral("Seite3"));
        // The unsaved new page comes back modified and with no file name.
        QVERIFY(fresh && fresh->Modified && fresh->WFileName.isEmpty());
        QCOMPARE(main->fmEditor->TabCount(), 2);
        QVERIFY(main->fmEditor->ActiveTab()->Doc->Modified);  // the restored work is in front
        QVERIFY(main->actSaveAll->isEnabled());
        // Restoring must not write over any saved file either. The work stays modified in memory.
        for (auto f = saved.constBegin(); f != saved.constEnd(); ++f)
            QCOMPARE(qmtest::ReadBytes(f.key()), f.value());
        qmtest::DiscardMainWindow(main);
    }
};

int main(int argc, char** argv)
{
    // A platform set from outside is kept; otherwise the test runs offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Three arguments with the switch first send the process into the editor role instead of the
    // test class.
    if (argc == 3 && qstrcmp(argv[1], EditUntilKilled) == 0)
        return editUntilKilled(QString::fromLocal8Bit(argv[2]));
    TestCrashRecovery tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_crashrecovery.moc"

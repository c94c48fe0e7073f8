#pragma once
// Recovery copies. While a page, a template or the project has unsaved changes,
// the editor keeps a copy of it in a folder beside the project file, so that a
// crash, a killed process or a power cut loses at most the last moments of work.
//
// A copy is the document's file as saving writes it (same record writer, same
// format), with its rich-text side files and where it belongs appended in one
// more member of the root object, so one atomic write keeps all of it
// together. The copy is taken on the user-interface thread (a snapshot of the
// records) and written by a thread of its own; the time of a copy is the time
// its file was last written. The folder is locked while an editor uses it, so
// copies left behind by an editor that ended without saving are told apart from
// those of an editor still running.
//
// Nothing here writes a page, template, project or side file of the user: a
// restored document opens marked as modified, and the user decides whether to
// save it.
//
// Only the editor turns copies on; tools and tests that do not ask for them
// find every function here doing nothing.

#include <QString>
#include <QtGlobal>

class TWHTMLWindow;

struct TRecoverySettings {
    // While something is unsaved, no edit waits longer than this for its copy...
    int IntervalMs = 60000;
    // ...and a created, deleted or pasted component waits this long at most.
    int StructuralDelayMs = 2000;
    // Copies of a project that has no file yet go into a folder of their own below this one.
    QString UnsavedRoot;
};

// The folder the copies of a project in projectDir go to.
QString RecoveryFolder(const QString& projectDir);

void EnableRecovery(const TRecoverySettings& settings);
// Ends the session (its copies stay) and turns copies off.
void DisableRecovery();
bool RecoveryEnabled();

// Driven by a timer with a monotonic clock in milliseconds: takes the copies
// that are due. Returns the milliseconds until the next one is due.
qint64 RecoveryTick(qint64 nowMs);
// Takes copies of everything unsaved now.
void WriteRecoveryCopies();
// Waits until every copy taken so far is written (or removed).
void WaitForRecoveryWrites();

// The file layer's news. A document was saved or closed: its copy has served.
void DropRecoveryCopy(const TWHTMLWindow* doc);
// The user chose not to save the project: every copy of it goes.
void DiscardRecoveryCopies();
// The project is being closed: the folder is let go; copies of work that is
// still unsaved stay for the next time.
void EndRecoverySession();

// Opening a project (between reading the project file and opening the
// documents of the desktop file): copies left behind that are newer than the
// saved files are offered; restored documents are opened. Finish marks them
// modified once every document of the project is open.
void OfferRecoveryCopies();
void FinishRecoveryRestore();
// At start-up, with no project open: copies of a project that was never saved
// are offered. True when they were restored (a new project, modified).
bool RestoreUnsavedProject();

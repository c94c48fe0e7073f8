/*
 * Two publishing dialogs. TdlgPublishSettings edits a TPublishSettings: Load fills the fields,
 * UpdateState ties the key file and password label to the chosen protocol, and accept closes only
 * once CheckPublishSettings finds no error in Settings(). TdlgPublishProgress runs a job on a
 * QThread: Start gives the thread a copy of the job and a shared result slot, progress reports are
 * queued back to the GUI thread into ShowProgress, and when the thread finishes Done takes the
 * result and emits publishFinished. Cancel only sets the flag the thread reads; Stop also waits
 * for the thread.
 */
#include "app/publishdialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/host.h"
#include "publish/destination.h"
#include "publish/publishtexts.h"

namespace {
// The protocols in the order the combo box lists them.
const TPublishProtocol Protocols[] = {TPublishProtocol::Sftp, TPublishProtocol::Ftps, TPublishProtocol::Ftp};
}  // namespace

// ---------------------------------------------------------------- TdlgPublishSettings

TdlgPublishSettings::TdlgPublishSettings(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgPublishSettings"));
    setWindowTitle(publishtexts::SettingsTitle);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Wohin „Website veröffentlichen“ die erstellte Website sendet. Die "
                                            "Angaben stehen im Vertrag oder Kundenbereich Ihres Anbieters."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* form = new QFormLayout;
    cbProtocol = new QComboBox(this);
    cbProtocol->setObjectName(QStringLiteral("cbProtocol"));
    cbProtocol->addItems({QStringLiteral("SFTP (empfohlen)"), QStringLiteral("FTPS (FTP mit TLS)"),
                          QStringLiteral("FTP (unverschlüsselt)")});
    form->addRow(QStringLiteral("Protokoll:"), cbProtocol);
    edHost = new QLineEdit(this);
    edHost->setObjectName(QStringLiteral("edHost"));
    edHost->setPlaceholderText(QStringLiteral("z. B. ssh.mein-anbieter.de"));
    form->addRow(QStringLiteral("Server:"), edHost);
    sePort = new QSpinBox(this);
    sePort->setObjectName(QStringLiteral("sePort"));
    // 0 is the lowest value and so shows the special text "Standard" instead of a number.
    sePort->setRange(0, 65535);
    sePort->setSpecialValueText(QStringLiteral("Standard"));
    form->addRow(QStringLiteral("Port:"), sePort);
    edUser = new QLineEdit(this);
    edUser->setObjectName(QStringLiteral("edUser"));
    form->addRow(QStringLiteral("Benutzer:"), edUser);
    edFolder = new QLineEdit(this);
    edFolder->setObjectName(QStringLiteral("edFolder"));
    edFolder->setPlaceholderText(QStringLiteral("leer: der Anmeldeordner; z. B. htdocs oder /var/www"));
    form->addRow(QStringLiteral("Zielordner:"), edFolder);
    auto* keyRow = new QHBoxLayout;
    edKeyFile = new QLineEdit(this);
    edKeyFile->setObjectName(QStringLiteral("edKeyFile"));
    edKeyFile->setPlaceholderText(QStringLiteral("keine: Anmeldung mit Passwort"));
    btKeyFile = new QToolButton(this);
    btKeyFile->setObjectName(QStringLiteral("btKeyFile"));
    btKeyFile->setText(QStringLiteral("..."));
    btKeyFile->setToolTip(QStringLiteral("Schlüsseldatei wählen"));
    keyRow->addWidget(edKeyFile);
    keyRow->addWidget(btKeyFile);
    form->addRow(QStringLiteral("Schlüsseldatei:"), keyRow);
    // Its text comes from UpdateState: "Passphrase:" with an SFTP key file, "Passwort:" otherwise.
    lbPassword = new QLabel(this);
    edPassword = new QLineEdit(this);
    edPassword->setObjectName(QStringLiteral("edPassword"));
    edPassword->setEchoMode(QLineEdit::Password);
    edPassword->setPlaceholderText(QStringLiteral("leer lassen: das gespeicherte behalten"));
    form->addRow(lbPassword, edPassword);
    layout->addLayout(form);

    auto* keyring = new QLabel(QStringLiteral("Passwort und Passphrase kommen in den Schlüsselbund des Desktops, "
                                              "nie in die Projektdatei."),
                               this);
    keyring->setWordWrap(true);
    layout->addWidget(keyring);
    lbFtpWarning = new QLabel(publishtexts::FtpWarning, this);
    lbFtpWarning->setObjectName(QStringLiteral("lbFtpWarning"));
    lbFtpWarning->setWordWrap(true);
    // Its room stays when it says nothing, so the dialog does not jump
    // under the mouse when the protocol changes.
    lbFtpWarning->setMinimumHeight(lbFtpWarning->fontMetrics().lineSpacing() * 3);
    lbFtpWarning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbFtpWarning->setStyleSheet(QStringLiteral("color: #a01010; font-weight: bold;"));
    layout->addWidget(lbFtpWarning);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TdlgPublishSettings::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Protocol and key file text both decide which fields are enabled and what the password label
    // says.
    connect(cbProtocol, &QComboBox::currentIndexChanged, this, [this] { UpdateState(); });
    connect(edKeyFile, &QLineEdit::textChanged, this, [this] { UpdateState(); });
    connect(btKeyFile, &QToolButton::clicked, this, [this] {
        // With no key file yet the file dialog opens in .ssh under the home folder, otherwise at
        // the current entry.
        const QString start = edKeyFile->text().isEmpty() ? QDir::homePath() + QLatin1String("/.ssh") : edKeyFile->text();
        const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Schlüsseldatei wählen"), start);
        if (!file.isEmpty())
            edKeyFile->setText(QDir::toNativeSeparators(file));
    });
    // Clears the FTP warning set above unless FTP is chosen, and sets the password label.
    UpdateState();
    resize(540, sizeHint().height());
}

void TdlgPublishSettings::UpdateState()
{
    // qMax turns index -1 (no current item) into 0, the first protocol, SFTP.
    const TPublishProtocol p = Protocols[qMax(0, cbProtocol->currentIndex())];
    const bool sftp = p == TPublishProtocol::Sftp;
    // Key files belong to SFTP only; for FTPS and FTP the field is disabled and Settings does not
    // read it.
    edKeyFile->setEnabled(sftp);
    btKeyFile->setEnabled(sftp);
    lbFtpWarning->setText(p == TPublishProtocol::Ftp ? publishtexts::FtpWarning : QString());
    lbPassword->setText(sftp && !edKeyFile->text().trimmed().isEmpty() ? QStringLiteral("Passphrase:")
                                                                        : QStringLiteral("Passwort:"));
}

void TdlgPublishSettings::Load(const TPublishSettings& s)
{
    FLoaded = s;
    // A protocol not in the table leaves the combo box at its current index.
    for (int i = 0; i < 3; ++i)
        if (Protocols[i] == s.Protocol)
            cbProtocol->setCurrentIndex(i);
    edHost->setText(s.Host);
    sePort->setValue(s.Port);
    edUser->setText(s.User);
    edFolder->setText(s.Folder);
    // Paths are kept with forward slashes; the field shows native separators and Settings converts
    // back.
    edKeyFile->setText(QDir::toNativeSeparators(s.KeyFile));
    // The password field always starts empty: the stored secret is never shown, and leaving it
    // empty keeps it.
    edPassword->clear();
    UpdateState();
}

TPublishSettings TdlgPublishSettings::Settings() const
{
    TPublishSettings s;
    s.Protocol = Protocols[qMax(0, cbProtocol->currentIndex())];
    s.Host = edHost->text().trimmed();
    s.Port = sePort->value();
    s.User = edUser->text().trimmed();
    s.Folder = edFolder->text().trimmed();
    // The key file is taken from the field only for SFTP.
    if (s.Protocol == TPublishProtocol::Sftp)
        s.KeyFile = QDir::fromNativeSeparators(edKeyFile->text().trimmed());
    // A certificate trusted for one server says nothing about another.
    if (s.Protocol == FLoaded.Protocol && s.Host == FLoaded.Host && s.EffectivePort() == FLoaded.EffectivePort())
        s.TrustedCertificate = FLoaded.TrustedCertificate;
    // The trusted certificate carries over only when protocol, host and effective port match the
    // loaded values: changing just the user or folder keeps it, changing the host drops it.
    return s;
}

QString TdlgPublishSettings::Password() const { return edPassword->text(); }

void TdlgPublishSettings::accept()
{
    // Checks the trimmed values Settings builds; on an error the message is shown and the dialog
    // stays open.
    const QString error = CheckPublishSettings(Settings());
    if (!error.isEmpty()) {
        Host().ShowMessage(error);
        return;
    }
    QDialog::accept();
}

// ---------------------------------------------------------------- TdlgPublishProgress

TdlgPublishProgress::TdlgPublishProgress(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgPublishProgress"));
    setWindowTitle(publishtexts::ProgressTitle);
    // The editor stays usable while the site goes out.
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    lbFiles = new QLabel(this);
    lbFiles->setObjectName(QStringLiteral("lbFiles"));
    pbBytes = new QProgressBar(this);
    pbBytes->setObjectName(QStringLiteral("pbBytes"));
    // The bar counts in thousandths of the total, so byte counts of any size fit its int range;
    // showBytes scales to it.
    pbBytes->setRange(0, 1000);
    pbBytes->setTextVisible(true);
    lbFile = new QLabel(this);
    lbFile->setObjectName(QStringLiteral("lbFile"));
    lbFile->setWordWrap(true);
    // Room for four lines of the current file or the final message, which the user can select and
    // copy.
    lbFile->setMinimumHeight(lbFile->fontMetrics().lineSpacing() * 4);
    lbFile->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btCancel = new QPushButton(publishtexts::Cancel, this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btCancel);
    layout->addWidget(lbFiles);
    layout->addWidget(pbBytes);
    layout->addWidget(lbFile);
    layout->addLayout(buttons);
    // The one button cancels while running and closes afterwards; Done renames it to Close.
    connect(btCancel, &QPushButton::clicked, this, [this] {
        if (Running())
            Cancel();
        else
            hide();
    });
    resize(520, sizeHint().height());
}

TdlgPublishProgress::~TdlgPublishProgress() { Stop(); }

void TdlgPublishProgress::Start(const TPublishJob& job)
{
    // Start needs the previous run to be over.
    Q_ASSERT(!Running());
    FCancel = false;
    FResult = TPublishResult();
    // The result slot is shared with the thread; Done copies it into FResult and releases it.
    FRunning = std::make_shared<TPublishResult>();
    FBytesTotal = 0;
    FFilesText.clear();
    lbFiles->setText(publishtexts::Connecting);
    lbFile->clear();
    pbBytes->setValue(0);
    pbBytes->setFormat(QStringLiteral("%p %"));
    btCancel->setText(publishtexts::Cancel);
    btCancel->setEnabled(true);
    // The thread gets copies of everything it reads, and the result slot is
    // shared, so nothing of this dialog is touched from there.
    std::shared_ptr<TPublishResult> result = FRunning;
    FThread = QThread::create([this, job, result] {
        *result = RunPublish(
            job,
            [this](const TPublishProgress& p) {
                // Reports come from the worker thread; the queued call runs ShowProgress on this
                // dialog's thread with its own copy of the report.
                QMetaObject::invokeMethod(this, [this, p] { ShowProgress(p); }, Qt::QueuedConnection);
            },
            &FCancel);
    });
    // finished is emitted from the new thread, so the connection is queued and Done runs on the
    // GUI thread after RunPublish has returned.
    connect(FThread, &QThread::finished, this, &TdlgPublishProgress::Done);
    FThread->start();
    show();
    raise();
}

void TdlgPublishProgress::ShowProgress(const TPublishProgress& p)
{
    // Reports still queued when the run is over are ignored.
    if (!Running())
        return;
    using namespace publishtexts;
    // Once cancelled, the counts go on but the line says so.
    QString line;
    switch (p.Phase) {
    // Comparing only changes the files line; counts and bar stay as they are.
    case TPublishProgress::Comparing: lbFiles->setText(Comparing); return;
    case TPublishProgress::Retrying: line = Retrying; break;
    case TPublishProgress::Removing: line = Removing(p.File); break;
    case TPublishProgress::Sending: line = Sending(p.File); break;
    }
    if (!FCancel)
        lbFile->setText(line);
    // A retry only shows its line; counts and bar keep the last values.
    if (p.Phase == TPublishProgress::Retrying)
        return;
    FFilesText = FilesProgress(p.FilesDone, p.FilesTotal);
    lbFiles->setText(FFilesText);
    showBytes(p.BytesDone, p.BytesTotal);
    // Kept so Done can fill the bar to the last known total.
    FBytesTotal = p.BytesTotal;
}

void TdlgPublishProgress::showBytes(qint64 done, qint64 total)
{
    const QLocale locale;
    // Example: 3,000,000 of 12,000,000 bytes gives 3000000 * 1000 / 12000000 = 250, a quarter of
    // the bar; with a total of 0 the bar stays empty.
    pbBytes->setValue(total > 0 ? int(done * 1000 / total) : 0);
    // Replaces the "%p %" percent text with the locale-formatted sizes, done "von" total.
    pbBytes->setFormat(locale.formattedDataSize(done) + QStringLiteral(" von ") + locale.formattedDataSize(total));
}

void TdlgPublishProgress::Cancel()
{
    if (!Running())
        return;
    // Only a flag the thread reads; the thread runs on until RunPublish notices it, and Done
    // follows through QThread::finished.
    FCancel = true;
    lbFile->setText(publishtexts::Cancelling);
    btCancel->setEnabled(false);
}

void TdlgPublishProgress::Stop()
{
    if (!FThread)
        return;
    // Unlike Cancel this blocks until the thread ends and runs Done at once; the queued finished
    // signal then finds FThread null and returns.
    FCancel = true;
    FThread->wait();
    Done();
}

void TdlgPublishProgress::reject()
{
    // Escape or the window's close button cancels a running publish instead of closing the dialog.
    if (Running())
        Cancel();
    else
        QDialog::reject();
}

void TdlgPublishProgress::Done()
{
    if (!FThread)
        return;
    // Makes sure the thread has ended before its result slot is read.
    FThread->wait();
    // deleteLater, as this usually runs from the thread's own finished signal.
    FThread->deleteLater();
    FThread = nullptr;
    FResult = *FRunning;
    FRunning.reset();
    lbFile->setText(FResult.Message);
    // "Connecting" or "comparing" is over either way.
    lbFiles->setText(FFilesText);
    // On success the files line and bar show the run as complete, with sent plus removed files as
    // both done and total.
    if (FResult.Ok()) {
        lbFiles->setText(publishtexts::FilesProgress(FResult.Sent + FResult.Removed, FResult.Sent + FResult.Removed));
        showBytes(FBytesTotal, FBytesTotal);
        pbBytes->setValue(pbBytes->maximum());
    }
    btCancel->setText(publishtexts::Close);
    btCancel->setEnabled(true);
    // Also emitted when Stop ended the run, not only at a natural end.
    Q_EMIT publishFinished();
}

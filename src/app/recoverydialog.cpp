/*
 * Builds the restore question: an icon with the explanatory text, a table of the documents that
 * have recovery copies, the question itself, and two buttons. Each button stores its answer in
 * FAnswer before accepting. Answer() therefore gives Yes or No after a button was pressed and
 * keeps None when the dialog was closed any other way. TAppHost::AskRestore shows the dialog
 * modally and returns that answer.
 */
#include "app/recoverydialog.h"

#include "app/apphost.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

TdlgRestore::TdlgRestore(const TRestoreQuestion& question, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgRestore"));
    setWindowTitle(QStringLiteral("Wiederherstellung"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    lbText = new QLabel(question.Text, this);
    lbText->setWordWrap(true);
    top->addWidget(icon);
    top->addWidget(lbText, 1);
    layout->addLayout(top);

    tvDocuments = new QTreeWidget(this);
    tvDocuments->setObjectName(QStringLiteral("tvDocuments"));
    tvDocuments->setRootIsDecorated(false);
    tvDocuments->setSelectionMode(QAbstractItemView::NoSelection);
    tvDocuments->setFocusPolicy(Qt::NoFocus);
    tvDocuments->setHeaderLabels(question.Columns);
    // Each row of the question becomes one line, with its cells in the order of question.Columns.
    for (const QStringList& row : question.Rows)
        tvDocuments->addTopLevelItem(new QTreeWidgetItem(row));
    for (int c = 0; c < tvDocuments->columnCount(); ++c)
        tvDocuments->resizeColumnToContents(c);
    // As high as its rows (three at least, twelve at most; more scroll).
    const int rowHeight = tvDocuments->sizeHintForRow(0) > 0 ? tvDocuments->sizeHintForRow(0) : fontMetrics().height() + 4;
    // The row count is clamped to the range 3 to 12. For example, 1 document reserves room for 3
    // rows, and 20 documents reserve room for 12 rows and scroll.
    const int rows = qBound(3, int(question.Rows.size()), 12);
    // The fixed height covers the header, the reserved rows, the frame on both sides and 2 spare
    // pixels.
    tvDocuments->setFixedHeight(tvDocuments->header()->sizeHint().height() + rows * rowHeight +
                                2 * tvDocuments->frameWidth() + 2);
    layout->addWidget(tvDocuments);

    lbQuestion = new QLabel(question.Question, this);
    lbQuestion->setWordWrap(true);
    layout->addWidget(lbQuestion);

    auto* buttons = new QDialogButtonBox(this);
    // Both answers use AcceptRole or DestructiveRole, so neither button takes the dialog's reject
    // path.
    btRestore = buttons->addButton(QStringLiteral("&Wiederherstellen"), QDialogButtonBox::AcceptRole);
    btDiscard = buttons->addButton(QStringLiteral("&Verwerfen"), QDialogButtonBox::DestructiveRole);
    btRestore->setDefault(true);
    // Escape and the window's close button choose neither: the copies are then
    // restored, because that writes nothing over a saved file.
    connect(btRestore, &QPushButton::clicked, this, [this] {
        FAnswer = TMsgResult::Yes;
        accept();
    });
    connect(btDiscard, &QPushButton::clicked, this, [this] {
        FAnswer = TMsgResult::No;
        accept();
    });
    layout->addWidget(buttons);

    int width = 0;
    for (int c = 0; c < tvDocuments->columnCount(); ++c)
        width += tvDocuments->columnWidth(c);
    // The width is the sum of the column widths plus 60, but never less than 560. For example,
    // columns of 200, 180 and 150 give 590, while columns adding up to 300 give 560.
    width = qMax(560, width + 60);
    // The wrapped texts need their height at this width.
    resize(width, layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : sizeHint().height());
}

TMsgResult TdlgRestore::Answer() const { return FAnswer; }

// The host asks its restore question with this dialog.
TMsgResult TAppHost::AskRestore(const TRestoreQuestion& question)
{
    // The dialog lives on the stack. exec() blocks until it is closed, and the answer is read
    // before the dialog is destroyed.
    TdlgRestore dialog(question, Parent());
    dialog.exec();
    return dialog.Answer();
}

#pragma once
// The question after the program ended without saving: which documents have
// recovery copies, with the times of both versions, and whether to restore or
// discard them.

#include <QDialog>

#include "base/host.h"

class QLabel;
class QPushButton;
class QTreeWidget;

class TdlgRestore : public QDialog {
    Q_OBJECT
public:
    TdlgRestore(const TRestoreQuestion& question, QWidget* parent);

    QLabel* lbText;
    QTreeWidget* tvDocuments;
    QLabel* lbQuestion;
    QPushButton* btRestore;
    QPushButton* btDiscard;

    // Yes: restore, No: discard, None: closed without a choice.
    TMsgResult Answer() const;

private:
    TMsgResult FAnswer = TMsgResult::None;
};

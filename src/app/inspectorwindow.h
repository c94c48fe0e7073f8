#pragma once
// The object inspector: a name/value grid of the selected object's rows. It is
// a view of the core's row list; applying a value is always up to the object.

#include <QWidget>

#include "model/inspector.h"

class QComboBox;
class QLineEdit;
class QTableWidget;
class QWidget;
class TInspectorDelegate;

class TfmObjectinspector : public QWidget, public TInspectorView {
    Q_OBJECT
public:
    explicit TfmObjectinspector(QWidget* parent = nullptr);
    ~TfmObjectinspector() override;

    QTableWidget* vlObjectValues;

    // Commits the row the user is editing (leaving a cell, another selection).
    void CommitCurrentRow();
    // Starts editing a row (tests and keyboard users).
    void EditRow(int row);
    // The line editor open on the current row, if any.
    QLineEdit* OpenLineEdit() const;
    // The user set a row's text: it is applied by the shown object.
    void Apply(int row, const QString& text);

protected:
    void OnRowsReset() override;
    void OnRowInserted(int row) override;
    void OnRowValueChanged(int row) override;
    void OnCurrentRowChanged() override;
    void OnHideValueEditors() override {}
    void OnGridVisible(bool visible) override;
    void FlushEdit() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class TInspectorDelegate;
    void FillRow(int row);
    void FitLabelColumn(const QString& label);
    bool FUpdating = false;
    static constexpr int MinLabelWidth = 144;
    static constexpr int MinValueWidth = 110;
    static constexpr int LabelPadding = 14;
    int FLabelWidth = MinLabelWidth;
};


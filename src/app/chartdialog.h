#pragma once
// The bar chart's data dialog: one entry per bar with its text, its value (a
// number, or a time with milliseconds) and its colour.

#include "app/dialogs.h"
#include "model/barchart.h"

class QComboBox;
class QLineEdit;
class QSpinBox;
class QTimeEdit;

class TdlgBarChartData : public TListPanelDialog {
    Q_OBJECT
public:
    TdlgBarChartData(QWidget* parent, const QString& caption, const QList<TWBarChartDataItem>& items,
                     bool timeValues);
    QList<TWBarChartDataItem> Items() const { return FItems; }

protected:
    int Count() const override { return int(FItems.size()); }
    // The text with its value, so that the list shows what the bars will.
    QString EntryText(int index) const override;
    void PrepareNew() override;
    void PrepareChange(int index) override;
    bool ApplyPanel(int index, bool isNew) override;
    void DeleteEntry(int index) override { FItems.removeAt(index); }
    void MoveEntry(int from, int to) override { FItems.move(from, to); }
    // An entry edit left open the last time is not shown again.
    void showEvent(QShowEvent* event) override;

private:
    void ShowItem(const TWBarChartDataItem& item);
    void SelectColor(TColor color);

    QList<TWBarChartDataItem> FItems;
    bool FTimeValues;
    QLineEdit* edText;
    QLineEdit* edValue = nullptr;
    QTimeEdit* dtTime = nullptr;
    QSpinBox* seMilliseconds = nullptr;
    QComboBox* cbColor;
    TColor FColor = DefaultBarColor;
};

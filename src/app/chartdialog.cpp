/*
 * Builds the bar chart data dialog on the shared list-and-panel dialog. The list shows each bar's
 * text and value. The edit panel holds a text field, either a value field or a time with a
 * millisecond box, and a colour box. The dialog works on its own copy of the items, which the host
 * takes back through Items() only after OK. ShowItem fills the panel for a new or chosen entry,
 * and ApplyPanel reads it back, inserting or replacing the entry and refilling the list at it.
 * FColor holds the panel's colour and follows every colour pick.
 */
#include "app/chartdialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTimeEdit>

#include "app/apphost.h"
#include "app/icons.h"
#include "base/helpers.h"
#include "model/charttexts.h"

namespace {
// The last entry of the colour box. Its item data is -1, which the activated handler tests to tell
// it apart from real colours.
const QString CustomColor = QStringLiteral("Benutzerdefiniert...");
}  // namespace

TdlgBarChartData::TdlgBarChartData(QWidget* parent, const QString& caption, const QList<TWBarChartDataItem>& items,
                                   bool timeValues)
    : TListPanelDialog(parent, caption, charttexts::DataPanelCaption), FItems(items), FTimeValues(timeValues)
{
    setObjectName(QStringLiteral("dlgBarChartData"));
    auto* form = new QFormLayout(pnEditContent);
    edText = new QLineEdit(pnEditContent);
    edText->setObjectName(QStringLiteral("edText"));
    form->addRow(QStringLiteral("Text"), edText);
    // Only one of the two value editors is created; the other pointer stays null. ShowItem and
    // ApplyPanel check FTimeValues before touching either.
    if (timeValues) {
        auto* row = new QHBoxLayout;
        dtTime = new QTimeEdit(pnEditContent);
        dtTime->setObjectName(QStringLiteral("dtTime"));
        dtTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        seMilliseconds = new QSpinBox(pnEditContent);
        seMilliseconds->setObjectName(QStringLiteral("seMilliseconds"));
        seMilliseconds->setRange(0, 999);
        seMilliseconds->setSuffix(QStringLiteral(" ms"));
        row->addWidget(dtTime, 1);
        row->addWidget(seMilliseconds);
        form->addRow(QStringLiteral("Zeit"), row);
    } else {
        edValue = new QLineEdit(pnEditContent);
        edValue->setObjectName(QStringLiteral("edValue"));
        form->addRow(QStringLiteral("Wert"), edValue);
    }
    cbColor = new QComboBox(pnEditContent);
    cbColor->setObjectName(QStringLiteral("cbColor"));
    for (TColor c : ColorBoxColors())
        cbColor->addItem(ColorSwatch(c), GermanColorName(c), int(c));
    cbColor->addItem(CustomColor, -1);
    form->addRow(QStringLiteral("Farbe"), cbColor);
    // Picking a listed colour takes it directly. The custom entry opens the colour dialog at the
    // current colour. A cancelled dialog gives an invalid QColor, and the current colour is then
    // selected again, so the box does not stay on the custom entry.
    connect(cbColor, &QComboBox::activated, this, [this](int index) {
        const TColor chosen = cbColor->itemData(index).toInt();
        if (chosen >= 0) {
            FColor = chosen;
            return;
        }
        const QColor c = QColorDialog::getColor(ToQColor(FColor), this, QStringLiteral("Farbe wählen"));
        SelectColor(c.isValid() ? FromQColor(c) : FColor);
    });
    Refill(0);
    resize(480, 400);
}

// The value is shown as it will be entered: a time from hours down to milliseconds, or a number
// through UserFloatText, after the text and a dash.
QString TdlgBarChartData::EntryText(int index) const
{
    const TWBarChartDataItem& item = FItems[index];
    const QString value =
        FTimeValues ? TimeText(TimeOfDayMs(item.WValue), tuHour, tuMillisecond) : UserFloatText(item.WValue);
    return item.WText + QStringLiteral(" – ") + value;
}

// Looks the colour up by its integer value. A colour not in the box is added once, labelled '#'
// plus its hex text, so selecting it again later finds that entry.
void TdlgBarChartData::SelectColor(TColor color)
{
    int at = cbColor->findData(int(color));
    if (at < 0) {
        // A custom colour gets its own entry in front of "Benutzerdefiniert...".
        at = cbColor->count() - 1;
        cbColor->insertItem(at, ColorSwatch(color), QLatin1Char('#') + ColorToRGBHex(color), int(color));
    }
    cbColor->setCurrentIndex(at);
    FColor = color;
}

void TdlgBarChartData::ShowItem(const TWBarChartDataItem& item)
{
    edText->setText(item.WText);
    if (FTimeValues) {
        int h = 0, m = 0, s = 0, ms = 0;
        SplitBarChartTime(item.WValue, h, m, s, ms);
        dtTime->setTime(QTime(h, m, s));
        seMilliseconds->setValue(ms);
    } else {
        edValue->setText(UserFloatText(item.WValue));
    }
    SelectColor(item.WColor);
}

// A new entry starts from NewBarChartDataItem, given the present number of entries.
void TdlgBarChartData::PrepareNew() { ShowItem(NewBarChartDataItem(Count(), FTimeValues)); }

void TdlgBarChartData::PrepareChange(int index) { ShowItem(FItems[index]); }

// The text is trimmed. The value comes from the time editors or from the text field. A new entry
// goes in through InsertBarChartDataItem, and the list is refilled at the position it returns. A
// change with a negative index is ignored. Always returns true.
bool TdlgBarChartData::ApplyPanel(int index, bool isNew)
{
    TWBarChartDataItem item;
    item.WText = edText->text().trimmed();
    if (FTimeValues) {
        const QTime t = dtTime->time();
        item.WValue = BarChartTimeValue(t.hour(), t.minute(), t.second(), seMilliseconds->value());
    } else {
        item.WValue = BarChartNumberFromText(edValue->text());
    }
    item.WColor = FColor;
    if (isNew) {
        Refill(InsertBarChartDataItem(FItems, index, item));
    } else if (index >= 0) {
        FItems[index] = item;
        Refill(index);
    }
    return true;
}

void TdlgBarChartData::showEvent(QShowEvent* event)
{
    // Closed before the base class shows the dialog.
    ClosePanel();
    TListPanelDialog::showEvent(event);
}

// The editor's host opens it for the chart's "Daten" row.
bool TAppHost::EditBarChartData(const QString& caption, QList<TWBarChartDataItem>& items, bool timeValues)
{
    // The caller's items change only when the dialog is accepted.
    TdlgBarChartData dialog(Parent(), caption, items, timeValues);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    items = dialog.Items();
    return true;
}

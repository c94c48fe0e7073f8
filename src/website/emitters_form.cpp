// HTML forms and their fields.

#include "model/formcomponents.h"
#include "website/builder.h"
#include "website/emitrules.h"
#include "website/emitters.h"

namespace {

QString divStart(const QString& name) { return QLatin1String("<div id=\"") + name + QLatin1String("\">"); }

// Field values only have their ampersands masked: the other characters of an
// attribute or a text area need no entity there.
QString maskedValue(const TWPlaceableRectTextObject& c)
{
    if (!c.WMaskHTML)
        return c.WText;
    QString s = c.WText;
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    return s;
}

void appendFieldStyle(TWebsiteBuilder& b, const TWPlaceableRectTextObject& c)
{
    QStringList& css = b.ComponentStyleLines;
    css.append(BlockStart(c.WName));
    AppendPositionLines(css, c);
    AppendFontLines(css, c);
    AppendTextLookLines(css, c);
    CloseBlock(css);
}

void emitForm(TWebsiteBuilder& b, TWForm& c)
{
    b.HTMLLines.append(divStart(c.WName));
    b.HTMLLines.append(QLatin1String("<form action=\"") + c.WReceiver + QLatin1String("\" method=\"")
                       + (c.WMethod == TFormMethods::post ? QLatin1String("post") : QLatin1String("get"))
                       + QLatin1String("\">"));
    QStringList& css = b.ComponentStyleLines;
    css.append(BlockStart(c.WName));
    AppendPositionLines(css, c);
    css.append(BackgroundLine(c.WBackgroundColor));
    CloseBlock(css);

    b.HTMLLines.append(QString());
    // The fields are placed relative to the form's box.
    b.EmitChildren(c);
    b.HTMLLines.append(QStringLiteral("</form>"));
    b.HTMLLines.append(QStringLiteral("</div>"));
}

void emitEdit(TWebsiteBuilder& b, TWEdit& c)
{
    b.HTMLLines.append(divStart(c.WName));
    QString input = QLatin1String("<input name=\"") + c.WName + QLatin1Char('"')
                    + (c.WPassword ? QLatin1String(" type = \"password\"") : QLatin1String(" type = \"text\""))
                    + QLatin1String(" size=\"") + QString::number(c.WLength) + QLatin1String("\" maxlength=\"")
                    + QString::number(c.WMaxLength) + QLatin1Char('"');
    if (!c.WText.isEmpty())
        input += QLatin1String(" value=\"") + maskedValue(c) + QLatin1Char('"');
    input += QLatin1Char('>');
    b.HTMLLines.append(input);
    b.HTMLLines.append(QStringLiteral("</div>"));
    appendFieldStyle(b, c);
}

void emitMemo(TWebsiteBuilder& b, TWMemo& c)
{
    static const char* const wraps[] = {"\"soft\"", "\"hard\"", "\"off\""};
    QString start = QLatin1String("<textarea id=\"") + c.WName + QLatin1String("\" name=\"") + c.WName
                    + QLatin1String("\" cols=\"") + QString::number(c.WCols) + QLatin1String("\" rows=\"")
                    + QString::number(c.WRows) + QLatin1String("\" maxlength=\"") + QString::number(c.WMaxLength)
                    + QLatin1String("\" wrap=") + QLatin1String(wraps[int(c.WWrapMode)]);
    if (c.WEditMode == TEditMode::readonly)
        start += QLatin1String(" readonly");
    else if (c.WEditMode == TEditMode::disabled)
        start += QLatin1String(" disabled");
    start += QLatin1Char('>');
    b.HTMLLines.append(start);
    b.HTMLLines.append(maskedValue(c));
    b.HTMLLines.append(QStringLiteral("</textarea>"));
    appendFieldStyle(b, c);
}

void emitCheckBox(TWebsiteBuilder& b, TWCheckBox& c)
{
    const bool radio = c.WOType == wotRadioButton;
    b.HTMLLines.append(divStart(c.WName));
    const QString text = TextToHTML(c.WText, c.WMaskHTML);
    if (c.WTextPosition == taLeftJustify)
        b.HTMLLines.append(text);
    QString input = (radio ? QLatin1String("<input type=\"radio\" name=\"") : QLatin1String("<input type=\"checkbox\" name=\""))
                    + c.WGroup + QLatin1String("\" value=\"") + c.WValue + QLatin1Char('"');
    if (c.WChecked)
        input += QLatin1String(" checked");
    if (c.WDisabled)
        input += QLatin1String(" disabled");
    input += QLatin1Char('>');
    b.HTMLLines.append(input);
    if (c.WTextPosition == taRightJustify)
        b.HTMLLines.append(text);
    b.HTMLLines.append(QStringLiteral("</div>"));
    appendFieldStyle(b, c);
}

void emitRadioGroup(TWebsiteBuilder& b, TWRadioGroup& c)
{
    QStringList& html = b.HTMLLines;
    html.append(QLatin1String("<table id=\"") + c.WName + QLatin1String("\">"));
    html.append(QStringLiteral("<tbody>"));
    for (const TWRadioGroupItem& item : c.WItems) {
        html.append(QStringLiteral("<tr><td>"));
        const QString text = TextToHTML(item.WText, c.WMaskHTML);
        if (c.WTextPosition == taLeftJustify)
            html.append(text);
        QString input = QLatin1String("<input type=\"radio\" name=\"") + c.WGroup + QLatin1String("\" value=\"")
                        + item.WValue + QLatin1Char('"');
        if (item.WSelected)
            input += QLatin1String(" checked");
        if (item.WDisabled)
            input += QLatin1String(" disabled");
        input += QLatin1Char('>');
        html.append(input);
        if (c.WTextPosition == taRightJustify)
            html.append(text);
        html.append(QStringLiteral("</td></tr>"));
    }
    html.append(QStringLiteral("</tbody>"));
    html.append(QStringLiteral("</table>"));
    appendFieldStyle(b, c);
}

void emitListBox(TWebsiteBuilder& b, TWListBox& c)
{
    QStringList& html = b.HTMLLines;
    html.append(QLatin1String("<select id=\"") + c.WName + QLatin1String("\" name=\"") + c.WName
                + QLatin1String("\" size=\"") + QString::number(c.WSize) + QLatin1Char('"')
                + (c.WMultiSelect ? QLatin1String(" multiple") : QLatin1String("")) + QLatin1Char('>'));
    bool groupOpen = false;
    for (const TWListBoxItem* item : c.WItems) {
        const QString text = TextToHTML(item->WText, c.WMaskHTML);
        if (item->WCaption) {
            if (groupOpen)
                html.append(QStringLiteral("</optgroup>"));
            html.append(QLatin1String("<optgroup label=\"") + text + QLatin1String("\">"));
            groupOpen = true;
            continue;
        }
        QString option = QStringLiteral("<option");
        if (item->WValue != item->WText)
            option += QLatin1String(" value=\"") + item->WValue + QLatin1Char('"');
        if (item->WSelected)
            option += QLatin1String(" selected");
        option += QLatin1Char('>') + text + QLatin1String("</option>");
        html.append(option);
    }
    if (groupOpen)
        html.append(QStringLiteral("</optgroup>"));
    html.append(QStringLiteral("</select>"));
    appendFieldStyle(b, c);
}

void emitButton(TWebsiteBuilder& b, TWButton& c)
{
    b.HTMLLines.append(QLatin1String("<button id=\"") + c.WName + QLatin1String("\" name=\"") + c.WName + QLatin1Char('"')
                       + (c.WButtonType == TSendButtonType::reset ? QLatin1String(" type=\"reset\"")
                                                                  : QLatin1String(" type=\"submit\""))
                       + QLatin1String(" value=\"") + c.WValue + QLatin1Char('"')
                       + (c.WDisabled ? QLatin1String(" disabled") : QLatin1String("")) + QLatin1Char('>'));
    b.HTMLLines.append(TextToHTML(c.WText, c.WMaskHTML));
    b.HTMLLines.append(QStringLiteral("</button>"));
    appendFieldStyle(b, c);
}

}  // namespace

void RegisterFormEmitters(TEmitterTable& table)
{
    table[wotForm] = TypedEmitter<TWForm, emitForm>;
    table[wotEdit] = TypedEmitter<TWEdit, emitEdit>;
    table[wotMemo] = TypedEmitter<TWMemo, emitMemo>;
    table[wotCheckBox] = TypedEmitter<TWCheckBox, emitCheckBox>;
    table[wotRadioButton] = TypedEmitter<TWCheckBox, emitCheckBox>;
    table[wotRadioGroup] = TypedEmitter<TWRadioGroup, emitRadioGroup>;
    table[wotListBox] = TypedEmitter<TWListBox, emitListBox>;
    table[wotButton] = TypedEmitter<TWButton, emitButton>;
}

// HTML forms and their fields.

#include "model/formcomponents.h"
#include "website/builder.h"
#include "website/emitrules.h"
#include "website/emitrules_access.h"
#include "website/emitters.h"

namespace {

void appendFieldStyle(TWebsiteBuilder& b, const TWPlaceableRectTextObject& c)
{
    TLineList& css = b.ComponentStyleLines;
    OpenBlock(css, c.WName);
    AppendPositionLines(css, c);
    AppendFontLines(css, c);
    AppendTextLookLines(css, c);
    CloseBlock(css);
}

void emitForm(TWebsiteBuilder& b, TWForm& c)
{
    b.HTMLLines.Add("<div id=\"", c.WName, "\">");
    b.HTMLLines.Add("<form action=\"", LinkURL(c.WReceiver), "\" method=\"",
                    c.WMethod == TFormMethods::post ? "post" : "get", "\">");
    TLineList& css = b.ComponentStyleLines;
    OpenBlock(css, c.WName);
    AppendPositionLines(css, c);
    AppendBackgroundLine(css, c.WBackgroundColor);
    CloseBlock(css);

    b.HTMLLines.Add();
    // The fields are placed relative to the form's box.
    b.EmitChildren(c);
    b.HTMLLines.Add("</form>");
    b.HTMLLines.Add("</div>");
}

void emitEdit(TWebsiteBuilder& b, TWEdit& c)
{
    b.HTMLLines.Add("<div id=\"", c.WName, "\">");
    const char* type = c.WPassword ? " type = \"password\"" : " type = \"text\"";
    // A value is no markup, whatever "HTML maskieren" says: it is what the
    // field holds, exactly as typed.
    const QString value =
        c.WText.isEmpty() ? QString() : QLatin1String(" value=\"") + EscapeAttribute(c.WText) + QLatin1Char('"');
    b.HTMLLines.Add("<input id=\"", FieldControlId(c), "\" name=\"", c.WName, '"', type, " size=\"", c.WLength,
                    "\" maxlength=\"", c.WMaxLength, '"', value, FieldNameAttributes(b, c, c.WName), '>');
    b.HTMLLines.Add("</div>");
    appendFieldStyle(b, c);
}

void emitMemo(TWebsiteBuilder& b, TWMemo& c)
{
    AddTextAreaStartLine(b.HTMLLines, c, FieldNameAttributes(b, c, c.WName));
    // The content is exactly the text: the line break after the start tag is
    // not part of it (the browser drops it), one before the end tag would be.
    b.HTMLLines.Add(EscapeHTML(c.WText), "</textarea>");
    appendFieldStyle(b, c);
}

// Check boxes and radio buttons differ only in the input's type.
void emitCheckBox(TWebsiteBuilder& b, TWCheckBox& c)
{
    const char* type = c.WOType == wotRadioButton ? "radio" : "checkbox";
    b.HTMLLines.Add("<div id=\"", c.WName, "\">");
    const QString text = TextToHTML(c.WText, c.WMaskHTML);
    const bool left = c.WTextPosition == taLeftJustify, right = c.WTextPosition == taRightJustify;
    // The box's own text is its label: a click on it checks the box, and
    // screen readers name the box by it.
    const bool shown = (left || right) && !c.WText.trimmed().isEmpty();
    if (left)
        b.HTMLLines.Add("<label>", text);
    b.HTMLLines.Add(left ? "" : "<label>", "<input id=\"", FieldControlId(c), "\" type=\"", type, "\" name=\"",
                    EscapeAttribute(c.WGroup), "\" value=\"", EscapeAttribute(c.WValue), '"',
                    c.WChecked ? " checked" : "", c.WDisabled ? " disabled" : "",
                    FieldNameAttributes(b, c, shown ? QString() : c.WName), '>', right ? "" : "</label>");
    if (right)
        b.HTMLLines.Add(text, "</label>");
    b.HTMLLines.Add("</div>");
    appendFieldStyle(b, c);
}

void emitRadioGroup(TWebsiteBuilder& b, TWRadioGroup& c)
{
    TLineList& html = b.HTMLLines;
    OpenRadioFieldset(b, c);
    html.Add("<table id=\"", c.WName, "\">");
    html.Add("<tbody>");
    const bool left = c.WTextPosition == taLeftJustify, right = c.WTextPosition == taRightJustify;
    for (const TWRadioGroupItem& item : c.WItems) {
        // Each button is named by its text.
        html.Add("<tr><td><label>");
        const QString text = TextToHTML(item.WText, c.WMaskHTML);
        if (left)
            html.Add(text);
        html.Add("<input type=\"radio\" name=\"", EscapeAttribute(c.WGroup), "\" value=\"", EscapeAttribute(item.WValue), '"',
                 item.WSelected ? " checked" : "", item.WDisabled ? " disabled" : "",
                 (left || right) && !item.WText.trimmed().isEmpty() ? QString() : AriaLabel(item.WValue), '>');
        if (right)
            html.Add(text);
        html.Add("</label></td></tr>");
    }
    html.Add("</tbody>");
    html.Add("</table>");
    html.Add("</fieldset>");
    appendFieldStyle(b, c);
}

void emitListBox(TWebsiteBuilder& b, TWListBox& c)
{
    TLineList& html = b.HTMLLines;
    html.Add("<select id=\"", c.WName, "\" name=\"", c.WName, "\" size=\"", c.WSize, '"',
             c.WMultiSelect ? " multiple" : "", FieldNameAttributes(b, c, c.WName), '>');
    bool groupOpen = false;
    for (const TWListBoxItem* item : c.WItems) {
        if (item->WCaption) {
            if (groupOpen)
                html.Add("</optgroup>");
            // A label is an attribute: it cannot hold markup.
            html.Add("<optgroup label=\"", EscapeAttribute(item->WText), "\">");
            groupOpen = true;
        } else {
            const QString value = item->WValue == item->WText
                                      ? QString()
                                      : QLatin1String(" value=\"") + EscapeAttribute(item->WValue) + QLatin1Char('"');
            html.Add("<option", value, item->WSelected ? " selected" : "", '>', OptionText(item->WText, c.WMaskHTML),
                     "</option>");
        }
    }
    if (groupOpen)
        html.Add("</optgroup>");
    html.Add("</select>");
    appendFieldStyle(b, c);
}

void emitButton(TWebsiteBuilder& b, TWButton& c)
{
    b.HTMLLines.Add("<button id=\"", c.WName, "\" name=\"", c.WName, '"',
                    c.WButtonType == TSendButtonType::reset ? " type=\"reset\"" : " type=\"submit\"", " value=\"",
                    EscapeAttribute(c.WValue), '"', c.WDisabled ? " disabled" : "", '>');
    b.HTMLLines.Add(TextToHTML(c.WText, c.WMaskHTML));
    b.HTMLLines.Add("</button>");
    appendFieldStyle(b, c);
}

}  // namespace

void OpenRadioFieldset(TWebsiteBuilder& b, const TWPlaceableRectTextObject& c)
{
    // The fieldset draws nothing; its legend, read by screen readers alone,
    // is the text of the group's label, or its name.
    UseAccessStyles(b);
    QString legend = FieldLabelText(b, c);
    if (legend.trimmed().isEmpty())
        legend = c.WName;
    b.HTMLLines.Add("<fieldset class=\"", PlainFieldsetClass, "\"><legend class=\"", ScreenReaderClass, "\">",
                    TextToHTML(legend, true), "</legend>");
}

void AddTextAreaStartLine(TLineList& html, const TWMemo& c, const QString& attributes)
{
    static const char* const wraps[] = {"\"soft\"", "\"hard\"", "\"off\""};
    const char* mode = c.WEditMode == TEditMode::readonly   ? " readonly"
                       : c.WEditMode == TEditMode::disabled ? " disabled"
                                                            : "";
    html.Add("<textarea id=\"", c.WName, "\" name=\"", c.WName, "\" cols=\"", c.WCols, "\" rows=\"", c.WRows,
             "\" maxlength=\"", c.WMaxLength, "\" wrap=", wraps[int(c.WWrapMode)], mode, attributes, '>');
}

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

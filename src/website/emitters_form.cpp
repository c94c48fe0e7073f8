// HTML forms and their fields.

#include "model/formcomponents.h"
#include "website/builder.h"
#include "website/emitrules.h"
#include "website/emitrules_access.h"
#include "website/emitters.h"

namespace {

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
    AppendFieldLook(b.ComponentStyleLines, c);
}

void emitMemo(TWebsiteBuilder& b, TWMemo& c)
{
    AddTextAreaStartLine(b.HTMLLines, c, FieldNameAttributes(b, c, c.WName));
    // The content is exactly the text: the line break after the start tag is
    // not part of it (the browser drops it), one before the end tag would be.
    b.HTMLLines.Add(EscapeHTML(c.WText), "</textarea>");
    AppendFieldLook(b.ComponentStyleLines, c);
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
    AppendFieldLook(b.ComponentStyleLines, c);
}

void emitRadioGroup(TWebsiteBuilder& b, TWRadioGroup& c)
{
    TLineList& html = b.HTMLLines;
    OpenRadioFieldset(b, c);
    html.Add("<table id=\"", c.WName, "\">");
    html.Add("<tbody>");
    // The radio button and its text on one line: the gap between them is the
    // style sheet's, not a blank of the page.
    for (const TWRadioGroupItem& item : c.WItems) {
        const QString text = TextToHTML(item.WText, c.WMaskHTML);
        const QString input = QLatin1String("<input type=\"radio\" name=\"") + EscapeAttribute(c.WGroup) +
                              QLatin1String("\" value=\"") + EscapeAttribute(item.WValue) + QLatin1Char('"') +
                              QLatin1String(item.WSelected ? " checked" : "") +
                              QLatin1String(item.WDisabled ? " disabled" : "") +
                              (item.WText.trimmed().isEmpty() ? AriaLabel(item.WValue) : QString()) + QLatin1Char('>');
        // Each button is named by its text.
        if (c.WTextPosition == taLeftJustify)
            html.Add("<tr><td><label>", text, input, "</label></td></tr>");
        else
            html.Add("<tr><td><label>", input, text, "</label></td></tr>");
    }
    html.Add("</tbody>");
    html.Add("</table>");
    html.Add("</fieldset>");
    AppendFieldLook(b.ComponentStyleLines, c);
}

void emitListBox(TWebsiteBuilder& b, TWListBox& c)
{
    TLineList& html = b.HTMLLines;
    html.Add("<select id=\"", c.WName, "\" name=\"", c.WName, "\" size=\"", c.VisibleEntries(), '"',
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
    AppendFieldLook(b.ComponentStyleLines, c);
}

void emitButton(TWebsiteBuilder& b, TWButton& c)
{
    b.HTMLLines.Add("<button id=\"", c.WName, "\" name=\"", c.WName, '"',
                    c.WButtonType == TSendButtonType::reset ? " type=\"reset\"" : " type=\"submit\"", " value=\"",
                    EscapeAttribute(c.WValue), '"', c.WDisabled ? " disabled" : "", '>');
    b.HTMLLines.Add(TextToHTML(c.WText, c.WMaskHTML));
    b.HTMLLines.Add("</button>");
    AppendFieldLook(b.ComponentStyleLines, c);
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

void AppendFieldLook(TLineList& css, const TWPlaceableRectTextObject& c)
{
    // A field draws its frame inside its box: one grey pixel, square corners,
    // as the design surface draws it.
    const char* frame = "border:1px solid #767676;";
    OpenBlock(css, c.WName);
    AppendPositionLines(css, c);
    AppendFontLines(css, c);
    AppendTextLookLines(css, c);
    switch (c.WOType) {
    case wotMemo:
    case wotDataMemo:
        css.Add(frame);
        css.Add("border-radius:0;");
        css.Add("padding:2px;");
        css.Add("resize:none;");
        break;
    case wotListBox:
    case wotDataListBox:
    case wotButton:
        css.Add(frame);
        css.Add("border-radius:0;");
        css.Add(c.WOType == wotButton ? "padding:0 4px;" : "padding:0;");
        break;
    case wotCheckBox:
    case wotRadioButton:
        // The box and its text side by side, centred in the height.
        css.Add("display:flex;");
        css.Add("align-items:center;");
        css.Add("column-gap:4px;");
        css.Add("white-space:nowrap;");
        break;
    case wotRadioGroup:
        css.Add("border-collapse:collapse;");
        css.Add("border-spacing:0;");
        break;
    default: break;
    }
    CloseBlock(css);
    if (OverflowOf(c.WOType) == TOverflow::Scroll)
        AppendScrollBarBlocks(css, QLatin1Char('#') + c.WName);

    switch (c.WOType) {
    case wotEdit:
        // The field fills the box.
        OpenBlock(css, c.WName, " input");
        css.Add("box-sizing:border-box;");
        css.Add("width:100%;");
        css.Add("height:100%;");
        css.Add("margin:0;");
        css.Add(frame);
        css.Add("border-radius:0;");
        css.Add("padding:0 2px;");
        css.Add("font:inherit;");
        css.Add("color:inherit;");
        css.Add("text-align:inherit;");
        css.Add("background-color:inherit;");
        CloseBlock(css);
        break;
    case wotListBox:
    case wotDataListBox:
        // Each entry one line of the font and a pixel.
        OpenBlock(css, c.WName, " option");
        css.Add("min-block-size:0;");
        css.Add("padding:0 2px 1px;");
        CloseBlock(css);
        break;
    case wotCheckBox:
    case wotRadioButton:
        OpenBlock(css, c.WName, " input");
        css.Add("margin:0;");
        css.Add("flex:none;");
        CloseBlock(css);
        // The label that names the box lays out nothing of its own: the box
        // and its text stay the row's items.
        OpenBlock(css, c.WName, " label");
        css.Add("display:contents;");
        CloseBlock(css);
        break;
    case wotRadioGroup:
    case wotDataRadioGroup: {
        // One row per option, the rows sharing the box's height; the radio
        // button in the middle of its text's line, four pixels from the text.
        if (c.WOType == wotDataRadioGroup) {
            OpenBlock(css, c.WName, " table");
            css.Add("width:100%;");
            css.Add("height:100%;");
            css.Add("border-collapse:collapse;");
            css.Add("border-spacing:0;");
            CloseBlock(css);
        }
        OpenBlock(css, c.WName, " td");
        css.Add("padding:0;");
        css.Add("vertical-align:middle;");
        css.Add("white-space:nowrap;");
        CloseBlock(css);
        OpenBlock(css, c.WName, " input");
        const auto* group = dynamic_cast<const TWRadioGroup*>(&c);
        css.Add(group && group->WTextPosition == taLeftJustify && c.WOType == wotRadioGroup ? "margin:0 0 0 4px;"
                                                                                          : "margin:0 4px 0 0;");
        css.Add("vertical-align:middle;");
        CloseBlock(css);
        break;
    }
    default: break;
    }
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

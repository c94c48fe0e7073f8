/*
 * Holds the German display strings of the text, picture, table and form components: property row
 * labels, pick-list entries, and the messages of the link and picture dialogs. Most are inline
 * const QStrings or QStringLists shared by every file that includes the header. The messages that
 * need a value are small inline functions that put an address limit or a file name into fixed text
 * and return a new QString. The copy offer takes its folder name from PictureFolder.
 */
#pragma once
// Row labels and pick lists of the text and form components.

#include <QStringList>

namespace ctexts {

inline const QString RowVAlign = QStringLiteral("Vertikale Ausrichtung");
inline const QString RowWordWrap = QStringLiteral("Zeilenumbruch");
inline const QString RowLinkURL = QStringLiteral("Linkadresse");

// One colour row per link state: normal, visited, active, with focus and under the mouse.
inline const QString RowLinkColor = QStringLiteral("Linkfarbe");
inline const QString RowVLinkColor = QStringLiteral("Farbe besuchte Links");
inline const QString RowALinkColor = QStringLiteral("Farbe aktive Links");
inline const QString RowFLinkColor = QStringLiteral("Farbe Link mit Fokus");
inline const QString RowHLinkColor = QStringLiteral("Farbe Link bei Mouseover");
inline const QString RowLinkUnderline = QStringLiteral("Links unterstreichen");

// Addresses the link dialog refuses.
inline const QString LinkAddressMissing = QStringLiteral("Bitte eine Adresse eingeben!");
// Builds the refusal for an over-long address. QString::number prints max in plain decimal, so a
// limit of 255 gives "Die Adresse darf höchstens 255 Zeichen lang sein!". The limit itself comes
// from the caller.
inline QString LinkAddressTooLong(int max)
{
    return QStringLiteral("Die Adresse darf höchstens ") + QString::number(max) + QStringLiteral(" Zeichen lang sein!");
}
inline const QString LinkAddressInvalid = QStringLiteral("Die Adresse enthält ungültige Zeichen!");
// The backslashes escape the quotation marks, so the user sees the scheme in quotes.
inline const QString LinkAddressScript = QStringLiteral("Adressen mit \"javascript:\" sind nicht erlaubt!");
// A side file of the newer rich-text area that cannot be read.
inline QString RichTextFileDamaged(const QString& file)
{
    // The file name goes in exactly as passed, without quotes, between "Datei " and the rest of
    // the sentence.
    return QStringLiteral("Datei ") + file + QStringLiteral(" ist beschädigt; ihr Inhalt wird als reiner Text gezeigt.");
}

inline const QString RowFileName = QStringLiteral("Dateiname");
inline const QString RowStretch = QStringLiteral("Bildgröße anpassen");
inline const QString RowProportional = QStringLiteral("Proportional");
inline const QString RowImageWidth = QStringLiteral("Bildbreite");
inline const QString RowImageHeight = QStringLiteral("Bildhöhe");
inline const QString ImageDialogCaption = QStringLiteral("Bilddatei öffnen");
// The project's folder for pictures, and the offer to copy a picture chosen
// outside the project folder into it (only files of the project reach the site).
inline const QString PictureFolder = QStringLiteral("bilder");
// The file name is put in quotes. The two "\r\n" pairs leave an empty line between the explanation
// and the question. The folder named in the question is PictureFolder's value, so renaming that
// constant changes this message too.
inline QString CopyPictureIntoProject(const QString& file)
{
    return QStringLiteral("Die Bilddatei \"") + file +
           QStringLiteral("\" liegt außerhalb des Projektordners und käme so nicht auf die Website.\r\n\r\n"
                          "Soll sie in den Bilderordner des Projekts (\"") + PictureFolder +
           QStringLiteral("\") kopiert werden?");
}
// Quotes the file name the same way as the copy offer above; this is the message for when that
// copy fails.
inline QString PictureNotCopied(const QString& file)
{
    return QStringLiteral("Die Bilddatei \"") + file + QStringLiteral("\" konnte nicht in den Projektordner kopiert werden.");
}

// Row labels of the table component, followed by its border and grid-line pick lists.
inline const QString RowCaption = QStringLiteral("Titelzeile");
inline const QString RowCaptionAlign = QStringLiteral("Titelzeile-Ausrichtung");
inline const QString RowRowCount = QStringLiteral("Zeilenanzahl");
inline const QString RowColCount = QStringLiteral("Spaltenanzahl");
inline const QString RowCellPadding = QStringLiteral("Zellen-Innenabstand");
inline const QString RowCellSpacing = QStringLiteral("Zellenabstand");
inline const QString RowBorderWidth = QStringLiteral("Rahmenbreite");
inline const QString RowBorderRules = QStringLiteral("Rahmen-Typ");
inline const QString RowGridLineRules = QStringLiteral("Gitternetzlinien");
inline const QStringList CaptionAlignLabels{QStringLiteral("Oben"), QStringLiteral("Unten")};
// Eight entries, from all sides through single sides to none.
inline const QStringList BorderRulesLabels{
    QStringLiteral("alle Seiten"), QStringLiteral("oben"),  QStringLiteral("unten"),
    QStringLiteral("oben und unten"), QStringLiteral("links und rechts"), QStringLiteral("links"),
    QStringLiteral("rechts"), QStringLiteral("ohne")};
// Five entries, from none through rows, columns and head and foot to complete.
inline const QStringList GridLineRulesLabels{QStringLiteral("Keine"), QStringLiteral("Zwischen Zeilen"),
                                             QStringLiteral("Zwischen Spalten"), QStringLiteral("Kopf und Fuß"),
                                             QStringLiteral("Komplett")};

inline const QString RowReceiver = QStringLiteral("Empfänger");
inline const QString RowSendMethod = QStringLiteral("Übertragungsmethode");
// The two ways a form sends its data: in the address line or in the background.
inline const QStringList MethodLabels{QStringLiteral("Adresszeile"), QStringLiteral("Hintergrund")};

inline const QString RowLength = QStringLiteral("Zeichenanzahl");
inline const QString RowMaxLength = QStringLiteral("Maximale Zeichenanzahl");
inline const QString RowPassword = QStringLiteral("Passwortfeld");

inline const QString RowRows = QStringLiteral("Zeilen");
inline const QString RowCols = QStringLiteral("Zeichen pro Zeile");
inline const QString RowEditMode = QStringLiteral("Editiermodus");
// Shows the same text as RowWordWrap but is a separate constant, so the two labels can be changed
// independently.
inline const QString RowWrapMode = QStringLiteral("Zeilenumbruch");
inline const QStringList EditModeLabels{QStringLiteral("editierbar"), QStringLiteral("nur lesen"),
                                        QStringLiteral("gesperrt")};
// Three entries: virtual, physical and off.
inline const QStringList WrapModeLabels{QStringLiteral("virtuell"), QStringLiteral("physisch"),
                                        QStringLiteral("aus")};

inline const QString RowGroup = QStringLiteral("Gruppe");
inline const QString RowValue = QStringLiteral("Wert");
inline const QString RowTextPosition = QStringLiteral("Textposition");
inline const QString RowChecked = QStringLiteral("Ausgewählt");
inline const QString RowDisabled = QStringLiteral("Gesperrt");
inline const QString DefaultGroup = QStringLiteral("Gruppe 1");

inline const QString RowItems = QStringLiteral("Einträge");
// Shows the same word as RowChecked; the two are separate constants for different rows.
inline const QString RowSelectFirst = QStringLiteral("Ausgewählt");
inline const QString ItemsDialogCaption = QStringLiteral("Einträge bearbeiten");

inline const QString RowSize = QStringLiteral("Sichtbare Einträge");
inline const QString RowMultiSelect = QStringLiteral("Mehrfachauswahl");
inline const QString RowItemSelected = QStringLiteral("ausgewählt");
inline const QString RowItemCaption = QStringLiteral("Überschrift");

inline const QString RowButtonType = QStringLiteral("Aktion");
// Two entries: submit and reset.
inline const QStringList ButtonTypeLabels{QStringLiteral("abschicken"), QStringLiteral("zurücksetzen")};

}  // namespace ctexts

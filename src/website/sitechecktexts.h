/*
 * Holds every German sentence of the web-site check: the document-level words, one function or
 * constant per finding, the report summary, and the questions asked before a build. Functions take
 * the variable parts and put file names, links and component names in German quotation marks
 * through Quoted. Link sentences start from a where-prefix, LabelLink or TextLink, which names the
 * place of the link. The numeric sentences fill their placeholders in the order the parameters are
 * given.
 */
#pragma once
// The texts of the web-site check: the sentence of each finding, the report's
// lines and the question before a build.

#include <QString>

namespace checktexts {

// Wraps s in German low-high quotes, „s“; an empty s still gets both marks.
inline QString Quoted(const QString& s) { return QStringLiteral("\u201E") + s + QStringLiteral("\u201C"); }

// The words that start a report line and name its level and its kind of document.
inline const QString Error = QStringLiteral("Fehler");
inline const QString Note = QStringLiteral("Hinweis");
inline const QString Page = QStringLiteral("Seite");
inline const QString Template = QStringLiteral("Vorlage");

// The sentence depends on the document kind: a broken template stops its pages, a broken page is
// only skipped; the loader's message is appended only when there is one.
inline QString NotLoaded(bool isTemplate, const QString& detail)
{
    QString s = isTemplate ? QStringLiteral("Die Vorlage konnte nicht vollständig gelesen werden; die Seiten, die "
                                            "sie verwenden, werden nicht erstellt.")
                           : QStringLiteral("Die Seite konnte nicht vollständig gelesen werden und wird beim "
                                            "Erstellen der Website ausgelassen.");
    if (!detail.isEmpty())
        s += QStringLiteral(" Meldung: ") + detail;
    return s;
}
// For a page whose template components could not all be copied onto it.
inline const QString TemplateCopiesIncomplete =
    QStringLiteral("Nicht alle Komponenten der Vorlagen konnten übernommen werden; die Seite wird beim Erstellen "
                   "der Website ausgelassen.");

// Where a link sits: in a text field's "Link" row or in a rich text.
inline const QString LabelLink = QStringLiteral("Der Link ");
// Both prefixes end with a space, so where + Quoted(href) reads „Der Link „x“ …“.
inline const QString TextLink = QStringLiteral("Der Link im Text ");
// likely is an optional guess at the intended page; when empty, the parenthesis is left out and
// the sentence ends straight after „gibt“.
inline QString DeadPageLink(const QString& where, const QString& href, const QString& page, const QString& likely)
{
    QString s = where + Quoted(href) + QStringLiteral(" führt zur Seite ") + Quoted(page) +
                QStringLiteral(", die es im Projekt nicht gibt");
    if (!likely.isEmpty())
        s += QStringLiteral(" (gemeint ist vielleicht ") + Quoted(likely) + QStringLiteral(")");
    return s + QLatin1Char('.');
}
// file is the target resolved below the site folder; href is the link as the user typed it.
inline QString DeadFileLink(const QString& where, const QString& href, const QString& file)
{
    return where + Quoted(href) + QStringLiteral(" führt zur Datei ") + Quoted(file) +
           QStringLiteral(", die es im Website-Verzeichnis nicht gibt.");
}
// For links to a file on the author's computer, such as „C:\…“ or „file:“.
inline QString LocalFileLink(const QString& where, const QString& href)
{
    return where + Quoted(href) +
           QStringLiteral(" führt zu einer Datei auf diesem Rechner, die Besucher der Website nicht erreichen.");
}
// A link that climbs out of the site folder works only if that file is published too, so the
// sentence names the resolved file.
inline QString LinkOutsideSite(const QString& where, const QString& href, const QString& file)
{
    return where + Quoted(href) + QStringLiteral(" führt aus dem Website-Verzeichnis hinaus zu ") + Quoted(file) +
           QStringLiteral("; die Datei wird nur gefunden, wenn sie mit der Website veröffentlicht wird.");
}
// An empty page means the entry names no page at all; otherwise it names a page the project lacks.
inline QString DeadMenuEntry(const QString& text, const QString& page)
{
    if (page.isEmpty())
        return QStringLiteral("Der Menüpunkt ") + Quoted(text) + QStringLiteral(" führt zu keiner Seite.");
    return QStringLiteral("Der Menüpunkt ") + Quoted(text) + QStringLiteral(" führt zur Seite ") + Quoted(page) +
           QStringLiteral(", die es im Projekt nicht gibt.");
}

// Picture sentences: the file is missing, the file is no browser-readable image, or no file is
// set.
inline QString PictureMissing(const QString& file)
{
    return QStringLiteral("Die Bilddatei ") + Quoted(file) + QStringLiteral(" fehlt.");
}
inline QString PictureUnreadable(const QString& file)
{
    return QStringLiteral("Die Datei ") + Quoted(file) + QStringLiteral(" ist kein Bild, das ein Browser zeigen kann.");
}
inline const QString PictureWithoutFile =
    QStringLiteral("Dem Bild ist keine Datei zugewiesen; die Seite zeigt an seiner Stelle einen leeren Rahmen.");

// The data source's table file is missing, or present but not in table-file format.
inline QString TableFileMissing(const QString& file)
{
    return QStringLiteral("Die Tabellendatei ") + Quoted(file) + QStringLiteral(", die die Datenquelle braucht, fehlt.");
}
inline QString TableFileDamaged(const QString& file)
{
    return QStringLiteral("Die Tabellendatei ") + Quoted(file) +
           QStringLiteral(", die die Datenquelle braucht, hat nicht das Format einer Tabellendatei.");
}
// Files outside the project folder never reach the site.
inline QString PictureOutsideProject(const QString& file)
{
    // The sentence also tells the user how to get the file into the project folder: choose it
    // again.
    return QStringLiteral("Die Bilddatei ") + Quoted(file) +
           QStringLiteral(" liegt außerhalb des Projektordners und kommt nicht auf die Website; "
                          "wählen Sie sie neu, um sie in den Projektordner zu kopieren.");
}
inline QString TableFileOutsideProject(const QString& file)
{
    return QStringLiteral("Die Tabellendatei ") + Quoted(file) +
           QStringLiteral(", die die Datenquelle braucht, liegt außerhalb des Projektordners und kommt nicht auf "
                          "die Website; wählen Sie den Pfad der Datenbank neu, um sie in den Projektordner zu kopieren.");
}
// For a text file named by a component that lies outside the project folder; its content is not
// built into the site.
inline QString SideFileOutsideProject(const QString& file)
{
    return QStringLiteral("Die Textdatei ") + Quoted(file) +
           QStringLiteral(" liegt außerhalb des Projektordners; ihr Inhalt kommt nicht auf die Website.");
}
// Data-source findings, checked from the source to its database: no database, a database that is
// not on the page, a database with no folder, or neither a table nor an SQL query.
inline const QString SourceWithoutDatabase = QStringLiteral("Die Datenquelle ist mit keiner Datenbank verbunden.");
inline QString SourceDatabaseMissing(const QString& name)
{
    return QStringLiteral("Die Datenquelle nennt die Datenbank ") + Quoted(name) +
           QStringLiteral(", die es auf der Seite nicht gibt.");
}
inline QString DatabaseWithoutFolder(const QString& name)
{
    return QStringLiteral("Die Datenbank ") + Quoted(name) + QStringLiteral(" der Datenquelle hat kein Verzeichnis.");
}
inline const QString SourceWithoutData = QStringLiteral("Die Datenquelle hat weder eine Tabelle noch eine SQL-Abfrage.");
// For a data view linked to no data source.
inline const QString ViewWithoutSource =
    QStringLiteral("Die Datenkomponente ist mit keiner Datenquelle verbunden; die Seite zeigt keine Daten.");
// For a chained data view whose predecessor uses another data source, so the predecessor's
// selection does not filter it.
inline QString ChainWithOtherSource(const QString& previous, const QString& previousSource, const QString& source)
{
    return QStringLiteral("Der Vorgänger ") + Quoted(previous) + QStringLiteral(" hat die Datenquelle ") +
           Quoted(previousSource) + QStringLiteral(", diese Komponente aber ") + Quoted(source) +
           QStringLiteral("; seine Auswahl filtert sie nicht.");
}

// Arguments fill %1 to %4 in parameter order, needed width and height first, e.g. (300, 40, 200,
// 20) gives „300 × 40 Pixel … 200 × 20 Pixel“.
inline QString TextDoesNotFit(int needWidth, int needHeight, int width, int height)
{
    return QStringLiteral("Der Text braucht %1 × %2 Pixel, die Komponente ist nur %3 × %4 Pixel groß; er wird "
                          "abgeschnitten.")
        .arg(needWidth)
        .arg(needHeight)
        .arg(width)
        .arg(height);
}
// For content that is taller than its component, so the visitor has to scroll inside it.
inline QString ContentScrolls(int needHeight, int height)
{
    return QStringLiteral("Der Inhalt braucht %1 Pixel Höhe, die Komponente ist nur %2 Pixel hoch; der Besucher "
                          "muss in ihr blättern.")
        .arg(needHeight)
        .arg(height);
}
// left and top are the component's position in pixels; a negative value shows how far it lies off
// the page.
inline QString OutsidePage(int left, int top)
{
    return QStringLiteral("Die Komponente liegt ganz oder teilweise außerhalb der Seite (links %1, oben %2 Pixel); "
                          "dieser Teil ist nicht zu sehen.")
        .arg(left)
        .arg(top);
}
// AcrossForm is for a component that crosses a form's edge; FieldOnOtherForm is for a field lying
// on a form it does not belong to, whose input is then not sent.
inline QString AcrossForm(const QString& form)
{
    return QStringLiteral("Die Komponente ragt über den Rand des Formulars ") + Quoted(form) +
           QStringLiteral(", gehört aber nicht zu ihm.");
}
inline QString FieldOnOtherForm(const QString& form)
{
    return QStringLiteral("Das Formularfeld liegt auf dem Formular ") + Quoted(form) +
           QStringLiteral(", gehört aber nicht zu ihm; seine Eingabe wird mit dem Formular nicht gesendet.");
}
// outer is the form that contains this one.
inline QString NestedForm(const QString& outer)
{
    return QStringLiteral("Das Formular liegt im Formular ") + Quoted(outer) +
           QStringLiteral(". Browser lassen ein Formular im Formular weg; seine Felder werden mit dem äußeren gesendet.");
}
inline const QString PageNotReached =
    QStringLiteral("Kein Menü und kein Link einer anderen Seite führt zu dieser Seite.");

// „Fehler“ is the same in singular and plural, so only the note word changes: Summary(2, 1) gives
// „Website-Prüfung: 2 Fehler, 1 Hinweis.“
inline QString Summary(int errors, int notes)
{
    if (errors == 0 && notes == 0)
        return QStringLiteral("Website-Prüfung: keine Fehler, keine Hinweise.");
    return QStringLiteral("Website-Prüfung: %1 Fehler, %2 %3.")
        .arg(errors)
        .arg(notes)
        .arg(notes == 1 ? QStringLiteral("Hinweis") : QStringLiteral("Hinweise"));
}

// The question asked before a build when the project changed since the last check.
inline const QString CheckBeforeBuild =
    QStringLiteral("Die Website wurde seit der letzten Änderung nicht geprüft. Vor dem Erstellen prüfen?");
// One error gets its own sentence, with no %1; more errors fill the count, and both end with the
// question whether to build anyway.
inline QString BuildDespiteErrors(int errors)
{
    return (errors == 1 ? QStringLiteral("Die Prüfung hat 1 Fehler gefunden.")
                        : QStringLiteral("Die Prüfung hat %1 Fehler gefunden.").arg(errors)) +
           QStringLiteral(" Website trotzdem erstellen?");
}

// What keeps a page from being usable by everyone, and only the user can mend.
inline QString ScriptLink(const QString& where, const QString& href)
{
    // For javascript: and data: addresses, which IsRefusedLinkAddress refuses.
    return where + Quoted(href) +
           QStringLiteral(" führt ein Skript aus oder enthält seinen Inhalt selbst; solche Adressen sind nicht "
                          "erlaubt. Bitte eine andere Adresse eintragen.");
}
// The accessibility sentences point to the inspector rows that fix them, written as the row names
// in straight quotes.
inline const QString PictureWithoutText =
    QStringLiteral("Das Bild hat keinen Alternativtext. Bitte beschreiben, was es zeigt, oder es als Schmuckbild "
                   "kennzeichnen.");
inline const QString FieldWithoutLabel =
    QStringLiteral("Das Feld hat keine Beschriftung; Vorleseprogramme nennen es nur beim Namen. Bitte in der Zeile "
                   "\"Beschriftung\" das Textfeld wählen, das es benennt.");
inline const QString NoMainHeading =
    QStringLiteral("Die Seite hat keine Überschrift der Ebene 1. Bitte beim Textfeld mit ihrem Titel die Zeile "
                   "\"Überschrift\" auf \"Ebene 1\" setzen.");
// ratio and needed arrive already formatted with a decimal comma, e.g. „2,3“ and „4,5“.
inline QString LowContrast(const QString& ratio, const QString& needed)
{
    return QStringLiteral("Die Schrift hebt sich zu wenig vom Hintergrund ab (Kontrast ") + ratio +
           QStringLiteral(":1, nötig sind ") + needed + QStringLiteral(":1).");
}
// The 3:1 in the sentence is the same fixed bar that AccessFindingsOf applies to link colour.
inline QString LinksByColourOnly(const QString& ratio)
{
    return QStringLiteral("Links im Text sind nur an ihrer Farbe zu erkennen (Kontrast zum Text ") + ratio +
           QStringLiteral(":1, nötig sind 3:1). Bitte \"Links unterstreichen\" einschalten.");
}

}  // namespace checktexts

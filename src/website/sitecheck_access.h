#pragma once
// The part of the site check that looks at what keeps a page from being
// usable by everyone and only the user can mend: pictures without a text,
// fields without a label, pages without a level-1 heading, text with too
// little contrast, links told apart by colour alone.

#include <QList>
#include <QString>

#include "website/sitecheck.h"

class TWHTMLWindow;
class TWPageObject;

struct TAccessFinding {
    TFindingKind Kind;
    QString Text;
};

// The findings of one component made on the document itself (notes).
QList<TAccessFinding> AccessFindingsOf(const TWPageObject& c);
// Whether a page (its template's components included) has a label written
// as a level-1 heading.
bool HasMainHeading(const TWHTMLWindow& page);

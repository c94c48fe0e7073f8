#pragma once
// Makes the component class of a kind, and maps kinds to the type names of
// page files.

#include <QString>

#include "base/types.h"

class TWHTMLWindow;
class TWPageObject;

// Constructs the component of the given kind on doc (not yet in any list);
// nullptr for kinds that have no component class.
TWPageObject* NewComponent(TWebObjectType kind, TWHTMLWindow* doc, int h, int w, int top, int left);
// True when this program can create components of the kind.
bool HasComponentClass(TWebObjectType kind);
// Classes of a higher layer (the data components) are registered at start by
// that layer: NewComponent then calls the creator for their kind.
using TComponentCreator = TWPageObject* (*)(TWHTMLWindow* doc, int h, int w, int top, int left);
void RegisterComponentClass(TWebObjectType kind, TComponentCreator creator);
// "label", "textField" …; empty for kinds without a file form.
QString TypeNameOf(TWebObjectType kind);
// The kind of a file type name; false when the name is unknown.
bool KindOfTypeName(const QString& typeName, TWebObjectType& kind);

#pragma once
// The design-surface controls of the navigation menus: the menu structure as
// its icon and the three menus as the grids their components lay out.

class QWidget;
class TWPageObject;
class TWidgetView;

// The control of a menu structure or menu; nullptr for other kinds.
TWidgetView* CreateMenuView(TWPageObject* component, QWidget* parent);

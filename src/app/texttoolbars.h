#pragma once
// The page editor's two text toolbars: formatting of the classic rich-text
// area (tbTextFormat) and the newer area's own editing and formatting tools
// (tbTextFormat2). Each works on the selected area of its kind and shows the
// look of that area's selection.

#include <QObject>
#include <QPointer>

class QAction;
class QActionGroup;
class QComboBox;
class QSpinBox;
class QToolBar;
class TRichArea;
class TRichAreaView;
class TWPageObject;

class TTextToolBar : public QObject {
    Q_OBJECT
public:
    // newerArea: the tools of tbTextFormat2, else those of tbTextFormat.
    TTextToolBar(QToolBar* bar, bool newerArea);

    // The area the tools work on; nullptr or a component of another kind
    // leaves them without one.
    void Bind(TWPageObject* component);
    TWPageObject* Bound() const { return FComponent; }
    // Sets the tools from the selection; the area's commands do nothing meanwhile.
    void SelectionChange();
    // The colour box's choice (as picking it from the list).
    void ChooseColor(int index);

    QComboBox* cbSelectFontFamily;
    QSpinBox* edFontSize;
    QComboBox* cbTextColor;
    QAction* sbFontBold;
    QAction* sbFontCursive;
    QAction* sbFontUnderline;
    QAction* sbFontStrikeOut = nullptr;  // newer area
    QAction* sbAlignLeft;
    QAction* sbAlignCenter;
    QAction* sbAlignRight;
    QAction* sbList;
    QAction* sbLink;
    QAction* sbImage = nullptr;  // newer area
    // Editing of the newer area.
    QAction* actUndo = nullptr;
    QAction* actRedo = nullptr;
    QAction* actCut = nullptr;
    QAction* actCopy = nullptr;
    QAction* actPaste = nullptr;

private:
    void addEditingTools(QToolBar* bar);
    void addFormattingTools(QToolBar* bar);
    void setLink();
    void insertImage();
    // Runs a command on the bound area, if there is one.
    void run(void (*command)(TRichArea&, bool), bool on);

    bool FNewer;
    TWPageObject* FComponent = nullptr;
    TRichArea* FArea = nullptr;
    QPointer<TRichAreaView> FView;
    QActionGroup* FAlignGroup;
};

/*
 * Checks a website project's pages and templates before a build and reports what it finds as
 * errors or notes. TSiteChecker walks each document's components in the order the page shows them.
 * It judges links, pictures, data sources and their table files, whether text fits, placement
 * against forms, and nested forms, and it files each finding under its document. Template copies
 * on a page are not judged there: they only record which pages they lead to. Run first checks
 * every document, then lists per document a note for a page nothing reaches, followed by that
 * document's findings. CheckWebsite loads all templates and pages, runs the checker and stamps the
 * project and its change count, so that SiteCheckIsCurrent and OfferCheckBeforeBuild can skip a
 * repeated check.
 */
#include "website/sitecheck.h"

#include "base/csstext.h"
#include "model/tablelayout.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <vector>

#include "base/host.h"
#include "data/datacomponents.h"
#include "data/sqlinfo.h"
#include "data/tablefile.h"
#include "model/formcomponents.h"
#include "model/menus.h"
#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "persist/documentfile.h"
#include "website/builder.h"
#include "website/datascripts.h"
#include "website/emitrules.h"
#include "website/projectdocuments.h"
#include "website/sitecheck_access.h"
#include "website/sitechecktexts.h"

namespace {

// Kinds counted as form fields; checkPlace notes such a component when it lies wholly inside a
// form that does not contain it in the component tree.
bool isFormField(TWebObjectType kind)
{
    switch (kind) {
    case wotEdit:
    case wotMemo:
    case wotCheckBox:
    case wotRadioButton:
    case wotRadioGroup:
    case wotListBox:
    case wotButton:
        return true;
    default:
        return false;
    }
}

// Components whose text the design surface draws in a box of their size.
bool showsTextInBox(TWebObjectType kind)
{
    // checkComponent measures text only for these kinds, and only when the component is also a
    // TWPlaceableRectTextObject.
    return kind == wotLabel || kind == wotEdit || kind == wotCheckBox || kind == wotRadioButton || kind == wotButton ||
           kind == wotTable || kind == wotMemo || kind == wotDataLabel || kind == wotDataTableView;
}

// Kinds sent to checkDataView; any component that is a TDataViewLink is sent there too, whatever
// its kind.
bool isDataView(TWebObjectType kind)
{
    switch (kind) {
    case wotDataLabel:
    case wotDataMemo:
    case wotDataTableView:
    case wotDataListBox:
    case wotDataRadioGroup:
    case wotDataBarChart:
    case wotDataMenuItem:
        return true;
    default:
        return false;
    }
}

// The addresses of a rich text's links, in text order: those of the newer
// area in the characters' format, those of the classic area in the hidden
// link information behind each link's text.
QStringList richTextLinks(const TRichText& text)
{
    QStringList links;
    QString hidden;
    QString lastUrl;
    // Closes a stretch of hidden runs: their texts are joined and parsed as one link information,
    // so information split over several runs yields one address; an empty or unparsable stretch
    // adds nothing.
    auto endHidden = [&] {
        TLinkInfo link;
        if (!hidden.isEmpty() && ParseLinkInformation(hidden, link))
            links.append(link.Url);
        hidden.clear();
    };
    for (const TTextRun& run : text.Runs()) {
        if (run.Format.Hidden) {
            hidden += run.Text;
            continue;
        }
        // A visible run ends the hidden stretch before it, which keeps a classic link's address in
        // text order.
        endHidden();
        // A link whose text changes its look is several runs of one address.
        if (run.Format.IsLink() && run.Format.LinkUrl != lastUrl)
            links.append(run.Format.LinkUrl);
        // lastUrl follows every visible run, plain ones included: runs "A" and "B" both linking to
        // x give x once, but "A" (x), " " (no link), "B" (x) give x twice.
        lastUrl = run.Format.LinkUrl;
    }
    endHidden();
    return links;
}

// Both classic and newer text components are TRichArea; null for any other component, which
// callers use as the test for rich text.
TRichArea* richAreaOf(TWPageObject* c)
{
    if (auto* t = dynamic_cast<TWText*>(c))
        return t;
    if (auto* t = dynamic_cast<TWText2*>(c))
        return t;
    return nullptr;
}

// A path as the user knows it: below the project folder relative to it.
QString shownPath(const QString& path)
{
    const QString dir = Project().FileDir;
    QString p = QDir::cleanPath(path);
    // The added slash keeps a sibling folder such as /p2 from matching project /p; the comparison
    // is case-sensitive, and a path outside the project keeps its full cleaned form.
    if (!dir.isEmpty() && p.startsWith(QDir::cleanPath(dir) + QLatin1Char('/')))
        p = p.mid(QDir::cleanPath(dir).size() + 1);
    return QDir::toNativeSeparators(p);
}

// The box of a component on its page: forms place their fields relative to
// themselves.
QRect pageRect(const TWRectObject* c)
{
    QRect r(c->WLeft, c->WTop, c->WWidth, c->WHeight);
    // Every rect-shaped ancestor below the document adds its offset: a field at (10,5) in a form
    // at (100,200) lies at (110,205); other ancestors add nothing.
    for (const TWObject* p = c->Parent; p && !p->IsDocument(); p = p->Parent)
        if (const auto* box = dynamic_cast<const TWRectObject*>(p))
            r.translate(box->WLeft, box->WTop);
    return r;
}

// The forms of a page by where they lie, so that the boxes a component may
// meet are found without looking at every form of the page: a page of
// thousands of components and forms is checked in time in proportion to them.
class TFormGrid {
public:
    // Each non-empty box is listed in every 256-pixel cell it covers; a box over more than 1024
    // cells goes to FEverywhere and is returned by every query; an empty box is in neither.
    void Reset(const QList<QRect>& boxes)
    {
        FCells.clear();
        FEverywhere.clear();
        FCount = int(boxes.size());
        for (int i = 0; i < FCount; ++i) {
            const QRect& b = boxes[i];
            if (b.isEmpty())
                continue;
            if (!forEachCell(b, [&](quint64 cell) { FCells[cell].append(i); }))
                FEverywhere.append(i);
        }
    }

    // The forms (their indexes, in page order) whose box may meet r.
    QList<int> Near(const QRect& r) const
    {
        // A query over more than MaxCells cells gives up on the grid and returns every index in
        // order, empty boxes included; checkPlace skips those itself.
        QList<int> near = FEverywhere;
        if (!forEachCell(r, [&](quint64 cell) { near += FCells.value(cell); })) {
            near.clear();
            for (int i = 0; i < FCount; ++i)
                near.append(i);
            return near;
        }
        // A form sharing several cells with r is collected once per cell; sort and unique leave
        // each index once, in page order.
        std::sort(near.begin(), near.end());
        near.erase(std::unique(near.begin(), near.end()), near.end());
        return near;
    }

private:
    // Cells are 256 by 256 page pixels: a box from x 300 with width 300 ends at 599 and covers
    // cells 1 and 2.
    static constexpr qint64 CellSize = 256;
    static constexpr qint64 MaxCells = 1024;  // a larger box is met everywhere

    // Division rounding down, so negative coordinates get their own cells: -1 and -256 give -1,
    // -257 gives -2.
    static qint64 cellOf(qint64 v) { return v >= 0 ? v / CellSize : -((-v + CellSize - 1) / CellSize); }

    // False (and nothing visited) for a box over too many cells.
    template <class F>
    static bool forEachCell(const QRect& r, F visit)
    {
        // The last pixel is left plus width minus one, computed in 64 bits so a box near the int
        // limit cannot overflow.
        const qint64 x0 = cellOf(r.left()), x1 = cellOf(qint64(r.left()) + r.width() - 1);
        const qint64 y0 = cellOf(r.top()), y1 = cellOf(qint64(r.top()) + r.height() - 1);
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > MaxCells)
            return false;
        for (qint64 x = x0; x <= x1; ++x)
            for (qint64 y = y0; y <= y1; ++y)
                visit((quint64(quint32(qint32(x))) << 32) | quint32(qint32(y)));
        return true;
    }

    QHash<quint64, QList<int>> FCells;
    QList<int> FEverywhere;
    int FCount = 0;
};

// True when container is any ancestor of c; c itself does not count.
bool isInside(const TWObject* c, const TWObject* container)
{
    for (const TWObject* p = c->Parent; p; p = p->Parent)
        if (p == container)
            return true;
    return false;
}

// The outcome of reading one table file, cached per path by tableState.
enum class TTableState { Fine, Missing, Damaged };

// FDoc, FForms, FFormBoxes and FFormGrid describe the document being checked and are replaced by
// checkDocument; the page and file sets, FReached, the findings and the caches last for the
// checker's life.
class TSiteChecker {
public:
    // FBuiltFiles holds paths below the site folder that the build writes, so links to them count
    // as present before any build; page Home adds "Home.htm", "css/Home.css" and
    // "javascript/Home.js".
    explicit TSiteChecker(const QList<TWHTMLWindow*>& documents) : FDocuments(documents)
    {
        const TPrjInfo& prj = Project();
        FSiteDir = prj.FileDir + QLatin1String("/website");
        for (const TInfoList::Line& line : prj.PageInfoList) {
            FPages.insert(line.Name);
            FPagesByLowerName.insert(line.Name.toLower(), line.Name);
            FBuiltFiles.insert(line.Name + QLatin1String(".htm"));
            FBuiltFiles.insert(QLatin1String("css/") + line.Name + QLatin1String(".css"));
            FBuiltFiles.insert(QLatin1String("javascript/") + line.Name + QLatin1String(".js"));
        }
        FBuiltFiles.insert(QStringLiteral("javascript/tabloq.js"));
        // Pictures are copied into the site's image folder under their bare names.
        for (TWHTMLWindow* doc : FDocuments)
            for (const TWPageObject* c : doc->PageComponents)
                if (const auto* image = dynamic_cast<const TWImage*>(c); image && !image->WFileName.isEmpty())
                    FBuiltFiles.insert(QLatin1String("images/") + BareFileName(image->WFileName));
    }

    TSiteCheckReport Run()
    {
        // All documents are checked before any finding is listed, because FReached is complete
        // only once every page's links have been seen.
        for (TWHTMLWindow* doc : FDocuments)
            checkDocument(doc);
        TSiteCheckReport report;
        const QString start = StartPageName();
        for (TWHTMLWindow* doc : FDocuments) {
            // A page nobody reaches is said first: it concerns the page as a whole.
            if (!doc->IsTemplate() && doc->WName != start && !FReached.contains(doc->WName))
                report.Findings.append(finding(TFindingKind::PageNotReached, TFindingLevel::Note, doc, nullptr,
                                               checktexts::PageNotReached));
            // value() gives an empty list for a document without findings.
            report.Findings += FByDocument.value(doc);
        }
        return report;
    }

private:
    static TSiteFinding finding(TFindingKind kind, TFindingLevel level, const TWHTMLWindow* doc,
                                const TWPageObject* comp, const QString& text)
    {
        TSiteFinding f;
        f.Kind = kind;
        f.Level = level;
        f.Document = doc->WName;
        f.InTemplate = doc->IsTemplate();
        // The component name stays empty for a finding about the document as a whole.
        f.Component = comp ? comp->WName : QString();
        f.Text = text;
        return f;
    }

    void add(TFindingKind kind, TFindingLevel level, const TWPageObject* comp, const QString& text)
    {
        // Findings go to FDoc, so they can only be made while checkDocument has that document set.
        FByDocument[FDoc].append(finding(kind, level, FDoc, comp, text));
    }
    void error(TFindingKind kind, const TWPageObject* comp, const QString& text)
    {
        add(kind, TFindingLevel::Error, comp, text);
    }
    void note(TFindingKind kind, const TWPageObject* comp, const QString& text)
    {
        add(kind, TFindingLevel::Note, comp, text);
    }

    void checkDocument(TWHTMLWindow* doc)
    {
        FDoc = doc;
        // A document not read completely is still checked; the load failure wins over incomplete
        // template copies, and its text uses what loading said (empty when CheckDocuments was
        // called).
        if (!doc->IncompleteFile.isEmpty() || doc->TemplateCopiesIncomplete) {
            const QString text = doc->IncompleteFile.isEmpty() ? checktexts::TemplateCopiesIncomplete
                                                               : checktexts::NotLoaded(doc->IsTemplate(), FLoadNotes.value(doc));
            error(TFindingKind::DocumentNotLoaded, nullptr, text);
        }
        // The forms and their page boxes are rebuilt for each document so checkPlace compares
        // components only with forms of their own page.
        FForms.clear();
        FFormBoxes.clear();
        for (TWPageObject* c : doc->PageComponents)
            if (c->WOType == wotForm) {
                FForms.append(static_cast<TWForm*>(c));
                FFormBoxes.append(pageRect(FForms.last()));
            }
        FFormGrid.Reset(FFormBoxes);
        visit(*doc);
        if (!doc->IsTemplate() && !HasMainHeading(*doc))
            note(TFindingKind::NoMainHeading, nullptr, checktexts::NoMainHeading);
    }

    // The components in the order the page shows them: a form, then its fields.
    void visit(TWObject& container)
    {
        const QList<TWPageObject*>* children = IncludedComponentsOf(&container);
        // A null list means there is nothing to walk.
        if (!children)
            return;
        for (TWPageObject* c : *children) {
            // Template components are judged once, on their template; on the
            // page they only lead somewhere.
            if (c->IsFromTemplate) {
                if (!FDoc->IsTemplate())
                    collectReach(c);
            } else {
                checkComponent(c);
            }
            // Children come right after their container, and containers are entered even when they
            // are template copies.
            if (c->IsContainer)
                visit(*c);
        }
    }

    // The pages a template copy leads to.
    void collectReach(TWPageObject* c)
    {
        // Reads the same link sources as checkComponent, but only marks the pages reached and
        // reports nothing.
        if (const auto* label = dynamic_cast<const TWLabel*>(c))
            reach(ClassifyLink(label->WLinkURL));
        if (TRichArea* area = richAreaOf(c))
            for (const QString& href : richTextLinks(area->Content))
                reach(ClassifyLink(href));
        if (const auto* s = dynamic_cast<const TWMenuStructure*>(c))
            reachMenu(*s);
    }

    void reach(const TLinkTarget& t)
    {
        // Only links on a page mark a page reached; a template's links count through collectReach
        // once for each page holding its copy.
        if (t.Type == TLinkTarget::Page && !FDoc->IsTemplate() && t.PageName != FDoc->WName)
            FReached.insert(t.PageName);
    }

    void reachMenu(const TWMenuStructure& s)
    {
        // A structure no menu shows leads nowhere.
        if (FDoc->IsTemplate() || s.WMenuObjects.isEmpty())
            return;
        for (const TMenuEntry& e : s.WPages)
            if (e.Target() && e.TargetName() != FDoc->WName)
                FReached.insert(e.TargetName());
    }

    void checkComponent(TWPageObject* c)
    {
        if (auto* label = dynamic_cast<TWLabel*>(c))
            checkLink(c, checktexts::LabelLink, label->WLinkURL);
        if (TRichArea* area = richAreaOf(c)) {
            // The content is pulled from the area's control before its links are read.
            area->PullFromControl();
            for (const QString& href : richTextLinks(area->Content))
                checkLink(c, checktexts::TextLink, href);
        }
        if (auto* s = dynamic_cast<TWMenuStructure*>(c)) {
            // Entries without an existing page are errors; reachMenu then marks the pages of the
            // entries that have a target.
            for (const TMenuEntry* e : s->EntriesWithoutPage())
                error(TFindingKind::DeadMenuEntry, c, checktexts::DeadMenuEntry(e->Text, e->TargetName()));
            reachMenu(*s);
        }
        if (auto* image = dynamic_cast<TWImage*>(c))
            checkPicture(*image);
        if (auto* source = dynamic_cast<TWDataSource*>(c))
            checkDataSource(*source);
        // Runs for every component; it picks out the kinds it concerns itself.
        checkOutsideFiles(c);
        if (isDataView(c->WOType) || dynamic_cast<const TDataViewLink*>(c))
            checkDataView(c);
        // Placement is checked for every rect-shaped component, text fit only for the kinds that
        // draw text in their box.
        if (auto* box = dynamic_cast<TWRectObject*>(c)) {
            if (auto* text = dynamic_cast<TWPlaceableRectTextObject*>(c); text && showsTextInBox(c->WOType))
                checkTextFits(*text);
            checkPlace(*box);
        }
        checkNestedForm(*c);
        // Whatever AccessFindingsOf returns is recorded as a note with its own kind and text.
        for (const TAccessFinding& f : AccessFindingsOf(*c))
            note(f.Kind, c, f.Text);
    }

    void checkLink(const TWPageObject* c, const QString& where, const QString& href)
    {
        // Such links came from files of before the link row refused them.
        if (IsRefusedLinkAddress(href)) {
            error(TFindingKind::ScriptLink, c, checktexts::ScriptLink(where, href));
            return;
        }
        const TLinkTarget t = ClassifyLink(href);
        reach(t);
        switch (t.Type) {
        case TLinkTarget::Page:
            // Page names are matched case-sensitively; a link "home.htm" to page Home is dead, and
            // FPagesByLowerName offers "Home" as the likely name (empty when none differs only in
            // case).
            if (!FPages.contains(t.PageName)) {
                const QString likely = FPagesByLowerName.value(t.PageName.toLower());
                error(TFindingKind::DeadPageLink, c, checktexts::DeadPageLink(where, href, t.PageName, likely));
            }
            break;
        case TLinkTarget::Local:
            // A drive path, network path or file: address is always an error, whether or not the
            // file exists.
            error(TFindingKind::DeadFileLink, c, checktexts::LocalFileLink(where, href));
            break;
        case TLinkTarget::File: {
            // The path is already cleaned, so one leaving the site folder starts with "..". Files
            // the build writes pass without a disk lookup, unless the path leaves the site.
            const bool outside = t.Path == QLatin1String("..") || t.Path.startsWith(QLatin1String("../"));
            if (!outside && FBuiltFiles.contains(t.Path))
                break;
            const QString file = FSiteDir + QLatin1Char('/') + t.Path;
            const QString shown = shownPath(file);
            // Missing is an error; an existing file outside the site is a note; an existing file
            // inside it passes.
            if (!exists(file))
                error(TFindingKind::DeadFileLink, c, checktexts::DeadFileLink(where, href, shown));
            else if (outside)
                note(TFindingKind::LinkOutsideSite, c, checktexts::LinkOutsideSite(where, href, shown));
            break;
        }
        case TLinkTarget::None:
        case TLinkTarget::External:
            break;
        }
    }

    // Pictures, table files and rich-text side files that lie outside the
    // project folder (a name leading out of it, a link to elsewhere): the
    // build leaves them out of the site.
    void checkOutsideFiles(TWPageObject* c)
    {
        const TPrjInfo& prj = Project();
        // Only existing files are judged here; missing ones are left to checkPicture and
        // checkDataSource.
        auto outside = [&](const QString& path) { return exists(path) && !prj.ContainsFile(path); };
        if (const auto* image = dynamic_cast<const TWImage*>(c); image && outside(image->ImagePath()))
            error(TFindingKind::FileOutsideProject, c,
                  checktexts::PictureOutsideProject(QDir::toNativeSeparators(image->ImagePath())));
        if (const auto* source = dynamic_cast<const TWDataSource*>(c); source && source->WDatabase) {
            const QString folder = source->Folder();
            // With an empty folder no table path is built; checkDataSource notes the missing
            // folder.
            for (const QString& table : datascripts::SourceTables(*source))
                if (!folder.isEmpty() && outside(folder + QLatin1Char('/') + table))
                    error(TFindingKind::FileOutsideProject, c,
                          checktexts::TableFileOutsideProject(QDir::toNativeSeparators(folder + QLatin1Char('/') + table)));
        }
        if (richAreaOf(c)) {
            // An empty side file path means the area has none.
            const QString side = SideFileSource(c);
            if (!side.isEmpty() && outside(side))
                error(TFindingKind::FileOutsideProject, c, checktexts::SideFileOutsideProject(QDir::toNativeSeparators(side)));
        }
    }

    void checkPicture(const TWImage& image)
    {
        // A blank file name is only a note; nothing more is checked for it.
        if (image.WFileName.trimmed().isEmpty()) {
            note(TFindingKind::PictureWithoutFile, &image, checktexts::PictureWithoutFile);
            return;
        }
        const QString path = image.ImagePath();
        const QString shown = QDir::toNativeSeparators(image.WFileName.trimmed());
        if (!exists(path)) {
            error(TFindingKind::PictureMissing, &image, checktexts::PictureMissing(shown));
            return;
        }
        // A picture outside the project is said once, as such.
        if (!Project().ContainsFile(path))
            return;
        // Readability is cached per path, so a picture shown many times is opened once per check.
        auto it = FReadablePictures.constFind(path);
        if (it == FReadablePictures.constEnd())
            it = FReadablePictures.insert(path, QImageReader(path).canRead());
        if (!*it)
            error(TFindingKind::PictureMissing, &image, checktexts::PictureUnreadable(shown));
    }

    void checkDataSource(const TWDataSource& source)
    {
        // The source is checked in stages, each stopping at the first gap; the text differs by
        // whether WDatabaseTempName still holds a name.
        if (!source.WDatabase) {
            note(TFindingKind::DataSourceIncomplete, &source,
                 source.WDatabaseTempName.isEmpty() ? checktexts::SourceWithoutDatabase
                                                    : checktexts::SourceDatabaseMissing(source.WDatabaseTempName));
            return;
        }
        if (!source.IsTableMode() && !source.IsSQLMode()) {
            note(TFindingKind::DataSourceIncomplete, &source, checktexts::SourceWithoutData);
            return;
        }
        const QString folder = source.Folder();
        if (folder.isEmpty()) {
            note(TFindingKind::DataSourceIncomplete, &source, checktexts::DatabaseWithoutFolder(source.WDatabase->WName));
            return;
        }
        QStringList tables;
        // Table mode checks one table; SQL mode joins the statement's tables and SelectTables
        // without duplicates in first-seen order: statement a, b with SelectTables b, c gives a,
        // b, c.
        if (source.IsTableMode()) {
            tables.append(source.WTable);
        } else {
            // The browser reads the tables of the statement's text.
            for (const QString& t : StatementFromTables(source.WSQL) + source.WSQLInfo.SelectTables)
                if (!tables.contains(t))
                    tables.append(t);
        }
        for (const QString& table : tables) {
            // QDir::filePath leaves an absolute table name as it is and puts a relative one below
            // the folder.
            const QString path = QDir(folder).filePath(table);
            switch (tableState(path)) {
            case TTableState::Missing:
                error(TFindingKind::TableFileMissing, &source, checktexts::TableFileMissing(shownPath(path)));
                break;
            case TTableState::Damaged:
                error(TFindingKind::TableFileDamaged, &source, checktexts::TableFileDamaged(shownPath(path)));
                break;
            case TTableState::Fine:
                break;
            }
        }
    }

    // A view is bound when it names its data source, says it is bound, or a
    // data source of its page lists it. A follower filters by its previous component's
    // selection only when both show the same data source.
    void checkDataView(const TWPageObject* view)
    {
        const auto* link = dynamic_cast<const TDataViewLink*>(view);
        // The view's own bound source wins; otherwise the loop keeps the last data source of the
        // page that lists the view.
        const TWDataSource* source = link ? link->BoundDataSource() : nullptr;
        if (!source)
            for (const TWPageObject* c : FDoc->WDataSourceList)
                if (static_cast<const TWDataSource*>(c)->WDataObjects.contains(view))
                    source = static_cast<const TWDataSource*>(c);
        if (!source) {
            // Without any source a note is given only when the view does not report itself bound.
            if (!view->IsBoundToDataSource())
                note(TFindingKind::DataViewWithoutSource, view, checktexts::ViewWithoutSource);
            return;
        }
        const TWPageObject* previous = link ? link->PreviousDataObject() : nullptr;
        const auto* previousLink = dynamic_cast<const TDataViewLink*>(previous);
        const TWDataSource* previousSource = previousLink ? previousLink->BoundDataSource() : nullptr;
        // No note when the previous component has no bound source of its own.
        if (previousSource && previousSource != source)
            note(TFindingKind::ChainWithOtherSource, view,
                 checktexts::ChainWithOtherSource(previous->WName, previousSource->WName, source->WName));
    }

    // Measured as the page lays the text out (the same layout the design
    // surface draws): a label or field cuts off what does not fit, a table
    // or text area scrolls it.
    void checkTextFits(const TWPlaceableRectTextObject& c)
    {
        // An auto-sized component takes the size of its text.
        if (c.WAutoSize)
            return;
        const QRect box = c.PageBox();
        if (const auto* table = dynamic_cast<const TWTable*>(&c)) {
            // The table is laid out at the box width; needing 180 pixels in a 150-pixel box gives
            // a note.
            const int need = LayoutTable(*table, table->WContent, c.DesignFont(), box.width()).ContentHeight;
            if (need > box.height())
                note(TFindingKind::TextDoesNotFit, &c, checktexts::ContentScrolls(need, box.height()));
            return;
        }
        if (c.WText.isEmpty())
            return;
        if (const auto* memo = dynamic_cast<const TWMemo*>(&c)) {
            // Inside the frame and the padding of two pixels.
            const TCSSTextBlock block = LayoutCSSText(c.WText, c.DesignFont(), box.width() - 6,
                                                      memo->WWrapMode != TWrapMode::off, c.WHAlign);
            if (block.Height + 6 > box.height())
                note(TFindingKind::TextDoesNotFit, &c, checktexts::ContentScrolls(block.Height + 6, box.height()));
            return;
        }
        // Other components compare the size auto-sizing would give, each side on its own: too wide
        // or too tall is enough.
        const QSize need = c.AutoSizeExtent();
        if (need.width() > box.width() || need.height() > box.height())
            note(TFindingKind::TextDoesNotFit, &c,
                 checktexts::TextDoesNotFit(need.width(), need.height(), box.width(), box.height()));
    }

    void checkPlace(const TWRectObject& c)
    {
        const QRect r = pageRect(&c);
        // A field of a form outside the page is said once, for the form.
        const auto* parent = dynamic_cast<const TWRectObject*>(c.Parent);
        // Only the immediate parent is looked at, so a field whose form lies outside the page
        // gives no note of its own.
        const bool parentOutside = parent && (pageRect(parent).left() < 0 || pageRect(parent).top() < 0);
        if ((r.left() < 0 || r.top() < 0) && !parentOutside)
            note(TFindingKind::OutsidePage, &c, checktexts::OutsidePage(r.left(), r.top()));
        // An empty box meets no form.
        if (r.isEmpty())
            return;
        for (const int i : FFormGrid.Near(r)) {
            const TWForm* form = FForms[i];
            // The component's own enclosing forms, forms inside the component and the component
            // itself are skipped.
            if (form == &c || isInside(&c, form) || isInside(form, &c))
                continue;
            const QRect& f = FFormBoxes[i];
            // No note when the boxes do not meet or the component covers the whole form. A field
            // at (0,0) sized 50 by 20 against a form at (40,0) sized 100 by 100 overlaps partly
            // and is across the form.
            if (f.isEmpty() || !r.intersects(f) || r.contains(f))
                continue;
            // Partial overlap is noted for any component; lying wholly inside a foreign form is
            // noted only for form fields.
            if (!f.contains(r))
                note(TFindingKind::AcrossForm, &c, checktexts::AcrossForm(form->WName));
            else if (isFormField(c.WOType))
                note(TFindingKind::AcrossForm, &c, checktexts::FieldOnOtherForm(form->WName));
        }
    }

    // A form inside a form is not HTML: the browser drops the inner form,
    // and its fields are sent with the outer one.
    void checkNestedForm(const TWPageObject& c)
    {
        if (c.WOType != wotForm)
            return;
        // Walks all ancestors and reports only the nearest enclosing form.
        for (const TWObject* p = c.Parent; p; p = p->Parent)
            if (p->WOType == wotForm) {
                error(TFindingKind::NestedForm, &c, checktexts::NestedForm(p->WName));
                return;
            }
    }

    bool exists(const QString& path)
    {
        // One disk query per distinct path string for the checker's life.
        auto it = FExists.constFind(path);
        if (it == FExists.constEnd())
            it = FExists.insert(path, QFileInfo::exists(path));
        return *it;
    }

    TTableState tableState(const QString& path)
    {
        auto it = FTables.constFind(path);
        if (it != FTables.constEnd())
            return *it;
        TTableState state = TTableState::Fine;
        QString text;
        TTableText table;
        // Anything not a regular file, such as a folder of that name, is missing; a file that
        // cannot be read or parsed is damaged.
        if (!QFileInfo(path).isFile())
            state = TTableState::Missing;
        else if (!ReadTableFileText(path, text) || !ParseTableText(text, table))
            state = TTableState::Damaged;
        FTables.insert(path, state);
        return state;
    }

public:
    // What loading a document said, for the document that was not read completely.
    QHash<const TWHTMLWindow*, QString> FLoadNotes;

private:
    const QList<TWHTMLWindow*> FDocuments;
    QString FSiteDir;
    // Exact page names; links are matched against them case-sensitively.
    QSet<QString> FPages;
    // Lower-case name to real name; of names differing only in case the last one listed is kept.
    QHash<QString, QString> FPagesByLowerName;
    QSet<QString> FBuiltFiles;  // below the site folder: what the build writes
    // Pages that some other page links to or shows in a menu.
    QSet<QString> FReached;
    QHash<const TWHTMLWindow*, QList<TSiteFinding>> FByDocument;
    TWHTMLWindow* FDoc = nullptr;
    QList<const TWForm*> FForms;
    QList<QRect> FFormBoxes;  // their boxes on the page
    TFormGrid FFormGrid;
    // These caches are keyed by the path string, so one file written two ways is looked up twice.
    QHash<QString, bool> FExists;
    QHash<QString, bool> FReadablePictures;
    QHash<QString, TTableState> FTables;
};

// The project and its change count at the last check.
struct TCheckStamp {
    // The projectKey value at the check.
    QString Project;
    quint64 Changes = 0;
    // False until CheckWebsite has run once.
    bool Valid = false;
};
TCheckStamp& lastCheck()
{
    // One stamp for the program's life, shared by CheckWebsite and SiteCheckIsCurrent.
    static TCheckStamp stamp;
    return stamp;
}
QString projectKey()
{
    const TPrjInfo& prj = Project();
    // Folder and file name together, so another project, or this one saved under another name,
    // counts as unchecked.
    return prj.FileDir + QLatin1Char('/') + prj.FileName;
}

TSiteCheckReport checkWithNotes(const QList<TWHTMLWindow*>& documents, const QHash<const TWHTMLWindow*, QString>& notes)
{
    TSiteChecker checker(documents);
    // Set before Run, since checkDocument reads the notes for documents not read completely.
    checker.FLoadNotes = notes;
    return checker.Run();
}

}  // namespace

// ---------------------------------------------------------------- report

int TSiteCheckReport::ErrorCount() const
{
    int n = 0;
    for (const TSiteFinding& f : Findings)
        n += f.Level == TFindingLevel::Error ? 1 : 0;
    return n;
}

// Every finding that is not an error counts as a note.
int TSiteCheckReport::NoteCount() const { return int(Findings.size()) - ErrorCount(); }

QString TSiteCheckReport::Summary() const { return checktexts::Summary(ErrorCount(), NoteCount()); }

QStringList TSiteCheckReport::Lines() const
{
    QStringList lines;
    for (const TSiteFinding& f : Findings) {
        // Each line reads level, page or template word, document, then ", component" when there is
        // one, then the text; the summary is the last line.
        QString line = (f.Level == TFindingLevel::Error ? checktexts::Error : checktexts::Note) + QStringLiteral(": ") +
                       (f.InTemplate ? checktexts::Template : checktexts::Page) + QLatin1Char(' ') + f.Document;
        if (!f.Component.isEmpty())
            line += QStringLiteral(", ") + f.Component;
        lines.append(line + QStringLiteral(": ") + f.Text);
    }
    lines.append(Summary());
    return lines;
}

// ---------------------------------------------------------------- links

TLinkTarget ClassifyLink(const QString& href)
{
    TLinkTarget t;
    QString s = href.trimmed();
    // Empty addresses and fragments within the page give the default target, which no check
    // reports on.
    if (s.isEmpty() || s.startsWith(QLatin1Char('#')))
        return t;
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    // Drive and network paths are tested before schemes, since "C:/x" would otherwise match the
    // scheme pattern as "C:".
    if (drive.match(s).hasMatch() || s.startsWith(QLatin1String("\\\\"))) {
        t.Type = TLinkTarget::Local;
        return t;
    }
    if (const QRegularExpressionMatch m = scheme.match(s); m.hasMatch()) {
        // The file: scheme is a local file in any case; every other scheme is external.
        t.Type = m.captured().compare(QLatin1String("file:"), Qt::CaseInsensitive) == 0 ? TLinkTarget::Local
                                                                                           : TLinkTarget::External;
        return t;
    }
    // An absolute path belongs to the server the site is put on.
    if (s.startsWith(QLatin1Char('/')) || s.startsWith(QLatin1Char('\\'))) {
        t.Type = TLinkTarget::External;
        return t;
    }
    // Query and fragment are cut before decoding, so an encoded "%23" stays in the name:
    // "Contact.htm?x=1#top" becomes "Contact.htm".
    const qsizetype end = s.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (end >= 0)
        s.truncate(end);
    s = QUrl::fromPercentEncoding(s.toUtf8());
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Cleaning turns "sub/../Home.htm" into "Home.htm", which is then a page link.
    s = QDir::cleanPath(s);
    if (s.isEmpty() || s == QLatin1String("."))
        return t;  // the page itself with other parameters
    // The build writes every page as its name with ".htm" beside the others.
    if (!s.contains(QLatin1Char('/')) && s.endsWith(QLatin1String(".htm")) && s.size() > 4) {
        t.Type = TLinkTarget::Page;
        t.PageName = s.chopped(4);
        return t;
    }
    t.Type = TLinkTarget::File;
    t.Path = s;
    return t;
}

// ---------------------------------------------------------------- checking

TSiteCheckReport CheckDocuments(const QList<TWHTMLWindow*>& documents) { return checkWithNotes(documents, {}); }

TSiteCheckReport CheckWebsite()
{
    TPrjInfo& prj = Project();
    QList<TWHTMLWindow*> documents;
    // The busy state covers loading every document as well as the check.
    Host().SetBusy(true);
    TSiteCheckReport report;
    {
        // Templates are read first, so their findings come before the pages'; the check runs
        // inside this block while read still exists.
        TProjectDocuments read;
        for (const TInfoList::Line& line : prj.TemplateInfoList)
            documents.append(read.Get(true, line.Name));
        for (const TInfoList::Line& line : prj.PageInfoList)
            documents.append(read.Get(false, line.Name));
        report = checkWithNotes(documents, read.LoadNotes());
    }
    Host().SetBusy(false);
    // The stamp keeps the change count as of this check, so any later change makes the check
    // stale.
    lastCheck() = TCheckStamp{projectKey(), prj.ChangeCount, true};
    return report;
}

bool SiteCheckIsCurrent()
{
    const TCheckStamp& stamp = lastCheck();
    // Current only when a check has run, for the same project key, with the change count unchanged
    // since.
    return stamp.Valid && stamp.Project == projectKey() && stamp.Changes == Project().ChangeCount;
}

bool BuildWebsiteWithCheck(bool commitInspector, const std::function<void(const TSiteCheckReport&)>& showReport,
                           int* pagesBuilt)
{
    // Zeroed first, so a declined offer leaves no page count behind.
    if (pagesBuilt)
        *pagesBuilt = 0;
    // The build starts only when the offer allows it.
    return OfferCheckBeforeBuild(showReport) && BuildWebsite(commitInspector, pagesBuilt);
}

bool OfferCheckBeforeBuild(const std::function<void(const TSiteCheckReport&)>& showReport)
{
    const TPrjInfo& prj = Project();
    // An unsaved project gets its message from the build.
    if (!prj.FileDir.isEmpty() && !prj.FileName.isEmpty() && !SiteCheckIsCurrent()) {
        switch (Host().Ask(checktexts::CheckBeforeBuild, TMsgButtons::YesNoCancel)) {
        // Yes runs and shows the check; with errors the build goes on only after a second Yes.
        // Notes alone never stop it.
        case TMsgResult::Yes: {
            const TSiteCheckReport report = CheckWebsite();
            if (showReport)
                showReport(report);
            if (report.HasErrors() &&
                Host().Ask(checktexts::BuildDespiteErrors(report.ErrorCount()), TMsgButtons::YesNo) != TMsgResult::Yes)
                return false;
            break;
        }
        case TMsgResult::No:
            break;
        // Cancel, or any other answer, builds nothing.
        default:
            return false;
        }
    }
    return true;
}

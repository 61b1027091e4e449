#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/VisibleCellCache.h"

namespace hv {

class TableView;

enum class TableViewCellEditingStyle { None, Delete, Insert };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };

// The rows and cells of a table. Rows and cells are required; the rest optional.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual std::size_t numberOfSectionsInTableView(TableView&) { return 1; }
    virtual std::size_t numberOfRowsInSection(TableView&, std::size_t section) = 0;
    virtual TableViewCellPtr cellForRowAtIndexPath(TableView&, IndexPath path) = 0;
    // An empty text means no title.
    virtual std::string titleForHeaderInSection(TableView&, std::size_t section) { return {}; }
    virtual std::string titleForFooterInSection(TableView&, std::size_t section) { return {}; }
    // Swipe-to-delete is offered only for rows this allows; a data source that
    // handles commitEditingStyle says yes here (the default is no).
    virtual bool canEditRowAtIndexPath(TableView&, IndexPath) { return false; }
    virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, IndexPath) {}
};

// Heights, header/footer views and selection reactions; all optional. It is also
// the table's scroll delegate.
class TableViewDelegate : public ScrollViewDelegate {
public:
    // nullopt: the table's rowHeight / sectionHeaderHeight / sectionFooterHeight.
    virtual std::optional<double> heightForRowAtIndexPath(TableView&, IndexPath) { return std::nullopt; }
    virtual std::optional<double> heightForHeaderInSection(TableView&, std::size_t) { return std::nullopt; }
    virtual std::optional<double> heightForFooterInSection(TableView&, std::size_t) { return std::nullopt; }
    virtual ViewPtr viewForHeaderInSection(TableView&, std::size_t) { return nullptr; }
    virtual ViewPtr viewForFooterInSection(TableView&, std::size_t) { return nullptr; }
    virtual void willDisplayCell(TableView&, TableViewCell&, IndexPath) {}
    // Whether a touch on the row takes it at all: a row that does nothing just now is no
    // target (it neither highlights nor is selected).
    virtual bool shouldHighlightRowAtIndexPath(TableView&, IndexPath) { return true; }
    virtual void didSelectRowAtIndexPath(TableView&, IndexPath) {}
    virtual void didDeselectRowAtIndexPath(TableView&, IndexPath) {}
    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView&, IndexPath) {
        return TableViewCellEditingStyle::Delete;
    }
    virtual std::string titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, IndexPath) { return "Delete"; }
    virtual void accessoryButtonTappedForRowWithIndexPath(TableView&, IndexPath) {}
};

// A scrolling list of sections and rows. Geometry (row, header and footer
// heights) is asked of the data source and delegate on every reload and cached.
// Cells are made only for the rows that intersect the visible area (bounds at the
// current offset), are placed as subviews at their content positions, and go back
// to a reuse pool by identifier when they scroll away or the table reloads; so
// `cellForRowAtIndexPath` gives null for a row off screen, as on the platform.
class TableView : public ScrollView {
public:
    enum class Style { Plain, Grouped };
    enum class SeparatorStyle { None, SingleLine };
    using CellFactory = std::function<TableViewCellPtr()>;

    explicit TableView(Rect frame = {}, Style style = Style::Plain);
    const char* kind() const override { return "TableView"; }
    Style style() const { return style_; }

    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> d) { dataSource_ = std::move(d); }
    std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TableViewDelegate> d);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double h) { rowHeight_ = h; }
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double h) { sectionHeaderHeight_ = h; }
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double h) { sectionFooterHeight_ = h; }
    double estimatedRowHeight() const { return estimatedRowHeight_; }
    void setEstimatedRowHeight(double h) { estimatedRowHeight_ = h; }

    const ViewPtr& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(ViewPtr v);
    const ViewPtr& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(ViewPtr v);
    const ViewPtr& backgroundView() const { return backgroundView_; }
    void setBackgroundView(ViewPtr v);
    SeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(SeparatorStyle s) { separatorStyle_ = s; }
    Color separatorColor() const { return separatorColor_; }
    void setSeparatorColor(Color c) { separatorColor_ = c; }
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(EdgeInsets i) { separatorInset_ = i; }

    // Cells by reuse identifier: a pooled cell, else one from the registered
    // factory or nib, else nullptr.
    void registerCellFactory(const std::string& identifier, CellFactory factory);
    void registerNib(const std::string& nibName, const std::string& identifier);
    TableViewCellPtr dequeueReusableCellWithIdentifier(const std::string& identifier);

    void reloadData();
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths);
    void reloadSections(const std::set<std::size_t>& sections);
    // The data source must already hold the change; when its counts disagree, the
    // inconsistency is logged and the table reloads instead of failing.
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& paths);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths);
    // `count` rows came at the end of `section` (a list's next page): only they are
    // measured; the rows before keep their heights, so the cost does not grow with
    // the rows already there. Counts that disagree are logged and the table reloads.
    void appendRows(std::size_t section, std::size_t count);
    // Inserts and deletes between these two apply together at the end, as one
    // update: deleted rows are counted in the old numbering, inserted ones in the new.
    // An update with neither measures the rows again.
    void beginUpdates() { ++batchDepth_; }
    void endUpdates();

    // Counts as of the last reload or update.
    std::size_t numberOfSections() const { return sections_.size(); }
    std::size_t numberOfRowsInSection(std::size_t section) const;
    std::string headerTitleForSection(std::size_t section) const;
    std::string footerTitleForSection(std::size_t section) const;
    // Header/footer views the delegate gave (nullptr when none).
    ViewPtr headerViewForSection(std::size_t section) const;
    ViewPtr footerViewForSection(std::size_t section) const;

    // Geometry in content coordinates.
    Rect rectForRowAtIndexPath(IndexPath path) const;
    Rect rectForHeaderInSection(std::size_t section) const;
    Rect rectForFooterInSection(std::size_t section) const;
    std::optional<IndexPath> indexPathForRowAtPoint(Point p) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    // Rows intersecting the visible area, in order, and their cells.
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::vector<TableViewCellPtr> visibleCells() const;
    TableViewCellPtr cellForRowAtIndexPath(IndexPath path) const;
    void scrollToRowAtIndexPath(IndexPath path, TableViewScrollPosition position, bool animated);

    // Selection (programmatic calls do not tell the delegate, as on the platform).
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool a) { allowsSelection_ = a; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool a) { allowsMultipleSelection_ = a; }
    bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
    void setAllowsSelectionDuringEditing(bool a) { allowsSelectionDuringEditing_ = a; }
    bool allowsMultipleSelectionDuringEditing() const { return allowsMultipleSelectionDuringEditing_; }
    void setAllowsMultipleSelectionDuringEditing(bool a) { allowsMultipleSelectionDuringEditing_ = a; }
    void selectRowAtIndexPath(IndexPath path, bool animated, TableViewScrollPosition position = TableViewScrollPosition::None);
    void deselectRowAtIndexPath(IndexPath path, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const;
    std::vector<IndexPath> indexPathsForSelectedRows() const;

    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated = false);

    // The user's tap on a row: selects it and tells the delegate, or toggles it in
    // multiple selection. False when selection is off or the row does not exist.
    bool tapRow(IndexPath path);
    // The user's swipe and tap on Delete: asks canEdit and the editing style, then
    // hands the deletion to the data source. False when the row may not be deleted.
    bool swipeToDelete(IndexPath path);
    // Title of the Delete button a swipe shows for the row.
    std::string deleteConfirmationTitle(IndexPath path);
    bool tapAccessoryButton(IndexPath path);

    void layoutSubviews() override;

protected:
    void contentOffsetDidChange() override;

private:
    struct SectionInfo {
        std::vector<double> rowHeights;
        std::vector<double> rowTops;  // content y of each row
        double headerHeight = 0, footerHeight = 0;
        std::string headerTitle, footerTitle;
        ViewPtr headerView, footerView;
        double top = 0;  // y of the header
    };
    bool validRow(IndexPath path) const;
    SectionInfo measureSection(std::size_t section, std::size_t rows);
    void computeOffsets();
    void updateVisibleCells(bool rebuildAll);
    TableViewCellPtr makeCell(IndexPath path);
    void placeSectionViews();
    void applySelectionToCells();
    void shiftSelection(IndexPath from, int delta);
    bool updateRows(const std::vector<IndexPath>& deletes, const std::vector<IndexPath>& inserts);

    Style style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    // Section header/footer heights used when a title or view is given (Plain) or
    // always (Grouped), unless the delegate states its own.
    double rowHeight_ = 44, sectionHeaderHeight_, sectionFooterHeight_, estimatedRowHeight_ = 0;
    ViewPtr tableHeaderView_, tableFooterView_, backgroundView_;
    SeparatorStyle separatorStyle_ = SeparatorStyle::SingleLine;
    Color separatorColor_ = Color::rgb(200, 199, 204);
    EdgeInsets separatorInset_{0, 15, 0, 0};
    VisibleCellCache<TableViewCell> cells_;
    std::vector<SectionInfo> sections_;
    std::set<IndexPath> selected_;
    bool allowsSelection_ = true, allowsMultipleSelection_ = false;
    bool allowsSelectionDuringEditing_ = false, allowsMultipleSelectionDuringEditing_ = false;
    bool editing_ = false, loaded_ = false;
    int batchDepth_ = 0;
    std::vector<IndexPath> batchDeletes_, batchInserts_;
};

}  // namespace hv

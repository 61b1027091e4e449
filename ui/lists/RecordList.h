#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/foundation/Record.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "ui/lists/ListModel.h"

// A list screen's records and its table, from the server's answers. A screen states
// where the rows come from, how a row reads and what a tap opens:
//
//     list_ = RecordList<DisciplineReport>::whole(*this, {.path = kListPath, .rowsKey = "disReportPubs",
//                                                  .emptyText = "暫無獎懲信息"});
//     list_->text = [](const DisciplineReport& r) { return r.termResume + "(" + r.dealResultDesc + ")"; };
//     list_->onSelect(this, &RewardsTableViewController::openDetail);
//
// Rows are the server's records mapped leniently; a screen that keeps something
// richer per row states `Row` and how a record becomes one (`toRow`).
template <class Record, class Row = Record>
class RecordList : public ListModel {
public:
    // A list of ten a page (`options.paging` says how the pages are asked).
    static std::shared_ptr<RecordList> paged(hv::TableViewController& screen, Options options) {
        options.paged = true;
        return make(screen, std::move(options));
    }
    // A list that comes whole in one answer.
    static std::shared_ptr<RecordList> whole(hv::TableViewController& screen, Options options) {
        options.paged = false;
        return make(screen, std::move(options));
    }
    // The same in a table that is not the screen's own (see `Host`).
    static std::shared_ptr<RecordList> paged(Host host, Options options) {
        options.paged = true;
        return make(std::move(host), std::move(options));
    }
    static std::shared_ptr<RecordList> whole(Host host, Options options) {
        options.paged = false;
        return make(std::move(host), std::move(options));
    }
    // A whole list with a section per record under `title` of it.
    static std::shared_ptr<RecordList> sections(hv::TableViewController& screen, Options options) {
        options.layout = Layout::SectionPerRecord;
        return whole(screen, std::move(options));
    }
    // A whole list with a section per run of rows of one `key` (a day), under `title`
    // of its first row.
    static std::shared_ptr<RecordList> grouped(hv::TableViewController& screen, Options options,
                                               std::function<std::string(const Row&)> key) {
        options.layout = Layout::Grouped;
        auto list = whole(screen, std::move(options));
        list->key = std::move(key);
        return list;
    }
    // A list whose rows the screen hands over (`show`, `setRows`), in any layout.
    static std::shared_ptr<RecordList> handed(hv::TableViewController& screen, Options options) {
        options.handed = true;
        options.paged = false;
        return make(screen, std::move(options));
    }
    // A list filling one section of the screen's table, with its own empty row; several
    // lists may share a table so. The table's other sections, their count and titles
    // stay with whoever answered them until now: the screen, or a list placed in another
    // section before. Its rows come from its own request, or are handed (`.handed`).
    static std::shared_ptr<RecordList> inSection(hv::TableViewController& screen, std::size_t section,
                                                 Options options) {
        options.paged = false;
        options.layout = Layout::Rows;
        return make(sectionHost(screen, section), std::move(options));
    }
    // A list in the table of a pane, its rows handed over by the pane's owner; what it
    // does not say goes to `host`'s overrides (null: the table's defaults).
    template <class Answerer = hv::TableViewDataSource>
    static std::shared_ptr<RecordList> handed(const std::shared_ptr<hv::TableView>& table, Options options,
                                              const std::shared_ptr<Answerer>& host = nullptr) {
        Host where{table, {}, {}, {}};
        if constexpr (std::is_base_of_v<hv::TableViewDataSource, Answerer>) where.dataSource = host;
        if constexpr (std::is_base_of_v<hv::TableViewDelegate, Answerer>) where.delegate = host;
        // Without a screen there is nobody to send for: the pane's owner hands the rows.
        options.handed = true;
        options.paged = false;
        return make(std::move(where), std::move(options));
    }

    // An answer's records before they become rows: a list may take some out (a first
    // page's pinned records shown elsewhere). `firstPage` is also true for a whole answer.
    std::function<void(std::vector<Record>& records, bool firstPage)> arrived;
    // How a record becomes a row (only where Row is not Record).
    std::function<Row(Record&&)> toRow;
    // The order all rows keep as pages arrive (a later page may hold newer rows);
    // unset: the answers' order.
    std::function<bool(const Row&, const Row&)> before;
    // The row's cell; else a plain cell with `text`; else the screen's own. The row
    // may take what its cell worked out (a status text shown, handed on to a form).
    std::function<hv::TableViewCellPtr(hv::TableView&, Row&)> cell;
    std::function<std::string(const Row&)> text;
    // The row's height; else the screen's, else the table's.
    std::function<std::optional<double>(const Row&)> height;
    // The section title of a row (a list with a section per record).
    std::function<std::string(const Row&)> title;
    // The row's id, for deleting by id.
    std::function<std::optional<long long>(const Row&)> id;
    // The key the rows of one section share (a grouped list).
    std::function<std::string(const Row&)> key;

    // What a tap on a row opens: a member function of the screen taking the row.
    template <class Screen>
    void onSelect(Screen* owner, void (Screen::*member)(const Row&)) {
        std::weak_ptr<hv::ViewController> weak = owner->weak_from_this();
        selected_ = [weak, owner, member](const Row& row) {
            if (auto keep = weak.lock()) (owner->*member)(row);
        };
    }
    void onSelect(std::function<void(const Row&)> selected) { selected_ = std::move(selected); }

    const std::vector<Row>& rows() const { return rows_; }
    // Rows the screen made itself (from an answer it shares with other parts of it).
    void setRows(std::vector<Row> rows) {
        rows_ = std::move(rows);
        rowsReplaced();
    }
    std::size_t count() const override { return rows_.size(); }
    // The row at a table position; null for the empty row.
    const Row* at(hv::IndexPath path) const {
        auto index = indexAt(path);
        return index ? &rows_[*index] : nullptr;
    }

    // Takes the row with this id out (a refresh may have moved or dropped it since the
    // user chose it); false when none has it.
    bool removeId(long long wanted) {
        if (!id) return false;
        auto it = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return id(r) == wanted; });
        if (it == rows_.end()) return false;
        std::size_t index = std::size_t(it - rows_.begin());
        rows_.erase(it);
        rowRemoved(index);
        return true;
    }
    // Takes record `index` out (the server deleted it); later pages stay in line.
    void removeAt(std::size_t index) {
        if (index >= rows_.size()) return;
        rows_.erase(rows_.begin() + std::ptrdiff_t(index));
        rowRemoved(index);
    }
    // Changes record `index` in place and redraws its row alone.
    template <class Change>
    void changeAt(std::size_t index, Change change) {
        if (index >= rows_.size()) return;
        change(rows_[index]);
        rowChanged(index);
    }
    // The first record `match` holds for.
    template <class Match>
    std::optional<std::size_t> find(Match match) const {
        auto it = std::find_if(rows_.begin(), rows_.end(), match);
        if (it == rows_.end()) return std::nullopt;
        return std::size_t(it - rows_.begin());
    }
    std::optional<long long> idAt(std::size_t index) const override {
        return id && index < rows_.size() ? id(rows_[index]) : std::nullopt;
    }

private:
    RecordList(hv::TableViewController& screen, Options options) : ListModel(screen, std::move(options)) {}
    RecordList(Host host, Options options) : ListModel(std::move(host), std::move(options)) {}
    template <class Where>
    static std::shared_ptr<RecordList> make(Where&& where, Options options) {
        std::shared_ptr<RecordList> list(new RecordList(std::forward<Where>(where), std::move(options)));
        list->bind();
        return list;
    }

    std::size_t mapRows(const hv::Json& json, bool replace) override {
        if (replace) rows_.clear();
        // Rows that are no server record (a day's purchase with its day) come only
        // through `setRows`.
        if constexpr (!hv::RecordType<Record>) {
            return 0;
        } else {
            // Only this page is mapped; the rows before it stay as they are. The records
            // move into the rows: a large answer is not held twice.
            auto records = hv::recordsFromJson<Record>(json);
            if (arrived) arrived(records, replace);
            const std::size_t added = records.size();
            if constexpr (std::is_same_v<Row, Record>) {
                if (rows_.empty()) {
                    rows_ = std::move(records);
                    if (before) std::stable_sort(rows_.begin(), rows_.end(), before);
                    return added;
                }
            }
            if (rows_.empty()) rows_.reserve(added);  // later pages grow it geometrically
            for (auto& record : records) {
                if constexpr (std::is_same_v<Row, Record>) rows_.push_back(std::move(record));
                else rows_.push_back(toRow(std::move(record)));
            }
            if (before) std::stable_sort(rows_.begin(), rows_.end(), before);
            return added;
        }
    }
    void dropRows() override { rows_.clear(); }
    void eraseAt(std::size_t index) override { rows_.erase(rows_.begin() + std::ptrdiff_t(index)); }

    hv::TableViewCellPtr cellAt(hv::TableView& table, std::size_t index) override {
        if (cell) return cell(table, rows_[index]);
        if (!text) return nullptr;
        auto made = table.dequeueReusableCellWithIdentifier(kTextCell);
        if (!made) made = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, kTextCell);
        made->textLabel()->setText(text(rows_[index]));
        return made;
    }
    std::optional<double> heightAt(std::size_t index) override {
        return height ? height(rows_[index]) : std::nullopt;
    }
    std::optional<std::string> titleAt(std::size_t index) override {
        if (!title) return std::nullopt;
        return title(rows_[index]);
    }
    std::string keyAt(std::size_t index) const override { return key ? key(rows_[index]) : std::string(); }
    bool selectAt(std::size_t index) override {
        if (!selected_) return false;
        // A copy: what the tap opens may refresh the list.
        Row row = rows_[index];
        selected_(row);
        return true;
    }

    static constexpr const char* kTextCell = "RecordCell";
    std::vector<Row> rows_;
    std::function<void(const Row&)> selected_;
};

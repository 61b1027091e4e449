#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/forms/TextGridView.h"

// Receives the builder's cell actions by name, with the tapped cell.
class TextGridViewActionTarget {
public:
    using Action = std::function<void(hv::Button& cell)>;
    void addAction(const std::string& name, Action action) { actions_[name] = std::move(action); }
    // Runs the named action; false when the target has no such action.
    bool perform(const std::string& name, hv::Button& cell) const;

private:
    std::map<std::string, Action> actions_;
};

// Fills a TextGridView from rows of texts, per-row colours, column widths and
// optional cell actions, so screens need no data source of their own.
class TextGridBuilder : public TextGridViewDataSource,
                               public TextGridViewDelegate,
                               public std::enable_shared_from_this<TextGridBuilder> {
public:
    static constexpr const char* kNoAction = "no_action";

    static std::shared_ptr<TextGridBuilder> create() { return std::make_shared<TextGridBuilder>(); }

    // Made on first use with this builder as data source and delegate. The view
    // holds the builder; the builder refers back to it weakly (no cycle).
    std::shared_ptr<TextGridView> formView();

    void addRecord(std::vector<std::string> texts);
    // One action name per cell; "no_action" for none.
    void addRecord(std::vector<std::string> texts, std::vector<std::string> selNames);
    // Colours the next row in call order (`row` is not used); the first call colours
    // rows 0 and 1. nullopt stands for the default colours.
    void setTextColor(std::optional<hv::Color> textColor, std::optional<hv::Color> backgroundColor, long row);
    void setBorderColor(hv::Color c) { borderColor_ = c; }
    void setActionTarget(std::shared_ptr<TextGridViewActionTarget> target) { target_ = std::move(target); }
    // Keeps the widths, moves the view by `startPoint` and returns it.
    std::shared_ptr<TextGridView> startCreatWithWidths(std::vector<double> widths, hv::Point startPoint);
    // The current title of a cell, or "" when there is none.
    std::string valueAtcolumn(long column, long row);

    const std::vector<std::vector<std::string>>& records() const { return records_; }

    // TextGridViewDataSource
    long numberOfRowsInFormView(TextGridView&) override { return static_cast<long>(records_.size()); }
    long formViewColumnsInRow(TextGridView&) override;
    double formViewWidthForColumn(TextGridView&, long column) override;
    std::string formViewTextForColumn(TextGridView&, long column, long row) override;
    std::optional<hv::Color> formViewColorOfColumn(TextGridView&, long column, long row) override;
    std::optional<hv::Color> formViewContentColorOfColumn(TextGridView&, long column, long row) override;
    std::optional<hv::Color> formViewBorderColor(TextGridView&) override { return borderColor_; }
    bool formViewAddActionForColumn(TextGridView&, long column, long row) override;
    // TextGridViewDelegate
    void formViewDidSelectColumn(TextGridView& view, long column, long row) override;

private:
    const std::string* actionAt(long column, long row) const;

    std::weak_ptr<TextGridView> formView_;
    std::optional<hv::Color> borderColor_;
    std::vector<std::vector<std::string>> records_;
    std::vector<std::vector<std::string>> actions_;
    std::vector<std::optional<hv::Color>> textColors_, bgColors_;
    bool colorsStarted_ = false;
    std::vector<double> widths_;
    std::shared_ptr<TextGridViewActionTarget> target_;
};

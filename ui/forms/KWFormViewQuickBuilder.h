#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/forms/KWFormView.h"

// Receives the builder's cell actions by name, with the tapped cell.
class KWFormViewActionTarget {
public:
    using Action = std::function<void(hv::Button& cell)>;
    void addAction(const std::string& name, Action action) { actions_[name] = std::move(action); }
    // Runs the named action; false when the target has no such action.
    bool perform(const std::string& name, hv::Button& cell) const;

private:
    std::map<std::string, Action> actions_;
};

// Fills a KWFormView from rows of texts, per-row colours, column widths and
// optional cell actions, so screens need no data source of their own.
class KWFormViewQuickBuilder : public KWFormViewDataSource,
                               public KWFormViewDelegate,
                               public std::enable_shared_from_this<KWFormViewQuickBuilder> {
public:
    static constexpr const char* kNoAction = "no_action";

    static std::shared_ptr<KWFormViewQuickBuilder> create() { return std::make_shared<KWFormViewQuickBuilder>(); }

    // Made on first use with this builder as data source and delegate. The view
    // holds the builder; the builder refers back to it weakly (no cycle).
    std::shared_ptr<KWFormView> formView();

    void addRecord(std::vector<std::string> texts);
    // One action name per cell; "no_action" for none.
    void addRecord(std::vector<std::string> texts, std::vector<std::string> selNames);
    // Colours the next row in call order (`row` is not used); the first call colours
    // rows 0 and 1. nullopt stands for the default colours.
    void setTextColor(std::optional<hv::Color> textColor, std::optional<hv::Color> backgroundColor, long row);
    void setBorderColor(hv::Color c) { borderColor_ = c; }
    void setActionTarget(std::shared_ptr<KWFormViewActionTarget> target) { target_ = std::move(target); }
    // Keeps the widths, moves the view by `startPoint` and returns it.
    std::shared_ptr<KWFormView> startCreatWithWidths(std::vector<double> widths, hv::Point startPoint);
    // The current title of a cell, or "" when there is none.
    std::string valueAtcolumn(long column, long row);

    const std::vector<std::vector<std::string>>& records() const { return records_; }

    // KWFormViewDataSource
    long numberOfRowsInFormView(KWFormView&) override { return static_cast<long>(records_.size()); }
    long formViewColumnsInRow(KWFormView&) override;
    double formViewWidthForColumn(KWFormView&, long column) override;
    std::string formViewTextForColumn(KWFormView&, long column, long row) override;
    std::optional<hv::Color> formViewColorOfColumn(KWFormView&, long column, long row) override;
    std::optional<hv::Color> formViewContentColorOfColumn(KWFormView&, long column, long row) override;
    std::optional<hv::Color> formViewBorderColor(KWFormView&) override { return borderColor_; }
    bool formViewAddActionForColumn(KWFormView&, long column, long row) override;
    // KWFormViewDelegate
    void formViewDidSelectColumn(KWFormView& view, long column, long row) override;

private:
    const std::string* actionAt(long column, long row) const;

    std::weak_ptr<KWFormView> formView_;
    std::optional<hv::Color> borderColor_;
    std::vector<std::vector<std::string>> records_;
    std::vector<std::vector<std::string>> actions_;
    std::vector<std::optional<hv::Color>> textColors_, bgColors_;
    bool colorsStarted_ = false;
    std::vector<double> widths_;
    std::shared_ptr<KWFormViewActionTarget> target_;
};

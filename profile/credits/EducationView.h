#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

namespace hv {
class Label;
}  // namespace hv

// The credits record laid out as a sheet: the overall figure and result, the three
// levels, the six categories with their totals, and a table of the special credits.
// Every value label is empty until the first record arrives.
class EducationView : public hv::ScrollView, public hv::TableViewDataSource, public hv::TableViewDelegate {
public:
    static constexpr double kRowHeight = 44, kSheetHeight = 1002;

    static std::shared_ptr<EducationView> create(hv::Rect frame);
    explicit EducationView(hv::Rect frame);

    // The reply's record ("eduScore"); anything but an object reads as an empty record.
    void setEduDic(hv::Json record) { eduDic_ = std::move(record); }
    void reloadData();

    // The value label of a record field ("ysxss", "zzStatus", "totalState", ...).
    hv::Label& label(const std::string& name) const;
    const std::shared_ptr<hv::TableView>& specialScoreTableView() const { return table_; }

    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return specialScores_.size(); }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override { return kRowHeight; }

private:
    std::shared_ptr<hv::Label> addLabel(hv::Rect frame, const std::string& text);
    void addValue(const std::string& name, hv::Rect frame);

    hv::Json eduDic_;
    std::vector<hv::Json> specialScores_;
    std::map<std::string, std::shared_ptr<hv::Label>> values_;
    std::shared_ptr<hv::TableView> table_;
};

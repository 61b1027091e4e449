#pragma once
#include <memory>
#include <string>
#include <vector>

#include "news/contributions/ContributePeriod.h"
#include "news/contributions/ContributeRankData.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "ui/lists/RecordList.h"

namespace hv {
class Button;
class Label;
class ViewController;
}  // namespace hv

// The division ranking of one month or year: the period bar (previous, label, next,
// mode) and the cards. The period lives in the label's text.
class DeptRankView : public hv::View {
public:
    static std::shared_ptr<DeptRankView> deptRankViewWithFrame(hv::Rect frame, std::weak_ptr<hv::ViewController> owner);
    explicit DeptRankView(hv::Rect frame) : hv::View(frame) {}
    const char* kind() const override { return "DeptRankView"; }

    void forward();    // previous period
    void backwards();  // next period
    // Asks for the rows of a period; an answer for an earlier request is dropped, and a
    // failure or a missing network empties the list rather than leave another period's
    // rows under the label.
    void queryDeptRank(const ContributePeriod& period);
    // The period the label names.
    std::optional<ContributePeriod> shownPeriod() const;

    std::shared_ptr<hv::TableView> tabView;
    std::shared_ptr<hv::Label> topLab;
    std::shared_ptr<hv::Button> leftBtn, rightBtn, chgBtn;
    const std::vector<ContributeRankData>& datas() const { return list_->rows(); }

private:
    void show(const ContributePeriod& period);

    // The period of the latest request (its path and keyword).
    ContributePeriod asked_ = ContributePeriod::currentMonth();
    std::shared_ptr<RecordList<ContributeRankData>> list_;
};

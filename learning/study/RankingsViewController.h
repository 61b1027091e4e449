#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/records/User.h"
#include "learning/study/RankingPeriod.h"
#include "learning/study/UserStudyRanking.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

namespace hv {
class Button;
class ImageView;
class Label;
class View;
}  // namespace hv
class BarDropdownMenu;
class PickerSheet;

// The learners ranked by study time within a period, with the learner's own place
// above the list. It shows the cumulative ranking each time it comes on screen; the
// menu "更多排名" picks a year, a month or a week, which the two step buttons move
// back and forth.
class RankingsViewController : public hv::TableViewController {
public:
    static constexpr const char* kOperation = "queryStudyRankings.action";
    static constexpr const char* kPickerIdentifier = "rankPeriod";

    RankingsViewController();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void showMenu();
    void lastQuery();
    void nextQuery();

    std::shared_ptr<hv::Label> rankTitle, myNameLabel, myStudyLenLabel;
    std::shared_ptr<hv::Button> lastBtn, nextBtn;
    std::shared_ptr<hv::View> myRankNumView;
    std::shared_ptr<hv::ImageView> myHeadImage;
    RecordList<UserStudyRanking>& rankings() { return *list_; }
    const std::shared_ptr<BarDropdownMenu>& menu() const { return menu_; }

private:
    void buildHeader();
    void openPicker(RankingPeriod::Kind kind);
    // The period changed: title, step buttons and page 1 of it.
    void periodChanged();
    void ownRankArrived(const hv::Json& answer, bool firstPage);
    void showOwnRank();

    std::optional<RankingPeriod> period_;
    std::shared_ptr<RecordList<UserStudyRanking>> list_;
    std::shared_ptr<BarDropdownMenu> menu_;
    std::shared_ptr<PickerSheet> picker_;
    User userInfo_;
    std::optional<UserStudyRanking> myRankBean_;
};

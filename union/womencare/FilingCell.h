#pragma once
#include <functional>
#include <memory>

#include "forms/lists/ApplicationRowCell.h"
#include "union/common/CampusDays.h"

struct WomenCareFiling;
namespace hv {
class Button;
}

// A row of the filing list: form number, applicant, day, state, and the link to a lounge
// bed while the filing's period covers today.
class FilingCell : public ApplicationRowCell {
public:
    static constexpr const char* kIdentifier = "SpecialWomenCell";
    static constexpr double kHeight = 123;
    static constexpr const char* kLoungeLink = "點此進行三期女工休息室申請";

    FilingCell();
    static std::shared_ptr<FilingCell> cellWithTableView(hv::TableView& table);

    // Fills the row from `filing` alone (a reused cell keeps nothing of its last row) and
    // writes the state text shown, with a rejection's reason, into the filing.
    void fill(WomenCareFiling& filing, CampusDays::Day today);
    // Whether a filing offers a lounge bed on `today` (a campus day): its state is past
    // open and not rejected, and its pregnancy or nursing period covers the day.
    static bool offersLounge(const WomenCareFiling& filing, CampusDays::Day today);

    // The link's tap.
    std::function<void()> applyTapped;

    const std::shared_ptr<hv::Label>& formNo() const { return value(0); }
    const std::shared_ptr<hv::Label>& creater() const { return value(1); }
    const std::shared_ptr<hv::Label>& applyDate() const { return value(2); }
    const std::shared_ptr<hv::Label>& state() const { return value(3); }
    const std::shared_ptr<hv::Button>& applyBtn() const { return applyBtn_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<hv::Button> applyBtn_;
};

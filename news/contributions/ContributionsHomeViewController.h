#pragma once
#include <memory>
#include <string>
#include <vector>

#include "news/contributions/ContributeInfo.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "ui/bars/SegmentButtonBar.h"

class DeptRankView;
class MineRankView;
class UserRankView;
namespace hv {
class BarButtonItem;
class Button;
class View;
}  // namespace hv

// "文宣投稿": the month's themes, then the employee ranking with the own rank and the
// division ranking by month or year on two pages under a two-tab bar.
class PickerSheet;

class ContributionsHomeViewController : public hv::ViewController,
                           public SegmentButtonBarDelegate,
                           public hv::ScrollViewDelegate {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "ContributeScrollVC";
    static constexpr const char* kThemesPath = "hr/Contribute_queryContributeInfo.action";

    std::shared_ptr<hv::ScrollView> mainScrollV;
    std::shared_ptr<PickerSheet> pickview;
    std::vector<ContributeInfo> themes;
    std::shared_ptr<hv::View> themeV, segView;
    std::shared_ptr<SegmentButtonBar> sgc;
    std::shared_ptr<hv::ScrollView> scrollV;
    std::shared_ptr<UserRankView> userRankView;
    std::shared_ptr<MineRankView> mineRankView;
    std::shared_ptr<DeptRankView> deptRankView;
    std::shared_ptr<hv::BarButtonItem> itemBtn;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void myContribute();
    void showTheme(int tag);
    void queryContributes();
    void queryMineRank();
    void queryDeptRank();
    void changCondition();
    void labelClick();

    void hVSegmentView(SegmentButtonBar& view, std::size_t index) override;
    // The period picked for the division ranking ("2026年" or "2026年 3月").
    void periodChosen(const std::string& resultString);
    void scrollViewDidScroll(hv::ScrollView& scrollView) override;

    // The side of a theme circle on a screen `width` wide, and the strip's height for n themes.
    static float themeSide(double width);
    static double themeStripHeight(double width, std::size_t n);

private:
    void createThemeView();
    void addSeg();
    void buildPages();
    void openPicker(bool years);
    void themesArrived(const hv::Json& answer);
};

#pragma once
#include <memory>
#include <string>

#include "learning/catalogue/CoursewareList.h"
#include "platform/ui/TableViewController.h"
#include "ui/carousel/CarouselView.h"

namespace hv {
class SegmentedControl;
}

// The learning module's home tab: a carousel of featured courseware over a bar of four
// orders (newest, most viewed, best rated, recommended), and the courseware of the
// chosen order ten at a time. Rows and pictures open the courseware's detail page.
class LearningHomeViewController : public hv::TableViewController, public CarouselViewDelegate {
public:
    // Order keys and their actions, by the bar's index.
    static constexpr const char* kOrderKeys[] = {"new", "hot", "grade", "top"};
    static constexpr const char* kOrderOperations[] = {"queryNews.action", "queryHots.action", "queryGrades.action",
                                                       "queryTops.action"};
    static constexpr const char* kCarouselOperation = "queryIndexLargeImage.action";
    // The carousel's stand-by item before its pictures arrive.
    static constexpr const char* kPlaceholderId = "-99999";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The order bar's action.
    void sgcValueChanged();
    void foucusImageFrameDidSelectItem(CarouselView& frame, const CarouselItem& item) override;

    const std::string& currentQueryOrder() const { return currentQueryOrder_; }
    CoursewareList::List& list() { return *list_; }
    const std::shared_ptr<CarouselView>& carousel() const { return loopImageFrame_; }
    const std::shared_ptr<hv::SegmentedControl>& orderBar() const { return orderBar_; }

private:
    void initView();
    void queryIndexImg();
    void indexImagesArrived(const hv::Json& answer);

    std::shared_ptr<CoursewareList::List> list_;
    std::shared_ptr<CarouselView> loopImageFrame_;
    std::shared_ptr<hv::SegmentedControl> orderBar_;
    std::string currentQueryOrder_ = "new";
    std::size_t order_ = 0;
};

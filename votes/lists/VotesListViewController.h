#pragma once
#include <memory>

#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "votes/lists/VotePaperListView.h"

class FlatSegmentedControl;

// The votes entry: two pages side by side, 未投 and 已投, switched by the segment
// control or by a sideways swipe. Each time the entry comes into view both lists
// load again from page 1, and each switch of page reloads the list that comes into
// view. A chosen paper opens its description page.
class VotesListViewController : public hv::ViewController,
                                public hv::ScrollViewDelegate,
                                public VotePaperListViewDelegate {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "votesListVC";

    VotesListViewController();
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void scrollViewDidScroll(hv::ScrollView& scrollView) override;
    void votePaperChosen(VotePaperListView& list, const PaperHeader& paper, hv::ImagePtr image) override;

    void segmentValueChange();

    std::shared_ptr<FlatSegmentedControl> sgc;
    std::shared_ptr<hv::ScrollView> scrollView;
    std::shared_ptr<VotePaperListView> noVotesView, votesView;

protected:
    // The two pages: their segment titles and lists.
    struct Pages {
        const char* todoTitle;
        const char* doneTitle;
        VotePaperListView::Kind todo, done;
    };
    virtual Pages pages() const {
        return {"未投", "已投", VotePaperListView::Kind::NotJoined, VotePaperListView::Kind::Joined};
    }
};

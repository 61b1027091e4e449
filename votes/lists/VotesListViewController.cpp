/*
 * Puts a segment control above a sideways paging scroll view with two lists, and keeps control and
 * page in step. A segment change only moves the scroll offset; the scroll callback then selects
 * the segment and reloads the list, so taps and swipes meet in one place. A chosen paper goes to
 * the description page with its cover and whether it came from the joined list.
 */
#include "votes/lists/VotesListViewController.h"

#include "core/Navigator.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Screen.h"
#include "ui/bars/FlatSegmentedControl.h"
#include "votes/description/VoteDescriptionViewController.h"

VotesListViewController::VotesListViewController() { setTitle("投票"); }

void VotesListViewController::viewDidLoad() {
    const double W = hv::Screen::mainSize().width, H = hv::Screen::mainSize().height;
    // Asked for here and not in the constructor, where a derived class's override of this virtual
    // method would not be called.
    const Pages shown = pages();
    sgc = std::make_shared<FlatSegmentedControl>(std::vector<std::string>{shown.todoTitle, shown.doneTitle});
    sgc->setFrame(hv::Rect(0, 0, W, 35));
    sgc->setSelectedSegmentIndex(0);
    sgc->addTarget(hv::ControlEvent::ValueChanged, hv::guarded(this, [this](hv::Control&) { segmentValueChange(); }));
    view()->addSubview(sgc);

    scrollView = std::make_shared<hv::ScrollView>(hv::Rect(0, 36, W, H - 34));
    scrollView->setScrollDelegate(hv::sharedFrom(this));
    scrollView->setPagingEnabled(true);
    scrollView->setBounces(false);
    // Two screen widths make the two pages; a content height of 0 leaves nothing to scroll
    // vertically.
    scrollView->setContentSize({2 * W, 0});
    view()->addSubview(scrollView);

    const double listHeight = scrollView->frame().height() - 40;
    auto self = std::static_pointer_cast<hv::ViewController>(shared_from_this());
    votesView = VotePaperListView::votesViewWithHeight(shown.done, listHeight, self);
    // The factory places lists at the origin, so the done list is moved to the second page while
    // the other stays on the first.
    votesView->setFrame(hv::Rect(W, 0, W, listHeight));
    votesView->setDelegate(hv::sharedFrom(this));
    scrollView->addSubview(votesView);
    noVotesView = VotePaperListView::votesViewWithHeight(shown.todo, listHeight, self);
    noVotesView->setDelegate(hv::sharedFrom(this));
    scrollView->addSubview(noVotesView);
}

void VotesListViewController::viewDidAppear(bool) {
    // Back from a description or a vote: both lists may have changed.
    noVotesView->beginToRefresh();
    votesView->beginToRefresh();
}

void VotesListViewController::segmentValueChange() {
    scrollView->setContentOffset({sgc->selectedSegmentIndex() * scrollView->frame().width(), 0});
}

void VotesListViewController::scrollViewDidScroll(hv::ScrollView& scroll) {
    if (&scroll != scrollView.get() || scroll.frame().width() <= 0) return;
    // Compared exactly: with a width of 375, an offset of 187.5 gives 0.5 and does nothing, while
    // 375 gives 1. Positions in mid-swipe therefore start no reload.
    double page = scroll.contentOffset().x / scroll.frame().width();
    if (page == 0) {
        sgc->setSelectedSegmentIndex(0);
        noVotesView->beginToRefresh();
    } else if (page == 1) {
        sgc->setSelectedSegmentIndex(1);
        votesView->beginToRefresh();
    }
}

void VotesListViewController::votePaperChosen(VotePaperListView& list, const PaperHeader& paper, hv::ImagePtr image) {
    bool joined = list.listKind() == VotePaperListView::Kind::Joined;
    // The setup function captures by reference, so it must run before this call returns.
    Navigator::push<VoteDescriptionViewController>(*this, kStoryboard, VoteDescriptionViewController::kIdentifier,
                                                   [&](VoteDescriptionViewController& page) {
                                                       page.setOnePaperHeader(paper);
                                                       page.setImage(image);
                                                       page.setHasAnswer(joined);
                                                   });
}

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/AttributedText.h"
#include "platform/ui/ContentDescription.h"
#include "platform/ui/TextView.h"

class LinkTextView;

// Both operations are offered; `answers...` say whether the delegate takes each.
class LinkTextViewDelegate {
public:
    virtual ~LinkTextViewDelegate() = default;
    virtual bool answersClickLink() const { return true; }
    virtual bool answersSelectedPush() const { return true; }
    virtual void clickLinkTextView(const std::string& link) {}
    virtual void selectedPush(LinkTextView& textView) {}
};

// A read-only text that finds web links in what it shows, underlines and colours
// them, and tells its delegate whether a single tap hit a link (which one) or the
// plain text.
class LinkTextView : public hv::TextView, public hv::ContentDescription {
public:
    // The on-screen area of one line of one link.
    struct LinkArea {
        hv::Rect rect;
        std::size_t link;  // index into `link()`
    };

    LinkTextView();
    explicit LinkTextView(hv::Rect frame);

    std::weak_ptr<LinkTextViewDelegate> hvTextViewDelegate;
    hv::Color linkTextColor;

    // Shows `text` and prepares its links; called on every new text.
    void addLinkLabelWithCount(const std::string& text);

    const std::vector<std::string>& link() const { return link_; }
    std::vector<hv::Rect> linkPoints() const;
    const std::vector<LinkArea>& linkAreas() const { return areas_; }
    const hv::AttributedText& attributedText() const { return attributed_; }

    // A finished touch at `p` (view coordinates) with its tap count.
    void touchesEndedWithTapCount(hv::Point p, int tapCount);
    void touchesEnded(hv::Point p) override { touchesEndedWithTapCount(p, 1); }
    // A tap on the view lands on the text, away from links.
    bool handleTap() override;

    std::vector<Line> describeContent() const override;
    bool activatePart(std::size_t index) override;

private:
    void findAreas(std::size_t linkIndex, std::size_t byteStart, std::size_t byteEnd);

    std::vector<std::string> link_;
    std::vector<LinkArea> areas_;
    hv::AttributedText attributed_;
};

#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class ActivityIndicator;
class Button;
class Label;
}

// A table cell that loads the next rows: "顯示下10條", "加載中" or "已無更多數據顯示".
class LoadMoreCell : public hv::TableViewCell {
public:
    LoadMoreCell();

    std::shared_ptr<hv::ActivityIndicator> activityView() const { return activityView_.lock(); }
    std::shared_ptr<hv::Label> msgLabel() const { return msgLabel_.lock(); }
    std::shared_ptr<hv::Button> backgroundBtn() const { return backgroundBtn_.lock(); }

    // 0: ready (tappable), 1: loading, 2: nothing more; other values change nothing.
    void changeLoadState(int state);
    void layoutSubviews() override;

private:
    std::weak_ptr<hv::ActivityIndicator> activityView_;
    std::weak_ptr<hv::Label> msgLabel_;
    std::weak_ptr<hv::Button> backgroundBtn_;
};

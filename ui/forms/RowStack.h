#pragma once
#include <memory>
#include <vector>

namespace hv {
class ScrollView;
class View;
}  // namespace hv

// A form's rows stacked top-down in its scroll view by their current heights, a hidden
// row taking no room; the content ends with room to scroll the last row clear of the
// keyboard. Lay out again after a row changes height or shows.
class RowStack {
public:
    explicit RowStack(std::shared_ptr<hv::ScrollView> scroll);

    void add(const std::shared_ptr<hv::View>& row);
    void layout();
    const std::shared_ptr<hv::ScrollView>& scroll() const { return scroll_; }

private:
    std::shared_ptr<hv::ScrollView> scroll_;
    std::vector<std::shared_ptr<hv::View>> rows_;
};

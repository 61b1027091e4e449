#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "core/records/ImgInfo.h"
#include "platform/ui/ScrollView.h"

// The strip of a member's life photos: one 57 x 62 thumbnail per life photo, 71 points
// apart, each put in once its picture has arrived; a tap reports the photo's index.
class MeetingLifeScrollView : public hv::ScrollView {
public:
    static constexpr double kHeight = 74;

    explicit MeetingLifeScrollView(hv::Rect frame);
    void setImgInfoArray(std::vector<ImgInfo> images);
    const std::vector<ImgInfo>& imgInfoArray() const { return imgInfoArray_; }

    std::function<void(std::size_t index)> onTap;

private:
    std::vector<ImgInfo> imgInfoArray_;
    std::uint64_t generation_ = 0;  // the set whose thumbnails may still arrive
};

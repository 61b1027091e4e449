#pragma once
#include <memory>

#include "news/contributions/ContributeInfo.h"
#include "platform/ui/View.h"

namespace hv {
class ImageView;
class Label;
}  // namespace hv

// The strip under the employee ranking: the logged-in employee's portrait, rank and count.
class MineRankView : public hv::View {
public:
    static constexpr const char* kPath = "hr/Contribute_queryUserContributeRank.action";

    static std::shared_ptr<MineRankView> mineRankViewWithFrame(hv::Rect frame);
    explicit MineRankView(hv::Rect frame) : hv::View(frame) {}
    const char* kind() const override { return "MineRankView"; }

    void loadData(const ContributeInfo& mine);

    std::shared_ptr<hv::ImageView> imgV;
    std::shared_ptr<hv::Label> rankLab, totalLab;
};

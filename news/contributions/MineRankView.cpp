/*
 * Builds the strip with the stored user's portrait and fills in the rank and count once they are
 * known. The factory sets only the portrait; both labels stay without text until loadData() is
 * called.
 */
#include "news/contributions/MineRankView.h"

#include "core/MixUtil.h"
#include "core/records/User.h"
#include "news/contributions/UserRankCell.h"
#include "platform/foundation/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<MineRankView> MineRankView::mineRankViewWithFrame(hv::Rect frame) {
    auto view = std::make_shared<MineRankView>(frame);
    view->setBackgroundColor(MixUtil::colorFromHexRGB("365898"));
    view->imgV = std::make_shared<hv::ImageView>(hv::Rect(10, 5, 48, 48));
    view->imgV->setAccessibilityLabel("頭像");
    view->rankLab = std::make_shared<hv::Label>(hv::Rect(70, 5, frame.size.width - 80, 21));
    view->totalLab = std::make_shared<hv::Label>(hv::Rect(70, 30, frame.size.width - 80, 21));
    for (hv::ViewPtr sub : {hv::ViewPtr(view->imgV), hv::ViewPtr(view->rankLab), hv::ViewPtr(view->totalLab)})
        view->addSubview(sub);
    auto user = User::stored();
    // Only a stored user whose empSex is "1" gets man.png; any other value, or no stored user,
    // gets woman.png. The picture stands in while a portrait loads and stays when there is no
    // portrait path.
    auto placeholder = hv::Image::named(user && user->empSex == "1" ? "man.png" : "woman.png");
    if (user && !user->portraitPath.empty())
        hv::ImageLoader::shared().setImageWithURL(view->imgV, UserRankCell::portraitAddress(user->portraitPath),
                                                  placeholder);
    else
        view->imgV->setImage(placeholder);
    return view;
}

// A missing rank shows a fixed text. For the count, the presence of userAccessNum decides between
// the number in userConNum and the no-record text.
void MineRankView::loadData(const ContributeInfo& mine) {
    rankLab->setText(hv::format("我的排名：%@", mine.rankNum.value_or("暫無排名")));
    totalLab->setText(
        hv::format("我的投稿量：%@", mine.userAccessNum ? mine.userConNum.value_or("") : std::string("尚無投稿記錄")));
}

/*
 * Measures a vote row in two steps: setPaperBody sets the text heights, then pictureArrived,
 * called at once for an item without a picture address and after the load for the others, adds the
 * picture's height and publishes the item.
 */
#include "votes/voting/VoteItemLayout.h"
#include "platform/core/Guarded.h"

#include <algorithm>

#include "platform/ui/ImageLoader.h"
#include "votes/records/PaperPictures.h"
#include "votes/records/PaperText.h"

std::string VoteItemLayout::pictureAddress(const PaperBody& item) {
    if (!item.isPictureItem() || item.answerADesc.empty()) return {};
    return PaperPictures::thumbnailUrl(item.answerADesc);
}

void VoteItemLayout::setPaperBody(const PaperBody& item) {
    const double W = PaperText::screenWidth();
    paperBody.reset();
    titleHeight = item.answerADesc.empty() ? 41 : 53;
    descHeight = 0;
    if (!item.answerADesc.empty() && item.isAnswerImg == "N") {
        double t = PaperText::height(item.answerADesc, W - 58, 12);
        // A text height of 21 or less gives 29; a height of 30 gives 38, so with the title's 53
        // and 8 spare the row is 99 high.
        descHeight = t > 21 ? t + 8 : 29;
    }
    cellHeight = std::max(titleHeight + descHeight + 8, 38.0);
    // Only a picture item's text is a picture's address; any other description is text.
    std::string address = pictureAddress(item);
    if (address.empty()) {
        pictureArrived(item, nullptr);
        return;
    }
    hv::ImageLoader::shared().loadImage(address, hv::guarded(this, [this, item](hv::ImagePtr image) {
        pictureArrived(item, std::move(image));
    }));
}

void VoteItemLayout::pictureArrived(const PaperBody& item, hv::ImagePtr image) {
    const double W = PaperText::screenWidth();
    double p = 0;
    // A 400 by 200 image at W = 320 gives 200 * 300 / 400 = 150. A null image or a zero width
    // leaves p at 0.
    if (image && image->size().width > 0) p = image->size().height * (W - 20) / image->size().width;
    imgViewFrame = hv::Rect(8, titleHeight + 8, W - 20, p);
    cellHeight += p;
    paperBody = item;
    if (refreshTable) refreshTable();
}

/*
 * Lays out a grid of two by two announcement tiles and fills them from a list that can be replaced
 * at any time. The constructor creates the views once; setAnnounceArray then only changes their
 * content, and a tap looks up the announcement by tile number and passes it to the opened handler.
 */
#include "campus/canteen/FoodFooterView.h"

#include "core/DownloadAddress.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

FoodFooterView::FoodFooterView(double height) : hv::View(hv::Rect(0, 0, hv::Screen::mainSize().width, height)) {
    const double W = frame().size.width, half = W / 2, rowH = height / 2;
    for (std::size_t i = 0; i < kTiles; ++i) {
        // The remainder gives the column and the quotient the row: tile 3 lands at column 1, row
        // 1, the lower right.
        auto tile = std::make_shared<hv::View>(hv::Rect((i % 2) * half, (i / 2) * rowH, half, rowH));
        tile->setAccessibilityIdentifier("announceTile" + std::to_string(i + 1));
        tile->setBorderWidth(0.5);
        tile->setBorderColor(hv::Color::rgb(211, 211, 211));
        const bool summary = i < descLabels.size();
        imgViews[i] = std::make_shared<hv::ImageView>(hv::Rect(6, 6, 50, rowH - 12));
        // Starts at 6 + 50 + 6 = 62 and ends 6 before the tile's edge. Titles without a summary
        // below take the full inner height and may wrap.
        titleLabels[i] = std::make_shared<hv::Label>(hv::Rect(62, 6, half - 68, summary ? 21 : rowH - 12));
        titleLabels[i]->setFont(hv::Font::systemFontOfSize(14));
        titleLabels[i]->setNumberOfLines(summary ? 1 : 0);
        tile->addSubview(imgViews[i]);
        tile->addSubview(titleLabels[i]);
        if (summary) {
            descLabels[i] = std::make_shared<hv::Label>(hv::Rect(62, 30, half - 68, rowH - 36));
            descLabels[i]->setFont(hv::Font::systemFontOfSize(12));
            descLabels[i]->setTextColor(hv::Color::gray());
            descLabels[i]->setNumberOfLines(0);
            tile->addSubview(descLabels[i]);
        }
        tiles[i] = tile;
        addSubview(tile);
    }
}

void FoodFooterView::setAnnounceArray(std::vector<HtmlDoc> announcements) {
    announceArray_ = std::move(announcements);
    // Recognizers are added with the first list only; adding them again would make one tap open an
    // announcement several times. They hold the tile number, so later lists need no new ones.
    if (!filled_)
        for (std::size_t i = 0; i < kTiles; ++i)
            tiles[i]->addGestureRecognizer(std::make_shared<hv::TapGestureRecognizer>(
                hv::guarded(this, [this, i](hv::GestureRecognizer&) { tileTapped(i); })));
    filled_ = true;
    for (std::size_t i = 0; i < kTiles; ++i) {
        // Tiles past the end of the list get no document and are emptied, and entries past the
        // fourth are not shown.
        const HtmlDoc* doc = i < announceArray_.size() ? &announceArray_[i] : nullptr;
        titleLabels[i]->setText(doc ? doc->htmlTitle : "");
        if (i < descLabels.size()) descLabels[i]->setText(doc ? doc->roundup : "");
        imgViews[i]->setHidden(!doc);
        tiles[i]->setUserInteractionEnabled(doc != nullptr);
        if (doc) {
            // An empty image path stays empty instead of being turned into a download address.
            std::string url = doc->imgUrl.empty() ? std::string() : DownloadAddress::of(doc->imgUrl);
            hv::ImageLoader::shared().setImageWithURL(imgViews[i], url, hv::Image::named("placeholder"));
        }
    }
}

void FoodFooterView::tileTapped(std::size_t tile) {
    if (tile >= announceArray_.size() || !opened) return;
    // Works on a copy, so the handler may set a new list without the document vanishing under it.
    HtmlDoc doc = announceArray_[tile];
    opened(doc);
}

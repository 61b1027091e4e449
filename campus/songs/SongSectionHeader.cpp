/*
 * Builds a section head once, from the height and width of the frame it is given: make constructs
 * the view and viewInit adds its three parts.
 */
#include "campus/songs/SongSectionHeader.h"

#include "campus/songs/SongRequestText.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<SongSectionHeader> SongSectionHeader::make(hv::Rect frame) {
    std::shared_ptr<SongSectionHeader> header(new SongSectionHeader(frame));
    header->viewInit();
    return header;
}

void SongSectionHeader::viewInit() {
    const double h = frame().height(), w = frame().width();
    setBackgroundColor(hv::Color::white());
    image = std::make_shared<hv::ImageView>(hv::Rect(10, 0.3 * h, 0.6 * h, 0.6 * h));
    image->setImage(hv::Image::named("songImg"));
    // For a frame 40 high the picture spans 10 to 34 across and the label starts at 39, a gap of 5
    // at any height.
    contentLabel = std::make_shared<hv::Label>(hv::Rect(0.6 * h + 15, 0.3 * h, w, 0.6 * h));
    contentLabel->setTextColor(SongRequestText::pink());
    lineView = std::make_shared<hv::View>(hv::Rect(8, h - 2, w - 16, 2));
    lineView->setBackgroundColor(SongRequestText::pink());
    addSubview(image);
    addSubview(contentLabel);
    addSubview(lineView);
}

#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace hv {
class ImageView;
class Label;
}  // namespace hv

// The head of a section of the song form: a note picture, the title in pink and a pink
// line along the bottom, laid out for the frame it is made with.
class SongSectionHeader : public hv::View {
public:
    static std::shared_ptr<SongSectionHeader> make(hv::Rect frame);
    const char* kind() const override { return "SongSectionHeader"; }

    std::shared_ptr<hv::ImageView> image;
    std::shared_ptr<hv::Label> contentLabel;
    std::shared_ptr<hv::View> lineView;

private:
    using hv::View::View;
    void viewInit();
};

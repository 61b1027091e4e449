/*
 * Lays out a batch of members as a photo grid over the window and reports which one is tapped.
 * setImgUrlArray turns the members into picture entries and names, sizes and centres the scroll
 * view, then rebuilds the cells. Entries and names are parallel lists in member order, so a cell's
 * index is also the index of its member in the batch. showIn and hiddenCollectionView only attach
 * and detach the view, so the cells survive between showings.
 */
#include "matchmaking/encounter/EncounterCollectionView.h"

#include <algorithm>
#include <cmath>

#include "core/DownloadAddress.h"
#include "matchmaking/records/DatingMember.h"
#include "matchmaking/records/MemberLook.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "ui/controls/PictureNames.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace {
// The 90-point pitch leaves 14 points between rows of 76-point photos.
constexpr double kSide = 76, kRowPitch = 90;
constexpr std::size_t kPerRow = 4;
}  // namespace

EncounterCollectionView::EncounterCollectionView(hv::Rect frame) : hv::View(frame) {
    setBackgroundColor(hv::Color::rgb(255, 255, 255, 0.9));
    setUserInteractionEnabled(true);
    addGestureRecognizer(std::make_shared<hv::TapGestureRecognizer>(
        [this](hv::GestureRecognizer&) { hiddenCollectionView(); }));
    collectionView = std::make_shared<hv::ScrollView>(hv::Rect(0, 0, frame.width(), 0));
    collectionView->setBackgroundColor(hv::Color::clear());
    addSubview(collectionView);
}

std::vector<EncounterCollectionView::Entry> EncounterCollectionView::entriesOf(
    const std::vector<std::shared_ptr<DatingMember>>& members) {
    std::vector<Entry> out;
    for (const auto& m : members) {
        const std::string fallback = MemberLook::defaultPicture(m->sex);
        // The cover picture wins over the member's own picture path; with neither, the entry is
        // "N" and names the default picture. An "N" entry must hold an image name, because
        // reloadData does not load it by address.
        if (m->coverImgInfo) out.push_back({"Y", m->coverImgInfo->fullImgUrl(), fallback});
        else if (!m->userImgPath.empty()) out.push_back({"Y", DownloadAddress::of(m->userImgPath), fallback});
        else out.push_back({"N", fallback, fallback});
    }
    return out;
}

double EncounterCollectionView::gridHeight(std::size_t count) {
    // The division rounds up to whole rows: 5 photos give (5 + 3) / 4 = 2 rows and 180 - 10 = 170
    // points. Zero is handled apart, as the formula would give -10.
    return count == 0 ? 0 : kRowPitch * double((count + kPerRow - 1) / kPerRow) - 10;
}

void EncounterCollectionView::setImgUrlArray(const std::vector<std::shared_ptr<DatingMember>>& members) {
    imgUrlArray_ = entriesOf(members);
    names_.clear();
    for (const auto& m : members) names_.push_back(MemberLook::numberAndName(*m));
    const double W = frame().width(), H = frame().height();
    const double height = gridHeight(imgUrlArray_.size());
    // Taller than the screen: the grid takes the screen and scrolls.
    const double shown = std::min(height, H);
    // On a 667-point screen, 12 photos need 260 points and start at 203.5, while 40 need 890, so
    // the grid starts at 0, takes 667 and scrolls.
    collectionView->setFrame(hv::Rect(0, (H - shown) / 2, W, shown));
    collectionView->setContentSize({W, height});
    // A batch set after a scrolled one starts at its first row.
    collectionView->setContentOffset({0, 0});
    collectionView->setScrollEnabled(height > H);
    reloadData();
}

void EncounterCollectionView::reloadData() {
    // Removing a cell changes the subview list, so the loop walks a copy of it.
    for (const auto& cell : std::vector<hv::ViewPtr>(collectionView->subviews())) cell->removeFromSuperview();
    const double W = frame().width();
    // Four columns have five gaps, counting both edges: a width of 375 leaves 71 points, or 14.2
    // for each gap, and the second column starts at 104.4.
    const double gap = (W - kSide * kPerRow) / 5;
    for (std::size_t i = 0; i < imgUrlArray_.size(); ++i) {
        const Entry& entry = imgUrlArray_[i];
        auto cell = std::make_shared<hv::ImageView>(
            hv::Rect(gap + double(i % kPerRow) * (kSide + gap), kRowPitch * double(i / kPerRow), kSide, kSide));
        // Whose photo it is; a member without one shows the picture kept for their sex.
        if (i < names_.size())
            cell->setAccessibilityLabel(entry[0] == "Y" ? PictureNames::photoOf(names_[i]) : names_[i] + "的預設圖片");
        cell->setCornerRadius(6);
        cell->setClipsToBounds(true);
        cell->setUserInteractionEnabled(true);
        cell->addGestureRecognizer(std::make_shared<hv::TapGestureRecognizer>(
            hv::guarded(this, [this, i](hv::GestureRecognizer&) {
                // The grid closes before onSelect runs, so the receiver can open another screen
                // without the grid on top.
                hiddenCollectionView();
                if (onSelect) onSelect(i);
            })));
        if (entry[0] == "Y") {
            hv::ImageLoader::shared().setImageWithURL(cell, entry[1], hv::Image::named(MemberLook::kPlaceholder),
                                                      [cell, fallback = entry[2]](hv::ImagePtr image) {
                                                          // The callback holds its own cell, so a late failure
                                                          // after a reload changes the old cell and not its
                                                          // successor.
                                                          if (!image) cell->setImage(hv::Image::named(fallback));
                                                      });
        } else {
            cell->setImage(hv::Image::named(entry[1]));
        }
        collectionView->addSubview(cell);
    }
}

void EncounterCollectionView::showIn(hv::Window& window) {
    // A grid already in this window is not added twice; one that sits elsewhere is taken out
    // first. shared_from_this needs the grid to be owned by a shared_ptr.
    if (superview() != &window) {
        removeFromSuperview();
        window.addSubview(shared_from_this());
    }
    setAlpha(1);
}

void EncounterCollectionView::hiddenCollectionView() {
    // showIn sets the alpha back to 1, so the two must stay paired.
    setAlpha(0);
    removeFromSuperview();
}

bool EncounterCollectionView::isShowing() const { return superview() != nullptr; }

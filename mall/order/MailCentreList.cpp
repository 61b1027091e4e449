/*
 * Reads the mail centres from a JSON file, lists them in a table and writes the chosen one's
 * address into a text view. The constructor loads the entries once, and initWithFrame connects the
 * table and fills it. The text view is held weakly: before setAddrTxt is called, or once the text
 * view is gone, a tap does nothing.
 */
#include "mall/order/MailCentreList.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/MixUtil.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"

namespace {

// Returns the first file that opens, parses and holds an array, trying the places in order. The
// content is read as JSON despite the file's suffix. When no place serves, nullopt leaves the list
// empty.
std::optional<hv::Json> mailCentreFile() {
    std::vector<std::filesystem::path> places{appResourcePath(MailCentreList::kFile)};
#ifdef HV_MALL_DATA
    // This second place exists only in builds that define HV_MALL_DATA.
    places.emplace_back(std::filesystem::path(HV_MALL_DATA) / MailCentreList::kFile);
#endif
    for (const auto& place : places) {
        std::ifstream in(place, std::ios::binary);
        if (!in) continue;
        std::stringstream text;
        text << in.rdbuf();
        // The array test is part of the search: a file holding a JSON object is passed over and
        // the next place is tried.
        if (auto json = hv::parseJson(text.str()); json && json->is_array()) return json;
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<MailCentreList> MailCentreList::initWithFrame(hv::Rect frame) {
    auto list = std::make_shared<MailCentreList>(frame);
    list->addrTab_->setDataSource(std::static_pointer_cast<hv::TableViewDataSource>(list));
    list->addrTab_->setDelegate(std::static_pointer_cast<hv::TableViewDelegate>(list));
    // The entries were read before the table had a data source, so it is told to load them now.
    list->addrTab_->reloadData();
    return list;
}

MailCentreList::MailCentreList(hv::Rect frame) : hv::View(frame) {
    // The list fills the panel that stands in for the keyboard.
    addrTab_ = std::make_shared<hv::TableView>(hv::Rect(0, 0, frame.size.width, frame.size.height));
    addSubview(addrTab_);
    // Elements that are not objects are skipped, so row numbers follow entries_ and may differ
    // from positions in the file.
    if (auto file = mailCentreFile())
        for (const hv::Json& e : *file)
            if (e.is_object()) entries_.push_back({hv::jsonText(e, "img"), hv::jsonText(e, "title"), hv::jsonText(e, "desc")});
}

hv::TableViewCellPtr MailCentreList::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    auto cell = table.dequeueReusableCellWithIdentifier("AddressEditTabCell");
    // Fonts, colour and alignment are set once per new cell and stay with it when it is recycled;
    // the image and texts are set on each use.
    if (!cell) {
        cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Subtitle, "AddressEditTabCell");
        cell->textLabel()->setFont(hv::Font::boldSystemFontOfSize(14));
        cell->detailTextLabel()->setFont(hv::Font::boldSystemFontOfSize(12));
        cell->detailTextLabel()->setTextColor(hv::Color::gray());
        cell->detailTextLabel()->setTextAlignment(hv::TextAlignment::Right);
    }
    if (path.row < entries_.size()) {
        const Entry& entry = entries_[path.row];
        cell->imageView()->setImage(hv::Image::named(entry.img));
        cell->textLabel()->setText(entry.title);
        cell->detailTextLabel()->setText(entry.desc);
    }
    return cell;
}

void MailCentreList::didSelectRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    auto text = addrTxt_.lock();
    if (!text || path.row >= entries_.size()) return;
    // The address is put in before focus is given up, so it is already in place when editing ends.
    text->setText(entries_[path.row].desc);
    text->resignFirstResponder();
}

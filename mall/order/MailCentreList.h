#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace hv {
class TextView;
}

// The campus mail centres an address of type "A" is delivered to, shown in place of the
// keyboard of the detail text: a row tapped puts its address ("desc") into the text and
// closes the list. The entries come from "address.plist" of the app's resources, else
// the copy that ships with the app.
class MailCentreList : public hv::View, public hv::TableViewDataSource, public hv::TableViewDelegate {
public:
    static constexpr const char* kFile = "address.plist";
    static constexpr double kRowHeight = 44;

    struct Entry {
        std::string img, title, desc;
    };

    static std::shared_ptr<MailCentreList> initWithFrame(hv::Rect frame);
    explicit MailCentreList(hv::Rect frame);
    void setAddrTxt(const std::shared_ptr<hv::TextView>& text) { addrTxt_ = text; }
    const std::vector<Entry>& entries() const { return entries_; }
    const std::shared_ptr<hv::TableView>& addrTab() const { return addrTab_; }

    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return entries_.size(); }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override { return kRowHeight; }
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

private:
    std::shared_ptr<hv::TableView> addrTab_;
    std::vector<Entry> entries_;
    std::weak_ptr<hv::TextView> addrTxt_;
};

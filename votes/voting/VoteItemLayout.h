#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "votes/records/PaperBody.h"

// The layout of one vote item's row: its text part, the description of a text item
// and the picture of a picture item scaled to the screen width less 20. The row is
// complete once the item's picture has arrived (or there is none); `refreshTable`
// then reloads it.
class VoteItemLayout : public std::enable_shared_from_this<VoteItemLayout> {
public:
    static std::shared_ptr<VoteItemLayout> votesTableViewCellHeight() { return std::make_shared<VoteItemLayout>(); }

    // Computes the heights and, for a picture item only, starts loading its thumbnail.
    void setPaperBody(const PaperBody& item);

    // The item, once its row is complete.
    std::optional<PaperBody> paperBody;
    double cellHeight = 0;
    double titleHeight = 0;
    double descHeight = 0;
    hv::Rect imgViewFrame;
    std::function<void()> refreshTable;

    // The thumbnail's address of a picture item; empty for any other item.
    static std::string pictureAddress(const PaperBody& item);

private:
    void pictureArrived(const PaperBody& item, hv::ImagePtr image);
};

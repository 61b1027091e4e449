#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class Button;
class Label;
class TableView;
}  // namespace hv
class TagsControl;
class SongTargetsCell;

class SongTargetsCellDelegate {
public:
    virtual ~SongTargetsCellDelegate() = default;
    // The targets were switched between persons and departments and the `cleared` tags
    // held before went; told once a switch.
    virtual void clearTagWhenChangeMode(SongTargetsCell& cell, std::size_t cleared) {}
};

// "祝福對象" of the song form: persons or departments (exactly one chosen) and the chosen
// targets as tags. A switch, also to the mode already chosen, drops every tag.
class SongTargetsCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "sendToCellID";

    SongTargetsCell();
    const char* kind() const override { return "SongTargetsCell"; }
    static std::shared_ptr<SongTargetsCell> sendToCellWithTableView(hv::TableView& table);

    void setDelegate(std::weak_ptr<SongTargetsCellDelegate> delegate) { delegate_ = std::move(delegate); }
    bool persons() const;
    // The two buttons' actions; the form calls them too, to bring back a mode.
    void personalBtn();
    void apartmentBtn();
    void changeSendToMode();
    void layoutSubviews() override;

    std::shared_ptr<hv::Button> personalButton, apartmentButton;
    std::shared_ptr<hv::Label> empOrApt;
    std::shared_ptr<TagsControl> myTag;

private:
    void setUp();
    std::weak_ptr<SongTargetsCellDelegate> delegate_;
};

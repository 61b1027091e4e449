#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

namespace hv {
class Label;
}
class TagsControl;

class TagsControlDelegate {
public:
    virtual ~TagsControlDelegate() = default;
    // A tag was deleted with its "✕" (edit mode) or tapped (list mode); `index` is its
    // place before the deletion.
    virtual void tagsControlTappedAtIndex(TagsControl& control, std::size_t index) {}
    // Whether a tap on the field finds targets elsewhere instead of starting to type;
    // `findTarget` is then called.
    virtual bool findsTargets() const { return false; }
    virtual void findTarget() {}
};

// A short list of text tags, one a line and right-aligned, with a field under them for
// adding tags and a line under the field; the control takes the height of its content.
// In edit mode each tag has a "✕"; in list mode the tags are read-only and tappable.
// At most five tags, no two equal.
class TagsControl : public hv::ScrollView, public hv::TextFieldDelegate {
public:
    enum class Mode { Edit = 0, List = 1 };
    static constexpr std::size_t kMaxTags = 5;
    static constexpr double kFieldHeight = 30, kGap = 4;

    static std::shared_ptr<TagsControl> make(hv::Rect frame, std::vector<std::string> tags = {}, Mode mode = Mode::Edit);
    const char* kind() const override { return "TagsControl"; }

    const std::vector<std::string>& tags() const { return tags_; }
    // The owner's own change of the tags; `reloadTagSubviews` shows it.
    std::vector<std::string>& mutableTags() { return tags_; }
    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    void setTapDelegate(std::weak_ptr<TagsControlDelegate> delegate) { delegate_ = std::move(delegate); }
    void setTagPlaceholder(std::optional<std::string> placeholder);
    void setTagsBackgroundColor(std::optional<hv::Color> c) { background_ = c; }
    void setTagsTextColor(std::optional<hv::Color> c) { textColor_ = c; }
    void setTagsDeleteButtonColor(std::optional<hv::Color> c) { deleteColor_ = c; }

    // Adds `tag` unless it is there or five are; then shows the tags and scrolls to the end.
    void addTag(const std::string& tag);
    void reloadTagSubviews();
    void layoutSubviews() override;

    const std::shared_ptr<hv::TextField>& inputField() const { return field_; }
    const std::shared_ptr<hv::Label>& lineLabel() const { return lineLabel_; }
    const std::vector<hv::ViewPtr>& tagSubviews() const { return tagViews_; }

    bool textFieldShouldBeginEditing(hv::TextField& field) override;
    bool shouldChangeCharactersInRange(hv::TextField& field, hv::Range range, const std::string& replacement) override;

    // A character counts as part of a tag when it is a letter, a mark or a number.
    static bool isTagCharacter(char32_t c);

private:
    TagsControl(hv::Rect frame, Mode mode);
    void setUp();
    void deleteTag(std::size_t index);
    void tapped(std::size_t index);

    std::vector<std::string> tags_;
    Mode mode_;
    std::weak_ptr<TagsControlDelegate> delegate_;
    std::optional<std::string> placeholder_;
    std::optional<hv::Color> background_, textColor_, deleteColor_;
    std::shared_ptr<hv::TextField> field_;
    std::shared_ptr<hv::Label> lineLabel_;
    std::vector<hv::ViewPtr> tagViews_;
};

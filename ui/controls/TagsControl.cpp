/*
 * Shows a list of tags as right-aligned rows, with an input field below them in Edit mode. The
 * list tags_ is the source: each change to it goes through reloadTagSubviews, which rebuilds one
 * view per tag in the same order, and layoutSubviews then stacks them and fits the control's
 * height. Typed text reaches addTag through the field's delegate call, while taps and deletions
 * are reported to the control's own delegate.
 */
#include "ui/controls/TagsControl.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>

#include "platform/core/Guarded.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextMetrics.h"

namespace {

hv::Font tagFont() { return hv::Font::systemFontOfSize(14); }

// The text split at every character that is no tag character.
std::vector<std::string> tagPieces(const std::string& text) {
    // Starts with one empty piece, so the result is never empty and has one piece more than there
    // are separators: "a,,b" gives "a", "" and "b". Invalid UTF-8 makes c negative and separates
    // too.
    std::vector<std::string> pieces(1);
    std::int32_t at = 0;
    const auto length = std::int32_t(text.size());
    while (at < length) {
        const std::int32_t start = at;
        UChar32 c;
        U8_NEXT(text.data(), at, length, c);
        if (c >= 0 && TagsControl::isTagCharacter(char32_t(c))) pieces.back().append(text, std::size_t(start), std::size_t(at - start));
        else pieces.emplace_back();
    }
    return pieces;
}

// Counts characters rather than bytes, so one typed character counts as 1 whatever its length in
// UTF-8.
std::size_t codePoints(const std::string& text) {
    std::size_t count = 0;
    std::int32_t at = 0;
    const auto length = std::int32_t(text.size());
    while (at < length) {
        UChar32 c;
        U8_NEXT(text.data(), at, length, c);
        ++count;
    }
    return count;
}

}  // namespace

// Letters, combining marks and numbers of any script belong to a tag; spaces, punctuation,
// underscores and emoji symbols separate.
bool TagsControl::isTagCharacter(char32_t c) {
    const auto mask = U_GET_GC_MASK(UChar32(c));
    return (mask & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

TagsControl::TagsControl(hv::Rect frame, Mode mode) : hv::ScrollView(frame), mode_(mode) {}

std::shared_ptr<TagsControl> TagsControl::make(hv::Rect frame, std::vector<std::string> tags, Mode mode) {
    std::shared_ptr<TagsControl> control(new TagsControl(frame, Mode::Edit));
    // Runs after the shared pointer exists, since setUp hands the control to the field as its
    // delegate. It also has to come before setMode, whose reload uses the field and the line.
    control->setUp();
    control->tags_ = std::move(tags);
    control->setMode(mode);
    return control;
}

void TagsControl::setUp() {
    setCornerRadius(5);
    const double W = frame().width();
    field_ = std::make_shared<hv::TextField>(hv::Rect(0, 0, W, kFieldHeight));
    field_->setBorderStyle(hv::TextField::BorderStyle::None);
    field_->setBackgroundColor(hv::Color::white());
    field_->setFont(tagFont());
    field_->setPlaceholder("tag");
    field_->setTextAlignment(hv::TextAlignment::Right);
    field_->setDelegate(hv::sharedFrom(this));
    lineLabel_ = std::make_shared<hv::Label>(hv::Rect(0, kFieldHeight, W, 1));
    lineLabel_->setBackgroundColor(hv::Color::lightGray());
    if (mode_ == Mode::Edit) {
        addSubview(field_);
        addSubview(lineLabel_);
    }
}

void TagsControl::setMode(Mode mode) {
    mode_ = mode;
    reloadTagSubviews();
}

// Only stores the text; layoutSubviews writes it to the field.
void TagsControl::setTagPlaceholder(std::optional<std::string> placeholder) {
    placeholder_ = std::move(placeholder);
    setNeedsLayout();
}

void TagsControl::addTag(const std::string& tag) {
    // A duplicate ends here, without a reload or a scroll. A new tag beyond kMaxTags is dropped,
    // but the views are still rebuilt.
    if (std::find(tags_.begin(), tags_.end(), tag) != tags_.end()) return;
    if (tags_.size() < kMaxTags) tags_.push_back(tag);
    reloadTagSubviews();
    // The content size and the tag frames read below are worked out by the layout, so it has to
    // run first.
    layoutIfNeeded();
    const double height = contentSize().height;
    double y = 0;
    if (height > frame().height())
        y = mode_ == Mode::List ? (tagViews_.empty() ? 0 : tagViews_.back()->frame().maxY()) - frame().height()
                                : field_->frame().maxY() - frame().height() + 5;
    setContentOffset({contentOffset().x, std::max(0.0, y)});
}

void TagsControl::reloadTagSubviews() {
    for (const auto& view : tagViews_) view->removeFromSuperview();
    tagViews_.clear();
    const double W = frame().width();
    const hv::Font font = tagFont();
    for (std::size_t i = 0; i < tags_.size(); ++i) {
        const double textWidth = hv::TextMetrics::sizeOfText(tags_[i], font, 3000, 1).width;
        // L is the label's width. In a control 200 wide, a text of 100 gets 105, while one of 180
        // is cut to 170, leaving 30 for the delete button.
        const double L = textWidth + 30 > W ? W - 30 : textWidth + 5;
        auto label = std::make_shared<hv::Label>();
        label->setText(tags_[i]);
        label->setTextColor(textColor_.value_or(hv::Color{1.0 / 3, 1.0 / 3, 1.0 / 3, 1}));
        label->setFont(font);
        label->setTextAlignment(hv::TextAlignment::Center);
        label->setNumberOfLines(1);
        label->setLineBreakMode(hv::LineBreakMode::TruncatingTail);
        label->setCornerRadius(5);
        auto tagView = std::make_shared<hv::View>();
        tagView->setCornerRadius(5);
        tagView->setBackgroundColor(background_.value_or(hv::Color{0.9, 0.91, 0.925, 1}));
        tagView->addSubview(label);
        if (mode_ == Mode::Edit) {
            label->setFrame(hv::Rect(0, 0, L, kFieldHeight));
            auto remove = std::make_shared<hv::Button>();
            remove->setTitle("✕");
            remove->setTitleColor(deleteColor_.value_or(hv::Color::black()));
            remove->setFrame(hv::Rect(L, 0, 30, kFieldHeight));
            remove->setAccessibilityLabel("刪除" + tags_[i]);
            // Weak, because the tag view owns the button and the button owns this handler; a
            // strong pointer would keep all three alive for good.
            std::weak_ptr<hv::View> weakTag = tagView;
            remove->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this, weakTag](hv::Control&) {
                                  // Holding the tag view here keeps it and its button alive while
                                  // deleteTag throws the views away.
                                  auto tag = weakTag.lock();
                                  // The position is looked up at the press; a view no longer in
                                  // the list matches nothing and deletes nothing.
                                  auto at = std::find(tagViews_.begin(), tagViews_.end(), tag);
                                  if (at != tagViews_.end()) deleteTag(std::size_t(at - tagViews_.begin()));
                              }));
            tagView->addSubview(remove);
            tagView->setFrame(hv::Rect(0, 0, L + 30, kFieldHeight));
        } else {
            label->setFrame(hv::Rect(2.5, 0, L, kFieldHeight));
            tagView->setFrame(hv::Rect(0, 0, L + 5, kFieldHeight));
            // One recogniser a tag view, made with it: layouts add none.
            tagView->setTag(int(i));
            // The captured index stays right because addTag and deleteTag rebuild the views, and
            // these handlers with them.
            auto tap = std::make_shared<hv::TapGestureRecognizer>(
                hv::guarded(this, [this, i](hv::GestureRecognizer&) { tapped(i); }));
            tagView->addGestureRecognizer(tap);
        }
        tagViews_.push_back(tagView);
        addSubview(tagView);
    }
    if (mode_ == Mode::Edit) {
        if (field_->superview() != this) addSubview(field_);
        if (lineLabel_->superview() != this) addSubview(lineLabel_);
    } else {
        field_->removeFromSuperview();
    }
    setNeedsLayout();
}

void TagsControl::layoutSubviews() {
    hv::ScrollView::layoutSubviews();
    const double W = frame().width();
    double y = 0;
    for (const auto& tagView : tagViews_) {
        const hv::Rect f = tagView->frame();
        // Right-aligned: a tag 135 wide in a control 200 wide starts at x = 65.
        tagView->setFrame(hv::Rect(W - f.width(), y, f.width(), f.height()));
        y += f.height() + kGap;
    }
    double contentHeight;
    if (mode_ == Mode::Edit) {
        const double fieldY = tagViews_.empty() ? 0 : tagViews_.back()->frame().maxY() + kGap;
        field_->setFrame(hv::Rect(0, fieldY, W, kFieldHeight));
        const hv::Rect line = lineLabel_->frame();
        lineLabel_->setFrame(hv::Rect(line.x(), fieldY + kFieldHeight, W, line.height()));
        contentHeight = fieldY + kFieldHeight + kGap;
    } else {
        contentHeight = tagViews_.empty() ? 0 : tagViews_.back()->frame().maxY() + kGap;
    }
    setContentSize({W, contentHeight});
    // The control takes the height of its content, so the height passed to make() lasts only until
    // the first layout.
    setFrame(hv::Rect(frame().x(), frame().y(), W, contentHeight));
    field_->setPlaceholder(placeholder_.value_or("tag"));
}

// Relies on tags_ and tagViews_ matching index by index, which each reload restores. The delegate
// is told last, through the same call as a tap, with the index the tag had before it was removed.
void TagsControl::deleteTag(std::size_t index) {
    if (index >= tags_.size()) return;
    tagViews_[index]->removeFromSuperview();
    tags_.erase(tags_.begin() + std::ptrdiff_t(index));
    reloadTagSubviews();
    if (auto delegate = delegate_.lock()) delegate->tagsControlTappedAtIndex(*this, index);
}

void TagsControl::tapped(std::size_t index) {
    if (auto delegate = delegate_.lock()) delegate->tagsControlTappedAtIndex(*this, index);
}

// A delegate that finds targets replaces typing: the field gives up focus, findTarget runs and
// editing is refused.
bool TagsControl::textFieldShouldBeginEditing(hv::TextField& field) {
    auto delegate = delegate_.lock();
    if (!delegate || !delegate->findsTargets()) return true;
    field.resignFirstResponder();
    delegate->findTarget();
    return false;
}

bool TagsControl::shouldChangeCharactersInRange(hv::TextField& field, hv::Range range, const std::string& replacement) {
    // A single separator typed on its own is refused, whatever the field holds. Longer
    // replacements, such as pasted text, go on to the split below.
    if (codePoints(replacement) == 1 && tagPieces(replacement).size() > 1) return false;
    std::string result;
    const std::string& text = field.text();
    if (text.empty()) {
        result = replacement;
    } else {
        const std::size_t length = hv::Text::utf16Length(text);
        // Ranges count UTF-16 units and are clamped to the text: location 7 in a text of 5 units
        // becomes 5 with length 0, which appends.
        const std::size_t from = std::min(range.location, length);
        result = hv::Text::replaceUtf16(text, from, std::min(range.length, length - from), replacement);
    }
    const auto pieces = tagPieces(result);
    // Fewer than two separators leave the edit to the field. Pasting "a,b,c" into an empty field
    // gives three pieces: "a" becomes a tag and the edit is refused, so the field stays empty.
    if (pieces.size() < 3) return true;
    for (const auto& piece : pieces)
        if (!piece.empty()) {
            addTag(piece);
            break;
        }
    return false;
}

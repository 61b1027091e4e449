/*
 * Draws one option row in one of several layouts, all served by the same set of parts. The
 * constructor makes the parts without adding them; questTitleCellWithStr then picks a layout,
 * attaches what it needs and detaches the rest. A caller dequeues a row, sets the layout, then the
 * mark, in that order, because setting the layout clears the accessory. The tap callbacks and the
 * strings they pass on are left untouched by a layout change, so the caller sets them for each use
 * that needs them.
 */
#include "votes/questionnaire/QuestTitleCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "votes/records/PaperPictures.h"
#include "votes/records/PaperText.h"

QuestTitleCell::QuestTitleCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    const double W = PaperText::screenWidth();
    imgViewCirCle = std::make_shared<hv::ImageView>(hv::Rect(20, 10, 16, 16));
    // Starts at 50 and ends 8 before the right edge: on a width of 320 it is 262 wide and ends at
    // 312.
    titleLable = std::make_shared<hv::Label>(hv::Rect(50, 0, W - 58, 37));
    titleLable->setFont(hv::Font::systemFontOfSize(14));
    titleLable->setNumberOfLines(0);
    imgView = std::make_shared<hv::ImageView>(hv::Rect(50, 8, 100, 100));
    imgView->setUserInteractionEnabled(true);
    // The parts live inside the row and never outlast it.
    imgView->addGestureRecognizer(std::make_shared<hv::TapGestureRecognizer>([this](hv::GestureRecognizer&) {
        if (onPictureTap) onPictureTap(imgName);
    }));
    quesArticalBtn = std::make_shared<hv::Button>();
    quesArticalBtn->setTitle("查看");
    quesArticalBtn->setFrame(hv::Rect(W - 56, 4, 48, 30));
    // btnLink is read at the time of the tap, so the caller may set it after the row was built.
    quesArticalBtn->addTarget(hv::ControlEvent::TouchUpInside, [this](hv::Control&) {
        if (onLinkTap) onLinkTap(btnLink);
    });
    textView = std::make_shared<hv::TextView>(hv::Rect(15, 5, W - 30, 58));
    textView->setFont(hv::Font::systemFontOfSize(14));
    textView->setPlaceholder("不超過200個字");
    textField = std::make_shared<hv::TextField>(hv::Rect(15, 6, W - 30, 34));
    textField->setPlaceholder("請點擊進行選擇");
}

std::shared_ptr<QuestTitleCell> QuestTitleCell::questTitleCellWithTableView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<QuestTitleCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<QuestTitleCell>();
}

double QuestTitleCell::calHeightWithStr(const std::string& str, bool isAnsImg) {
    // The picture is 100 high with 8 above and 8 below.
    if (isAnsImg) return 116;
    // The width must stay that of titleLable in a plain row (W - 58) and the size that of its font
    // (14), or the text would be cut or leave a gap.
    return PaperText::row(PaperText::height(str, PaperText::screenWidth() - 58, 14));
}

// Any other name takes the checkmark away, so a reused row loses its old one.
void QuestTitleCell::setMark(const std::string& imageName) {
    imgViewCirCle->setImage(hv::Image::named(imageName));
    // The row says it is chosen to readers of the screen too, not only by its picture.
    bool chosen = imageName == "tick16" || imageName == "boxTick";
    setAccessoryType(chosen ? AccessoryType::Checkmark : AccessoryType::None);
}

// An earlier rule whose text is empty gives way to later ones: an empty string with isAnsImg and
// isTxtField set becomes a Field, while a filled one becomes a Picture. ShortAnswer and Field
// ignore the text.
QuestTitleCell::Mode QuestTitleCell::questTitleCellWithStr(const std::string& str, bool isAnsImg, bool isTitle,
                                                          bool isShortAns, bool isTxtField) {
    const double W = PaperText::screenWidth();
    Mode mode = Mode::Unchanged;
    if (isAnsImg && !str.empty()) mode = Mode::Picture;
    else if (isTitle && !str.empty()) mode = Mode::Link;
    else if (isShortAns) mode = Mode::ShortAnswer;
    else if (isTxtField) mode = Mode::Field;
    else if (!str.empty()) mode = Mode::Plain;
    // An empty text with neither isShortAns nor isTxtField set changes nothing and returns the
    // current mode, which is Unchanged on a new row.
    if (mode == Mode::Unchanged) return mode_;
    mode_ = mode;
    setAccessoryType(AccessoryType::None);
    // Checking the superview makes repeated calls harmless: a part already shown is not added
    // twice, and one not shown is not removed.
    auto show = [this](const hv::ViewPtr& part, bool shown) {
        if (shown && !part->superview()) contentView()->addSubview(part);
        if (!shown && part->superview()) part->removeFromSuperview();
    };
    show(imgViewCirCle, mode == Mode::Picture || mode == Mode::Link || mode == Mode::Plain);
    show(imgView, mode == Mode::Picture);
    show(titleLable, mode == Mode::Link || mode == Mode::Plain);
    show(quesArticalBtn, mode == Mode::Link);
    show(textView, mode == Mode::ShortAnswer);
    show(textField, mode == Mode::Field);
    if (mode == Mode::Picture) {
        hv::ImageLoader::shared().setImageWithURL(imgView, PaperPictures::thumbnailUrl(str), hv::Image::named("placeholder"));
    } else if (mode == Mode::Link) {
        // Narrower than a plain title to make room for the button: on a width of 320 the title
        // ends at 260 and the button starts at 264. Both modes set the frame since they share the
        // label.
        titleLable->setFrame(hv::Rect(50, 0, W - 110, 37));
        titleLable->setText(str);
    } else if (mode == Mode::Plain) {
        // The same height that calHeightWithStr gives the row, so the label fills it.
        titleLable->setFrame(hv::Rect(50, 0, W - 58, calHeightWithStr(str, false)));
        titleLable->setText(str);
    }
    return mode_;
}

#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace hv {
class Button;
class ImageView;
class Label;
class TableView;
class TextField;
class TextView;
}  // namespace hv

// The row of one option in every questionnaire widget: a mark and a text, a
// picture, a text with its "查看" link, a short answer's box or an identity
// picker's field. Each use sets the mode again, so a reused row never keeps the
// parts of an earlier one.
class QuestTitleCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "QuestTitleCell";
    QuestTitleCell();
    const char* kind() const override { return "QuestTitleCell"; }
    static std::shared_ptr<QuestTitleCell> questTitleCellWithTableView(hv::TableView& table);

    enum class Mode { Picture, Link, ShortAnswer, Field, Plain, Unchanged };
    // Picks the mode by the first rule that applies and shows only its parts.
    Mode questTitleCellWithStr(const std::string& str, bool isAnsImg, bool isTitle, bool isShortAns, bool isTxtField);
    // A plain or linked option's row height (116 for a picture).
    static double calHeightWithStr(const std::string& str, bool isAnsImg);
    void setMark(const std::string& imageName);

    std::string imgName, btnLink;
    std::function<void(const std::string&)> onPictureTap, onLinkTap;

    std::shared_ptr<hv::ImageView> imgViewCirCle, imgView;
    std::shared_ptr<hv::Label> titleLable;
    std::shared_ptr<hv::Button> quesArticalBtn;
    std::shared_ptr<hv::TextView> textView;
    std::shared_ptr<hv::TextField> textField;
    Mode mode() const { return mode_; }

private:
    Mode mode_ = Mode::Unchanged;
};

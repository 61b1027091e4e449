#include "attendance/entrance/EntranceCell.h"

#include <cctype>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

EntranceCell::EntranceCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    cardTime = std::make_shared<hv::Label>();
    pos = std::make_shared<hv::Label>();
    pos->setTextAlignment(hv::TextAlignment::Right);
    contentView()->addSubview(cardTime);
    contentView()->addSubview(pos);
}

std::shared_ptr<EntranceCell> EntranceCell::entranceCellWithTableView(hv::TableView& tableView) {
    auto cell = std::dynamic_pointer_cast<EntranceCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<EntranceCell>();
}

std::string EntranceCell::clockTime(const std::string& cardtime) {
    // yyyy-MM-ddTHH:mm:ss: digits everywhere but at the separators.
    static constexpr const char* kShape = "dddd-dd-ddTdd:dd:dd";
    if (cardtime.size() != 19) return {};
    for (std::size_t i = 0; i < cardtime.size(); ++i) {
        bool digit = std::isdigit(static_cast<unsigned char>(cardtime[i])) != 0;
        if (kShape[i] == 'd' ? !digit : cardtime[i] != kShape[i]) return {};
    }
    int hour = std::stoi(cardtime.substr(11, 2)), minute = std::stoi(cardtime.substr(14, 2)),
        second = std::stoi(cardtime.substr(17, 2));
    if (hour > 23 || minute > 59 || second > 59) return {};
    return cardtime.substr(11);
}

void EntranceCell::setMenJinRecord(EntranceRecord record) {
    menJinRecord_ = std::move(record);
    cardTime->setText(clockTime(menJinRecord_.cardtime));
    pos->setText(menJinRecord_.pos);
}

void EntranceCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    double width = contentView()->bounds().width();
    cardTime->setFrame(hv::Rect(15, 7, width / 2 - 15, 30));
    pos->setFrame(hv::Rect(width / 2, 7, width / 2 - 15, 30));
}

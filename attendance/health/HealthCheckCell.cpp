/*
 * Shows one health check as seven caption and value pairs stacked in a single tall cell. The
 * constructor builds the labels once, setWorkerHealth fills them from a record, and layoutSubviews
 * places them by index, so the titles and both value arrays must keep the same order.
 */
#include "attendance/health/HealthCheckCell.h"

#include "platform/ui/Label.h"

HealthCheckCell::HealthCheckCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    const char* titles[] = {"員工:", "體檢日期:", "體檢項目:", "體檢機構:", "體檢類型:", "體檢結果:", "體檢建議:"};
    // Holds the addresses of the members, so the loop below can create each label in place; an
    // entry out of step with the titles puts a value beside the wrong caption.
    std::shared_ptr<hv::Label>* values[] = {&NonameLable, &DateLable,   &ItemLable,      &HospitalLable,
                                            &TypeLable,   &ResultLable, &SuggestionLable};
    for (std::size_t i = 0; i < std::size(titles); ++i) {
        auto caption = std::make_shared<hv::Label>();
        caption->setText(titles[i]);
        captions_.push_back(caption);
        contentView()->addSubview(caption);
        *values[i] = std::make_shared<hv::Label>();
        (*values[i])->setNumberOfLines(0);
        contentView()->addSubview(*values[i]);
    }
}

void HealthCheckCell::setWorkerHealth(const struct HealthCheck& record) {
    workerHealth_ = record;
    NonameLable->setText(record.empNo + "-" + record.empName);
    DateLable->setText(record.dedate);
    ItemLable->setText(record.deitem.empty() ? "暫無體檢項目紀錄" : record.deitem);
    HospitalLable->setText(record.deorganization);
    TypeLable->setText(record.detype);
    ResultLable->setText(record.deresult);
    SuggestionLable->setText(record.demanage.empty() ? "暫無體檢建議" : "    " + record.demanage);
}

void HealthCheckCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    double width = contentView()->bounds().width();
    const std::shared_ptr<hv::Label> values[] = {NonameLable, DateLable,   ItemLable,      HospitalLable,
                                                 TypeLable,   ResultLable, SuggestionLable};
    double y = 8;
    // The tops come out as 8, 48, 88, 172, 212, 252 and 292: each step is the value's height plus
    // a gap of 4.
    for (std::size_t i = 0; i < captions_.size(); ++i) {
        // The items and the advice may run long: they get two lines.
        double height = (i == 2 || i == 6) ? 80 : 36;
        captions_[i]->setFrame(hv::Rect(15, y, 90, 30));
        values[i]->setFrame(hv::Rect(105, y, width - 120, height));
        y += height + 4;
    }
}

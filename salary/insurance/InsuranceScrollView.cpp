/*
 * Builds and fills one insurance page: a block of caption and value labels on top, then a table
 * with yearly payments in section 0 and policies in section 1. The constructor creates the views,
 * and the setters only store JSON. Nothing stored shows until reloadData() parses it, sets the
 * labels, computes the heights and reloads the table. The table callbacks read the arrays, remark
 * height and code left by that call, so these must be set before the table reloads.
 */
#include "salary/insurance/InsuranceScrollView.h"

#include <algorithm>

#include "platform/core/Guarded.h"
#include "platform/foundation/CheckedNumber.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"
#include "salary/insurance/InsuranceDelegate.h"
#include "salary/insurance/InsuranceFigures.h"
#include "ui/lists/InsurancePolicyCell.h"
#include "salary/insurance/InsuranceYearlyPaidCell.h"
#include "ui/placeholders/NoDataCell.h"

namespace {

constexpr double kInsRowHeight = 40;
// Indexed by layout number. InsuranceFigures::viewHeight() switches on the same values, so change
// both together.
constexpr int kLayoutTags[] = {1001, 1002, 1003};

// The caption of each figure row; the third layout has no personal-account row.
struct InsRow {
    const char* caption;
    // A pointer to member lets the constructor's loop store each new label in its own field.
    std::shared_ptr<hv::Label> InsuranceScrollView::*value;
    bool personal = false;
};

}  // namespace

std::shared_ptr<InsuranceScrollView> InsuranceScrollView::initWithFrame(hv::Rect frame, int position) {
    // Positions 0 and 4 give layout 0, position 1 gives layout 1, and 2 and 3 give layout 2.
    int layout = position == 0 || position == 4 ? 0 : position == 1 ? 1 : 2;
    auto page = std::make_shared<InsuranceScrollView>(frame, layout);
    // Wired here rather than in the constructor, because the table needs a shared pointer to the
    // page and none exists until make_shared returns.
    page->detailTableView->setDataSource(page);
    page->detailTableView->setDelegate(page);
    return page;
}

InsuranceScrollView::InsuranceScrollView(hv::Rect frame, int layout) : hv::ScrollView(frame) {
    // The clamp keeps an out-of-range layout from indexing past the three tags.
    setTag(kLayoutTags[std::clamp(layout, 0, 2)]);
    setBackgroundColor(hv::Color::white());
    const double width = hv::Screen::mainSize().width;

    // The order here is the order down the page. The flag marks the row that one layout hides and
    // that the fund page renames.
    const InsRow rows[] = {{"保險編號", &InsuranceScrollView::insuranceNoLabel},
                           {"首次參保日期", &InsuranceScrollView::firstDateLabel},
                           {"累計繳費月數", &InsuranceScrollView::totalPaidMonthLabel},
                           {"個人賬戶餘額", &InsuranceScrollView::personalSaveLabel, true},
                           {"繳費基數", &InsuranceScrollView::insuranceBaseNoLabel},
                           {"個人月繳", &InsuranceScrollView::monthlyPaidLabel},
                           {"公司承擔", &InsuranceScrollView::companyBearLabel},
                           {"參保狀態", &InsuranceScrollView::insuranceReasonLabel}};
    infoView = std::make_shared<hv::View>(hv::Rect(0, 0, width, 0));
    double y = 10;
    for (const auto& row : rows) {
        auto caption = std::make_shared<hv::Label>(hv::Rect(15, y, 110, 30));
        caption->setText(row.caption);
        caption->setTextColor(hv::Color::gray());
        auto value = std::make_shared<hv::Label>(hv::Rect(130, y, width - 145, 30));
        value->setText("");
        this->*row.value = value;
        if (row.personal) {
            // Kept so that reloadData() can replace this caption later.
            tempLabel = caption;
            if (tag() == 1003) {
                // This layout has no such row; the label exists but is never shown.
                caption->setHidden(true);
                value->setHidden(true);
                infoView->addSubview(caption);
                infoView->addSubview(value);
                // Skips the step in y, so the next row moves up into this place: the contribution
                // base sits at y = 130 here instead of 170.
                continue;
            }
        }
        infoView->addSubview(caption);
        infoView->addSubview(value);
        y += kInsRowHeight;
    }
    insuranceReasonLabel->setNumberOfLines(0);
    // Eight visible rows end at y = 330 and give 340; the seven of the third layout end at 290 and
    // give 300. The heading and the table are placed from this value.
    infoBottom_ = y + 10;
    infoView->setFrame(hv::Rect(0, 0, width, infoBottom_));
    addSubview(infoView);

    // The yearly history's heading stays hidden until there is a year to show.
    hisTitle = std::make_shared<hv::Label>(hv::Rect(15, infoBottom_, 120, 30));
    hisTitle->setText("年度繳費記錄");
    hisYear = std::make_shared<hv::Label>(hv::Rect(140, infoBottom_, 80, 30));
    hisYear->setText("年度");
    hisMoney = std::make_shared<hv::Label>(hv::Rect(width - 115, infoBottom_, 100, 30));
    hisMoney->setText("金額");
    hisMoney->setTextAlignment(hv::TextAlignment::Right);
    lineView = std::make_shared<hv::View>(hv::Rect(8, infoBottom_ + 34, width - 16, 1));
    lineView->setBackgroundColor(hv::Color::lightGray());
    // The labels are converted to hv::ViewPtr because a braced list in a range-for needs a single
    // element type.
    for (const auto& v : {hv::ViewPtr(hisTitle), hv::ViewPtr(hisYear), hv::ViewPtr(hisMoney), lineView}) {
        v->setHidden(true);
        addSubview(v);
    }

    remarkTextView = std::make_shared<hv::TextView>();
    remarkTextView->setHidden(true);
    addSubview(remarkTextView);

    // The height of 44 is provisional; layOut() sets the real one once the row counts are known.
    detailTableView = std::make_shared<hv::TableView>(hv::Rect(0, infoBottom_ + 40, width, 44), hv::TableView::Style::Plain);
    // Always shown: its history section says when there is no year.
    detailTableView->setScrollEnabled(false);
    detailTableView->registerCellFactory(InsuranceYearlyPaidCell::kIdentifier,
                                         [] { return std::make_shared<InsuranceYearlyPaidCell>(); });
    addSubview(detailTableView);
}

// Can run before any data has arrived, and again after each answer. The row counts come first
// because the page height depends on them, and the page height must be known before layOut() sizes
// the table.
void InsuranceScrollView::reloadData(const std::string& code) {
    const double width = hv::Screen::mainSize().width;
    // Anything but an array, including the null set for a missing list, counts as no policies.
    insPolicyArr_ = insurancePolicy_.is_array() ? hv::recordsFromJson<HtmlDoc>(insurancePolicy_) : std::vector<HtmlDoc>{};
    // Without an object an empty record is used, so the labels are rewritten instead of keeping an
    // earlier account's figures.
    Insurance record = insurance_.is_object() ? hv::recordFromJson<Insurance>(insurance_) : Insurance{};
    tableViewTag_ = code;

    insuranceNoLabel->setText(record.insNo);
    // Absent months stay blank, while a real zero shows "0".
    totalPaidMonthLabel->setText(record.monthNums ? std::to_string(hv::clampedInteger<long long>(*record.monthNums))
                                                  : std::string());
    // Copied into the page because the record is local and the table asks for its rows later.
    payHistory_ = record.payHistory;
    const std::size_t P = insPolicyArr_.size(), H = payHistory_.size();
    if (H > 0) {
        for (const auto& v : {hv::ViewPtr(hisTitle), hv::ViewPtr(hisYear), hv::ViewPtr(hisMoney), lineView})
            v->setHidden(false);
    }
    if (auto height = InsuranceFigures::viewHeight(tag(), P, H)) viewHeight_ = *height;

    auto texts = InsuranceFigures::of(code, record);
    insuranceBaseNoLabel->setText(texts.base);
    personalSaveLabel->setText(texts.personal);
    monthlyPaidLabel->setText(texts.monthly);
    companyBearLabel->setText(texts.company);
    // Set for code F alone; with other codes the caption from the constructor stays.
    if (texts.personalCaption) tempLabel->setText(*texts.personalCaption);

    const std::string state = InsuranceFigures::stateText(record);
    insuranceReasonLabel->setText(state);
    stateHeight_ = hv::TextMetrics::sizeOfText(state, hv::Font::systemFontOfSize(16), 180).height;

    firstDateLabel->setText(record.joinsDatText());

    remark_ = kRemark;
    // The height is capped at 1000. The footer's height and the link's vertical position both come
    // from it, so it has to be set before the table reloads.
    remarkHeight_ = remark_.empty() ? 0
                                    : std::min(1000.0, hv::TextMetrics::sizeOfText(remark_, hv::Font::systemFontOfSize(14),
                                                                                   width - 20)
                                                           .height);
    remarkTextView->setText(remark_);
    // Stays hidden because the remark is shown in the footer of section 0 instead.
    remarkTextView->setHidden(true);

    tableViewHeight_ = 44.0 * static_cast<double>(H);
    // The table does not scroll by itself, so this size is what lets the user reach the lower
    // rows.
    setContentSize(hv::Size{width, viewHeight_});
    layOut();
    // Comes last, so the callbacks see the new rows, remark height and code.
    detailTableView->reloadData();
}

void InsuranceScrollView::layOut() {
    // The table takes the rest of the page's height, so every section shows.
    const double top = infoBottom_ + 40;
    const double width = hv::Screen::mainSize().width;
    // With infoBottom_ at 340 the table starts at 380, so a page height of 693 leaves it 313. It
    // never gets less than 44, the height of one yearly row.
    detailTableView->setFrame(hv::Rect(0, top, width, std::max(44.0, viewHeight_ - top)));
}

std::size_t InsuranceScrollView::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    // At least one row, so that an empty history still has a place for the "no data" cell.
    if (section == 0) return std::max<std::size_t>(1, payHistory_.size());
    return insPolicyArr_.size();
}

hv::TableViewCellPtr InsuranceScrollView::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (path.section == 0) {
        if (payHistory_.empty()) {
            auto cell = NoDataCell::noDataCellWithTableView(table);
            cell->noDataStrLabel()->setText("暫無數據");
            cell->setUserInteractionEnabled(false);  // the empty row opens nothing
            return cell;
        }
        auto cell = InsuranceYearlyPaidCell::cellWithTableView(table);
        // In range because this branch has a non-empty history, for which the row count is its
        // size.
        const InsPayHistory& year = payHistory_.at(path.row);
        // Converted to an integer first, since std::to_string on a double would give "2023.000000"
        // for 2023.
        cell->yearLabel->setText(year.basYear ? std::to_string(hv::clampedInteger<long long>(*year.basYear)) : std::string());
        if (auto money = InsuranceFigures::yearlyMoney(year)) cell->moneyLabel->setText(*money);
        cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
        cell->setUserInteractionEnabled(false);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<InsurancePolicyCell>(table.dequeueReusableCellWithIdentifier(InsurancePolicyCell::kIdentifier));
    // Covers both an empty reuse queue and a cell of another type, for which the cast yields null.
    if (!cell) cell = std::make_shared<InsurancePolicyCell>();
    const HtmlDoc& doc = insPolicyArr_.at(path.row);
    cell->setAccessoryType(hv::TableViewCell::AccessoryType::DisclosureIndicator);
    cell->policyTitleLabel->setText(doc.htmlTitle);
    hv::ImageLoader::shared().setImageWithURL(cell->policyImage, doc.smallImgUrl, hv::Image::named("placeholder"));
    return cell;
}

std::optional<double> InsuranceScrollView::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    // The 44 matches the amount per year in InsuranceFigures::viewHeight(); changing one alone
    // would make the page height disagree with its rows.
    return path.section == 0 ? 44 : InsurancePolicyCell::kHeight;
}

std::optional<double> InsuranceScrollView::heightForHeaderInSection(hv::TableView&, std::size_t section) {
    // Uses the same condition as viewForHeaderInSection(), so space is reserved exactly when there
    // is a header to fill it.
    return section == 1 && !insPolicyArr_.empty() ? 40 : 0;
}

std::optional<double> InsuranceScrollView::heightForFooterInSection(hv::TableView&, std::size_t section) {
    return section == 0 ? remarkHeight_ + 20 : 1;
}

hv::ViewPtr InsuranceScrollView::viewForHeaderInSection(hv::TableView&, std::size_t section) {
    if (section != 1 || insPolicyArr_.empty()) return nullptr;
    const double width = hv::Screen::mainSize().width;
    auto header = std::make_shared<hv::View>(hv::Rect(0, 0, width, 44));
    header->setBackgroundColor(hv::Color::white());
    auto title = std::make_shared<hv::Label>(hv::Rect(8, 10, width, 20));
    title->setText("相關政策宣導");
    title->setFont(hv::Font::boldSystemFontOfSize(16));
    title->setTextColor(hv::Color::rgb(51, 51, 51));
    auto line = std::make_shared<hv::View>(hv::Rect(8, 0, width - 16, 1));
    line->setBackgroundColor(hv::Color::lightGray());
    header->addSubview(title);
    header->addSubview(line);
    return header;
}

// Builds the remark with the link below it. The extra 20 must match heightForFooterInSection(), as
// it makes room for the link, which is 16 high.
hv::ViewPtr InsuranceScrollView::viewForFooterInSection(hv::TableView&, std::size_t section) {
    if (section != 0) return nullptr;
    const double width = hv::Screen::mainSize().width;
    auto footer = std::make_shared<hv::View>(hv::Rect(0, 0, width, remarkHeight_ + 20));
    auto note = std::make_shared<hv::TextView>();
    note->setFrame(hv::Rect(8, 0, width - 16, remarkHeight_ + 20));
    note->setText(remark_);
    note->setTextColor(hv::Color::gray());
    note->setFont(hv::Font::systemFontOfSize(11));
    note->setScrollEnabled(false);
    note->setEditable(false);
    footer->addSubview(note);

    // A new button is made on each call, so linkButton_ refers to the latest footer's link.
    linkButton_ = hv::Button::buttonWithType(hv::Button::Type::Custom);
    // 148 is the width of 140 plus a margin of 8, which lines the link up with the note's right
    // edge.
    linkButton_->setFrame(hv::Rect(width - 148, remarkHeight_, 140, 16));
    // Tests the same code as jumpToBrowser(), so the title and the page it opens agree.
    linkButton_->setTitle(std::string(tableViewTag_ == "F" ? kFundLinkTitle : kCardLinkTitle));
    linkButton_->titleLabel()->setFont(hv::Font::systemFontOfSize(11));
    linkButton_->setTitleColor(hv::Color::rgb(0, 0, 220));
    linkButton_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { jumpToBrowser(); }));
    footer->addSubview(linkButton_);
    return footer;
}

void InsuranceScrollView::didSelectRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    // The delegate is held weakly because the controller owns the pages; once it is gone a tap
    // does nothing. The path goes on unfiltered, and the receiver checks the section.
    if (auto delegate = insuranceDelegate_.lock()) delegate->pushToAnnounceDetail(tableViewTag_, path);
}

void InsuranceScrollView::jumpToBrowser() {
    hv::Application::shared().openURL(tableViewTag_ == "F" ? kFundSiteUrl : kCardStatusUrl);
}

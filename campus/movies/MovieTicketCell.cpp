/*
 * Draws one ticket sign-up as lines of a grey title and a value. The constructor makes the labels
 * and their fixed titles, setPersonalMovieRecord fills the values and hides what does not apply,
 * and layoutSubviews stacks the lines, reading those hidden flags. The film title and the remark
 * may wrap, so their heights are measured with the same font and inset that the labels use.
 */
#include "campus/movies/MovieTicketCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMetrics.h"

namespace {
// A given text makes a grey title label; without one the result is a value label in the default
// colour, to be filled later.
std::shared_ptr<hv::Label> ticketLabel(const char* text = nullptr) {
    auto label = std::make_shared<hv::Label>();
    label->setFont(hv::Font::systemFontOfSize(14));
    if (text) {
        label->setText(text);
        label->setTextColor(hv::Color::gray());
    }
    return label;
}
constexpr double kTicketLine = 24;
}  // namespace

MovieTicketCell::MovieTicketCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    formTitle_ = ticketLabel("單號：");
    personTitle_ = ticketLabel("報名人：");
    timeTitle_ = ticketLabel("觀影時間：");
    movieDurationTitleLabel = ticketLabel("片長：");
    filmTitle_ = ticketLabel("影片：");
    priceTitle_ = ticketLabel("金額：");
    extraInfoTitleLabel = ticketLabel("備註：");
    stateTitle_ = ticketLabel("狀態：");
    checkIDLabel = ticketLabel();
    signUpPersonLabel = ticketLabel();
    watchTimeLabel = ticketLabel();
    movieDurationLabel = ticketLabel();
    movieInfoLabel = ticketLabel();
    // Zero lifts the line limit. The film title needs it to wrap, as the remark does below.
    movieInfoLabel->setNumberOfLines(0);
    priceLabel = ticketLabel();
    extraInfoLabel = ticketLabel();
    extraInfoLabel->setNumberOfLines(0);
    hasPayedLabel = ticketLabel();
    for (const auto& view : {formTitle_, checkIDLabel, personTitle_, signUpPersonLabel, timeTitle_, watchTimeLabel,
                             movieDurationTitleLabel, movieDurationLabel, filmTitle_, movieInfoLabel, priceTitle_,
                             priceLabel, extraInfoTitleLabel, extraInfoLabel, stateTitle_, hasPayedLabel})
        contentView()->addSubview(view);
}

std::shared_ptr<MovieTicketCell> MovieTicketCell::myRecordMovieTVCWithTableView(hv::TableView& table) {
    // Null when nothing can be reused or when the row has another type; a new cell covers both
    // cases.
    auto cell = std::dynamic_pointer_cast<MovieTicketCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<MovieTicketCell>();
}

double MovieTicketCell::measure(const std::string& text) {
    // The text size repeats the 14 points set in ticketLabel, and the inset matches valueWidth in
    // layoutSubviews. Changing one alone would make measured heights differ from drawn ones.
    return hv::TextMetrics::sizeOfText(text, hv::Font::systemFontOfSize(14), hv::Screen::mainSize().width - kTextInset)
        .height;
}

double MovieTicketCell::heightFor(const MovieTicketRecord& record) {
    const double title = measure(record.movieInfo.recordTitle());
    const std::string& remark = record.movieInfo.remark;
    return remark.empty() ? title + 120 : title + 122 + measure(remark) + 6;
}

hv::Color MovieTicketCell::stateColour(const MovieTicketRecord& record) {
    return record.awaitingPayment() ? hv::Color::red() : hv::Color::black();
}

void MovieTicketCell::setPersonalMovieRecord(const MovieTicketRecord& record) {
    // A copy, so the record and its id can still be read from the row after the caller's record is
    // gone.
    record_ = record;
    const MovieOffer& film = record.movieInfo;
    checkIDLabel->setText(record.formNo);
    signUpPersonLabel->setText(record.empNo + "-" + record.empName);
    // A price that is missing or does not parse reaches this text as a default Money, since
    // MovieOffer::price() never fails.
    priceLabel->setText(record.total().tenths() + "元(" + film.price().tenths() + "元X" + record.movieNum + ")");
    hasPayedLabel->setText(record.stateText());
    // Set on each fill, because a reused row could otherwise keep the red of a record still
    // awaiting payment.
    hasPayedLabel->setTextColor(stateColour(record));

    const bool hasRemark = !film.remark.empty();
    extraInfoTitleLabel->setHidden(!hasRemark);
    extraInfoLabel->setHidden(!hasRemark);
    extraInfoLabel->setText(film.remark);
    // Carries the remark's measured height plus 16 over to layoutSubviews, which takes the 16 off
    // again.
    statusTop_ = hasRemark ? measure(film.remark) + 16 : 8;

    watchTimeLabel->setText(record.viewingTime());
    // The running time needs both a film that is not for the whole period and a length text;
    // otherwise title and value are hidden together.
    const bool showsLength = !film.wholePeriod() && !film.movieLength.empty();
    movieDurationTitleLabel->setHidden(!showsLength);
    movieDurationLabel->setHidden(!showsLength);
    movieDurationLabel->setText(showsLength ? film.movieLength + "分鐘" : std::string());
    movieInfoLabel->setText(film.recordTitle());
    // The hidden flags and text heights may have changed while the row's size has not, so a new
    // layout is requested explicitly.
    setNeedsLayout();
}

void MovieTicketCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    const double width = contentView()->bounds().width();
    const double valueWidth = width - kTextInset;
    double y = 8;
    // Places a pair at the current y and moves y below it. The title keeps one line's height while
    // the value may be taller; y is captured by reference, so the order of the calls is the order
    // on screen.
    auto line = [&](const std::shared_ptr<hv::Label>& title, const std::shared_ptr<hv::Label>& value, double height) {
        title->setFrame(hv::Rect(10, y, 75, kTicketLine));
        value->setFrame(hv::Rect(85, y, valueWidth, height));
        y += height + 4;
    };
    line(formTitle_, checkIDLabel, kTicketLine);
    line(personTitle_, signUpPersonLabel, kTicketLine);
    // The running time shares the viewing time's line.
    const double timeWidth = movieDurationLabel->isHidden() ? valueWidth : valueWidth / 2;
    timeTitle_->setFrame(hv::Rect(10, y, 75, kTicketLine));
    watchTimeLabel->setFrame(hv::Rect(85, y, timeWidth, kTicketLine));
    movieDurationTitleLabel->setFrame(hv::Rect(85 + timeWidth, y, 45, kTicketLine));
    movieDurationLabel->setFrame(hv::Rect(130 + timeWidth, y, timeWidth - 45, kTicketLine));
    y += kTicketLine + 4;
    // A title measuring 17 still gets the full 24-point line, while one measuring 51 gets 51 and
    // pushes the lines below it down.
    line(filmTitle_, movieInfoLabel, std::max(kTicketLine, measure(movieInfoLabel->text())));
    line(priceTitle_, priceLabel, kTicketLine);
    // For a remark 34 points high statusTop_ is 50, and 50 - 16 gives the 34 back. When the remark
    // is hidden the line is skipped and y does not move, so the state follows the price directly.
    if (!extraInfoLabel->isHidden()) line(extraInfoTitleLabel, extraInfoLabel, statusTop_ - 16);
    line(stateTitle_, hasPayedLabel, kTicketLine);
}

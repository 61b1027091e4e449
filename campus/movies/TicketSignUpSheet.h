#pragma once
#include <memory>
#include <optional>
#include <string>

#include "campus/movies/MovieOffer.h"
#include "core/Money.h"
#include "platform/foundation/Json.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace hv {
class Button;
class Label;
struct HttpError;
}  // namespace hv
class PickerSheet;

// What the sheet tells the movie list.
class TicketSignUpSheetDelegate {
public:
    virtual ~TicketSignUpSheetDelegate() = default;
    // "取消": the sheet goes.
    virtual void backToMovieInfoView() {}
    // The server took the sign-up.
    virtual void pushToMyRecordTVC() {}
};

// The sign-up sheet of one film: the film, the day (not for films whose tickets cover
// the whole showing period), the number of tickets with minus and plus, unit price and
// total, and the employee's department, which comes with the employee's HR record.
// Tickets are paid later at the unit's assistant; the sheet only files the sign-up.
class TicketSignUpSheet : public hv::View, public hv::TextFieldDelegate {
public:
    static constexpr double kHeight = 276;
    static constexpr int kMaxTickets = 99;
    static constexpr const char* kSignUpPath = "hr_nau/MoviesApply_insertUserMovieInfo.action";
    static constexpr const char* kEmployeePath = "hr/personalApply_queryPersonalInfo.action";
    static constexpr const char* kTooMany = "最多報名99張票";
    static constexpr const char* kNoDay = "請選擇日期";
    // How far the sheet rises while the day or the count is edited.
    static constexpr double kDayLift = 60, kCountLift = 120;

    static std::shared_ptr<TicketSignUpSheet> make(double width);
    const char* kind() const override { return "TicketSignUpSheet"; }

    void setDelegate(std::weak_ptr<TicketSignUpSheetDelegate> delegate) { delegate_ = std::move(delegate); }
    // Where the sheet rests inside its overlay; it rises from there while editing.
    void setRestY(double y);

    // A new film: one ticket, its price, an empty day.
    void setPayMovieInfo(const MovieOffer& offer);
    const std::optional<MovieOffer>& payMovieInfo() const { return offer_; }
    // Asks for the employee's HR record (the department shown and sent).
    void queryPersonalInfo();

    void minusAction();
    void addAction();
    void submitEvent();
    // The "userMovies" object of the sign-up.
    hv::Json formData() const;
    // The number of tickets as typed (0 when it does not read).
    int count() const;
    Money total() const;
    bool isEditingAField() const;
    // The day field's picker (its keyboard while the day is edited).
    const std::shared_ptr<PickerSheet>& dayPicker() const { return picker_; }

    // hv::TextFieldDelegate
    bool textFieldShouldBeginEditing(hv::TextField& field) override;
    void textFieldDidEndEditing(hv::TextField& field) override;
    bool shouldChangeCharactersInRange(hv::TextField& field, hv::Range range, const std::string& replacement) override;

    std::shared_ptr<hv::Label> movieNameLabel, movieTimeLabel, priceLabel, totalPriceLabel;
    std::shared_ptr<hv::TextField> movieTimeField, amountLabel, orgField;
    std::shared_ptr<hv::Button> minusBtn, addBtn, submitBtn, cancelBtn;

    TicketSignUpSheet() = default;

private:
    void build(double width);
    void setCount(int count);
    void slide(double lift, double seconds);
    void employeeArrived(const hv::Json& answer);
    void employeeFailed(const hv::HttpError& error);
    void send();
    void signedUp(const hv::Json& answer);
    void signUpFailed(const hv::HttpError& error);

    std::weak_ptr<TicketSignUpSheetDelegate> delegate_;
    std::optional<MovieOffer> offer_;
    std::optional<hv::Json> employee_;  // HR's "emp" record
    bool employeeAsked_ = false;
    bool submitAfterEmployee_ = false;
    std::shared_ptr<PickerSheet> picker_;
    std::shared_ptr<hv::Label> dayTitle_, countTitle_, priceTitle_, totalTitle_, orgTitle_;
    double restY_ = 0;
};

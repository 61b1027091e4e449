/*
 * Declares a form that serves both an existing application and a new one. Which of the two it is
 * depends on oneLoungeApply_ alone: hasRecord() reports whether it is set, and there are separate
 * hooks for filling the form from a record and for filling a new one. The choices narrow step by
 * step, since rooms are queried with an area type and beds with a room id. Each query has an
 * arrival method that takes the server's answer, and the lists are kept in the form as raw Json.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/TableColumnDesc.h"
#include "forms/views/ApplicationFormFrame.h"
#include "platform/foundation/Date.h"
#include "platform/ui/TextField.h"
#include "ui/forms/FieldMap.h"
#include "union/lounge/LoungeApplication.h"

// Forward declarations are enough because the header holds these types only through shared_ptr;
// code that works with the fields must include their headers.
class FormTextField;
namespace hv {
class Label;
}

// A lounge-bed application ("loungeApplyTVC" of "Party"): an area type from the code
// table, a room and a bed among those free, the first and last day of her period, photos;
// saved, then handed to sign-off.
class LoungeFormViewController : public ApplicationFormFrame, public hv::TextFieldDelegate {
public:
    static constexpr const char* kStoryboard = "Party";
    static constexpr const char* kIdentifier = "loungeApplyTVC";
    static constexpr const char* kSavePath = "party/womanZone_saveBedApply.action";
    static constexpr const char* kRoomsPath = "party/womanZone_queryAvailableRoomByAreaType.action";
    static constexpr const char* kBedsPath = "party/womanZone_queryAvailabelBedByRoomId.action";
    static constexpr const char* kAreaFirst = "請先填區域欄位";
    static constexpr const char* kRoomFirst = "請先填活動室欄位";
    static constexpr const char* kAreaFull = "目前該區域名額已滿，請試試其他區域！";
    static constexpr const char* kRoomFull = "目前該活動室已滿額，請試試其他活動室！";
    static constexpr const char* kStartAfterEnd = "開始時間不能大於結束時間";
    static constexpr const char* kEndBeforeStart = "結束時間不能小於開始時間";
    static constexpr const char* kSaved = "信息已保存";
    static constexpr const char* kNotice = "注:需上傳本人廠牌、關愛孕期/哺乳期標示牌照片";

    // Stores a copy, so the caller's application may go away afterwards, and makes hasRecord()
    // true. The list screen calls it while it sets up the form, the registered factory before it
    // returns one.
    void setOneLoungeApply(const LoungeApplication& apply) { oneLoungeApply_ = apply; }
    const std::optional<LoungeApplication>& oneLoungeApply() const { return oneLoungeApply_; }

    std::shared_ptr<FormTextField> areaTypeTF, roomTF, positionTF, startTimeTF, endTimeTF;
    std::shared_ptr<hv::Label> feeLabel;
    // Lends the form's own list by reference: a caller that needs it unchanged, or beyond the
    // form's life, must copy it.
    const hv::Json& rooms() const { return roomArr_; }
    const hv::Json& beds() const { return positionArr_; }
    // A new applicant's age: this year less her birth year; none without a readable birth date.
    std::optional<long long> newApplicantAge() const;

    bool textFieldShouldBeginEditing(hv::TextField& field) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

protected:
    Options options() const override;
    std::vector<std::shared_ptr<hv::TableViewCell>> fieldRows() override;
    bool hasRecord() const override { return oneLoungeApply_.has_value(); }
    void fillFromRecord() override;
    void fillNew() override;
    void startLookUps() override;
    bool isChanged() const override;
    bool mayChange() const override;
    void setFieldsEnabled(bool enabled) override;
    std::vector<FormFieldRule> completenessRules() const override;
    HandOver handOver() const override;
    std::optional<std::string> affixGroupNo() const override;
    double stateRowHeight() const override;
    std::string abandonTitle(Sender sender) const override;
    SaveRoad saveRoad() const override;
    hv::Json recordToSend() override;
    std::optional<std::string> department() const override { return std::nullopt; }
    bool recordSaved(const SavedRecord& saved) override;

private:
    void declareFields();
    void showOneButtonAlert(const std::string& text);
    void areaTypesArrived(const std::vector<TableColumnDesc>& entries);
    void areaTypesFailed(const hv::HttpError& error);
    void areaPicked(std::size_t row);
    void roomPicked(std::size_t row);
    void bedPicked(std::size_t row);
    bool dayPicked(hv::Date date, bool start);
    // The same flag is a parameter of roomsArrived(), so the purpose of a query can travel with it
    // to the handler of its answer.
    void queryRooms(const std::string& areaType, bool findStoredRoom);
    void roomsArrived(const hv::Json& answer, bool findStoredRoom);
    // Takes the id as Json and not as text, so a number or a string can be passed on in the type
    // it came in.
    void queryBeds(const hv::Json& roomId);
    void bedsArrived(const hv::Json& answer);
    void queryPersonalInfo();
    void personalInfoArrived(const hv::Json& answer);
    static std::vector<std::string> textsOf(const hv::Json& list, const char* key);

    // Empty means a new application; hasRecord() tests nothing else.
    std::optional<LoungeApplication> oneLoungeApply_;
    std::vector<TableColumnDesc> areaTypeArr_;
    // Both start as empty arrays and not as Json null, so rooms() and beds() give a list of size 0
    // before the first answer.
    hv::Json roomArr_ = hv::Json::array(), positionArr_ = hv::Json::array();
    std::optional<hv::Json> chosenBed_;
    std::string birthDate_;  // the applicant's "datBir"
    hv::Date loadedAt_;
    FieldMap<LoungeApplication> fields_;
    std::shared_ptr<hv::TableViewCell> costCell_, choiceCell_;
};

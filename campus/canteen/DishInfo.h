#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// One canteen dish. The week menu, its rows and the detail screen share one object
// per dish, so a praise given on one shows on the others.
struct DishInfo {
    std::optional<long long> dishInfoId;  // sent as "dishId"
    std::optional<long long> restaInfoId;
    std::string dishName;
    std::string material;
    std::optional<std::string> price;  // shown as the server writes it
    std::optional<double> weight;      // grams
    std::string affixGroupNo;
    std::string dishType;  // meal letters "A".."D", any number and order
    std::optional<long long> userPraiseId;  // the user's praise; above 0 when praised
    std::optional<long long> priseCount;
    std::string status;
    std::string isEnable;
    std::string creater;
    std::string createDate;  // a server date text
    std::string ownerDept;
    std::string modifyUser;
    std::string modifyDate;
    std::string restaName;
    std::optional<std::string> imgUrl;
    std::string smallImgUrl;
    std::string middleImgUrl;

    HV_RECORD(DishInfo, dishInfoId, restaInfoId, dishName, material, price, weight, affixGroupNo, dishType,
              userPraiseId, priseCount, status, isEnable, creater, createDate, ownerDept, modifyUser, modifyDate,
              restaName, imgUrl, smallImgUrl, middleImgUrl)

    // The meal names of `dishType` in its own order, single spaces between them.
    static std::string mealText(const std::string& dishType);
    std::string mealText() const { return mealText(dishType); }
    bool isPraised() const { return userPraiseId.value_or(0) > 0; }
    static const char* praiseImageName(bool praised) { return praised ? "link_zanB" : "link_zanG"; }
    long long praiseCount() const { return priseCount.value_or(0); }
    // Download addresses; empty when the dish has no such picture.
    std::string smallPictureUrl() const;
    std::string largePictureUrl() const;
    // "yyyy.MM.dd" of `createDate`; empty when it is missing.
    std::string createDay() const;
    // A praise the server accepted, and its withdrawal.
    void praised(long long praiseId);
    void withdrawn();
};

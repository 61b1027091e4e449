#pragma once
#include <cstddef>
#include <optional>
#include <string>

struct Insurance;
struct InsPayHistory;

// How an insurance page writes its figures: each insurance has its own number
// format, and some write an absent figure as empty text rather than zero.
namespace InsuranceFigures {

struct Texts {
    std::string base;      // contribution base
    std::string personal;  // personal account (the insured category on the fund page)
    std::string monthly;   // the employee's monthly payment
    std::string company;   // what the company bears
    std::optional<std::string> personalCaption;  // set where the page renames that row
};

Texts of(const std::string& code, const Insurance& insurance);
// "在保"/"不在保", followed by " 異常:<description>;" when an abnormality is recorded.
std::string stateText(const Insurance& insurance);
// One year's amount, written by the year's own insurance code; none for an unknown code.
std::optional<std::string> yearlyMoney(const InsPayHistory& year);
// The page's height for its layout tag, with P policies and H years; none for an
// unknown tag (the page keeps its height).
std::optional<double> viewHeight(int tag, std::size_t policies, std::size_t years);

}  // namespace InsuranceFigures

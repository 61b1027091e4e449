#pragma once

// What a person calls a date bar's picker, which serves no field: the year and month it
// picks, or the year alone.
inline const char* periodPickerName(bool months) { return months ? "年月" : "年份"; }

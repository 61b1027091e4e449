#include "core/records/HtmlDoc.h"

#include "core/DownloadAddress.h"

std::string HtmlDoc::fullSmallImgUrl() const { return DownloadAddress::of(smallImgUrl); }
std::string HtmlDoc::fullMiddleImgUrl() const { return DownloadAddress::of(middleImgUrl); }
std::string HtmlDoc::fullHtmlContentUrl() const { return DownloadAddress::of(htmlContentUrl); }

#include "core/WebPageLoader.h"

#include "platform/net/HttpClient.h"
#include "platform/net/HttpError.h"
#include "platform/net/HttpRequest.h"
#include "platform/ui/WebView.h"

void WebPageLoader::install() {
    hv::WebView::setLoader([](const std::string& url, auto done) {
        hv::HttpClient::shared().send(
            hv::HttpRequest::get(url), [done](const hv::HttpResponse& response) { done(response.body, {}); },
            [done](const hv::HttpError& error) { done(std::nullopt, error.description); });
    });
}

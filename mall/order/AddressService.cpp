/*
 * Funnels the address calls through send, which checks the login first and then posts to the given
 * path. The list call passes no body, while deleting and setting the default pass the address id
 * as "keyword".
 */
#include "mall/order/AddressService.h"

#include "core/AppDelegate.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "platform/ui/ViewController.h"

void AddressService::queryMyAllAddress(hv::ViewController& screen, Done done) {
    send(kListPath, nullptr, screen, std::move(done));
}

void AddressService::delAddress(const std::string& keyword, hv::ViewController& screen, Done done) {
    const hv::Json body{{"keyword", keyword}};
    send(kDeletePath, &body, screen, std::move(done));
}

void AddressService::modifyToDefault(const std::string& keyword, hv::ViewController& screen, Done done) {
    const hv::Json body{{"keyword", keyword}};
    send(kDefaultPath, &body, screen, std::move(done));
}

void AddressService::send(const char* path, const hv::Json* body, hv::ViewController& screen, Done done) {
    // On this path `done` is dropped without being called, so a caller must not wait for it to
    // finish its own state.
    if (!AppDelegate::shared().isLogined()) {
        Navigator::push(screen, "Mine", "Login");
        return;
    }
    ServerRequest request = ServerRequest::post(path);
    if (body) request.params(*body);
    request.loginOnExpiry().send(&screen, std::move(done));
}

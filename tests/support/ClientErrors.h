#pragma once
#include <gtest/gtest.h>
#include <httplib.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace hv::test {

// What the server library's client met when `result` holds no answer: its own error (the
// connection failed, a read or write failed) and the system's reason when its last socket
// call gave one (refused, reset, timed out, out of descriptors). A read that found the
// connection closed, or nothing within the client's read timeout, leaves none: the
// client's earlier calls leave `errno` set to what does not tell, so only a telling
// error is named. Call it straight after the request.
inline std::string clientError(const httplib::Result& result, int systemError = errno) {
    if (result) return "answered";
    std::string text = "no answer: " + httplib::to_string(result.error());
    switch (systemError) {
    case ECONNREFUSED: case ECONNRESET: case ECONNABORTED: case EPIPE: case ETIMEDOUT: case ENETUNREACH:
    case EHOSTUNREACH: case EADDRNOTAVAIL: case EADDRINUSE: case EMFILE: case ENFILE: case ENOBUFS: case ENOMEM:
        return text + " (" + std::strerror(systemError) + ")";
    default:
        return text + (result.error() == httplib::Error::Read
                           ? " (closed by the server, or nothing within the client's read timeout)"
                           : "");
    }
}

// For EXPECT_TRUE/ASSERT_TRUE: whether `result` holds an answer, and if not, why.
inline ::testing::AssertionResult answered(const httplib::Result& result) {
    const int systemError = errno;
    if (result) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << clientError(result, systemError);
}

// For a helper that hands back a value in place of an answer: true when `result` holds
// one; otherwise the test fails there, naming `request` and why.
inline bool answeredElseFail(const httplib::Result& result, const std::string& request) {
    const int systemError = errno;
    if (result) return true;
    ADD_FAILURE() << request << ": " << clientError(result, systemError);
    return false;
}

// The status and body of `result`, 0 and empty when it holds no answer: for a check on an
// answer the test has already asked for, so that a missing one fails it instead of ending
// the program.
inline int statusOf(const httplib::Result& result) { return result ? result->status : 0; }
inline std::string bodyOf(const httplib::Result& result) { return result ? result->body : std::string(); }

}  // namespace hv::test

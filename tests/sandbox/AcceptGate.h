#pragma once

namespace hv::test {

// The test program's accepts (the server's own and its library's) pass through here, so
// that a test can make some fail, as a busy system's may, or hold them back for a while;
// otherwise they are the system's.
class AcceptGate {
public:
    // The next `count` accepts fail, short of memory for a moment.
    static void failNext(int count);
    // The failures set with `failNext` that have not happened yet.
    static int failuresLeft();

    // While one lives, accepts wait: a connection made meanwhile is taken up only once the
    // hold ends, as its peer left it by then.
    class Hold {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };
};

}  // namespace hv::test

#pragma once
#include <string>

// Full addresses of files in the server's download folder: the application
// server's base URL joined with the download path and a record's relative path.
// The two bases are the app delegate's, read at each call, so a record built before
// the launch set them still yields full addresses once it has.
class DownloadAddress {
public:
    // baseUrlStr / baseDownLoadPathStr / relativePath, one slash at each joint and
    // no trailing slash; an empty path gives the download folder itself.
    static std::string of(const std::string& relativePath);
};

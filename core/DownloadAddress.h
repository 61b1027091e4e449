#pragma once
#include <string>

// Full addresses of files in the server's download folder: the application
// server's base URL joined with the download path and a record's relative path.
// The two bases are the app delegate's, read at each call, so a record built before
// the launch set them still yields full addresses once it has. Some lists give a
// file's full address already (the attachment lists' picture addresses): such an
// address is the file's as it stands, never joined onto the folder again.
class DownloadAddress {
public:
    // baseUrlStr / baseDownLoadPathStr / relativePath, one slash at each joint and
    // no trailing slash; an empty path gives the download folder itself; a full
    // address is returned as given.
    static std::string of(const std::string& relativePath);
    // The same on the server of `baseUrl` (the images' base URL, say).
    static std::string on(const std::string& baseUrl, const std::string& relativePath);
    // Whether `path` is a full http or https address.
    static bool isFull(const std::string& path);
};

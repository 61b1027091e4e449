#pragma once
#include <functional>
#include <string>

// Full addresses of files in the server's download folder: the application
// server's base URL joined with the download path and a record's relative path.
// The two bases are read at each call through the source that the app delegate
// installs at launch, so a record built before they are known still yields full
// addresses once they are.
class DownloadAddress {
public:
    using Source = std::function<std::string()>;
    // baseUrlStr: the server address with its context path ("http://host/vlhb/");
    // baseDownLoadPathStr: "resources/download/".
    static void setSource(Source baseUrlStr, Source baseDownLoadPathStr);

    // baseUrlStr / baseDownLoadPathStr / relativePath, one slash at each joint and
    // no trailing slash; an empty path gives the download folder itself.
    static std::string of(const std::string& relativePath);
};

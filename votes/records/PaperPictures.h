#pragma once
#include <string>

// Addresses of a paper's pictures and articles, which lie in the server's download
// folder under "qss/"; a thumbnail lies in a folder "m" beside its picture.
class PaperPictures {
public:
    // base URL + download path + "qss/" (ending in a slash).
    static std::string folderUrl();
    // The full-size picture of a relative path.
    static std::string fullUrl(const std::string& relativePath);
    // The thumbnail of a relative path ("a/b/c.jpg" -> "a/b/m/c.jpg"; "c.jpg" stays).
    static std::string thumbnailPath(const std::string& relativePath);
    static std::string thumbnailUrl(const std::string& relativePath);
};

#pragma once

// Lets the app's web views fetch their pages over HTTP (a GET through the shared
// client, never from a cache, so every load reaches the server). Installed at
// registration.
class WebPageLoader {
public:
    static void install();
};

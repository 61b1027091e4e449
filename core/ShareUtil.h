#pragma once

// Registers the app with the sharing kit once, at launch: the kit's key, the
// platforms it may offer (mail, SMS, WeChat, QQ), the platform libraries it drives
// and each platform's credentials, all from AppConfig. Without the kit's key nothing
// is registered; a platform whose credentials are absent is left out.
class ShareUtil {
public:
    static void share();
};

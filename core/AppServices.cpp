/*
 * Holds the process-wide hook table and writes the log line for empty entries.
 */
#include "core/AppServices.h"

#include "platform/core/Log.h"

AppServices& AppServices::shared() {
    static AppServices services;
    return services;
}

void AppServices::skipped(const char* what) { hv::Log::line(std::string("skipped: ") + what + " (not part of this build)"); }

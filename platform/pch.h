// The one precompiled header, built once and reused by every target: the standard
// library, the JSON header (the heaviest include of the tree), the test framework (with
// how JSON values, texts, geometry and times print in its failures) and the platform headers that most files
// include. Keep it to headers that rarely change: an edit here rebuilds everything.
#pragma once
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// Ahead of the framework's other headers, which print texts already.
#include "platform/testing/ValuePrinters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/RunLoop.h"
#include "platform/foundation/Json.h"
#include "platform/testing/JsonFailureText.h"
#include "platform/ui/View.h"

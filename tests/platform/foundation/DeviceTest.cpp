/*
 * Checks the device's identity and its settable system version. The vendor identifier lives in a
 * file below the app home, so each identifier test works in its own temporary home and, where
 * needed, tampers with that file between calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/Device.h"
#include "platform/foundation/Regex.h"
#include "tests/support/TempHome.h"

using namespace hv;

TEST(DeviceTest, VendorIdentifierIsAUuidKeptInTheAppHome) {
    test::TempHome home;
    const std::string id = Device::identifierForVendor();
    // This is the version 4 UUID form in capitals: the third group starts with 4 and the fourth
    // with 8, 9, A or B.
    EXPECT_TRUE(Regex("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$").matches(id)) << id;
    EXPECT_EQ(Device::identifierForVendor(), id);

    // A damaged file is replaced by a fresh identifier.
    std::ofstream(home / "Library/Preferences/identifierForVendor") << "not-a-uuid";
    const std::string fresh = Device::identifierForVendor();
    EXPECT_NE(fresh, id);
    EXPECT_EQ(Device::identifierForVendor(), fresh);

    // A second home yields another identifier, so the value belongs to the home and not to the
    // process.
    test::TempHome other;
    EXPECT_NE(Device::identifierForVendor(), fresh);
}

// A folder where the identifier's file should be must not give a new device at every start.
TEST(DeviceTest, VendorIdentifierStaysWhenItsFileIsBlocked) {
    test::TempHome home;
    std::filesystem::create_directories(home / "Library/Preferences/identifierForVendor");
    const std::string id = Device::identifierForVendor();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(Device::identifierForVendor(), id);
    EXPECT_TRUE(std::filesystem::is_directory(home / "Library/Preferences/identifierForVendor"));
}

TEST(DeviceTest, SystemVersionIsASetting) {
    EXPECT_EQ(Device::systemName(), "Linux");
    // The default can only be seen before the first setSystemVersion call, so these checks must
    // precede the loop.
    EXPECT_EQ(Device::systemVersion(), "9.0");
    EXPECT_EQ(Device::systemMajorVersion(), 9);
    // The major version is the leading number, or 0 when there is none.
    for (auto [text, major] : {std::pair{"10.3.1", 10}, {"8", 8}, {"7.1", 7}, {"", 0}, {"beta", 0}}) {
        Device::setSystemVersion(text);
        EXPECT_EQ(Device::systemVersion(), text);
        EXPECT_EQ(Device::systemMajorVersion(), major);
    }
}

TEST(DeviceTest, NameAndMacAddressHaveTheirForms) {
    EXPECT_FALSE(Device::name().empty());
    EXPECT_TRUE(Regex("^[0-9a-f]{2}(:[0-9a-f]{2}){5}$").matches(Device::macAddress())) << Device::macAddress();
}

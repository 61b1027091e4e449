/*
 * Runs the built program on a script that opens gallery widgets one after another, then searches
 * its combined output for the text each step should leave. A failed step shows up as a non-zero
 * exit status or a missing text.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "tests/support/TempHome.h"

namespace {

// A person walks through the widget gallery's pages of fields, bars, calendars and pickers in hv, against its sandbox.
TEST(GalleryPagesProgram, EachWidgetShowsAndAnswersTheDriver) {
    hv::test::TempHome home;
    auto file = home / "gallery-pages.txt";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the program reads it.
    std::ofstream(file) << "wait 4\nalert 否\n"
                           "gallery 月曆與周曆\ntap previous\ntap 12\ntap 周模式\nwait 1\nback\ntap 關閉\n"
                           "gallery 選擇器\ntap 選年月\npick 9 2 1\ntap 8\ntap 選周\npick 9 1 0\ntap 8\nback\ntap 關閉\n"
                           "gallery 鏈接文本\ntap www.campus.cn/menu\nback\ntap 關閉\n"
                           "gallery 標籤輸入框與文本框\ntap 檢查\nback\ntap 關閉\n"
                           "gallery 進度條\nback\ntap 關閉\ngallery 分段控件\ntap 產品處排行\nquit\n";
    // A walk-through's room: a run that does not end is stopped (status 124).
    std::string command = std::string("timeout -k 10 300 ") + HV_PROGRAM + " --logged-out --home " + home.path().string() + " --script " +
                          file.string() + " 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    int status = pclose(pipe);
    // The exit code is meaningful only if the shell ended normally, so this is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    // Each text may appear anywhere in the output; their order is not checked.
    for (const char* seen : {"一 二 三 四 五 六 日", "已選日期: ", "日曆高度: 165", "選擇結果: 2016年 3月",
                             "選擇結果: 2015年第51周", "打開鏈接: www.campus.cn/menu", "請輸入工號！", "經管結報中",
                             "選了第1項"})
        EXPECT_NE(out.find(seen), std::string::npos) << seen << "\n" << out;
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/MemoryReport.h"

namespace {

// A resource held by a static made before the report's first count (a shared material's texture)
// is freed at exit after the report's own statics would be; its count must still land.
struct HeldUntilExit {
    ~HeldUntilExit() {
        engine::MemoryReport::Add("held pixels", -(int64_t{1} << 20));
        std::fputs(engine::MemoryReport::Text().c_str(), stderr);
    }
};

void CountAndExit() {
    static HeldUntilExit held;
    engine::MemoryReport::Add("held pixels", int64_t{1} << 20);
    std::exit(0);
}

TEST(MemoryReportDeathTest, CountsFromStaticsFreedAtExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no count made before
    EXPECT_EXIT(CountAndExit(), testing::ExitedWithCode(0), "held pixels: peak 1\\.0 MB, now 0\\.0 MB");
}

}  // namespace

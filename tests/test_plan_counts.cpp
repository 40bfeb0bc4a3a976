// How often one call plans its symbol and records it, counted at the
// library's own internals: the link wraps the engine's planning of a block
// and the exports that draw and record, so that a call of them from any
// object of the library (or of this test) passes through a counter first.
// The registry's detection is counted where another object calls it: the
// exports' lookup of a block's row, and the type detection's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/prepare.h"
#include "quillmark.h"
#include "support/parameter_block.h"

namespace {

int plans = 0;
int detections = 0;
int drawings = 0;
int records = 0;

}  // namespace

// The wrapped names are the linker's: BarPlanParams is a C++ function, so
// its wrapper carries its mangled name (tests/CMakeLists.txt names it too).
extern "C" {
int __real__Z13BarPlanParamsPK9BarParamsPK12BarSymbologyP7BarPlan(const BarParams *params,
                                                                  const BarSymbology *row,
                                                                  BarPlan *plan);
int __wrap__Z13BarPlanParamsPK9BarParamsPK12BarSymbologyP7BarPlan(const BarParams *params,
                                                                  const BarSymbology *row,
                                                                  BarPlan *plan) {
    ++plans;
    return __real__Z13BarPlanParamsPK9BarParamsPK12BarSymbologyP7BarPlan(params, row, plan);
}

const BarSymbology *__real__Z13BarRowOfBlockPK9BarParams(const BarParams *params);
const BarSymbology *__wrap__Z13BarRowOfBlockPK9BarParams(const BarParams *params) {
    ++detections;
    return __real__Z13BarRowOfBlockPK9BarParams(params);
}

const BarSymbology *__real__Z18BarDetectSymbologyPKcji(const char *text, uint32_t mask,
                                                       int bAddCheck);
const BarSymbology *__wrap__Z18BarDetectSymbologyPKcji(const char *text, uint32_t mask,
                                                       int bAddCheck) {
    ++detections;
    return __real__Z18BarDetectSymbologyPKcji(text, mask, bAddCheck);
}

int WINAPI __real_BarToBarDC(BarDC *dc, const RECT *rect, BarParams *params);
int WINAPI __wrap_BarToBarDC(BarDC *dc, const RECT *rect, BarParams *params) {
    ++drawings;
    return __real_BarToBarDC(dc, rect, params);
}

BarSymbol *WINAPI __real_BarToSymbol(const BarParams *params, int height, int textHeight);
BarSymbol *WINAPI __wrap_BarToSymbol(const BarParams *params, int height, int textHeight) {
    ++records;
    return __real_BarToSymbol(params, height, textHeight);
}
}

namespace {

void ResetCounts() { plans = detections = drawings = records = 0; }

// One picture of each kind the layout takes its symbol for: at the
// standard's height (a probe, a text band and the picture's height), at a
// height given, with and without an add-on, raster and vector.
TEST(PlanCounts, OnePictureDetectsOnceAndMakesOnePlanAndNoRecording) {
    struct Case {
        const char *text;
        DWORD mask;
        DWORD format;
        int height;  // 0: the standard's
    };
    const Case cases[] = {
        {"4006381333931", BAR_EAN13, BAR_PICTURE_PNG, 0},
        {"4006381333931", BAR_EAN13, BAR_PICTURE_SVG, 0},
        {"4006381333931", BAR_EAN13, BAR_PICTURE_PNG, 2000},
        // Before the plan, this one detected its row 39 times.
        {"4006381333931 12", BAR_EAN13 | BAR_EAN2, BAR_PICTURE_SVG, 0},
        {"(01)09501101530003", BAR_EAN128, BAR_PICTURE_PNG, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " as " + std::to_string(c.format));
        BarParams params = qmtest::ParamsFor(c.text, c.mask);
        BarPictureOptions options;
        BarPictureDefaults(&options);
        options.dwFormat = c.format;
        options.nHeight = c.height;
        void *data = nullptr;
        size_t size = 0;
        ResetCounts();
        ASSERT_EQ(BarToPictureMemory(&data, &size, &options, &params), BAR_OK);
        EXPECT_GT(size, 0u);
        BarFreeMemory(data);
        EXPECT_EQ(plans, 1) << "plans made";
        EXPECT_EQ(detections, 1) << "rows detected";
        EXPECT_EQ(drawings, 0) << "drawings through a BarDC";
        EXPECT_EQ(records, 0) << "records made";
    }
}

// The record and the width plan once each, and record nothing through a
// surface of their own.
TEST(PlanCounts, TheRecordAndTheWidthPlanOnce) {
    BarParams params = qmtest::ParamsFor("4006381333931 12", BAR_EAN13 | BAR_EAN2);
    ResetCounts();
    BarSymbol *symbol = BarToSymbol(&params, 80, 10);
    ASSERT_NE(symbol, nullptr);
    BarSymbolFree(symbol);
    EXPECT_EQ(plans, 1);
    EXPECT_EQ(drawings, 0);
    ResetCounts();
    EXPECT_EQ(BarSymbolWidth(&params), 138);
    EXPECT_EQ(plans, 1);
}

}  // namespace

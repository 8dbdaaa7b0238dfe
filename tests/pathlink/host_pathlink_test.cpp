// The colour-path game on the desktop host from the start menu's button with fresh settings:
// the level chooser, the first-play guide drawn by drags, then pass 0 of the easy level played
// to its win with the end-of-pass pop-up. The same seed gives the same pictures, and the
// pictures show the roads where the drags drew them.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace {

// The colour of a design point (origin bottom left) as r, g, b; false when unreadable.
bool pixelAt(const std::string& png, int x, int yUp, int rgb[3]) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        const int y = cairo_image_surface_get_height(s) - 1 - yUp;
        cairo_surface_flush(s);
        uint32_t argb;
        memcpy(&argb, cairo_image_surface_get_data(s) + static_cast<size_t>(y) * cairo_image_surface_get_stride(s) + 4 * x, 4);
        rgb[0] = static_cast<int>(argb >> 16 & 0xFF);
        rgb[1] = static_cast<int>(argb >> 8 & 0xFF);
        rgb[2] = static_cast<int>(argb & 0xFF);
    }
    cairo_surface_destroy(s);
    return ok;
}

bool near(const int rgb[3], int r, int g, int b) {
    return std::abs(rgb[0] - r) < 24 && std::abs(rgb[1] - g) < 24 && std::abs(rgb[2] - b) < 24;
}

TEST(PathHost, FromTheStartMenuThroughTheGuideToTheWinOfPassZero) {
    support::TempDir dir("pathlink-host");
    const support::HostProcessResult first =
        support::playHostScript("tests/pathlink/host_pathlink.txt", "", 7, dir.path() + "a");
    if (support::ranWithoutJava(first)) GTEST_SKIP() << "the app closes at once without its Java part";
    ASSERT_EQ(first.status, 0) << first.output;
    const support::HostProcessResult second =
        support::playHostScript("tests/pathlink/host_pathlink.txt", "", 7, dir.path() + "b");
    ASSERT_EQ(second.status, 0) << second.output;
    for (const char* shot : {"levels", "guide_start", "guide_step1", "guide_done", "passes", "pass0_start", "pass0_end"}) {
        const std::string a = support::readWholeFile(dir.path() + "a/shots/" + shot + ".png");
        ASSERT_FALSE(a.empty()) << shot << "\n" << first.output;
        EXPECT_EQ(a, support::readWholeFile(dir.path() + "b/shots/" + shot + ".png")) << shot << " differs for one seed";
    }
    const struct {
        const char* shot;
        int x, y;
        int r, g, b;
        const char* what;
    } looks[] = {
        {"guide_step1", 360, 846, 0x44, 0x50, 0x6a, "the unmasked plates of the second colour in the guide"},
        {"guide_done", 499, 637, 0x1d, 0x6f, 0xd8, "the blue road down the fourth column"},
        {"guide_done", 221, 637, 0xf4, 0xc2, 0x0d, "the yellow road up the second column"},
        {"pass0_start", 40, 380, 0x3a, 0x41, 0x50, "an empty plate of pass 0's board"},
        {"pass0_end", 120, 640, 0x26, 0x46, 0x53, "the end-of-pass panel"},
    };
    for (const auto& l : looks) {
        int rgb[3] = {-1, -1, -1};
        ASSERT_TRUE(pixelAt(dir.path() + "a/shots/" + l.shot + ".png", l.x, l.y, rgb)) << l.shot;
        EXPECT_TRUE(near(rgb, l.r, l.g, l.b)) << l.what << ": " << rgb[0] << "," << rgb[1] << "," << rgb[2];
    }
}

}  // namespace

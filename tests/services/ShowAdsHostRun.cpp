// The desktop host against the fake services: the first start fetches the ad lists and pictures,
// the next start shows the start menu's show-ads button with the server's picture.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "remote_support.h"
#include "support/FakeHttpServer.h"
#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// A PNG of one colour.
std::string solidPng(int w, int h, double r, double g, double b) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string bytes;
    cairo_surface_write_to_png_stream(s, appendBytes, &bytes);
    cairo_surface_destroy(s);
    return bytes;
}

// A snapshot's pixel at a design point (origin bottom left) as 0xRRGGBB; -1 when unreadable.
long pixelAt(const std::string& png, int x, int yUp) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    long value = -1;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        const int y = cairo_image_surface_get_height(s) - 1 - yUp;
        cairo_surface_flush(s);
        uint32_t argb;
        std::memcpy(&argb, cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + 4 * x, 4);
        value = static_cast<long>(argb & 0xFFFFFF);
    }
    cairo_surface_destroy(s);
    return value;
}

TEST(ShowAdsHostRun, TheStartMenuShowsTheFakeServersPictureOnItsShowAdsButton) {
    support::FakeFramePeer timePeer;
    timePeer.SetHandler(support::TimeServiceHandler(support::ServerTime()));
    support::FakeFramePeer paramPeer;
    paramPeer.SetHandler(support::OnlineParamHandler({{{"JFConfig", "AdrJFConfig"}, "1=1"}}));
    auto files = std::make_shared<support::ServedFiles>();
    support::FakeHttpServer server(support::ServeFiles(files));
    files->put("/vyk/adsinfo1.txt",
               support::AdListText("1", "1", {{"http://page", "http://page", server.url("/pic/slot1.png")}}));
    files->put("/pic/slot1.png", solidPng(160, 100, 1, 0, 1));
    // The host's Java part names the channel "desktop"; these slots have nothing to show.
    for (int slot = 11; slot <= 18; ++slot)
        files->put("/vyk/adsconfig-android/" + std::to_string(slot) + "/adsinfo-desktop.txt", "version:0;");

    support::TempDir dir("show-ads-host");
    const std::string config = dir.write(
        "app.cfg", "time_server_ip=127.0.0.1\ntime_port=" + std::to_string(timePeer.Port()) +
                       "\nonline_param_host=127.0.0.1\nonline_param_port=" + std::to_string(paramPeer.Port()) +
                       "\nshare_server_url=" + server.url("") + "\nad_list_server_url=" + server.url("") +
                       "\nhost_address_base=http://127.0.0.1:" + std::to_string(support::ClosedLoopbackPort()) +
                       "/\n");
    const std::string work = dir.path() + "run";
    // Noon, so that no midnight wait comes first.
    const std::vector<std::string> extra = {"--config", config, "--clock",
                                            std::to_string(remotetest::utc(2024, 3, 10, 12))};

    const support::HostProcessResult first =
        support::playHostScript("tests/services/host_show_ads_refresh.txt", "", 7, work, extra);
    if (support::ranWithoutJava(first)) GTEST_SKIP() << "this build runs the host without the Java part";
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(pixelAt(work + "/shots/before.png", 250, 1180), 0xFF00FFL);
    EXPECT_EQ(support::readWholeFile(work + "/writable/moreadsupdatetime.txt"), "\r\nUpdateAdsTime=10\r\n");

    const support::HostProcessResult second = support::playHostScript("tests/services/host_show_ads.txt", "", 7, work, extra);
    ASSERT_EQ(second.status, 0) << second.output;
    // The button sits in the menu's third place from the right, after feedback and share.
    EXPECT_EQ(pixelAt(work + "/shots/menu.png", 250, 1180), 0xFF00FFL) << second.output;
    EXPECT_EQ(pixelAt(work + "/shots/menu.png", 250 + 70, 1180 + 40), 0xFF00FFL);
    // No more list request: they were stored today.
    size_t lists = 0;
    for (const auto& r : server.requests()) lists += r.target.rfind("/vyk/adsinfo1.txt", 0) == 0;
    EXPECT_EQ(lists, 1u);
}

}  // namespace

// Every fake service on free loopback ports at once, with data a person wants to see, and the
// app's config that points at them, so that the desktop host plays online (scripts/play --online):
//
//   fake_services --config FILE [--res DIR] [--seed N] [--computer-wait-ms N] [--near-end]
//
// The game server seats the player at a desk with three computer seats in whichever room is
// entered; the score service keeps a rank list and the gift code VYK2026GIFT; the remote
// configuration and time services answer; the app-list service names three apps whose icons,
// like the ad slot's picture, come from the picture server (pictures of DIR, the packaged
// resources). It prints "config FILE" once the file is written and runs until interrupted.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "support/FakeFramePeer.h"
#include "support/FakeGameServer.h"
#include "support/FakeHttpServer.h"
#include "support/FakeScoreServer.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The time service's record of the machine's clock, in UTC.
support::ServerTime timeNow() {
    const time_t now = time(nullptr);
    struct tm t;
    gmtime_r(&now, &t);
    support::ServerTime s;
    s.second = t.tm_sec;
    s.minute = t.tm_min;
    s.hour = t.tm_hour;
    s.day = t.tm_mday;
    s.month = t.tm_mon + 1;
    s.year = t.tm_year + 1900;
    s.weekday = t.tm_wday;
    s.yearDay = t.tm_yday + 1;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    std::string config, res = GAME_RES_ROOT;
    support::MatchSetup match;
    match.seed = static_cast<uint32_t>(time(nullptr));
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        if (key == "--near-end") {
            // Three planes of each colour home and the fourth a few cells short: a short match.
            match.preset = true;
            for (int c = 0; c < 4; ++c)
                for (int p = 0; p < 4; ++p) match.positions[c][p] = p < 3 ? 57 : static_cast<uint8_t>(47 + c);
            continue;
        }
        if (i + 1 >= argc) {
            std::cerr << key << " needs a value\n";
            return 2;
        }
        const std::string value = argv[++i];
        if (key == "--config")
            config = value;
        else if (key == "--res")
            res = value;
        else if (key == "--seed")
            match.seed = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        else if (key == "--computer-wait-ms")
            match.computerWaitMs = static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
        else {
            std::cerr << "unknown option " << key << "\n";
            return 2;
        }
    }
    if (config.empty()) {
        std::cerr << "usage: fake_services --config FILE [--res DIR] [--seed N] [--computer-wait-ms N] [--near-end]\n";
        return 2;
    }

    // The signals are waited for below, not delivered to a handler; the servers' threads inherit the mask.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    support::FakeGameServer game;
    game.SetRooms({{110, 12, 100}, {111, 8, 500}, {112, 3, 1000}, {113, 0, 0}});
    game.SetWealth({0, 5000, 20});
    game.SetMatch(match);

    support::FakeScoreServer score;
    score.SetRows({{2001, 98200, "Lanterne", 1}, {2002, 87650, "Mei", 2}, {2003, 80120, "Okonkwo", 3},
                   {2004, 66400, "Sofia", 4},    {2005, 51990, "Hiro", 5},  {2006, 40300, "Amira", 6},
                   {2007, 32870, "Jonas", 7},    {2008, 21450, "Priya", 8}});
    score.SetRankCounts(1200, 860, 40);
    score.SetGift("VYK2026GIFT", "0,gold=500");

    auto files = std::make_shared<support::ServedFiles>();
    support::FakeHttpServer pictures(support::ServeFiles(files));
    const char* const kIcons[] = {"PublicRes/pub/ico_video.png", "clik_addone/pub/click+1/btn_restart.png",
                                  "star_skins/en/ico_level_str.png"};
    for (int i = 0; i < 3; ++i) files->put("/icon/" + std::to_string(i) + ".png", readFile(res + "/" + kIcons[i]));
    files->put("/ad/slot1.png", readFile(res + "/" + kIcons[0]));
    files->put("/vyk/adsinfo1.txt",
               support::AdListText("1", "1", {{"http://127.0.0.1/", "http://127.0.0.1/", pictures.url("/ad/slot1.png")}}));

    support::FakeFramePeer appList;
    appList.SetHandler(support::AppListHandler(
        {{"Star Popper", "12M", "Pop blocks of one colour.", pictures.url("/icon/0.png"),
          "http://127.0.0.1/star"},
         {"Plus One", "3M", "Tap a tile to add one; three alike merge.", pictures.url("/icon/1.png"),
          "http://127.0.0.1/plus"},
         {"Hex Cover", "8M", "Cover the board with the hexagon pieces.", pictures.url("/icon/2.png"),
          "http://127.0.0.1/hex"}}));
    support::FakeFramePeer onlineParam;
    onlineParam.SetHandler(support::OnlineParamHandler({{{"JFConfig", "AdrJFConfig"}, "1=1"}}));
    support::FakeFramePeer timeService;
    timeService.SetHandler(support::TimeServiceHandler(timeNow()));

    if (!game.Listening()) {
        std::cerr << "the game server cannot listen\n";
        return 1;
    }
    const std::string web = pictures.url("");
    std::ofstream out(config);
    out << "# Written by fake_services: every service on this machine.\n"
        << "game_dispatcher_host=127.0.0.1\ngame_dispatcher_host_second=127.0.0.1\n"
        << "dispatcher_port=" << game.DispatcherPort() << "\n"
        << "score_host=127.0.0.1\nscore_port=" << score.Port() << "\n"
        << "app_list_host=127.0.0.1\napp_list_port=" << appList.Port() << "\n"
        << "online_param_host=127.0.0.1\nonline_param_port=" << onlineParam.Port() << "\n"
        << "time_server_ip=127.0.0.1\ntime_server_host=127.0.0.1\ntime_port=" << timeService.Port() << "\n"
        << "share_server_url=" << web << "\nad_list_server_url=" << web << "\nad_server_url=" << web << "\n"
        << "host_address_base=" << web << "/\n";
    out.close();
    if (!out) {
        std::cerr << "cannot write " << config << "\n";
        return 1;
    }
    std::cout << "config " << config << std::endl;
    int signal = 0;
    sigwait(&stop, &signal);
    return 0;
}

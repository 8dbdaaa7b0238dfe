// The fake game server as a program of its own, so that the desktop host can play against it:
//
//   fake_game_server --port 6200 [--game-port N] [--mask 0x5A3CC3A5] [--script FILE]
//                    [--user-id N] [--gold N] [--diamonds N]
//                    [--match ROOM] [--seed N] [--turn-timeout-ms N] [--computer-wait-ms N]
//                    [--near-end] [--drop-at-turn N --away-ms M]
//
// --port is the dispatcher's; point the host's config at it (game_dispatcher_host=127.0.0.1,
// dispatcher_port=...). Every decoded message is printed on standard output. A script file
// holds one rule a line, "<id> <what> [times]" with the id in hexadecimal and what one of
// silent, close, reset, garbage or refuse (the login refusal 0xB012); "state <room> <state>"
// sets the answer to the state query; "refuse-logins" refuses every login and "silent-all"
// makes the server answer nothing. With --match a room entry seats the client at a desk with
// three computer seats that plays whole matches (dice from --seed); --near-end starts every
// match close to its end (classic and Ludo: three planes of each colour home and the fourth a
// few cells short; fight: every plane on the ring near enemies); --drop-at-turn drops every link at that turn of each match and closes new ones for
// --away-ms, as a server that restarts. The program runs until interrupted.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>

#include "netlib/NetLibSettings.h"
#include "support/FakeGameServer.h"

namespace {

bool readScript(const std::string& path, support::FakeGameServer& server)
{
    std::ifstream in(path);
    if (!in) {
        std::cerr << "cannot read " << path << "\n";
        return false;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream words(line);
        std::string first, what;
        if (!(words >> first) || first[0] == '#')
            continue;
        if (first == "refuse-logins") {
            server.SetRefuseLogins(true);
            continue;
        }
        if (first == "silent-all") {
            server.SetSilent(true);
            continue;
        }
        if (first == "state") {
            int room = 0, state = 0;
            if (!(words >> room >> state)) {
                std::cerr << path << ":" << lineNo << ": state needs a room and a state\n";
                return false;
            }
            server.SetUserState(room, state);
            continue;
        }
        int times = -1;
        words >> what >> times;
        const unsigned long id = std::strtoul(first.c_str(), nullptr, 16);
        support::PeerAction action;
        if (what == "silent")
            action = support::PeerAction::Silence();
        else if (what == "close")
            action = support::PeerAction::CloseNow();
        else if (what == "reset")
            action = support::PeerAction::Garbage({}, support::PeerAction::Then::Reset);
        else if (what == "garbage")
            action = support::PeerAction::Garbage({0xFF, 0xFF, 0xFF, 0x7F}, support::PeerAction::Then::Hold);
        else if (what == "refuse")
            action = support::PeerAction::Reply(support::GamePayload(0xB012));
        else {
            std::cerr << path << ":" << lineNo << ": unknown rule '" << what << "'\n";
            return false;
        }
        server.Script(static_cast<uint16_t>(id), action, times);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    unsigned long port = 6200, gamePort = 0;
    uint32_t mask = GetNetLibSettings().scrambleMask;
    std::string script;
    support::GameAccount guest;
    support::GameWealth wealth;
    support::MatchSetup match;
    bool matchOn = false;
    for (int i = 1; i < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--near-end") {
            match.nearEnd = true;
            --i;
            continue;
        }
        if (i + 1 >= argc) {
            std::cerr << key << " needs a value\n";
            return 2;
        }
        const char* value = argv[i + 1];
        if (key == "--match") {
            matchOn = true;
            match.room = static_cast<int32_t>(std::strtol(value, nullptr, 10));
        } else if (key == "--seed")
            match.seed = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
        else if (key == "--turn-timeout-ms")
            match.turnTimeoutMs = static_cast<int>(std::strtol(value, nullptr, 10));
        else if (key == "--drop-at-turn")
            match.dropAtTurn = static_cast<int>(std::strtol(value, nullptr, 10));
        else if (key == "--away-ms")
            match.awayMs = static_cast<int>(std::strtol(value, nullptr, 10));
        else if (key == "--computer-wait-ms")
            match.computerWaitMs = static_cast<int>(std::strtol(value, nullptr, 10));
        else if (key == "--port")
            port = std::strtoul(value, nullptr, 10);
        else if (key == "--game-port")
            gamePort = std::strtoul(value, nullptr, 10);
        else if (key == "--mask")
            mask = static_cast<uint32_t>(std::strtoul(value, nullptr, 0));
        else if (key == "--script")
            script = value;
        else if (key == "--user-id")
            guest.userId = static_cast<int32_t>(std::strtol(value, nullptr, 10));
        else if (key == "--gold")
            wealth.gold = std::strtoll(value, nullptr, 10);
        else if (key == "--diamonds")
            wealth.diamonds = std::strtoll(value, nullptr, 10);
        else {
            std::cerr << "unknown option " << key << "\n";
            return 2;
        }
    }
    if (port > 65535 || gamePort > 65535) {
        std::cerr << "ports are 0 to 65535\n";
        return 2;
    }

    // The signals are waited for below, not delivered to a handler.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    support::FakeGameServer server(mask, static_cast<uint16_t>(port), static_cast<uint16_t>(gamePort));
    if (!server.Listening()) {
        std::cerr << "cannot listen on port " << port << "\n";
        return 1;
    }
    server.SetGuest(guest);
    server.SetWealth(wealth);
    if (matchOn)
        server.SetMatch(match);
    if (!script.empty() && !readScript(script, server))
        return 2;
    std::mutex out;
    server.SetLogSink([&out](const std::string& line) {
        std::lock_guard<std::mutex> guard(out);
        std::cout << line << std::endl;
    });
    std::cout << "dispatcher on 127.0.0.1:" << server.DispatcherPort() << ", game server on 127.0.0.1:"
              << server.GamePort() << std::endl;
    int signal = 0;
    sigwait(&stop, &signal);
    return 0;
}

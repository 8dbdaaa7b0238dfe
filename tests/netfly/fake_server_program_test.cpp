// The fake game server run as the program the desktop host plays against: it listens on the
// dispatcher port it is given, names its game server, follows its script and prints every
// message it decodes.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "netfly/NetFlyProtocol.h"
#include "netlib/VYKClient.h"
#include "support/FakeFramePeer.h"
#include "support/FakeServerProgram.h"
#include "support/TempDir.h"

namespace {

using namespace NetFlyProtocol;

}  // namespace

// Runs the server as a separate program and talks to it over real sockets. The banner gives the
// game port, the dispatcher must name the same one, and two logins on one link then meet the
// script's refusal and its end. The printed lines are read in step with the messages, one after
// each exchange, so skipping a read would shift those that follow.
TEST(FakeServerProgram, AnswersOnItsPortFollowsItsScriptAndPrintsWhatItDecodes) {
    support::TempDir dir;
    const std::string script = dir.path() + "rules.txt";
    // The unnamed stream closes at the end of this statement, so the whole script is on disk
    // before the program is started.
    std::ofstream(script) << "# refuse the first login only\n0xB010 refuse 1\n";
    const uint16_t port = support::ClosedLoopbackPort();
    support::FakeServerProgram program({"--port", std::to_string(port), "--script", script, "--user-id", "4242"});
    // Reading the banner first also makes sure that the program has got as far as announcing its
    // port before a client connects.
    const std::string banner = program.line();
    ASSERT_EQ(banner.find("dispatcher on 127.0.0.1:" + std::to_string(port)), 0u) << banner;
    // The dispatcher's address has a colon too, so the search runs from the end to find the game
    // port.
    const int gamePort = std::stoi(banner.substr(banner.rfind(':') + 1));

    VYKClient dispatcher("127.0.0.1", port);
    Bytes request = EncodeDispatcherRequest("com.quenzil.flychess");
    char* reply = nullptr;
    int n = 0;
    ASSERT_TRUE(dispatcher.SendAndRecv(reinterpret_cast<char*>(request.data()), static_cast<int>(request.size()),
                                       &reply, &n));
    std::unique_ptr<char[]> owned(reply);
    DispatcherReply where;
    ASSERT_TRUE(DecodeDispatcherReply(reinterpret_cast<const uint8_t*>(reply), n, &where));
    EXPECT_EQ(where.port, gamePort);
    EXPECT_EQ(program.line(), "dispatcher: 1010 dispatch package 'com.quenzil.flychess' app 11");

    VYKClient game("127.0.0.1", where.port);
    LoginFields fields;
    fields.deviceId = "dev-9";
    // The rule refuses one login: the first gets 0xB012, and the second, with the same fields on
    // the same link, is accepted.
    const uint16_t answers[] = {0xB012, MSG_LOGIN_OK};
    for (uint16_t expected : answers) {
        Bytes login = EncodeLogin(fields);
        Bytes payload = BuildPayload(MSG_LOGIN, login.data(), static_cast<int>(login.size()));
        ASSERT_TRUE(game.SendAllData(reinterpret_cast<char*>(payload.data()), static_cast<int>(payload.size())));
        char* frame = nullptr;
        int length = 0;
        ASSERT_GT(game.RecvAllData(&frame, &length, 3000), 0);
        // Owned inside the loop, so each pass frees its own frame.
        std::unique_ptr<char[]> framed(frame);
        uint16_t id = 0;
        ASSERT_TRUE(DecodeAppHeader(reinterpret_cast<const uint8_t*>(frame), length, &id));
        EXPECT_EQ(id, expected);
        // The refusal has no login result to decode. The accepted login must carry the user id
        // given on the command line.
        if (id == MSG_LOGIN_OK) {
            user_back back;
            ASSERT_TRUE(DecodeLoginResult(reinterpret_cast<const uint8_t*>(frame) + HEADER_SIZE, length - HEADER_SIZE,
                                          &back));
            EXPECT_EQ(back.userId, 4242);
        }
        // Read on both passes, as the refused login is printed just like the accepted one.
        EXPECT_NE(program.line().find("game: B010 login app 11 kind 3 type 0"), std::string::npos);
    }
}

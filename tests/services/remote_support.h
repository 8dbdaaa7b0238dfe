/*
 * Points the time and online-parameter services at fake peers on this machine for the length of
 * one test and puts the old settings back afterwards. SetUp keeps copies of four process-wide
 * settings, installs changed ones and fixes the clock; TearDown undoes both. A derived fixture
 * that overrides either method has to call the base one too, or its tests run with the wrong
 * addresses or leave them behind. The file helpers work in the writable folder of the fixture's
 * engine driver.
 */
#pragma once
// Shared set-up of the remote-configuration tests: a fresh engine with its own writable folder, a
// test clock, and the time and online-parameter services on fake peers at loopback.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

#include "common/PUB_Time.h"
#include "engine/FileUtils.h"
#include "engine/testing/TestDriver.h"
#include "netlib/HostLookupSettings.h"
#include "netlib/NetLibSettings.h"
#include "netlib/ServiceHostSettings.h"
#include "services/RemoteConfigSettings.h"
#include "services/VykCommonParamGet.h"
#include "support/FakeFramePeer.h"

namespace remotetest {

// Seconds since the epoch of a UTC date (the test programs run with TZ=UTC).
inline time_t utc(int year, int month, int day, int hour, int minute = 0, int second = 0) {
    struct tm t = {};
    // struct tm counts years from 1900 and months from 0: utc(2024, 3, 10, 12) stores 124 and 2,
    // and timegm reads the fields as UTC whatever the time zone.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return timegm(&t);
}

// GoogleTest builds a new object for each test, so two tests do not share a driver, a peer or a
// port.
class RemoteTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedNet = GetNetLibSettings();
        savedHosts = GetServiceHostSettings();
        savedRemote = GetRemoteConfigSettings();
        savedLookup = GetHostLookupSettings();
        timePeer.SetHandler(support::TimeServiceHandler(support::ServerTime()));
        paramPeer.SetHandler(support::OnlineParamHandler({}));
        NetLibSettings net = savedNet;
        net.timePort = timePeer.Port();
        net.onlineParamPort = paramPeer.Port();
        net.connectTimeoutMs = 2000;
        net.replyTimeoutMs = 2000;
        net.payloadTimeoutMs = 2000;
        SetNetLibSettings(net);
        ServiceHostSettings hosts = savedHosts;
        hosts.onlineParamHost = "127.0.0.1";
        SetServiceHostSettings(hosts);
        RemoteConfigSettings remote = savedRemote;
        remote.timeServerIp = "127.0.0.1";
        remote.timeServerHost.clear();
        // Nothing listens there: every HTTP request fails at once.
        remote.shareServerUrl = "http://127.0.0.1:" + std::to_string(support::ClosedLoopbackPort());
        remote.adListServerUrl = remote.shareServerUrl;
        SetRemoteConfigSettings(remote);
        HostLookupSettings lookup = savedLookup;
        lookup.waitForFileMs = 20;
        SetHostLookupSettings(lookup);
        PUB_SetTestClock(utc(2024, 3, 10, 12));
    }
    void TearDown() override {
        PUB_ClearTestClock();
        SetNetLibSettings(savedNet);
        SetServiceHostSettings(savedHosts);
        SetRemoteConfigSettings(savedRemote);
        SetHostLookupSettings(savedLookup);
    }

    std::string writable() const { return driver.writablePath(); }
    // A missing file also reads as an empty string; use fileExists where the difference matters.
    std::string readFile(const std::string& name) const {
        std::ifstream in(writable() + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Replaces any earlier content. The temporary stream closes at the end of the statement, so
    // the file is complete when the method returns.
    void writeFile(const std::string& name, const std::string& content) const {
        std::ofstream(writable() + name, std::ios::binary | std::ios::trunc) << content;
    }
    bool fileExists(const std::string& name) const { return std::ifstream(writable() + name).good(); }

    engine::testing::TestDriver driver;
    support::FakeFramePeer timePeer;
    support::FakeFramePeer paramPeer;
    NetLibSettings savedNet;
    ServiceHostSettings savedHosts;
    RemoteConfigSettings savedRemote;
    HostLookupSettings savedLookup;
};

}  // namespace remotetest

// The rating rules read from the online-parameter service ("GooCommentSet"), through the rating
// job, with the input as the value the service answers.
#include <vector>

#include "FuzzSupport.h"
#include "common/QuenzilCommon.h"
#include "netlib/NetLibSettings.h"
#include "netlib/ServiceHostSettings.h"
#include "shell/VykReputation.h"

FUZZ_TARGET {
    fuzz::SetUp();
    fuzz::InputPeer& peer = fuzz::InputPeer::Get();
    static bool ready = false;
    if (!ready) {
        ready = true;
        g_IsGoogleApp = true;
        VYK_SetUserArea("US area");
        ServiceHostSettings hosts = GetServiceHostSettings();
        hosts.onlineParamHost = "127.0.0.1";
        SetServiceHostSettings(hosts);
        NetLibSettings net = GetNetLibSettings();
        net.onlineParamPort = peer.Port();
        SetNetLibSettings(net);
    }
    // One frame: the service's head (0, 1, kind 0x1001) and the text.
    std::vector<uint8_t> reply = {1, 0, 1, 0x01, 0x10};
    reply.insert(reply.end(), data, data + size);
    peer.Set(reply.data(), reply.size());
    VYK_ReputationConfigJob();
    return 0;
}

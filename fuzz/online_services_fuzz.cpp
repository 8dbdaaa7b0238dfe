// Replies of the online-parameter and app-list services, from a peer that sends the input.
#include "FuzzSupport.h"
#include "netlib/NetLibSettings.h"
#include "netlib/ServiceHostSettings.h"
#include "netlib/VykAppList.h"
#include "netlib/VykOnlineParam.h"

FUZZ_TARGET {
    fuzz::SetUp();
    fuzz::InputPeer& peer = fuzz::InputPeer::Get();
    static bool ready = false;
    if (!ready) {
        // The settings are process-wide, so pointing them at the peer once is enough; the peer
        // must exist by then to have a port.
        ready = true;
        ServiceHostSettings hosts = GetServiceHostSettings();
        hosts.appListHost = "127.0.0.1";
        SetServiceHostSettings(hosts);
        NetLibSettings net = GetNetLibSettings();
        // GetAppInfo is given no address and is led to the peer by these settings, while
        // GetOnlineParamValue3 takes host and port as arguments.
        net.appListPort = peer.Port();
        SetNetLibSettings(net);
    }
    peer.Set(data, size);
    char value[256];
    GetOnlineParamValue3("group", "name", value, sizeof value, "127.0.0.1", peer.Port());
    AppInfoList apps;
    GetAppInfo(apps, "com.example.game", "channel");
    ReleaseAppList(apps);
    return 0;
}

/*
 * Fetches a text value for a group and name in three layers, each supplying what the one below
 * needs. GetOnlineParamValue adds the package name as the group, GetOnlineParamValue2 adds the
 * server's address and port, and GetOnlineParamValue3 sends a fixed-size request and copies the
 * value out of the reply. A 0 from any layer passes straight up.
 */
#include "netlib/VykOnlineParam.h"

#include <cstring>
#include <memory>
#include <string>

#include "common/QuenzilCommon.h"
#include "netlib/NetLibSettings.h"
#include "netlib/SWL_Gethostbyname.h"
#include "netlib/ServiceHostSettings.h"
#include "netlib/VYKClient.h"
#include "netlib/VykServiceHead.h"

namespace {

constexpr uint16_t kKindRequest = 1;
constexpr int kKindReply = 0x1001;

#pragma pack(push, 1)
// Sent byte for byte, so field order and sizes are the wire format: 4 + 64 + 128 = 196.
struct OnlineParamRequest {
    VykServiceHead head;
    char group[64];
    char name[128];
};
#pragma pack(pop)
static_assert(sizeof(OnlineParamRequest) == 196, "online-parameter request is 196 bytes");

}  // namespace

int GetOnlineParamValue3(const char* group, const char* name, char* out, size_t outSize, const char* host,
                         unsigned short port)
{
    // Refusing size 0 also keeps outSize - 1 below from wrapping.
    if (!out || outSize == 0 || !host)
        return 0;
    OnlineParamRequest request;
    // Clears the unused tails of the fields too, so that no stray memory is sent.
    std::memset(&request, 0, sizeof request);
    request.head = MakeServiceHead(kKindRequest);
    PutServiceText(request.group, sizeof request.group, group);
    PutServiceText(request.name, sizeof request.name, name);
    char wire[sizeof request];
    std::memcpy(wire, &request, sizeof request);

    VYKClient client(host, port);
    char* replyData = nullptr;
    int length = 0;
    if (!client.SendAndRecv(wire, static_cast<int>(sizeof wire), &replyData, &length))
        return 0;
    // Owned before the kind is checked, so each later return frees the reply.
    std::unique_ptr<char[]> reply(replyData);
    if (ServiceReplyKind(reply.get(), length) != kKindReply)
        return 0;

    // The value runs from offset 4 to its zero or to the end of the reply, whichever comes
    // first, and is cut to the caller's buffer: the server decides how long it is.
    const char* value = reply.get() + sizeof(VykServiceHead);
    // A reply of exactly 4 bytes leaves 0 available and gives an empty value.
    size_t available = static_cast<size_t>(length) - sizeof(VykServiceHead);
    const void* zero = std::memchr(value, '\0', available);
    // With outSize 8, the value "enabled-all" has n = 11, is cut to 7 and arrives as "enabled".
    size_t n = zero ? static_cast<size_t>(static_cast<const char*>(zero) - value) : available;
    if (n > outSize - 1)
        n = outSize - 1;
    std::memcpy(out, value, n);
    out[n] = '\0';
    return 1;
}

int GetOnlineParamValue2(const char* group, const char* name, char* out, size_t outSize)
{
    ServiceHostSettings hosts = GetServiceHostSettings();
    // Room for the longest dotted IPv4 text, 15 characters, and its zero.
    char address[16] = {};
    if (SWL_Gethostbyname4(hosts.onlineParamHost.c_str(), address) != 0)
        return 0;
    return GetOnlineParamValue3(group, name, out, outSize, address, GetNetLibSettings().onlineParamPort);
}

int GetOnlineParamValue(const char* name, char* out, size_t outSize)
{
    std::string package = quenzil::common::getAppPkgName();
    return GetOnlineParamValue2(package.c_str(), name, out, outSize);
}

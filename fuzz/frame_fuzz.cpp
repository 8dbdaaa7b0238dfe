// The framed, scrambled client's receive path against a peer that sends the input.
#include <memory>

#include "FuzzSupport.h"
#include "netlib/VYKClient.h"

FUZZ_TARGET {
    fuzz::SetUp();
    fuzz::InputPeer& peer = fuzz::InputPeer::Get();
    peer.Set(data, size);
    VYKClient client("127.0.0.1", peer.Port());
    char request[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    char* reply = nullptr;
    int length = 0;
    if (client.SendAndRecv(request, sizeof request, &reply, &length)) delete[] reply;
    return 0;
}

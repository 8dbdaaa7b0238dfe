#pragma once
// The online-parameter service: a text value for a (group, name) pair, by which the app's
// remote switches are read. One synchronous exchange on a new connection; run it on a
// worker thread (it blocks for the host lookup plus the connect and reply time-outs).
#include <cstddef>

// Asks (host, port). On a reply of kind 0x1001 copies its value into out, cut to outSize
// bytes with the zero, and returns 1; otherwise 0 with out untouched. A group or name
// longer than its field (63, 127 characters) is cut.
int GetOnlineParamValue3(const char* group, const char* name, char* out, size_t outSize, const char* host,
                         unsigned short port);
// Asks the online-parameter server (host and port from the settings), its address found
// with the host lookup; 0 when the lookup fails.
int GetOnlineParamValue2(const char* group, const char* name, char* out, size_t outSize);
// GetOnlineParamValue2 with the app's package name as the group.
int GetOnlineParamValue(const char* name, char* out, size_t outSize);

#pragma once
// The result of one request; it owns the request. `succeed` is true whenever a status
// line came back (404 and 500 included: callers look at `code`); `code` is -1 when the
// connection or the transfer failed, with the reason in `errorText`.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "netlib/CVykHttpRequest.h"

class CVykHttpResponse {
public:
    explicit CVykHttpResponse(std::unique_ptr<CVykHttpRequest> request);
    virtual ~CVykHttpResponse();
    CVykHttpResponse(const CVykHttpResponse&) = delete;
    CVykHttpResponse& operator=(const CVykHttpResponse&) = delete;

    std::unique_ptr<CVykHttpRequest> request;
    bool succeed;
    std::vector<char> body;
    // The response's header lines as text.
    std::vector<char> headerData;
    int32_t code;
    std::string errorText;
    std::string spareText;
    // The "set-cookie" header, zero-terminated, or null.
    std::unique_ptr<char[]> setCookie;
};

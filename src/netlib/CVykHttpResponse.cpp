/*
 * Takes over the request and starts as not succeeded, code 0.
 */
#include "netlib/CVykHttpResponse.h"

#include <utility>

CVykHttpResponse::CVykHttpResponse(std::unique_ptr<CVykHttpRequest> request_)
    : request(std::move(request_)), succeed(false), code(0)
{
}

CVykHttpResponse::~CVykHttpResponse() = default;

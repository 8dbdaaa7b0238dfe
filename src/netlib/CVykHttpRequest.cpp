/*
 * Gives a request its starting values; texts and lists start empty.
 */
#include "netlib/CVykHttpRequest.h"

CVykHttpRequest::CVykHttpRequest() : type(1), userData(nullptr) {}

CVykHttpRequest::~CVykHttpRequest() = default;

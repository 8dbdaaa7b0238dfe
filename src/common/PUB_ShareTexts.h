#pragma once
// The share text and share address of a share kind, as the app's user-data store keeps them
// from the share configuration; "" when it has none.
#include <string>

std::string PUB_VykShareContent(int n);
std::string PUB_VykShareUrl(int n);

#pragma once
// The words of the points-for-diamonds exchange and its note, from "wuq_soh_ads.xml".
#include <string>

namespace ns_soh_ads {

extern std::string LT_ADS_POINTS;
extern std::string LT_ADS_POINTS2;
extern std::string LT_DIAMOND;
extern std::string LT_EXCHANGE_SUCCESS;
extern std::string LT_POINTS_NOTE1;
extern std::string LT_POINTS_NOTE2;

// Reloads the six texts (the start menu calls it).
void soh_ads_init();

}  // namespace ns_soh_ads

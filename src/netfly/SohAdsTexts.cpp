/*
 * Fills six global strings from an XML table; they stay empty until soh_ads_init has run.
 */
#include "netfly/SohAdsTexts.h"

#include "shell/XMLFileUnit.h"

namespace ns_soh_ads {

std::string LT_ADS_POINTS;
std::string LT_ADS_POINTS2;
std::string LT_DIAMOND;
std::string LT_EXCHANGE_SUCCESS;
std::string LT_POINTS_NOTE1;
std::string LT_POINTS_NOTE2;

void soh_ads_init() {
    XMLFileUnit table;
    table.init("wuq_soh_ads.xml");
    const struct {
        const char* key;
        std::string* text;
    } texts[] = {
        {"LT_ADS_POINTS", &LT_ADS_POINTS},         {"LT_ADS_POINTS2", &LT_ADS_POINTS2},
        {"LT_DIAMOND", &LT_DIAMOND},               {"LT_EXCHANGE_SUCCESS", &LT_EXCHANGE_SUCCESS},
        {"LT_POINTS_NOTE1", &LT_POINTS_NOTE1},     {"LT_POINTS_NOTE2", &LT_POINTS_NOTE2},
    };
    // Each call overwrites the strings in place, so pointers to them stay valid, but widgets
    // already given a text keep the old one.
    for (const auto& t : texts) *t.text = table.getStringByKey(t.key);
}

}  // namespace ns_soh_ads

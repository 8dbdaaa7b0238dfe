/*
 * Stateless arithmetic on pass numbers for the chooser's pages, boxes and grid.
 */
#include "hexcover/QorvexPassRules.h"

int QorvexPassRules::clampPage(int page, int pages) {
    if (page >= pages) page = pages - 1;
    // With no pages the line above gives -1, which becomes 0 here.
    return page < 0 ? 0 : page;
}

QorvexPassRules::Face QorvexPassRules::faceOf(int pass, int unlocked) {
    if (pass < unlocked) return Face::Won;
    return pass == unlocked ? Face::Open : Face::Locked;
}

int QorvexPassRules::boxAward(int k) {
    if (k <= 0 || k % 4 != 0) return 0;
    // Pass 32 is 12th on its page: 2 hints.
    const int onPage = k % kPassesPerPage;
    if (onPage == 0) return 5;
    return onPage == 12 || onPage == 16 ? 2 : 1;
}

float QorvexPassRules::passX(int pass) { return static_cast<float>(((pass % kPassesPerPage) % 4) * 145) + 142.5f; }

float QorvexPassRules::passY(int pass) { return static_cast<float>((5 - (pass % kPassesPerPage) / 4) * 165 + 200); }

package com.quenzil.ad;

import standin.Record;

/** The app's ads. */
public final class AdsManager {
    private AdsManager() {}

    /** Opens the maker's page behind the publisher logo. */
    public static void openPubLogoUrl() {
        Record.add("AdsManager", "openPubLogoUrl");
    }
}

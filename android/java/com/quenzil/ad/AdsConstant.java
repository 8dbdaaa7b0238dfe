package com.quenzil.ad;

import standin.Config;

/** Constants of the ads part (configuration "privacyPolicyUrl"). */
public final class AdsConstant {
    private AdsConstant() {}

    public static String PrivacyPolicyUrl = Config.get("privacyPolicyUrl");
}

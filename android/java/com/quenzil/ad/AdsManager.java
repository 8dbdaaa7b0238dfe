package com.quenzil.ad;

import com.quenzil.game.UserGameHelper;
import standin.Config;
import standin.Record;

/** The app's ads: banner, interstitials and rewarded videos. */
public final class AdsManager {
    private AdsManager() {}

    /** Opens the maker's page behind the publisher logo. */
    public static void openPubLogoUrl() {
        Record.add("AdsManager", "openPubLogoUrl");
    }

    public static void showBannerStatic(int position) {
        Record.add("AdsManager", "showBannerStatic", position);
    }

    public static void hideBannerStatic() {
        Record.add("AdsManager", "hideBannerStatic");
    }

    public static void showInterstitialStatic() {
        Record.add("AdsManager", "showInterstitialStatic");
    }

    public static void closeInterstitialStatic() {
        Record.add("AdsManager", "closeInterstitialStatic");
    }

    /** Configuration "videoReady": a rewarded video is loaded. */
    public static boolean isVideoReadyStatic() {
        Record.add("AdsManager", "isVideoReadyStatic");
        return Config.getBool("videoReady", false);
    }

    /** Configuration "showVideo": the app offers video buttons at all. */
    public static boolean isShowVideoStatic() {
        Record.add("AdsManager", "isShowVideoStatic");
        return Config.getBool("showVideo", true);
    }

    /**
     * Plays a rewarded video of the kind. With a result under "videoResult" the video is watched
     * to its end and the result reported, as the app does when the video closes; without one it
     * never ends.
     */
    public static void showVideoStatic(int flag) {
        Record.add("AdsManager", "showVideoStatic", flag);
        String result = Config.get("videoResult", "");
        if (result.isEmpty()) return;
        UserGameHelper.nativeAfterVideo(Config.getInt("videoResult", 0));
    }
}

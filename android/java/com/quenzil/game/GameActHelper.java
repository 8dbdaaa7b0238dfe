package com.quenzil.game;

import standin.Config;
import standin.Record;

/** Switches, store page, clipboard, screen, share mode and the like. */
public final class GameActHelper {
    private GameActHelper() {}

    public static void openUrl(String url, boolean external) {
        Record.add("GameActHelper", "openUrl", url, external);
    }

    public static void gotoAppStore(String pkg) {
        Record.add("GameActHelper", "gotoAppStore", pkg);
    }

    public static String getClipboardMsg() {
        Record.add("GameActHelper", "getClipboardMsg");
        return Config.get("clipboard");
    }

    public static void copy2SystemDCIM(String path) {
        Record.add("GameActHelper", "copy2SystemDCIM", path);
    }

    public static boolean openAppScheme(String pkg, String uri) {
        Record.add("GameActHelper", "openAppScheme", pkg, uri);
        return Config.getBool("openAppScheme", false);
    }

    public static void openApp(int appId) {
        Record.add("GameActHelper", "openApp", appId);
    }

    /** Configuration "installed.<appId>". */
    public static boolean isAppInstalled(int appId) {
        Record.add("GameActHelper", "isAppInstalled", appId);
        return Config.getBool("installed." + appId, false);
    }

    /** Configuration "deviceMsg.<type>". */
    public static String getDeviceMsg(int type) {
        Record.add("GameActHelper", "getDeviceMsg", type);
        return Config.get("deviceMsg." + type);
    }

    public static String getGlobeIntent() {
        Record.add("GameActHelper", "getGlobeIntent");
        return Config.get("globeIntent");
    }

    public static void setGlobeIntent(String text) {
        Record.add("GameActHelper", "setGlobeIntent", text);
        Config.set("globeIntent", text);
    }

    /** Turns the screen: width and height change places. */
    public static void changeScreenOrientation() {
        Record.add("GameActHelper", "changeScreenOrientation");
        synchronized (GameActHelper.class) {
            String w = Config.get("screenWidth", "720");
            Config.set("screenWidth", Config.get("screenHeight", "1280"));
            Config.set("screenHeight", w);
        }
    }

    public static int getScreenWidth() {
        Record.add("GameActHelper", "getScreenWidth");
        return Config.getInt("screenWidth", 720);
    }

    public static int getScreenHeight() {
        Record.add("GameActHelper", "getScreenHeight");
        return Config.getInt("screenHeight", 1280);
    }

    public static void shareApp(String text) {
        Record.add("GameActHelper", "shareApp", text);
        reportShare();
    }

    public static void shareAppBySys(String title, String content, String url) {
        Record.add("GameActHelper", "shareAppBySys", title, content, url);
        reportShare();
    }

    public static void shareImageBySys(String title, String content, String url, String picture) {
        Record.add("GameActHelper", "shareImageBySys", title, content, url, picture);
        reportShare();
    }

    /** Configuration "commentType": the rating button's kind, 0 none. */
    public static int getCommentType() {
        Record.add("GameActHelper", "getCommentType");
        return Config.getInt("commentType", 0);
    }

    /** Configuration "likeType": the like button's kind, 0 none. */
    public static int getLikeType() {
        Record.add("GameActHelper", "getLikeType");
        return Config.getInt("likeType", 0);
    }

    /**
     * A share through the app finished: with a platform under "sharedPlatform" the share is
     * reported as done there, as the app does when the player comes back; without one the player
     * never came back.
     */
    private static void reportShare() {
        int platform = Config.getInt("sharedPlatform", -1);
        if (platform >= 0) UserGameHelper.nativeAfterShareApp(platform);
    }

    public static boolean isShowShare() {
        Record.add("GameActHelper", "isShowShare");
        return Config.getBool("isShowShare", true);
    }

    public static boolean isShowFeedback() {
        Record.add("GameActHelper", "isShowFeedback");
        return Config.getBool("isShowFeedback", true);
    }

    public static boolean isShowRealNameRegistration() {
        Record.add("GameActHelper", "isShowRealNameRegistration");
        return Config.getBool("isShowRealNameRegistration", true);
    }

    public static boolean isShowContactInformation() {
        Record.add("GameActHelper", "isShowContactInformation");
        return Config.getBool("isShowContactInformation", true);
    }

    public static int getShareMode() {
        Record.add("GameActHelper", "getShareMode");
        return Config.getInt("shareMode", 0);
    }
}

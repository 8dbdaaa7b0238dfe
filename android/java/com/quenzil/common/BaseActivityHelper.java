package com.quenzil.common;

import android.content.Context;
import standin.Config;
import standin.Record;

/** Analytics, online parameters, links, network type and the clipboard. */
public final class BaseActivityHelper {
    private BaseActivityHelper() {}

    /** Online parameter `name`: configuration "online.<name>", "" when unset. */
    public static String getOnlineConfigParams(String name) {
        Record.add("BaseActivityHelper", "getOnlineConfigParams", name);
        return Config.get("online." + name);
    }

    public static void gotoUrl(Context context, String url) {
        Record.add("BaseActivityHelper", "gotoUrl", context, url);
    }

    public static void copyMsgToClipboard(String text) {
        Record.add("BaseActivityHelper", "copyMsgToClipboard", text);
        Config.set("clipboard", text);
    }

    public static String getNetworkTypeStatic() {
        Record.add("BaseActivityHelper", "getNetworkTypeStatic");
        return Config.get("networkType");
    }

    public static void onEvent(String id) {
        Record.add("BaseActivityHelper", "onEvent", id);
    }

    public static void onEvent(String id, String label) {
        Record.add("BaseActivityHelper", "onEvent", id, label);
    }

    public static void onEvent(String id, int n) {
        Record.add("BaseActivityHelper", "onEvent", id, n);
    }

    public static void onEvent(String id, String label, int n) {
        Record.add("BaseActivityHelper", "onEvent", id, label, n);
    }

    public static void onEventDuration(String id, int ms) {
        Record.add("BaseActivityHelper", "onEventDuration", id, ms);
    }

    public static void onEventDuration(String id, String label, int ms) {
        Record.add("BaseActivityHelper", "onEventDuration", id, label, ms);
    }

    public static void onPageStart(String page) {
        Record.add("BaseActivityHelper", "onPageStart", page);
    }

    public static void onPageEnd(String page) {
        Record.add("BaseActivityHelper", "onPageEnd", page);
    }

    public static void onLevelStart(String level) {
        Record.add("BaseActivityHelper", "onLevelStart", level);
    }

    public static void onLevelFail(String level) {
        Record.add("BaseActivityHelper", "onLevelFail", level);
    }

    public static void onLevelFinish(String level) {
        Record.add("BaseActivityHelper", "onLevelFinish", level);
    }

    public static void onBuyItem(String item, int number, double price) {
        Record.add("BaseActivityHelper", "onBuyItem", item, number, price);
    }
}

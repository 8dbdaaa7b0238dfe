package com.quenzil.common.utils;

import standin.Config;
import standin.Record;

/** GUIDs. */
public final class CommonUtil {
    private CommonUtil() {}

    /** Configuration "guid" (a fixed text, so runs repeat). */
    public static String createGUID() {
        Record.add("CommonUtil", "createGUID");
        return Config.get("guid");
    }
}

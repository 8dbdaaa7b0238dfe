package com.quenzil.common;

import android.content.Context;
import standin.Config;
import standin.Record;

/** App information: package, version, channel, device id and the version-type string. */
public final class UserApp {
    private UserApp() {}

    public static String getAppPkgName(Context context) {
        Record.add("UserApp", "getAppPkgName", context);
        return Config.get("package");
    }

    public static String getVersionName(Context context) {
        Record.add("UserApp", "getVersionName", context);
        return Config.get("version");
    }

    public static String getAppChannelStatic() {
        Record.add("UserApp", "getAppChannelStatic");
        return Config.get("channel");
    }

    public static String getDeviceId(boolean fresh) {
        Record.add("UserApp", "getDeviceId", fresh);
        return Config.get("deviceId");
    }

    public static String getAppVerType() {
        Record.add("UserApp", "getAppVerType");
        return Config.get("verType");
    }
}

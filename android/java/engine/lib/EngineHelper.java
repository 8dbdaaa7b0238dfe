package engine.lib;

import android.content.Context;
import android.content.res.AssetManager;
import standin.Config;
import standin.Record;

/** The engine's Java helper: the context hand-over and the system's language. */
public final class EngineHelper {
    private EngineHelper() {}

    /** Gives the engine and the library the context's class loader and the assets. */
    public static native void nativeSetContext(Context context, AssetManager assets);

    /** The system locale, "zh_CN", "en_US" and the like (configuration "locale"). */
    public static String getCurrentLanguageEx() {
        Record.add("EngineHelper", "getCurrentLanguageEx");
        return Config.get("locale", "en_US");
    }

    /** The two-letter language of the system locale, lower case. */
    public static String getCurrentLanguage() {
        Record.add("EngineHelper", "getCurrentLanguage");
        String locale = Config.get("locale", "en_US");
        int end = 0;
        while (end < locale.length() && Character.isLetter(locale.charAt(end))) end++;
        String lang = locale.substring(0, end).toLowerCase();
        return lang.isEmpty() ? "en" : lang;
    }
}

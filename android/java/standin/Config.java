package standin;

import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.Reader;
import java.nio.charset.StandardCharsets;
import java.util.Properties;

/**
 * What the stand-in Java part answers: a properties file (UTF-8) named by the system property
 * "standin.config", read when the VM first asks, and changed at run time by the host or a test.
 * Keys are listed in android/config/default.properties.
 */
public final class Config {
    private static final Properties values = new Properties();

    static {
        reload();
    }

    private Config() {}

    /** Reads the file named by "standin.config" again; values set at run time are dropped. */
    public static synchronized void reload() {
        values.clear();
        String path = System.getProperty("standin.config");
        if (path == null || path.isEmpty()) return;
        try (Reader in = new InputStreamReader(new FileInputStream(path), StandardCharsets.UTF_8)) {
            values.load(in);
        } catch (IOException e) {
            System.err.println("standin: cannot read " + path + ": " + e.getMessage());
        }
    }

    public static synchronized String get(String key, String fallback) {
        return values.getProperty(key, fallback);
    }

    public static String get(String key) {
        return get(key, "");
    }

    /** A null value removes the key. */
    public static synchronized void set(String key, String value) {
        if (value == null) {
            values.remove(key);
        } else {
            values.setProperty(key, value);
        }
    }

    public static boolean getBool(String key, boolean fallback) {
        String v = get(key, null);
        if (v == null) return fallback;
        return v.trim().equalsIgnoreCase("true") || v.trim().equals("1");
    }

    public static int getInt(String key, int fallback) {
        String v = get(key, null);
        if (v == null) return fallback;
        try {
            return Integer.parseInt(v.trim());
        } catch (NumberFormatException e) {
            return fallback;
        }
    }
}

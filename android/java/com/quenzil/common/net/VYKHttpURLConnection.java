package com.quenzil.common.net;

import java.io.IOException;
import java.io.InputStream;
import java.net.HttpURLConnection;
import java.net.URL;
import java.net.URLConnection;
import java.util.Collections;
import java.util.Map;
import java.util.WeakHashMap;

/**
 * The native HTTP client's connection: static methods over the platform's HttpURLConnection,
 * called from the library's worker threads, one connection per request. No method throws: a
 * failure answers the value the native side expects (-1, null), and its text is kept for
 * {@link #getResponseMessage}. Once a connection has failed, the reading methods answer at
 * once instead of letting the connection try the request again.
 */
public final class VYKHttpURLConnection {
    private VYKHttpURLConnection() {}

    // Connections that failed and why; a connection that is dropped without disconnect()
    // leaves with the garbage collector.
    private static final Map<HttpURLConnection, String> failures =
            Collections.synchronizedMap(new WeakHashMap<>());

    private static void fail(HttpURLConnection connection, Exception e) {
        failures.put(connection, e.toString());
    }

    private static boolean failed(HttpURLConnection connection) {
        return failures.containsKey(connection);
    }

    public static HttpURLConnection createHttpURLConnection(String url) {
        try {
            URLConnection connection = new URL(url).openConnection();
            if (connection instanceof HttpURLConnection) {
                HttpURLConnection http = (HttpURLConnection) connection;
                http.setUseCaches(false);
                return http;
            }
        } catch (IOException | RuntimeException e) {
            // not an address we can open: the native side reports it
        }
        return null;
    }

    public static void setReadAndConnectTimeout(HttpURLConnection connection, int readMs, int connectMs) {
        try {
            connection.setReadTimeout(readMs);
            connection.setConnectTimeout(connectMs);
        } catch (RuntimeException e) {
            fail(connection, e);
        }
    }

    public static void addRequestHeader(HttpURLConnection connection, String name, String value) {
        try {
            connection.addRequestProperty(name, value);
        } catch (RuntimeException e) {
            // a header the platform refuses is left out
        }
    }

    public static void setRequestMethod(HttpURLConnection connection, String method) {
        try {
            connection.setRequestMethod(method);
        } catch (IOException | RuntimeException e) {
            fail(connection, e);
        }
    }

    /** 0 when connected, -1 otherwise. */
    public static int connect(HttpURLConnection connection) {
        if (failed(connection)) return -1;
        try {
            connection.connect();
            return 0;
        } catch (IOException | RuntimeException e) {
            fail(connection, e);
            return -1;
        }
    }

    /** The status code; -1 when no valid answer came. */
    public static int getResponseCode(HttpURLConnection connection) {
        if (failed(connection)) return -1;
        try {
            return connection.getResponseCode();
        } catch (IOException | RuntimeException e) {
            fail(connection, e);
            return -1;
        }
    }

    /** The status line and every header line, each ended by CR LF. */
    public static String getResponseHeaders(HttpURLConnection connection) {
        if (failed(connection)) return "";
        StringBuilder text = new StringBuilder();
        for (int i = 0; ; ++i) {
            String value = connection.getHeaderField(i);
            if (value == null) break;
            String key = connection.getHeaderFieldKey(i);
            if (key != null) text.append(key).append(": ");
            text.append(value).append("\r\n");
        }
        return text.toString();
    }

    public static String getResponseHeaderByKey(HttpURLConnection connection, String key) {
        if (failed(connection)) return null;
        return connection.getHeaderField(key);
    }

    public static int getResponseHeaderByKeyInt(HttpURLConnection connection, String key) {
        if (failed(connection)) return -1;
        return connection.getHeaderFieldInt(key, -1);
    }

    /** The whole body (an error page for a status of 400 and above); null when it broke off. */
    public static byte[] getResponseContent(HttpURLConnection connection) {
        if (failed(connection)) return null;
        try {
            InputStream in = connection.getResponseCode() >= 400
                    ? connection.getErrorStream() : connection.getInputStream();
            if (in == null) return new byte[0];
            try (InputStream body = in) {
                return body.readAllBytes();
            }
        } catch (IOException | RuntimeException e) {
            fail(connection, e);
            return null;
        }
    }

    /** The status message, or the reason of the failure. */
    public static String getResponseMessage(HttpURLConnection connection) {
        String failure = failures.get(connection);
        if (failure != null) return failure;
        try {
            return connection.getResponseMessage();
        } catch (IOException | RuntimeException e) {
            fail(connection, e);
            return e.toString();
        }
    }

    public static void disconnect(HttpURLConnection connection) {
        failures.remove(connection);
        connection.disconnect();
    }
}

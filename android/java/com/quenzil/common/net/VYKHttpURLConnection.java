package com.quenzil.common.net;

import java.io.IOException;
import java.io.InputStream;
import java.net.HttpURLConnection;
import java.net.URL;
import java.net.URLConnection;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Map;
import java.util.WeakHashMap;

/**
 * The native HTTP client's connection: static methods over the platform's HttpURLConnection,
 * called from the library's worker threads, one connection per request. No method throws: a
 * failure answers the value the native side expects (-1, null), and its text is kept for
 * {@link #getResponseMessage}. Once a connection has failed, the reading methods answer at
 * once instead of letting the connection try the request again.
 *
 * Redirects (301, 302, 303, 307 and 308) of a GET are followed here rather than by the platform,
 * which leaves 308 alone, with the platform's limit on the chain and only within one protocol.
 * A body must arrive whole (as long as its Content-Length) and within the size limit. The read
 * time-out bounds each wait for data; the whole request is bounded by a limit of its own, much
 * larger, so that a slow download arrives and a server that trickles cannot hold a worker for
 * ever. Another thread may cancel a request: its socket closes and every method answers at once.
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

    private static final int MAX_REDIRECTS = Integer.getInteger("http.maxRedirects", 20);
    private static final long DEFAULT_MAX_CONTENT = 64L << 20;

    /** What a request needs again for a redirect, and the connection that answered it. */
    private static final class State {
        final List<String[]> headers = new ArrayList<>();
        String method = "GET";
        int readMs;
        int connectMs;
        long deadlineNanos;
        boolean bounded;
        long maxContent = DEFAULT_MAX_CONTENT;
        HttpURLConnection answered;
    }

    private static final Map<HttpURLConnection, State> states = Collections.synchronizedMap(new WeakHashMap<>());

    private static State state(HttpURLConnection connection) {
        State s = states.get(connection);
        if (s == null) {
            s = new State();
            states.put(connection, s);
        }
        return s;
    }

    private static void checkCancelled(HttpURLConnection connection) throws IOException {
        if (failed(connection)) throw new IOException("the request was cancelled");
    }

    private static void checkDeadline(State s) throws IOException {
        if (s.bounded && System.nanoTime() - s.deadlineNanos > 0)
            throw new IOException("the request took longer than its time-outs");
    }

    private static boolean isRedirect(int code) {
        return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
    }

    /** The connection that gave the final answer, following redirects; null once failed. */
    private static HttpURLConnection answered(HttpURLConnection connection) {
        if (failed(connection)) return null;
        State s = state(connection);
        if (s.answered != null) return s.answered;
        HttpURLConnection current = connection;
        try {
            for (int hops = 0; ; ++hops) {
                int code = current.getResponseCode();
                checkCancelled(connection);
                checkDeadline(s);
                String location = current.getHeaderField("Location");
                if (!isRedirect(code) || location == null || !"GET".equals(s.method)) break;
                if (hops >= MAX_REDIRECTS) throw new IOException("too many redirects");
                URL next = new URL(current.getURL(), location);
                if (!next.getProtocol().equals(current.getURL().getProtocol())) break;
                HttpURLConnection hop = (HttpURLConnection) next.openConnection();
                hop.setUseCaches(false);
                hop.setInstanceFollowRedirects(false);
                hop.setReadTimeout(s.readMs);
                hop.setConnectTimeout(s.connectMs);
                hop.setRequestMethod(s.method);
                for (String[] h : s.headers) hop.addRequestProperty(h[0], h[1]);
                if (current != connection) current.disconnect();
                current = hop;
            }
        } catch (IOException | RuntimeException e) {
            if (current != connection) current.disconnect();
            fail(connection, e);
            return null;
        }
        s.answered = current;
        return current;
    }

    public static HttpURLConnection createHttpURLConnection(String url) {
        try {
            URLConnection connection = new URL(url).openConnection();
            if (connection instanceof HttpURLConnection) {
                HttpURLConnection http = (HttpURLConnection) connection;
                http.setUseCaches(false);
                http.setInstanceFollowRedirects(false);
                state(http);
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
            State s = state(connection);
            s.readMs = readMs;
            s.connectMs = connectMs;
        } catch (RuntimeException e) {
            fail(connection, e);
        }
    }

    /** The longest the whole request may take, from now; 0 or less: no limit. */
    public static void setRequestTimeLimit(HttpURLConnection connection, int limitMs) {
        State s = state(connection);
        s.bounded = limitMs > 0;
        s.deadlineNanos = System.nanoTime() + limitMs * 1_000_000L;
    }

    /** Ends the request from another thread: the waiting thread's read fails at once. */
    public static void cancel(HttpURLConnection connection) {
        failures.put(connection, "cancelled");
        State s = states.get(connection);
        HttpURLConnection hop = s == null ? null : s.answered;
        try {
            if (hop != null && hop != connection) hop.disconnect();
            connection.disconnect();
        } catch (RuntimeException e) {
            // the connection is failed already; nothing more to close
        }
    }

    /** The largest body taken; a longer one fails the request. */
    public static void setMaxContentLength(HttpURLConnection connection, long maxBytes) {
        state(connection).maxContent = maxBytes;
    }

    public static void addRequestHeader(HttpURLConnection connection, String name, String value) {
        try {
            connection.addRequestProperty(name, value);
            state(connection).headers.add(new String[] {name, value});
        } catch (RuntimeException e) {
            // a header the platform refuses is left out
        }
    }

    public static void setRequestMethod(HttpURLConnection connection, String method) {
        try {
            connection.setRequestMethod(method);
            state(connection).method = method;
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
        HttpURLConnection answer = answered(connection);
        if (answer == null) return -1;
        try {
            return answer.getResponseCode();
        } catch (IOException | RuntimeException e) {
            fail(connection, e);
            return -1;
        }
    }

    /** The status line and every header line, each ended by CR LF. */
    public static String getResponseHeaders(HttpURLConnection connection) {
        HttpURLConnection answer = answered(connection);
        if (answer == null) return "";
        connection = answer;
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
        HttpURLConnection answer = answered(connection);
        return answer == null ? null : answer.getHeaderField(key);
    }

    public static int getResponseHeaderByKeyInt(HttpURLConnection connection, String key) {
        HttpURLConnection answer = answered(connection);
        return answer == null ? -1 : answer.getHeaderFieldInt(key, -1);
    }

    /**
     * The whole body (an error page for a status of 400 and above); null when it broke off, came
     * shorter than its Content-Length, passed the size limit or the request's time.
     */
    public static byte[] getResponseContent(HttpURLConnection connection) {
        HttpURLConnection answer = answered(connection);
        if (answer == null) return null;
        State s = state(connection);
        try {
            InputStream in = answer.getResponseCode() >= 400
                    ? answer.getErrorStream() : answer.getInputStream();
            if (in == null) return new byte[0];
            long expected = answer.getContentLengthLong();
            if (expected > s.maxContent)
                throw new IOException("the body of " + expected + " bytes is over the limit of " + s.maxContent);
            java.io.ByteArrayOutputStream body = new java.io.ByteArrayOutputStream();
            byte[] chunk = new byte[64 * 1024];
            try (InputStream stream = in) {
                for (int n; (n = stream.read(chunk)) >= 0; ) {
                    body.write(chunk, 0, n);
                    if (body.size() > s.maxContent)
                        throw new IOException("the body is over the limit of " + s.maxContent + " bytes");
                    checkCancelled(connection);
                    checkDeadline(s);
                }
            }
            if (expected >= 0 && body.size() != expected)
                throw new IOException("the body ended after " + body.size() + " of its " + expected + " bytes");
            return body.toByteArray();
        } catch (IOException | RuntimeException e) {
            fail(connection, e);
            return null;
        }
    }

    /** The status message, or the reason of the failure. */
    public static String getResponseMessage(HttpURLConnection connection) {
        String failure = failures.get(connection);
        if (failure != null) return failure;
        HttpURLConnection answer = answered(connection);
        failure = failures.get(connection);
        if (answer == null) return failure != null ? failure : "";
        try {
            return answer.getResponseMessage();
        } catch (IOException | RuntimeException e) {
            fail(connection, e);
            return e.toString();
        }
    }

    public static void disconnect(HttpURLConnection connection) {
        failures.remove(connection);
        State s = states.remove(connection);
        if (s != null && s.answered != null && s.answered != connection) s.answered.disconnect();
        connection.disconnect();
    }
}

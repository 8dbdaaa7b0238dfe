package standin;

import java.util.ArrayList;
import java.util.List;

/**
 * Every call that reached the stand-in Java part, one line each, oldest first:
 * the class's simple name, a dot, the method, and the arguments in brackets, separated by ", ".
 * Texts are quoted ("a", with a backslash written \\ and a line feed \n), a null object is
 * null, numbers and booleans as Java prints them, any other object by its class's simple name:
 * UserApp.getDeviceId(false), GameActHelper.openUrl("http://x", true).
 */
public final class Record {
    private static final List<String> lines = new ArrayList<>();

    private Record() {}

    public static void add(String cls, String method, Object... args) {
        StringBuilder b = new StringBuilder();
        b.append(cls).append('.').append(method).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) b.append(", ");
            b.append(render(args[i]));
        }
        b.append(')');
        synchronized (lines) {
            lines.add(b.toString());
        }
    }

    private static String render(Object o) {
        if (o == null) return "null";
        if (o instanceof String) {
            // One call stays one line.
            String t = ((String) o).replace("\\", "\\\\").replace("\n", "\\n");
            return "\"" + t + "\"";
        }
        if (o instanceof Number || o instanceof Boolean) return o.toString();
        return o.getClass().getSimpleName();
    }

    /** All lines joined by '\n' (empty when nothing was called). */
    public static String text() {
        synchronized (lines) {
            return String.join("\n", lines);
        }
    }

    public static void clear() {
        synchronized (lines) {
            lines.clear();
        }
    }
}

package standin;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Map;
import java.util.Set;

/**
 * The app's class loader that the context hands out. Like the device's, it takes class names
 * written with '/' as well as '.'. It can leave classes and methods out: a hide list holds
 * entries "pkg.Class" (the class is missing) or "pkg.Class.method" (every overload of the method
 * is missing), '/' or '.' between the words, separated by commas or blanks; a last word that
 * starts with a lower-case letter names a method. A class with hidden methods is defined again
 * by this loader from its class file without them; every other class comes from the parent, so
 * the recorder and the configuration stay the ones the host reads. A class defined again has no
 * natives bound (the library belongs to the parent): hide no method of the natives' class.
 */
public final class AppClassLoader extends ClassLoader {
    static {
        registerAsParallelCapable();
    }

    private final Set<String> hiddenClasses = new HashSet<>();
    private final Map<String, Set<String>> hiddenMethods = new HashMap<>();

    public AppClassLoader(ClassLoader parent, String hideList) {
        super(parent);
        if (hideList == null) return;
        for (String entry : hideList.split("[,\\s]+")) {
            if (entry.isEmpty()) continue;
            String name = entry.replace('/', '.');
            int dot = name.lastIndexOf('.');
            String last = name.substring(dot + 1);
            if (dot > 0 && !last.isEmpty() && Character.isLowerCase(last.charAt(0))) {
                hiddenMethods.computeIfAbsent(name.substring(0, dot), k -> new HashSet<>()).add(last);
            } else {
                hiddenClasses.add(name);
            }
        }
    }

    @Override
    protected Class<?> loadClass(String name, boolean resolve) throws ClassNotFoundException {
        String binary = name.replace('/', '.');
        if (hiddenClasses.contains(binary)) throw new ClassNotFoundException(binary);
        Set<String> methods = hiddenMethods.get(binary);
        if (methods == null) return super.loadClass(binary, resolve);
        synchronized (getClassLoadingLock(binary)) {
            Class<?> c = findLoadedClass(binary);
            if (c == null) c = defineStripped(binary, methods);
            if (resolve) resolveClass(c);
            return c;
        }
    }

    private Class<?> defineStripped(String binary, Set<String> methods) throws ClassNotFoundException {
        String resource = binary.replace('.', '/') + ".class";
        try (InputStream in = getParent().getResourceAsStream(resource)) {
            if (in == null) throw new ClassNotFoundException(binary);
            ByteArrayOutputStream buf = new ByteArrayOutputStream();
            in.transferTo(buf);
            byte[] stripped = ClassStripper.strip(buf.toByteArray(), methods);
            return defineClass(binary, stripped, 0, stripped.length);
        } catch (IOException e) {
            throw new ClassNotFoundException(binary, e);
        }
    }
}

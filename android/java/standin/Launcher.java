package standin;

import android.content.Context;
import android.content.res.AssetManager;
import com.quenzil.flychess.FlyChessActivity;
import engine.lib.EngineHelper;

/**
 * What the app's start does on a device, for the JVM launcher: the library is loaded by its
 * path (so its load hook runs and the natives of the classes on the class path resolve), then
 * the activity hands its context and assets to the engine.
 */
public final class Launcher {
    private static volatile ClassLoader appLoader;
    private static Context context;
    private static AssetManager assets;

    private Launcher() {}

    public static synchronized void start(String libraryPath, String assetRoot) {
        if (appLoader == null) appLoader = newLoader(System.getProperty("standin.hide"));
        System.load(libraryPath);
        assets = (assetRoot == null || assetRoot.isEmpty()) ? null : new AssetManager(assetRoot);
        context = new FlyChessActivity(assets);
        EngineHelper.nativeSetContext(context, assets);
    }

    /**
     * Replaces the app's class loader by one that leaves out what the list names (see
     * AppClassLoader; an empty list leaves nothing out) and hands the context over again, so the
     * library's lookups go through the new loader.
     */
    public static synchronized void hide(String hideList) {
        appLoader = newLoader(hideList);
        if (context != null) EngineHelper.nativeSetContext(context, assets);
    }

    /** The loader the context hands out. */
    public static ClassLoader appClassLoader() {
        ClassLoader l = appLoader;
        if (l != null) return l;
        synchronized (Launcher.class) {
            if (appLoader == null) appLoader = newLoader(System.getProperty("standin.hide"));
            return appLoader;
        }
    }

    private static ClassLoader newLoader(String hideList) {
        return new AppClassLoader(Launcher.class.getClassLoader(), hideList);
    }
}

package android.content;

import android.content.res.AssetManager;

/** The little of the platform's context that the library uses. */
public class Context {
    private final AssetManager assets;

    public Context(AssetManager assets) {
        this.assets = assets;
    }

    public ClassLoader getClassLoader() {
        return standin.Launcher.appClassLoader();
    }

    public AssetManager getAssets() {
        return assets;
    }
}

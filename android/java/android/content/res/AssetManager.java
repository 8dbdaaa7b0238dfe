package android.content.res;

/** The packaged assets: here a folder on disk (the resource root). */
public final class AssetManager {
    private final String root;

    public AssetManager(String root) {
        this.root = root;
    }

    /** The folder that holds the assets. */
    public String rootPath() {
        return root;
    }
}

package com.quenzil.game;

/** The library's natives that the app's Java part calls back. */
public final class UserGameHelper {
    private UserGameHelper() {}

    /** 1 when done, 0 when refused (the total would go below 0). */
    public static native boolean nativeChangeUserGold(int delta);

    public static native int nativeGetTotalUserGold();

    /** A share through the Java part finished with success on `platform`. */
    public static native void nativeAfterShareApp(int platform);

    /** The player came back from the store's rating page. */
    public static native void nativeAfterComment();

    public static native void nativeAfterVideo(int result);

    public static native void nativeSetVideoButtonStatus(int status);

    public static native void nativeBackKeyBoard();

    public static native void nativeLoginQQCallBack(String result);
}

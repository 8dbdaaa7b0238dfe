package com.quenzil.flychess;

import android.content.Context;
import android.content.res.AssetManager;
import standin.Record;

/** The activity that hosts the engine: game start, feedback, rating, toasts, dialogs, exit. */
public class FlyChessActivity extends Context {
    public FlyChessActivity(AssetManager assets) {
        super(assets);
    }

    public static void initGame() {
        Record.add("FlyChessActivity", "initGame");
    }

    public static void showHintStatic(String text) {
        Record.add("FlyChessActivity", "showHintStatic", text);
    }

    public static void showDialogStatic(String title, String text) {
        Record.add("FlyChessActivity", "showDialogStatic", title, text);
    }

    public static void showExitGameStatic() {
        Record.add("FlyChessActivity", "showExitGameStatic");
    }

    public static void exitGameView() {
        Record.add("FlyChessActivity", "exitGameView");
    }

    public static void showCommentForResult() {
        Record.add("FlyChessActivity", "showCommentForResult");
    }

    public static void showFeedback() {
        Record.add("FlyChessActivity", "showFeedback");
    }
}

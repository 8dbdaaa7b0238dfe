#pragma once
// The native side of the Java asset manager (android.content.res.AssetManager): here the
// packaged assets are a folder on disk, the engine's resource root.
#include <jni.h>

#include <string>

// The assets' folder of a Java asset manager; "" for a null one or when it cannot be read.
std::string AssetManager_rootFromJava(JNIEnv* env, jobject assetManager);

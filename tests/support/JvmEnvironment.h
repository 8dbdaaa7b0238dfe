#pragma once
// The Java VM for the *_jvm.cpp test programs: a GoogleTest environment that starts the VM once
// per program, before the first test, with the stand-in Java part and libgame.so loaded through
// it (see android/launcher/JvmLauncher.h for the launcher and the recorder). Each file that needs
// the VM registers it at namespace scope; registering again does nothing:
//
//   static const bool kJvm = support::useJvm();
//
// The VM runs with -Xcheck:jni, so a wrong JNI use fails loudly, and with the assets' folder
// GAME_RES_ROOT (the build's res/ when unset). Tests change what the Java part answers with jvm::setConfig, read what it was
// asked with jvm::record, and leave classes or methods out with jvm::hide (JvmScope undoes both).
#include <string>

#include "android/launcher/JvmLauncher.h"

namespace support {

bool useJvm(const jvm::Options& options = jvm::Options());

// For a test: clears the record and, when it ends, gives the Java part back its file's
// configuration and a class loader that leaves nothing out.
class JvmScope {
public:
    JvmScope();
    ~JvmScope();
    JvmScope(const JvmScope&) = delete;
    JvmScope& operator=(const JvmScope&) = delete;
};

}  // namespace support

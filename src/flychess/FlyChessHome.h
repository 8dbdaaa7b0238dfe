#pragma once
// Going home from the aeroplane-chess screens: the start menu is made anew and replaces the
// running scene (at the start of the next frame).

// Logs and leaves the running scene in place when the start menu cannot be built.
void GoToStartMenu();

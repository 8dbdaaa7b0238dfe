#pragma once
// The picture sizes the stand-in art leaves out. The resource tree carries placeholder pictures
// only; the size lists next to them ("*Placeholders.txt") give each missing picture the size the
// real art has, so the window shows the screens laid out as on a device.
#include <string>

// Loads every "*Placeholders.txt" under the root, in path order, into the texture cache and logs
// how many sizes were read; the number of sizes.
int loadPlaceholderSizeLists(const std::string& resourceRoot);

// GBK text (the user-area reply) to UTF-8.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "common/PUB_String.h"

// Converts into a roomy buffer, 22 bytes for a 10-byte input, then into 8 bytes so that long text
// meets the limit.
FUZZ_TARGET {
    fuzz::SetUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<char> out(size * 2 + 2);
    PUB_GBKToUTF8(text.c_str(), out.data(), out.size());
    char small[8];
    PUB_GBKToUTF8(text.c_str(), small, sizeof small);
    return 0;
}

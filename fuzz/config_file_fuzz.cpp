// The key=value file reader (the app's config file, "build.info").
#include <vector>

#include "FuzzSupport.h"
#include "shell/CConfigFileParser.h"

// Tries the input as a file searched for one key, then as a single line in a null-terminated copy,
// because the input itself carries no terminator.
FUZZ_TARGET {
    fuzz::SetUp();
    const std::string path = fuzz::WriteFile("fuzz.cfg", data, size);
    CConfigFileParser parser(path.c_str());
    char value[64];
    parser.GetValueByKey("score_port", value, sizeof value);
    std::vector<char> line(data, data + size);
    line.push_back('\0');
    char* key = nullptr;
    char* v = nullptr;
    CConfigFileParser::GetKeyAndValue(line.data(), &key, &v);
    return 0;
}

#pragma once
// Runs one of the resource generators under tools/ with --check, as CI does: its exit status, and
// what it printed (standard output and error) in *output.
#include <string>

namespace support {

int runToolCheck(const std::string& tool, std::string* output);

}  // namespace support

#pragma once
// The checks of the real-name form, on the device: a name without ASCII characters and an
// 18-character mainland resident identity number (province, birth date before today by the
// clock of PUB_Time, ISO 7064 MOD 11-2 check character).
#include <string>

namespace RealNameRules {

// Every byte 0x7F or above; the empty name passes.
bool judgeNameLegal(const std::string& name);
bool judgeNumberLegal(const std::string& number);
// The ten digits and the capital X: what the identity-number field accepts.
bool isIdNumberChar(char c);

}  // namespace RealNameRules

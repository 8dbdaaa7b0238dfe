/*
 * Checks the text typed into the real-name form, with no state kept between calls. The number
 * check goes from cheap to costly: length and characters first, then province, birth date and
 * check character. That order matters, because the later steps turn characters into numbers
 * without testing them again.
 */
#include "netfly/RealNameRules.h"

#include <time.h>

#include "common/PUB_Time.h"

namespace RealNameRules {

namespace {

const int kProvinces[] = {11, 12, 13, 14, 15, 21, 22, 23, 31, 32, 33, 34, 35, 36, 37, 41, 42, 43,
                          44, 45, 46, 50, 51, 52, 53, 54, 61, 62, 63, 64, 65, 71, 81, 82, 91};
const int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
const char kCheckChars[] = "10X98765432";

// Needs from + count within the string and digits only; "1990" builds up as 1, 19, 199, 1990.
int digits(const std::string& s, size_t from, size_t count) {
    int value = 0;
    for (size_t i = from; i < from + count; ++i) value = value * 10 + (s[i] - '0');
    return value;
}

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

bool isIdNumberChar(char c) { return (c >= '0' && c <= '9') || c == 'X'; }

bool judgeNameLegal(const std::string& name) {
    // The byte is read as unsigned: as a signed char, a UTF-8 byte such as 0xE5 would be negative
    // and refused.
    for (unsigned char c : name)
        if (c < 0x7F) return false;
    return true;
}

bool judgeNumberLegal(const std::string& number) {
    if (number.size() != 18) return false;
    for (size_t i = 0; i < 17; ++i)
        if (number[i] < '0' || number[i] > '9') return false;
    if (!isIdNumberChar(number[17])) return false;

    const int province = digits(number, 0, 2);
    bool known = false;
    for (int p : kProvinces) known = known || p == province;
    if (!known) return false;

    const int year = digits(number, 6, 4);
    const int month = digits(number, 10, 2);
    const int day = digits(number, 12, 2);
    if (year < 1900 || year > 2120) return false;
    if (month < 1 || month > 12) return false;

    const time_t now = PUB_GetCurrentTime();
    struct tm today {};
    localtime_r(&now, &today);
    const int thisYear = today.tm_year + 1900;
    const int thisMonth = today.tm_mon + 1;
    if (year > thisYear) return false;
    if (year == thisYear && month > thisMonth) return false;
    // Today's own date is refused too.
    if (year == thisYear && month == thisMonth && day >= today.tm_mday) return false;

    if (day < 1 || day > 31) return false;
    if (day == 31 && (month == 4 || month == 6 || month == 9 || month == 11)) return false;
    if (month == 2 && (day > 29 || (day == 29 && !isLeap(year)))) return false;

    int sum = 0;
    for (size_t i = 0; i < 17; ++i) sum += (number[i] - '0') * kWeights[i];
    // The weighted sum modulo 11 picks the expected character: a sum of 167 leaves 2, so the last
    // character must be X.
    return number[17] == kCheckChars[sum % 11];
}

}  // namespace RealNameRules

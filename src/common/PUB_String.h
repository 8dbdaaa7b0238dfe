#pragma once
// Text helpers: strict number parsing, printf into a string, splitting, replacing, UTF-8 length
// and GBK-to-UTF-8 conversion. Those that can fail return 0 for success and -1 for failure.
#include <stddef.h>

#include <string>
#include <vector>

// Strict decimal: an optional leading '-' and then only digits. On failure out is unchanged.
// A lone "-" reads as 0. There is no overflow check (the value wraps).
int PUB_atoi(const char* text, int& out);
// '-' or a digit first, then digits and at most one '.', which may not be the last character.
int PUB_atof(const char* text, double& out);
// "true" or "false".
int PUB_atob(const char* text, bool& out);
// "%d" and "%f" into out (at most outSize bytes, terminated); PUB_btoa writes nothing.
int PUB_itoa(int value, char* out, size_t outSize);
int PUB_ftoa(float value, char* out, size_t outSize);
int PUB_btoa(float value, char* out, size_t outSize);

// printf formatting into a string; an encoding error gives an empty string.
std::string PUB_strformat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Clears out and appends the pieces of text between the occurrences of delimiter (left to
// right, not overlapping), empty pieces included, and the piece after the last one:
// "a,,b," with "," gives "a", "", "b", "". -1 for a null text or delimiter; an empty text or
// delimiter adds nothing.
int PUB_Split(const char* text, const char* delimiter, std::vector<std::string>& out);
// The pieces joined with the separator.
std::string PUB_vecto2str(const std::vector<std::string>& pieces, const std::string& separator);
// Replaces the first occurrence of what; the text comes back unchanged without one.
std::string PUB_strreplace(const std::string& text, const std::string& what, const std::string& with);

// The bytes that the first n UTF-8 characters of text take (all of them when n <= 0); counting
// stops at the first byte sequence that is not a whole UTF-8 character. 0 for a null text.
int PUB_getUTF8Length(const char* text, int n);

// GBK to UTF-8 into out, zero-filled first; at most outSize - 1 bytes are written. -1 when the
// conversion cannot be set up or fails (what was converted stays in out), else 0.
int PUB_GBKToUTF8(const char* gbk, char* out, size_t outSize);
// The same through a 5000-byte buffer.
std::string PUB_GBKToUTF8(const char* gbk);

// Writes nothing and returns 1: the device's MAC address is not read.
int PUB_getMacAddress(char* out);

#pragma once
// URL form encoding: letters, digits and "*-._" stay, a space becomes '+', every other byte
// becomes '%' and two upper-case hexadecimal digits.
#include <string>

unsigned char toHex(unsigned char x);
unsigned char fromHex(unsigned char x);

// Append the encoded text to out.
void encodeUrl(const std::string& in, std::string& out);
void encodeUrl(const char* in, std::string& out);
// Clear out and decode into it; characters outside the encoded alphabet are dropped.
void decodeUrl(const std::string& in, std::string& out);
void decodeUrl(const char* in, std::string& out);

#pragma once
// The frame scramble of the maker's services, in place: every whole 32-bit
// little-endian word is XORed with the mask, then every byte (the 1 to 3 trailing bytes
// that make no word included) is inverted. Decode undoes it in the opposite order.
#include <cstdint>

void SPEncrypt2_0_Encrypt(char* data, int len, uint32_t mask);
void SPEncrypt2_0_Decode(char* data, int len, uint32_t mask);

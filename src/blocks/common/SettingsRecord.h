#pragma once
// Little-endian words of the block games' fixed-size settings records.
#include <cstdint>
#include <vector>

class CFileRD;

namespace blocks {

// The record's payload when it is whole and exactly `size` bytes long; empty otherwise.
std::vector<unsigned char> readFixedRecord(CFileRD& file, int size);
int32_t getWordLE(const std::vector<unsigned char>& payload, int index);
void putWordLE(std::vector<unsigned char>& payload, int index, int32_t value);

}  // namespace blocks

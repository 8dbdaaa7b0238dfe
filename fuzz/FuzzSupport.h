#pragma once
// What the fuzz targets share: a private writable folder under TMPDIR (removed at exit), the
// packaged resources, a quiet log and short network time-outs; inputs written as files or record
// files; and one loopback peer that answers every request with the current input, framed or as
// raw bytes on the wire. The targets also carry the refusing network guard: nothing they look up
// or connect to beyond loopback is reached.
//
// Each target is fuzz/<name>_fuzz.cpp with FUZZ_TARGET { ... } and its seeds in
// fuzz/corpus/<name>/. scripts/fuzz builds them with clang (libFuzzer, ASan, UBSan) and runs them.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Once per process; every target calls it first.
void SetUp();
// The writable folder, with a trailing '/'.
std::string Writable();
// The bytes as the whole content of a file in the writable folder; its full path.
std::string WriteFile(const std::string& name, const uint8_t* data, size_t size);
// A record file's content: with the first byte odd the rest goes in as one whole record through
// the record file (so the payload's own reader is reached), else the bytes are the file itself.
void WriteRecordFile(const std::string& name, const uint8_t* data, size_t size);

// A framed peer on loopback: every request gets the input as one frame when its first byte is
// odd, else the rest as raw bytes on the wire; then the connection closes.
class InputPeer {
public:
    static InputPeer& Get();
    void Set(const uint8_t* data, size_t size);
    uint16_t Port() const;
};

}  // namespace fuzz

#define FUZZ_TARGET extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)

// libgame.so is loaded by the Java VM on a device; it must never pull a VM in itself.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The DT_NEEDED names of a 64-bit ELF file; empty when it cannot be read.
std::vector<std::string> neededLibraries(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> names;
    if (bytes.size() < sizeof(Elf64_Ehdr)) return names;
    Elf64_Ehdr header;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return names;
    auto section = [&](size_t i, Elf64_Shdr& out) {
        const size_t at = header.e_shoff + i * sizeof(Elf64_Shdr);
        if (i >= header.e_shnum || at + sizeof(Elf64_Shdr) > bytes.size()) return false;
        std::memcpy(&out, bytes.data() + at, sizeof out);
        return out.sh_offset + out.sh_size <= bytes.size();
    };
    for (size_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr dynamic, strings;
        if (!section(i, dynamic) || dynamic.sh_type != SHT_DYNAMIC) continue;
        if (!section(dynamic.sh_link, strings)) continue;
        for (size_t d = 0; (d + 1) * sizeof(Elf64_Dyn) <= dynamic.sh_size; ++d) {
            Elf64_Dyn entry;
            std::memcpy(&entry, bytes.data() + dynamic.sh_offset + d * sizeof entry, sizeof entry);
            if (entry.d_tag == DT_NULL) break;
            if (entry.d_tag != DT_NEEDED || entry.d_un.d_val >= strings.sh_size) continue;
            const char* name = bytes.data() + strings.sh_offset + entry.d_un.d_val;
            names.emplace_back(name, strnlen(name, strings.sh_size - entry.d_un.d_val));
        }
    }
    return names;
}

TEST(LibraryLinks, TheGameLibraryDoesNotLinkTheJavaVm) {
    // The file this program loaded, found by the library's load hook.
    Dl_info where;
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&JNI_OnLoad), &where), 0);
    ASSERT_NE(where.dli_fname, nullptr);
    const std::vector<std::string> needed = neededLibraries(where.dli_fname);
    ASSERT_FALSE(needed.empty()) << where.dli_fname << " not readable";
    for (const auto& name : needed) EXPECT_EQ(name.find("jvm"), std::string::npos) << name;
}

}  // namespace

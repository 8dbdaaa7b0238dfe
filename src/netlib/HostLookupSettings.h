#pragma once
// Settings of the host lookup: where the address files lie, how a host name becomes an
// object name, how the files' text is shifted, the resolver's remap, and the address of
// the library's own DNS resolver. The defaults are what the service side stores; the
// app's configuration and the tests replace them as a whole before a lookup starts.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What the system resolver said about a name.
struct SystemResolverAnswer {
    unsigned int address = 0;   // first IPv4 address, network order
    std::string canonicalName;  // the name the resolver reports as the official one
    int aliasCount = 0;
};

// Answers whether the name resolved (then *answer is filled). Runs on the caller's thread.
using SystemResolver = std::function<bool(const std::string& name, SystemResolverAnswer* answer)>;

struct HostLookupSettings {
    // Base of the address files in the object store; ends in "/".
    std::string baseAddress = "https://hosts.quenzil.com/";
    // Object names: the host name from its fifth character, reversed, with each letter
    // replaced through this table (the letter for 'a', for 'b', ...; upper case kept).
    bool substituteNames = true;
    std::string nameSubstitution = "qwertyuiopasdfghjklzxcvbnm";
    // Character i of an address file is stored raised by textShiftBase + i.
    int textShiftBase = 3;

    // Remap of the system resolver's answer: when the name has an alias and the canonical
    // name carries the two marker letters at their positions, address byte k becomes
    // remapTable[row * 256 + byte], the row being the letter at remapLetterPositions[k].
    bool remap = true;
    char remapMarker[2] = {'v', 'k'};
    int remapMarkerPositions[2] = {0, 1};
    int remapLetterPositions[4] = {2, 3, 4, 5};
    std::vector<uint8_t> remapTable = DefaultRemapTable();

    // Waits of the race: when less than fileDeadlineMs have passed since the start, the
    // caller waits for the download for up to waitForFileMs (less when it ends sooner).
    unsigned int fileDeadlineMs = 2500;
    unsigned int waitForFileMs = 1000;

    // The library's own resolver: the DNS server and its port, the wait per try, tries.
    std::string dnsServer = "114.114.114.114";
    uint16_t dnsPort = 53;
    int dnsWaitMs = 2000;
    int dnsTries = 3;

    // The system resolver; empty: the platform's (thread-safe) one.
    SystemResolver resolver;

    // 26 rows of 256 bytes, each row a permutation of the byte values.
    static std::vector<uint8_t> DefaultRemapTable();
};

// A copy of the settings in force (safe from any thread).
HostLookupSettings GetHostLookupSettings();
// Replaces the settings; lookups started afterwards use them.
void SetHostLookupSettings(const HostLookupSettings& settings);

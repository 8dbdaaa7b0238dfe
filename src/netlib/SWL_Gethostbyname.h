#pragma once
// Host lookup. The maker's service hosts must resolve on networks whose resolver fails or
// lies, so SWL_Gethostbyname4 races the system resolver against a small address file per
// host, downloaded from the object store on a thread of its own: the file's address wins
// when it has arrived in time, else the resolver's answer stands. Addresses are IPv4 in
// network order. Every call is independent of every other; any thread may make them.
#include <string>
#include <vector>

// The address of name, or 0 when neither source found one. Blocks for the system
// resolver's time plus at most one wait for the file (1 s by default).
unsigned int SWL_Gethostbyname4(const char* name);
// 0 and the dotted address in text (room for 16 characters), or -1.
int SWL_Gethostbyname4(const char* name, char* text);

// name itself when it is a dotted address, else the system resolver's first address; 0
// (text form: -1) when none.
unsigned int SWL_Gethostbyname3(const char* name);
int SWL_Gethostbyname3(const char* name, char* text);

// The library's own resolver: an A query over UDP to the configured DNS server, three
// tries of 2 s. True with the answers in *entry; a dotted name answers at once.
struct SWL_HostEntry {
    std::string name;
    std::vector<unsigned int> addresses;
};
bool SWL_Gethostbyname(const char* name, SWL_HostEntry* entry);
// The first address of SWL_Gethostbyname, or 0.
unsigned int SWL_Gethostbyname2(const char* name);

// Lookup jobs made and freed so far: each job is shared by a caller and its download
// thread, and exactly one of them frees it, so the two meet once every thread has ended.
struct HostLookupJobCounts {
    long made = 0;
    long freed = 0;
};
HostLookupJobCounts SWL_HostLookupJobCounts();

#pragma once
// The texts of the local aeroplane chess, from the string table "FlychessContent.xml".
#include <string>

// The seat-kind names shown beside the dice, by seat kind: 0 "Player", 1 "AI", 2 "Empty".
// Empty until InitLanguageFlychess has read the table.
extern std::string g_arrPlayerName[3];

// Reads the table once at start-up; false (and the names left as they were) when the table
// is not found.
bool InitLanguageFlychess();

/*
 * Loads the seat-kind names from the string table; the key order must match the seat-kind numbers
 * used as indexes.
 */
#include "flychess/FlyChessTexts.h"

#include "shell/XMLFileUnit.h"

std::string g_arrPlayerName[3];

bool InitLanguageFlychess() {
    XMLFileUnit table;
    if (!table.init("FlychessContent.xml")) return false;
    static const char* const kKeys[3] = {"Player", "AI", "Empty"};
    for (int kind = 0; kind < 3; ++kind) g_arrPlayerName[kind] = table.getStringByKey(kKeys[kind]);
    return true;
}

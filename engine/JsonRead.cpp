/*
 * Scans bracket depth in one linear pass before rapidjson builds anything, so a text that nests
 * too deeply costs no tree. The scan does not validate: mismatched brackets pass it and are left
 * to the parser.
 */
#include "engine/JsonRead.h"

namespace engine {

bool jsonDepthWithin(const char* text, size_t length, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped byte, so \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                // With maxDepth 2, [[1]] passes and [[[ fails at its third bracket.
                if (++depth > maxDepth) return false;
                break;
            case ']':
            case '}': --depth; break;
            default: break;
        }
    }
    return true;
}

bool parseJson(rapidjson::Document& doc, const char* text, size_t length, int maxDepth) {
    if (!text || !jsonDepthWithin(text, length, maxDepth)) {
        // Leaves the document empty with a parse error, as any other unreadable text does.
        doc.Parse("", 0);
        return false;
    }
    doc.Parse<rapidjson::kParseIterativeFlag>(text, length);
    return !doc.HasParseError();
}

}  // namespace engine

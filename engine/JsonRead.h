#pragma once
// The one way the app and the engine read JSON: every reader (saves, records, configuration,
// layouts, armatures) parses through parseJson, so that a damaged or hostile file can neither
// overflow the stack nor hand a later recursive walk a tree deeper than it can take.
#include <rapidjson/document.h>

#include <cstddef>

namespace engine {

// Deeper nesting than any file of ours uses; a deeper text is a damaged file.
constexpr int kJsonMaxDepth = 128;

// Parses length bytes of text into doc without recursion. A text nested deeper than maxDepth
// arrays and objects is refused as a whole. False (and doc.HasParseError()) when the text is not
// JSON or too deep.
bool parseJson(rapidjson::Document& doc, const char* text, size_t length, int maxDepth = kJsonMaxDepth);

// True when the text nests no deeper than maxDepth arrays and objects (strings are skipped).
bool jsonDepthWithin(const char* text, size_t length, int maxDepth);

}  // namespace engine

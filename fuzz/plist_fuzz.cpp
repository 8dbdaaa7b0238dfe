// The property-list reader (atlases, particle files), its point and rect texts, and the
// conversions the particle and atlas readers make of every value.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/Plist.h"

namespace {

void convertAll(const engine::PlistValue& root) {
    std::vector<const engine::PlistValue*> pending{&root};
    while (!pending.empty()) {
        const engine::PlistValue* v = pending.back();
        pending.pop_back();
        v->asInt();
        v->asFloat();
        v->asBool();
        const std::string text = v->asString();
        float x = 0, y = 0, w = 0, h = 0;
        engine::parsePlistPoint(text, &x, &y);
        engine::parsePlistRect(text, &x, &y, &w, &h);
        for (const engine::PlistValue& item : v->asArray()) pending.push_back(&item);
        for (const auto& member : v->asDict()) pending.push_back(&member.second);
    }
}

}  // namespace

FUZZ_TARGET {
    fuzz::SetUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::PlistValue::Dict root;
    if (engine::parsePlist(text, &root)) convertAll(engine::PlistValue::makeDict(root));
    float x = 0, y = 0;
    engine::parsePlistPoint(text, &x, &y);
    return 0;
}

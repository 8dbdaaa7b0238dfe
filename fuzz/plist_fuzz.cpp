// The property-list reader (atlases, particle files), its point and rect texts, and the
// conversions the particle and atlas readers make of every value; a dictionary that reads also
// goes through the particle reader, a few frames of the simulation and their drawing.
#include <cairo.h>

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/ParticleSystem.h"
#include "engine/Plist.h"
#include "engine/Renderer.h"

namespace {

void runParticles(const engine::PlistValue::Dict& root) {
    engine::RefPtr<engine::ParticleSystem> system(new engine::ParticleSystem());
    system->release();  // the RefPtr holds the only reference
    if (!system->initWithDictionary(root, "")) return;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
    cairo_t* cr = cairo_create(surface);
    {
        engine::Renderer renderer(cr, engine::Size(32, 32), engine::Rect(0, 0, 32, 32));
        for (int frame = 0; frame < 8; ++frame) {
            system->update(1.f / 60);
            renderer.drawNode(system.get());
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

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
    if (engine::parsePlist(text, &root)) {
        convertAll(engine::PlistValue::makeDict(root));
        runParticles(root);
    }
    float x = 0, y = 0;
    engine::parsePlistPoint(text, &x, &y);
    return 0;
}

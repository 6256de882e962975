/*
 * Wires the render module into an engine being set up. Field accessors are registered first, then
 * the services are published to the scene as raw pointers while their owner moves into the system
 * list. Component types and method bindings follow.
 */
#include "engine/render/Module.h"

#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Properties.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextWave.h"
#include "engine/render/WorldText.h"

namespace engine::render {
namespace {

// Owns the module's services for as long as the app keeps its systems.
class RenderServices final : public System {
public:
    Properties properties;
    Materials materials;
};

void addFields(Properties& p) {
    p.addDescribed<SpriteRenderer>();
    // A sprite without a material reads 0 and ignores writes, so a clip driving "material._Width"
    // needs no check of its own.
    p.addFloatFamily<SpriteRenderer>(
        "material",
        [](const SpriteRenderer& s, const std::string& k) {
            return s.material ? s.material->getFloat(k) : 0.0f;
        },
        [](SpriteRenderer& s, const std::string& k, float v) {
            if (s.material) s.material->setFloat(k, v);
        });
    p.addDescribed<LineRenderer>();
    p.addDescribed<TrailRenderer>();
    p.addDescribed<WorldText>();
    p.addDescribed<Camera>();
}

} // namespace

void install(EngineSetup& setup) {
    auto services = std::make_unique<RenderServices>();
    addFields(services->properties);
    setup.scene.setService<Properties>(&services->properties);
    setup.scene.setService<Materials>(&services->materials);
    // Moving the unique_ptr hands over ownership but leaves the object in place, so the two
    // addresses given to the scene above stay valid.
    setup.systems.push_back(std::move(services));
    // Setup may run without a renderer; only this hand-over of resources is skipped then.
    if (auto* r = setup.scene.service<Renderer>()) r->setResources(setup.scene.service<Resources>());

    setup.registry.add<Camera>();
    setup.registry.add<SpriteRenderer>();
    setup.registry.add<LineRenderer>();
    setup.registry.add<TrailRenderer>();
    setup.registry.add<WorldText>();
    setup.registry.add<TextWave>();
    setup.registry.add<SortingGroup>();
    setup.registry.add<SortingLayers>();

    // An argument that is not a JSON string leaves the sprite unchanged.
    setup.bindings.addMethod<SpriteRenderer>("setSprite", [](SpriteRenderer& s, const nlohmann::json& a) {
        if (a.is_string()) s.setSprite(a.get<std::string>());
    });
    setup.bindings.addMethod<TrailRenderer>("clear", &TrailRenderer::clear);
}

} // namespace engine::render

// The walkable map of a scene as data: an outline and holes in the node's local units. The nav
// world builds its mesh from the first active map.
#pragma once

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

namespace engine::nav {

class NavWorld;

class NavMap2D : public ComponentOf<NavMap2D> {
public:
    static constexpr const char* kTypeName = "NavMap2D";

    NavMap2D() = default;
    NavMap2D(const NavMap2D&) = default;
    ~NavMap2D() override;

    // {"outline": [[x, y]…], "holes": [[[x, y]…]…], "cellSize": 0.05, "agentRadius": 0.1}
    static void describe(FieldList<NavMap2D>& f);
    void onEnable() override;
    void onDisable() override;

    void setShape(NavMapShape shape);
    const NavMapShape& shape() const { return shape_; }
    // The shape placed by the node's transform.
    NavMapShape worldShape() const;

private:
    friend class NavWorld;
    struct Live {
        Live() = default;
        Live(const Live&) {}
        Live& operator=(const Live&) = default; // used to reset
        NavWorld* world = nullptr;
    };
    void changed();
    NavMapShape shape_;
    Live live_;
};

} // namespace engine::nav

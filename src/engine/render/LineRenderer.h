// Lines: a polyline through settable points, and a trail that follows its node and fades out.
#pragma once

#include "engine/render/Drawable.h"

#include <deque>
#include <vector>

namespace engine::render {

class LineRenderer : public ComponentOf<LineRenderer, Drawable> {
public:
    static constexpr const char* kTypeName = "LineRenderer";

    std::vector<Vec3> points;
    // False: points are in the node's local space and move with it.
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f, endWidth = 0.1f; // world units
    Color startColor = Color::white(), endColor = Color::white();

    int positionCount() const { return static_cast<int>(points.size()); }
    void setPositionCount(int n) { points.resize(n > 0 ? n : 0); }
    // Out-of-range indices are ignored (or read as the origin).
    void setPosition(int i, Vec3 p);
    Vec3 getPosition(int i) const;

    static void describe(FieldList<LineRenderer>& f);
    void draw(DrawContext& ctx) override;
};

class TrailRenderer : public ComponentOf<TrailRenderer, Drawable> {
public:
    static constexpr const char* kTypeName = "TrailRenderer";

    // Seconds a point of the trail lives.
    float time = 0.5f;
    float minVertexDistance = 0.05f;
    float startWidth = 0.2f, endWidth = 0.0f;
    Color startColor = Color::white(), endColor{1, 1, 1, 0};
    // False: no new points, the trail drains away.
    bool emitting = true;

    void clear() { trail_.clear(); }
    size_t pointCount() const { return trail_.size(); }

    static void describe(FieldList<TrailRenderer>& f);
    void onEnable() override { trail_.clear(); }
    void lateUpdate() override;
    void draw(DrawContext& ctx) override;

private:
    struct Point {
        Vec3 p;
        double born;
    };
    std::deque<Point> trail_;
};

} // namespace engine::render

/*
 * Sends the current point to the node's agent every fixed step and moves on to another when the
 * agent reports its arrival.
 */
#include "engine/nav/NavPatrol.h"

#include "engine/core/Node.h"
#include "engine/io/Json.h"

namespace engine::nav {

void NavPatrol::describe(FieldList<NavPatrol>& f) {
    f.read([](NavPatrol& n, const nlohmann::json& j, ConfigContext&) {
        // Reading again replaces the list; entries that aren't two numbers are skipped.
        n.points.clear();
        if (auto p = j.find("points"); p != j.end() && p->is_array())
            for (const auto& v : *p)
                if (v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number())
                    n.points.push_back({v[0].get<float>(), v[1].get<float>()});
    });
    f.field("loop", &NavPatrol::loop, kSceneData);
}

void NavPatrol::start() {
    next = 0;
}

// The destination goes out every step, the way game code drives its agents.
void NavPatrol::fixedUpdate() {
    if (points.empty()) return;
    if (auto* agent = node().getComponent<NavAgent>()) agent->setDestination(points[next]);
}

void NavPatrol::onDestinationReached(NavAgent&) {
    ++arrivals;
    int n = static_cast<int>(points.size());
    // A single point has no next one: stepping back and forth would take the index to -1.
    if (n < 2) return;
    if (loop) {
        next = (next + 1) % n;
    } else {
        // Turns before stepping off either end: three points go 0, 1, 2, 1, 0.
        if (next + direction_ < 0 || next + direction_ >= n) direction_ = -direction_;
        next += direction_;
    }
}

} // namespace engine::nav

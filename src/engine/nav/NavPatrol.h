// Walks its node's NavAgent from point to point, turning back or round at the last one.
#pragma once

#include "engine/core/Component.h"
#include "engine/nav/NavAgent.h"

#include <vector>

namespace engine::nav {

class NavPatrol : public ComponentOf<NavPatrol>, public ArrivalListener {
public:
    static constexpr const char* kTypeName = "NavPatrol";

    // {"points": [[x, y]…], "loop": true}: with loop the walk goes round, else back and forth.
    static void describe(FieldList<NavPatrol>& f);
    void start() override;
    void fixedUpdate() override;
    void onDestinationReached(NavAgent& agent) override;

    std::vector<Vec2> points;
    bool loop = true;
    int next = 0;
    int arrivals = 0;

private:
    int direction_ = 1;
};

} // namespace engine::nav

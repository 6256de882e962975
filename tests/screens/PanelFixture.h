// The main scene started on a prepared save, with a short way to the UI controller on "shezhi" and
// to whether a node under the canvas shows.
#pragma once

#include "field/FieldFixture.h"
#include "screens/mUIScript.h"

namespace screenstest {

class PanelGame : public fieldtest::Field {
protected:
    tovrel::mUIScript& ui() {
        return *tovrel::findNode(game->scene(), "Main_t/Main/Canvas/shezhi")
                    ->getComponent<tovrel::mUIScript>();
    }
    bool shown(const std::string& path) {
        engine::Node* n = tovrel::findNode(game->scene(), "Main_t/Main/Canvas/" + path);
        return n && n->activeInHierarchy();
    }
};

} // namespace screenstest

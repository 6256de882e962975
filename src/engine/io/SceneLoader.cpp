/*
 * Turns scene and prefab JSON into live nodes in two passes. loadScene(), loadSceneJson() and
 * loadPrefab() all end in loadNodes(), which has build() create the node trees and attach
 * unconfigured components, then configures those components, and only then activates the top
 * nodes. Between the passes, pending entries point into the caller's JSON or into docs_, so
 * neither may change until configuring is done. An error in the first pass removes the nodes
 * created so far; an exception while configuring is only logged.
 */
#include "engine/io/SceneLoader.h"

#include "engine/core/ConfigContext.h"
#include "engine/io/FieldsJson.h"
#include "engine/io/Json.h"

#include <deque>
#include <spdlog/spdlog.h>

namespace engine {

bool SceneLoader::loadScene(const std::string& path, std::string* error) {
    auto text = resources_.text(path);
    if (!text) {
        if (error) *error = "scene \"" + path + "\" not found";
        return false;
    }
    std::string err;
    auto doc = json::parse(*text, &err);
    if (!doc) {
        if (error) *error = "scene \"" + path + "\" is not valid JSON: " + err;
        return false;
    }
    if (!loadSceneJson(*doc, &err)) {
        if (error) *error = "scene \"" + path + "\": " + err;
        return false;
    }
    return true;
}

bool SceneLoader::loadSceneJson(const nlohmann::json& doc, std::string* error) {
    if (!doc.is_object() || !doc.contains("nodes") || !doc["nodes"].is_array()) {
        if (error) *error = "expected an object with a \"nodes\" array";
        return false;
    }
    std::string err;
    // The message, not the returned node, tells failure here: loadNodes() also returns null for an
    // empty list, which counts as a loaded scene.
    loadNodes(doc["nodes"], nullptr, &err);
    if (!err.empty()) {
        if (error) *error = err;
        return false;
    }
    return true;
}

Node* SceneLoader::loadPrefab(const std::string& path, Node* parent, std::string* error) {
    // Wraps the path as a one-node list, so a prefab loaded by code takes the same route as one
    // named in a scene.
    nlohmann::json one = nlohmann::json::array({nlohmann::json{{"prefab", path}}});
    return loadNodes(one, parent, error);
}

Node* SceneLoader::loadNodes(const nlohmann::json& nodes, Node* parent, std::string* error) {
    std::vector<Pending> pending;
    std::vector<std::pair<Node*, bool>> tops;
    std::string err;
    for (const auto& j : nodes) {
        Node* n = build(j, parent, pending, err, 0);
        if (!n) break;
        // topActive_ was set by the build() call just made and is overwritten by the next one, so
        // it has to be saved per node here.
        tops.emplace_back(n, topActive_);
    }
    if (!err.empty()) {
        // Undoes the whole list, including top nodes that were built before the failing one. A ref
        // that no longer leads to a node is skipped.
        for (NodeRef& r : created_)
            if (r) scene_.destroy(*r);
        created_.clear();
        scene_.flushDestroyed();
        docs_.clear();
        if (error) *error = err;
        return nullptr;
    }
    // Starts only when all the trees exist, so a component's fields can refer to nodes that come
    // later in the file. One component that throws does not stop the others.
    for (const Pending& p : pending) {
        ConfigContext ctx(scene_, p.component->node());
        try {
            json::configure(*p.component, *p.fields, ctx);
        } catch (const std::exception& e) {
            spdlog::error("configure {} on \"{}\": {}", p.component->typeName(), p.component->node().name(),
                          e.what());
        }
    }
    // Cleared before activation: a load started by a waking node would otherwise share these
    // lists, and its failure would destroy the nodes of this load too.
    docs_.clear();
    created_.clear();
    for (auto& [n, active] : tops)
        n->setActive(active);
    // With several top nodes only the first is returned.
    return tops.empty() ? nullptr : tops.front().first;
}

Node* SceneLoader::build(const nlohmann::json& src, Node* parent, std::vector<Pending>& pending,
                         std::string& error, int depth) {
    // The top node has depth 0 and each level of children adds one. A prefab that includes itself
    // as a child would otherwise recurse without end.
    if (depth > 64) {
        error = "nodes nested too deep (a prefab that includes itself?)";
        return nullptr;
    }
    if (!src.is_object()) {
        error = "a node must be an object";
        return nullptr;
    }
    const nlohmann::json* j = &src;
    if (auto p = src.find("prefab"); p != src.end()) {
        if (!p->is_string()) {
            error = "\"prefab\" must be a path";
            return nullptr;
        }
        auto text = resources_.text(p->get<std::string>());
        std::string perr;
        auto doc = text ? json::parse(*text, &perr) : std::nullopt;
        if (!doc || !doc->is_object()) {
            error = "prefab \"" + p->get<std::string>() + "\" " +
                    (text ? "is not a JSON object " + perr : "not found");
            return nullptr;
        }
        // The merge is shallow. A "components" array in the including node replaces the prefab's
        // whole array, whereas children are added: two in the prefab and one in the node give
        // three, the node's own last.
        nlohmann::json merged = doc->contains("node") ? (*doc)["node"] : *doc;
        for (auto& [k, v] : src.items())
            if (k != "prefab" && k != "children") merged[k] = v;
        if (auto c = src.find("children"); c != src.end() && c->is_array())
            for (const auto& ch : *c)
                merged["children"].push_back(ch);
        // The including node's "prefab" was never copied, so this drops one written in the
        // prefab's own top node; it is not followed.
        merged.erase("prefab");
        // A deque keeps references to its elements valid on push_back, so j and the pending field
        // pointers survive nested prefabs being added.
        docs_.push_back(std::move(merged));
        j = &docs_.back();
    }
    Node& n = scene_.createNode(json::readString(*j, "name", "node"), parent);
    // Recorded straight after creation, so that each error return below leaves the node where
    // loadNodes() can destroy it.
    created_.emplace_back(&n);
    bool active = json::readBool(*j, "active", true);
    // The top node is held inactive until every component is configured,
    // so awake and start see finished data.
    if (depth == 0) topActive_ = active;
    n.setActive(depth == 0 ? false : active);
    n.setTag(json::readString(*j, "tag", "Untagged"));
    n.setLocalPosition(json::readVec3(*j, "position", {}));
    n.setLocalRotationDeg(json::readFloat(*j, "rotation", 0));
    n.setLocalScale(json::readVec3(*j, "scale", {1, 1, 1}));
    if (auto cs = j->find("components"); cs != j->end()) {
        if (!cs->is_array()) {
            error = "\"components\" of \"" + n.name() + "\" must be an array";
            return nullptr;
        }
        for (const auto& c : *cs) {
            std::string type = json::readString(c, "type");
            auto comp = registry_.create(type);
            if (!comp) {
                error = "unknown component type \"" + type + "\" on \"" + n.name() + "\"";
                return nullptr;
            }
            if (auto en = c.find("enabled"); en != c.end() && en->is_boolean())
                comp->setEnabled(en->get<bool>());
            Component& added = n.attach(std::move(comp));
            // Stores addresses only, and the fields are read later. A node's components are queued
            // before those of its children, so parents are configured first.
            pending.push_back({&added, &c});
        }
    }
    if (auto ch = j->find("children"); ch != j->end() && ch->is_array())
        for (const auto& c : *ch)
            if (!build(c, &n, pending, error, depth + 1)) return nullptr;
    return &n;
}

} // namespace engine

#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/utils/SerializedDictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace QuarrixSDKSlim {

enum class ePoolType {
    CoinUI = 0,
    CollectableUI = 1,
    CollectableEarnMessage = 2,
    Rocket = 3,
};

// "CoinUI" for CoinUI: pooled objects and their holder nodes are named after their type.
std::string ToString(ePoolType i_Type);

// How one pool is filled. Templates are scene objects (normally inactive) that the pool copies.
struct PoolConfig {
    bool UseList = false;
    engine::Ref<engine::GameObject> Template;
    std::vector<engine::Ref<engine::GameObject>> TemplateList;
    int InitialQuantity = 0;
};

// A storable list of scene objects.
struct SceneObjectList {
    SceneObjectList() = default;
    explicit SceneObjectList(std::vector<engine::Ref<engine::GameObject>> i_List) : List(std::move(i_List)) {}

    std::vector<engine::Ref<engine::GameObject>> List;
};

// A storable set of scene objects: each object at most once.
struct SceneObjectSet {
    SceneObjectSet() = default;
    explicit SceneObjectSet(const std::vector<engine::Ref<engine::GameObject>>& i_Objects) {
        for (const auto& object : i_Objects)
            Add(object);
    }
    bool Contains(const engine::Ref<engine::GameObject>& i_Object) const {
        return std::find(HashSet.begin(), HashSet.end(), i_Object) != HashSet.end();
    }
    bool Add(const engine::Ref<engine::GameObject>& i_Object) {
        if (!i_Object || Contains(i_Object)) return false;
        HashSet.push_back(i_Object);
        return true;
    }

    std::vector<engine::Ref<engine::GameObject>> HashSet;
};

using DictionaryPoolTypeListPoolConfig = SerializedDictionary<ePoolType, PoolConfig>;
using DictionaryPoolTypeObjectList = SerializedDictionary<ePoolType, SceneObjectList>;
using DictionaryPoolTypeObjectSet = SerializedDictionary<ePoolType, SceneObjectSet>;
using DictionaryPoolTypeNode = SerializedDictionary<ePoolType, engine::Ref<engine::GameObject>>;

} // namespace QuarrixSDKSlim

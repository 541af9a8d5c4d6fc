#pragma once

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace glidepath {

class HUDManager;
class PoolManager;

// The HUD's coin counters in the top bar: the collectable counter "Coins" (its children
// "Collectable Icon", "Collectable Text" and "Collectable Move Target") and the legacy counter
// "Legacy Coins" ("CoinIcon", "CoinText", "CoinMoveTarget"), which becomes the HUD's
// m_CoinUpdater. The configuration's IsUseCollectables picks which one shows.
void buildCoinCounters(engine::Scene& i_Scene, engine::GameObject& i_HudRoot, HUDManager& o_Hud);
// The senders under the HUD canvas: "Collectable Sender" (the universal sender, moved to each
// launch point) and "Coin Sender" (the legacy sender the HUD uses with collectables off).
void buildCoinSenders(engine::Scene& i_Scene, engine::GameObject& i_HudRoot, HUDManager& o_Hud);

// The "CollectableManager" with its world canvas for earn messages, wired to the HUD. Throws
// engine::JsonError when a collectable type of the configuration has no default counter.
void buildCollectableManager(engine::Scene& i_Scene, HUDManager& i_Hud);
// The pooled templates (icon "CollectableUI", legacy coin "CoinUI", message
// "CollectableEarnMessage"), kept under an inactive "Collectable Templates", and their pools.
void addCollectablePools(engine::Scene& i_Scene, PoolManager& i_Pools);

} // namespace glidepath

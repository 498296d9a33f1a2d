#pragma once

#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>
#include <string>

class CNode;
class IKBaseClass;

// The engine side of the legacy effects, as the game layer gives it: entity
// settings found by an effect's key, entities created from them and spawned
// into the game scene, and the effect-update component of each entity that
// keeps the engine effect in step with its legacy owner. The legacy side
// holds both as opaque handles.
struct KFxEntitySettings;
struct KFxEntity;

// Where an effect entity is spawned and who owns it (a node effect or an
// effect object).
struct KSFxSpawnData
{
    oCVec3 m_v3Position;
    oCQuaternion m_qOrientation;
    IKBaseClass* m_pOwner = nullptr;
};

// One call table that the game layer fills when it starts the legacy game
// and clears when it stops it. Main thread only.
//
// Every entry may be null: a null entry is a recording stand-in that
// appends "Fx.<operation>" to the legacy call record (KCallRecord); the
// stand-in lookups find no settings, so without a game layer no engine
// effect is ever spawned and the effects play their legacy part alone.
struct KFxGameLayer
{
    // The entity settings stored under the key (first in the common effects
    // level, then in the current legacy level's), or null.
    KFxEntitySettings* (*m_pfnFindSettings)(const char* a_pKey) = nullptr;
    // The settings hold both the engine effect's component settings and the
    // effect-update component's.
    bool (*m_pfnHasEffectComponents)(KFxEntitySettings* a_pSettings) = nullptr;
    // A new entity of the settings, not yet spawned, or null.
    KFxEntity* (*m_pfnCreateEntity)(KFxEntitySettings* a_pSettings) = nullptr;
    // The entity joins the scene's spawned list with the spawn data.
    void (*m_pfnSpawnEntity)(KFxEntity* a_pEntity, const KSFxSpawnData& a_rData) = nullptr;
    // On the entity's effect-update component: restart requested, with the
    // mode (1: clear the particles already emitted) and the entity's scene
    // time as the request time.
    void (*m_pfnRequestRestart)(KFxEntity* a_pEntity, std::uint8_t a_uMode) = nullptr;
    // The effect-update component is activated now (or once it has finished
    // deactivating); nothing while the entity is being destroyed.
    void (*m_pfnRequestActivate)(KFxEntity* a_pEntity) = nullptr;
    // The effect-update component restarts its effect at once (no request,
    // no delay).
    void (*m_pfnRestartNow)(KFxEntity* a_pEntity) = nullptr;
    // The effect-update component places its effect between the newest
    // points of its owner's trail strip (on) or by the owner's transform.
    void (*m_pfnSetFollowStrip)(KFxEntity* a_pEntity, bool a_bOn) = nullptr;
    // The effect-update component clears the particles its effect has
    // emitted, at once.
    void (*m_pfnClearParticles)(KFxEntity* a_pEntity) = nullptr;
    // The effect-update component forgets its owner.
    void (*m_pfnClearOwner)(KFxEntity* a_pEntity) = nullptr;
    // The entity leaves its owner list and is freed.
    void (*m_pfnDespawnEntity)(KFxEntity* a_pEntity) = nullptr;
    // The node's engine mirror takes the first material colour of the
    // node's first geometry (after its alpha changed): each engine material
    // of the mirror gets it as a float colour, times its own base colour
    // where it has one. Nothing without a mirror or a geometry.
    void (*m_pfnSyncNodeMaterialColour)(CNode* a_pNode) = nullptr;
};

extern KFxGameLayer g_oFxGameLayer;
inline KFxGameLayer& KGetFxGameLayer()
{
    return g_oFxGameLayer;
}

// The key of an effect's entity settings: "<name> - (<number>)"; an empty
// number part for effect objects.
std::string KFxSettingsKey(const char* a_pName, const char* a_pNumber);

// The calls, through the table or its recording stand-in.
KFxEntitySettings* KFxFindSettings(const std::string& a_rKey);
bool KFxHasEffectComponents(KFxEntitySettings* a_pSettings);
KFxEntity* KFxCreateEntity(KFxEntitySettings* a_pSettings);
void KFxSpawnEntity(KFxEntity* a_pEntity, const KSFxSpawnData& a_rData);
void KFxRequestRestart(KFxEntity* a_pEntity, std::uint8_t a_uMode);
void KFxRequestActivate(KFxEntity* a_pEntity);
void KFxRestartNow(KFxEntity* a_pEntity);
void KFxSetFollowStrip(KFxEntity* a_pEntity, bool a_bOn);
void KFxClearParticles(KFxEntity* a_pEntity);
void KFxClearOwner(KFxEntity* a_pEntity);
void KFxDespawnEntity(KFxEntity* a_pEntity);
void KFxSyncNodeMaterialColour(CNode* a_pNode);

// The steps before a spawn that node effects and effect objects share:
// nothing once failed; else the settings, found once through a_fnFind and
// kept in a_rpSettings, are checked and an entity is created from them.
// When the effect uses no engine effect, or any step finds nothing, the
// failed mark is set and null answered.
template<class TFind>
KFxEntity* KFxCreateForSpawn(bool a_bUsesEngineFx, KFxEntitySettings*& a_rpSettings, bool& a_rbFailed, TFind a_fnFind)
{
    if (a_rbFailed)
        return nullptr;
    if (a_bUsesEngineFx && !a_rpSettings)
        a_rpSettings = a_fnFind();
    KFxEntity* pEntity = a_bUsesEngineFx && a_rpSettings && KFxHasEffectComponents(a_rpSettings)
                             ? KFxCreateEntity(a_rpSettings)
                             : nullptr;
    if (!pEntity)
        a_rbFailed = true;
    return pEntity;
}

// Spawns a created entity at the position, facing the direction (up
// (0, 1, 0)), owned by the owner.
void KFxSpawnAt(KFxEntity* a_pEntity, const oCVec3& a_v3Position, const oCVec3& a_v3Direction, IKBaseClass* a_pOwner);

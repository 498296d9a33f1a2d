#pragma once

#include <cstdint>

class IKBaseClass;
class oCEntity;
class oCEntitySettings;
class oCQ1EntitySceneContext;
class oCQ1EntitySpawnData;
struct KSEntitySpawnData;

// The entity calls of the legacy scene's call table (KSceneGameLayer): the
// spawner of the engine entities that accompany legacy hooks, and the value
// an entity takes from its hook.
//
// The settings a hook hands over are an entity template (oCEntitySettings).
// An entity is made by the current game scene's entity context
// (oCQ1EntitySceneContext::CreateEntity), so it is an oCQ1Entity; it is
// spawned by that context's default spawner with an oCQ1EntitySpawnData
// whose legacy object is the hook, and it is freed through the spawner.
//
// The legacy side holds an entity by an opaque handle that names that
// entity only: a handle kept past its entity's end is refused by every
// entry, also once another entity is built in the freed one's storage.
// Entities the scene frees on its own (its context detached, despawning
// what its spawner holds) are forgotten: a later unlink-and-delete of one
// of them does nothing. Main thread only.

// Fills the entity entries of the legacy scene's call table, or clears them
// (only those that are still this bridge's).
void oInstallQ1EntityBridge();
void oRemoveQ1EntityBridge();

// The entries, callable directly. Create answers null without a template
// or without a current game scene with an entity context.
void* oQ1EntityCreate(const void* a_pSettings);
// Nothing: the spawner links the entity when it spawns it.
void oQ1EntityAppend(void* a_pEntity);
// Spawns an entity this bridge made and has not spawned yet; false for any
// other (null, unknown, already spawned, no context or one that ended since
// the entity was made).
bool oQ1EntitySpawn(void* a_pEntity, const KSEntitySpawnData* a_pData);
// The same with ready spawn data (the effect entities' spawn).
bool oQ1EntitySpawnWith(void* a_pEntity, const oCQ1EntitySpawnData& a_rData);
// Despawns and frees an entity this bridge made (spawned or not; one whose
// context ended is freed without it); nothing for null or an entity
// already gone.
void oQ1EntityUnlinkAndDelete(void* a_pEntity);
// The entity's value: the three floats as a Vec3, pushed through the first
// constant-value component of the entity whose value is a Vec3 (nothing
// without one, or for an entity already gone).
void oQ1EntitySetValue(void* a_pEntity, const float* a_pafValue);

// The same entries on an explicit context (tests, and Create above): the
// handle of the new entity, null when none was made.
void* oQ1EntityCreateIn(oCQ1EntitySceneContext* a_pContext, oCEntitySettings* a_pSettings);
// Whether the handle names an entity the bridge made and has not freed.
bool oQ1EntityIsLive(const void* a_pEntity);
// The entity the handle names, null once it is gone (or for a handle the
// bridge did not give out).
oCEntity* oQ1EntityOf(const void* a_pEntity);
// The handle the bridge gave out for a live entity, null for an entity it
// did not make. For code that stands on the entity (its own component).
void* oQ1EntityHandleOf(const oCEntity* a_pEntity);
// How many entities of the bridge are live (one destroyed without the
// bridge hearing of it is not).
std::uint32_t oQ1EntityLiveCount();

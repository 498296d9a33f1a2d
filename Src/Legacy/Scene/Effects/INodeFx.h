#pragma once

#include "Kernel/Math/oCVec3.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Scene/CNode.h"

#include <cstdint>
#include <string>
#include <vector>

struct KFxEntity;
struct KFxEntitySettings;

// A scene node that carries a visual effect (11, 20; class word 1291), the
// base of the trail, particle, glow, fog-box and sky nodes. It plays the
// effect in both looks: its class animates the legacy geometry hung under
// it, and this base binds the engine entities that play the remastered look
// (KFxGameLayer).
//
// Entities are spawned lazily, the first time the derived class starts its
// effect, and kept in spawn order; an entity that leaves the world is
// forgotten (its entry becomes null, it is never removed or respawned). When
// the settings cannot be found, lack one of their two component settings,
// or no entity can be created, the node is marked failed for good and plays
// its legacy part alone.
class INodeFx : public CNode
{
public:
    static constexpr int ClassId = 20;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    // Effect names are held in buffers of this many bytes (149 characters).
    static constexpr int FxNameCapacity = 150;

    INodeFx() = default;
    INodeFx(const INodeFx&) = delete;
    INodeFx& operator=(const INodeFx&) = delete;
    // A node that goes takes its entities with it, so that no engine
    // component keeps a pointer to it.
    ~INodeFx() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CNode::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // 1.
    int DeclareSave(int) override { return 1; }

    // Slots after the node's.
    // The settings stored under "<name> - (<number>)".
    virtual KFxEntitySettings* FindFxSettings();
    virtual bool HasFxEntity(const KFxEntity* a_pEntity) const { return FindFxEntityIndex(a_pEntity) >= 0; }
    virtual bool HasFxEntities() const { return !m_vEntities.empty(); }
    // Where the engine effect of a bound entity is placed: the node's world
    // matrix (also for an entity that is not bound).
    virtual GfxMatrix GetFxTransform(const KFxEntity* a_pEntity);
    // Spawns and binds one entity (see the class comment).
    virtual void SpawnFxEntity(const oCVec3& a_v3Position, const oCVec3& a_v3Direction);
    // The game layer's word that a bound entity left the world.
    virtual void ForgetFxEntity(const KFxEntity* a_pEntity);
    virtual bool UsesEngineFx() const { return false; }
    // Null: no effect name.
    virtual const char* GetFxName() const { return nullptr; }
    virtual std::uint32_t GetFxNumber() const { return 0; }

    // Asks every bound entity's effect to restart after its delay; mode 1
    // clears the particles already emitted first.
    void RestartEffects(std::uint8_t a_uMode);
    // Restart with mode 1, despawn every bound entity, empty the list and
    // forget the settings. The failed mark stays.
    void ReleaseEngineEffects();
    // Spawns entities at the position of a_rFrom, facing its at axis, until
    // a_uCount are bound; false (nothing more spawned) once the node failed.
    bool SpawnFxEntitiesUpTo(std::size_t a_uCount, const GfxMatrix& a_rFrom);
    // The first index bound to the entity, -1 when none.
    int FindFxEntityIndex(const KFxEntity* a_pEntity) const;

    const std::vector<KFxEntity*>& GetFxEntities() const { return m_vEntities; }
    bool HasFailed() const { return m_bFailed; }

    // The world matrix of the node's frame (identity without a frame).
    GfxMatrix GetWorldTransform() const;

protected:
    std::vector<KFxEntity*> m_vEntities;
    KFxEntitySettings* m_pSettings = nullptr;
    bool m_bFailed = false;
};

// Reads an effect name as the effect nodes store it (a signed 16-bit length,
// then that many bytes) into a buffer of INodeFx::FxNameCapacity bytes. A
// name ends at its first zero; a negative length is an empty name. False
// when the file ends inside it or the name is longer than 149 characters.
bool KReadFxName(IKFile* a_pFile, char (&a_rName)[INodeFx::FxNameCapacity]);
void KWriteFxName(IKFile* a_pFile, const char* a_pName);

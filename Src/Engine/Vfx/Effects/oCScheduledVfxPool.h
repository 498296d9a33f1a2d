#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Math/oCQuaternion.h"
#include "Common/Kernel/Math/oCVec3.h"
#include "Common/Reflection/oMetaClassGlue.h"

#include <cstdint>
#include <memory>

class oCBasic3dGraphNode;
class oCGameObject;
class oCSceneGraph;
class oCScheduledVfx;
class oIScheduledVfxSettings;
class oCScheduledVfxSettings;

// What a spawned instance is placed and started with: a plain record,
// copied as a whole.
struct oCScheduledVfxParam
{
    oMETA_CLASS_DECLARE(oCScheduledVfxParam);

    static constexpr std::uint32_t ClassId = 0x123FAB2E;

    oCVec3 m_v3Position;
    oCVec3 m_v3Target;
    oCQuaternion m_qRotation{0.0f, 0.0f, 0.0f, 1.0f};
    oCVec3 m_v3Scale{1.0f, 1.0f, 1.0f};
    // An object the instance plays on (may be null).
    oCGameObject* m_pAttachment = nullptr;
    // 0 never loops, 1 always loops, 2 loops as the description says.
    std::int32_t m_iStartMode = 2;
};

// The playing instances of one effect description, each on a scene node of
// its own below the pool's parent node. Instances are reused, never freed,
// while the pool lives: a spawn takes the first instance that no longer
// plays and whose runtimes show nothing, else makes a new one. Clear stops
// every instance at once and frees them all.
class oCScheduledVfxPool
{
    oMETA_CLASS_DECLARE(oCScheduledVfxPool);

public:
    static constexpr std::uint32_t ClassId = 0x310ABA3;

    oCScheduledVfxPool() = default;
    oCScheduledVfxPool(const oCScheduledVfxPool&) = delete;
    oCScheduledVfxPool& operator=(const oCScheduledVfxPool&) = delete;
    virtual ~oCScheduledVfxPool() { Clear(); }
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }

    // The object the instances belong to (their scene), the node new
    // instance nodes hang below (null: none) and the graph they play in.
    void Bind(oCGameObject* a_pOwner, oCBasic3dGraphNode* a_pParent, oCSceneGraph* a_pGraph);
    // The description instances are made from (not owned; null: instances
    // have no runtime).
    void SetSettings(const oIScheduledVfxSettings* a_pSettings) { m_pSettings = a_pSettings; }
    // The description new copies play (not owned; null: none). A new copy
    // applies it with the spawn's loop mode and plays its timeline; a reused
    // one keeps what it applied at its creation.
    void SetSchedule(const oCScheduledVfxSettings* a_pSchedule) { m_pSchedule = a_pSchedule; }

    // An instance placed as asked and started; never null.
    oCScheduledVfx* Spawn(const oCScheduledVfxParam& a_rSpawn);
    // Every instance stopped immediately (their end callbacks run), then
    // freed with their nodes.
    void Clear();

    std::uint32_t GetInstanceCount() const { return m_vEntries.Count(); }
    oCScheduledVfx* GetInstance(std::uint32_t a_uIndex) const { return m_vEntries[a_uIndex].m_pInstance; }

private:
    struct oSEntry
    {
        oCBasic3dGraphNode* m_pNode = nullptr;
        oCScheduledVfx* m_pInstance = nullptr;
    };
    oCTVector<oSEntry> m_vEntries;
    oCGameObject* m_pOwner = nullptr;
    oCBasic3dGraphNode* m_pParent = nullptr;
    oCSceneGraph* m_pGraph = nullptr;
    const oIScheduledVfxSettings* m_pSettings = nullptr;
    const oCScheduledVfxSettings* m_pSchedule = nullptr;
};

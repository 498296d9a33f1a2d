#pragma once

#include "Engine/Entities/oCEntity.h"

#include <cstdint>

class CSGMovable;
class IKBaseClass;

// The remaster's entity (class 0xF84BFB1): an oCEntity that keeps the
// legacy object it accompanies while it is spawned, so that its components
// can read that object and the legacy object can call back into them.
//
// Spawn copies the legacy object of an oCQ1EntitySpawnData (or derived)
// before the base spawn, so every component sees it in its _OnSpawn; other
// spawn data leave it as it is (null after construction and despawn).
// Despawn runs the base first (components still read the object in their
// _OnDespawn), then forgets it. The object is not reference-counted: the
// legacy side despawns the entity before the object goes. Main thread only.
class oCQ1Entity : public oCEntity
{
    oMETA_CLASS_DECLARE(oCQ1Entity);

public:
    static constexpr std::uint32_t ClassId = 0xF84BFB1;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    static void RegisterMembers(oCMetaClass* a_pClass);

    explicit oCQ1Entity(oCEntitySettings* a_pSettings) : oCEntity(a_pSettings) {}

    void Spawn(const oCSpawnData* a_pData) override;
    void Despawn() override;

    IKBaseClass* GetLegacyObject() const { return m_pLegacyObject; }

private:
    IKBaseClass* m_pLegacyObject = nullptr;
};

// The legacy object of a component's entity when that entity is a remaster
// entity; null otherwise (no entity, a plain oCEntity, or none kept).
IKBaseClass* oQ1LegacyObjectOf(const oCEntity* a_pEntity);

// The legacy object of the entity when it is of the legacy class word
// (IKBaseClass::IsKindOf); null otherwise.
IKBaseClass* oQ1LegacyObjectOfKind(const oCEntity* a_pEntity, std::uint32_t a_uClassWord);

// Places the entity on a legacy node's world matrix: its position row, and
// the orientation that faces the matrix's forward (at) row with (0, 1, 0) as
// up. Nothing for a node without a frame. False when the entity's listeners
// destroyed it (it is not turned then).
[[nodiscard]] bool oQ1PlaceOnLegacyNode(oCEntity& a_rEntity, const CSGMovable& a_rNode);

// The engine's effect component class and its settings class (pickers that
// name an effect accept only that kind).
oIMetaClass* oQ1FxCpntClass();
oIMetaClass* oQ1FxCpntSettingsClass();

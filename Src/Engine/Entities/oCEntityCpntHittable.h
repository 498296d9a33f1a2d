#pragma once

#include "Engine/Entities/oCEntity.h"

#include <cstdint>

class oCBasicDamage;

// The attack direction of a hit turned by its damage's orientation q:
// v + 2w(q x v) + 2 q x (q x v) with v the opposite of the hit's normal.
oCVec3 oEntityHitDirection(const oSEntityHit& a_rHit);

// The settings of a hittable (class 0x0FDFFBED, "Hittable"): the component
// activated by each hit it takes, filed under Attack. Its sort priority is
// 700. Stored form: the base part, then the picker (embedded).
class oCEntityCpntHittableSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntHittableSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FDFFBED;
    static constexpr std::int32_t SortPriority = 700;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntHittableSettings() : m_oActivateOnHit(this) {}

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    std::int32_t GetSortPriority() const override { return SortPriority; }

    oCEntityCpntPicker m_oActivateOnHit;
};

// The runtime (class 0x0FDFFBEF). While active it follows its entity's hit
// signal; each hit publishes its position (0x0FF0DBEC), its direction
// (oEntityHitDirection, 0x0FF0DBE9) and the damage's second, third and
// first parameters (0x10A1E528, 0x1222AAA8, 0x10A1E529), then goes, with
// a clone of its damage, through AcceptHit and, when accepted, ApplyHit;
// the clone is destroyed after. ApplyHit calls the hit listeners (on the
// clone, feedback still unmarked), publishes the damage (0x10A1E52A), marks
// the feedback as taken and starts the activate-on-hit component. A hit
// without damage publishes its position and direction only.
class oCEntityCpntHittable : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntHittable);

public:
    static constexpr std::uint32_t ClassId = 0x0FDFFBEF;
    static constexpr std::uint32_t HitPositionOutputId = 0x0FF0DBEC;
    static constexpr std::uint32_t HitDirectionOutputId = 0x0FF0DBE9;
    static constexpr std::uint32_t HitParam2OutputId = 0x10A1E528;
    static constexpr std::uint32_t HitParam3OutputId = 0x1222AAA8;
    static constexpr std::uint32_t HitParam1OutputId = 0x10A1E529;
    static constexpr std::uint32_t HitDamageOutputId = 0x10A1E52A;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntHittable(const oCEntityCpntHittableSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}
    ~oCEntityCpntHittable() override;

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    // The reception; false while inactive (nothing published or handed on).
    bool OnHit(const oSEntityHit& a_rHit);
    // Whether the hit, carrying the clone of its damage, is taken; all are.
    virtual bool AcceptHit(const oSEntityHit& a_rHit, const oCBasicDamage& a_rDamage);
    // The hit listeners in order, then the activate-on-hit component.
    virtual void ApplyHit(const oSEntityHit& a_rHit);

    // What hits this hittable takes reach (hit points, movements).
    oCTEntitySignal<const oSEntityHit&> m_oHitListeners;
    oCEntityCpntOutput m_oHitPositionOutput;
    oCEntityCpntOutput m_oHitDirectionOutput;
    oCEntityCpntOutput m_oHitParam2Output;
    oCEntityCpntOutput m_oHitParam3Output;
    oCEntityCpntOutput m_oHitParam1Output;
    oCEntityCpntOutput m_oHitDamageOutput;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override { m_pActivateOnHit = nullptr; }
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    static void OnEntityHit(void* a_pThis, const oSEntityHit& a_rHit);
    void LeaveEntity();

    oIEntityCpnt* m_pActivateOnHit = nullptr;
    // The entity whose hit signal it follows (null while it follows none).
    oCEntity* m_pFollowed = nullptr;
};

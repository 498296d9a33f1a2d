#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include <cstdint>

// The settings of hit points (class 0x0FDFFBF3, "Hit Point"): the maximum
// (Float 100) and the hit points taken at activation when above 0 (Float
// 0: the maximum), and the components activated by each damage and each
// heal. Its sort priority is 700. No stored form beyond the base part yet.
class oCEntityCpntHitPointSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntHitPointSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FDFFBF3;
    static constexpr std::int32_t SortPriority = 700;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntHitPointSettings();

    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return SortPriority; }

    oCEntityCpntPicker m_oActivateOnDamageCpnt;
    oCEntityCpntPicker m_oActivateOnHealCpnt;
    oCEntityCpntValuePicker m_oMaxHitPoint;
    oCEntityCpntValuePicker m_oInitialHitPoint;
};

// The runtime (class 0x0FDFFBF9): hit points between 0 and a maximum.
// Heal and Damage act on amounts above 0 only: the hit points go through
// SetHitPoint (which holds them in [0, maximum]), the amount is published
// (healed 0x117F449E, damaged 0x117F4494) and the heal or damage component
// is asked to activate. Heal answers the hit points gained; Damage the
// smaller of the hit points before and the amount (what they could take),
// also for an amount that changes nothing.
class oCEntityCpntHitPoint : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntHitPoint);

public:
    static constexpr std::uint32_t ClassId = 0x0FDFFBF9;
    static constexpr std::uint32_t DamagedOutputId = 0x117F4494;
    static constexpr std::uint32_t HealedOutputId = 0x117F449E;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntHitPoint(const oCEntityCpntHitPointSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    float Heal(float a_fAmount);
    float Damage(float a_fAmount);
    // 0 at or below 0 (NaN too), else at most the maximum.
    virtual void SetHitPoint(float a_fHitPoint);
    virtual void SetMaxHitPoint(float a_fMax) { m_fMaxHitPoint = a_fMax; }

    float GetHitPoint() const { return m_fHitPoint; }
    float GetMaxHitPoint() const { return m_fMaxHitPoint; }

    oCEntityCpntOutput m_oDamagedOutput;
    oCEntityCpntOutput m_oHealedOutput;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    // The maximum from its value, then the initial hit points (the maximum
    // when not above 0).
    void _OnActivate() override;

private:
    const oCEntityCpntHitPointSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntHitPointSettings*>(m_pSettings);
    }

    float m_fHitPoint = 0.0f;
    float m_fMaxHitPoint = 0.0f;
    oIEntityCpnt* m_pDamageCpnt = nullptr;
    oIEntityCpnt* m_pHealCpnt = nullptr;
    oCEntityCpntValueListener m_oMaxHitPoint;
    oCEntityCpntValueListener m_oInitialHitPoint;
};

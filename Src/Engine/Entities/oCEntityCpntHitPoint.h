#pragma once

#include "Common/Reflection/oMetaEnumGlue.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include <cstdint>

class oCEntityCpntHittable;

// What hit points do when their maximum changes from M (not 0) to N: keep
// the ratio (x N / M), keep the hit points, or add a raise (N - M when
// above 0). The hit points are clamped to N after.
enum class oSEntityCpntHitPointChangeMaxBhv : std::int32_t
{
    FixRatio = 0,
    FixHitPoint = 1,
    FillHitPoint = 2,
};
oMETA_ENUM_DECLARE(oSEntityCpntHitPointChangeMaxBhv);

// The settings of hit points (class 0x0FDFFBF3, 1.6, "Hit Point", filed
// under Attack): the hittable whose hits they take, the components
// activated on death, on each damage and on each heal, the maximum (Float
// 100), what a change of maximum does, and the hit points of the first
// activation when above 0 (Float 0: the saved ratio, at first the
// maximum). Its sort priority is 700; its records are hit-point persistent
// data, filled as first use at ratio 1.
//
// Stored form (no member names), after the base part: the hittable and
// death pickers; from 1.1 the damage picker; from 1.4 the heal picker; from
// 1.5 the maximum's value picker and the change rule (a 32-bit value, one
// past the last rule failing the read), before 1.5 a bare Float maximum
// (the picker's default); from 1.6 the initial value picker. A 1.2 file
// holds a Bool and a value picker after the rest, read and dropped.
class oCEntityCpntHitPointSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntHitPointSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FDFFBF3;
    static constexpr std::uint16_t VersionMinor = 6;
    static constexpr std::int32_t SortPriority = 700;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntHitPointSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    oCEntityCpntPersistentData* CreatePersistentData() const override;
    // The base fields, then first use at ratio 1.
    void FillPersistentData(oCEntityCpntPersistentData& a_rData) const override;
    std::int32_t GetSortPriority() const override { return SortPriority; }

    oCEntityCpntPicker m_oHittableCpnt;
    oCEntityCpntPicker m_oActivateOnDeathCpnt;
    oCEntityCpntPicker m_oActivateOnDamageCpnt;
    oCEntityCpntPicker m_oActivateOnHealCpnt;
    oCEntityCpntValuePicker m_oMaxHitPoint;
    oSEntityCpntHitPointChangeMaxBhv m_eChangeMaxBhv = oSEntityCpntHitPointChangeMaxBhv::FixRatio;
    oCEntityCpntValuePicker m_oInitialHitPoint;
};

// The runtime (class 0x0FDFFBF9): hit points between 0 and a maximum, both
// 0 until the first activation. While active it takes the hits of its
// hittable: a damage of 0 or more goes through Damage, a negative one heals
// through Heal, and the hit's feedback gets what was dealt and healed and
// whether the hit points are 0.
//
// SetHitPoint holds the value in [0, maximum] (0 for NaN); a fall from
// above 0 to 0 is a death (death callbacks, then the death component, once
// per fall); a change calls the change callbacks; then it publishes the
// ratio (0x0FDFE0E1; 0 for a maximum not above 1e-7), the displayed hit
// points (0x0FDFE0E2) and maximum (0x0FDFE0E3) and, only when something
// listens, the text "H/M" (0x0FDFE0E4), and saves the ratio in a hit-point
// record. The displayed maximum rounds a fraction above 0.5 up and anything
// else down (2.5 shows 2), saturating at the 32-bit integer range; the
// displayed hit points are the ceiling of the hit points, at most that.
//
// Damage and Heal act on amounts above 0 only: they publish the amount
// (damaged 0x117F4494, healed 0x117F449E) and start the damage or heal
// component. Heal answers the hit points gained; Damage the smaller of the
// hit points before and the amount, also for an amount that changes
// nothing.
class oCEntityCpntHitPoint : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntHitPoint);

public:
    static constexpr std::uint32_t ClassId = 0x0FDFFBF9;
    static constexpr std::uint32_t HitPointRatioOutputId = 0x0FDFE0E1;
    static constexpr std::uint32_t HitPointOutputId = 0x0FDFE0E2;
    static constexpr std::uint32_t MaxHitPointOutputId = 0x0FDFE0E3;
    static constexpr std::uint32_t HitPointTextOutputId = 0x0FDFE0E4;
    static constexpr std::uint32_t DamagedOutputId = 0x117F4494;
    static constexpr std::uint32_t HealedOutputId = 0x117F449E;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntHitPoint(const oCEntityCpntHitPointSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}
    ~oCEntityCpntHitPoint() override;

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    virtual void OnHit(const oSEntityHit& a_rHit);
    // The hit points set to the maximum.
    virtual void ResetHitPoint() { SetHitPoint(m_fMaxHitPoint); }
    // The hit points follow the change rule (from a maximum of 0: the new
    // maximum, times the saved ratio where there is a hit-point record).
    virtual void SetMaxHitPoint(float a_fMax);
    virtual void SetHitPoint(float a_fHitPoint);
    float Heal(float a_fAmount);
    float Damage(float a_fAmount);

    float GetHitPoint() const { return m_fHitPoint; }
    float GetMaxHitPoint() const { return m_fMaxHitPoint; }
    float GetHitPointRatio() const;

    // The displayed maximum and hit points (see above).
    static std::int32_t DisplayedMaxInt(float a_fMax);
    static float DisplayedMax(float a_fMax);
    static float DisplayedHitPoint(float a_fHitPoint, float a_fDisplayedMax);
    // What SetHitPoint stores for the value under that maximum.
    static float Clamped(float a_fHitPoint, float a_fMax);

    oCTEntitySignal<oCEntityCpntHitPoint*> m_oChangeCallbacks;
    oCTEntitySignal<oCEntityCpntHitPoint*> m_oDeathCallbacks;
    oCEntityCpntOutput m_oHitPointRatioOutput;
    oCEntityCpntOutput m_oHitPointOutput;
    oCEntityCpntOutput m_oMaxHitPointOutput;
    oCEntityCpntOutput m_oHitPointTextOutput;
    oCEntityCpntOutput m_oDamagedOutput;
    oCEntityCpntOutput m_oHealedOutput;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntHitPointSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntHitPointSettings*>(m_pSettings);
    }
    static void OnHittableHit(void* a_pThis, const oSEntityHit& a_rHit);
    static void OnMaxChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
    static void OnReset(void* a_pThis);
    void LeaveHittable();

    float m_fHitPoint = 0.0f;
    float m_fMaxHitPoint = 0.0f;
    oCEntityCpntHittable* m_pHittable = nullptr;
    // The hittable whose listeners hold this component (null when none).
    oCEntityCpntHittable* m_pListened = nullptr;
    oIEntityCpnt* m_pDeathCpnt = nullptr;
    oIEntityCpnt* m_pDamageCpnt = nullptr;
    oIEntityCpnt* m_pHealCpnt = nullptr;
    oCEntityCpntValueListener m_oMaxHitPoint;
    oCEntityCpntValueListener m_oInitialHitPoint;
};

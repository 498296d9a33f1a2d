#pragma once

#include "Engine/Entities/oCEntity.h"

#include <cstdint>

class IKBaseClass;
class oCEntityCpntFx;

// The settings of the effect-update component (class 0x0FC068EE, "Korvel1
// Fx Entity Update", version 1.3): the picked effect component, whether
// instances 0 and 1 keep playing through a new firing, and the delay after a
// firing's end request before its effect stops.
//
// Stored form, after the base part: the picker (embedded); the first
// keep-playing flag from minor 1 on, the second from minor 2 on, the stop
// delay from minor 3 on (older files keep the defaults).
class oCQ1EntityCpntKFxUpdateSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCQ1EntityCpntKFxUpdateSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FC068EE;
    static constexpr std::uint16_t VersionMinor = 3;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCQ1EntityCpntKFxUpdateSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;

    oCEntityCpntPicker m_oFxPicker;
    bool m_bKeepPlayingFirst = false;
    bool m_bKeepPlayingSecond = false;
    float m_fStopDelay = 0.0f;
};

// The effect-update component (class 0x0FC068ED): keeps the picked effect
// component of its entity in step with the legacy effect that spawned the
// entity (a node effect of the scene graph, class word 1291, or an effect
// outside it, 5260).
//
// From spawn to despawn it is linked to its legacy effect and runs every
// post-update (priority 950): the entity follows the effect's transform
// (SyncFromLegacyFx), and a pending end request whose delay has passed
// (more than m_fStopDelay after it was queued, so a delay of 0 ends at the
// first post-update after it) stops the effect when it asked for a stop,
// and clears the request. At despawn it tells the legacy effect that the
// entity goes.
//
// The picked component is an Fx component; each of its set-ups is one
// effect instance here. A firing starts a new emission of every set-up at
// its source locator; set-ups 0 and 1 are passed over while they still
// play when their keep-playing flag is set. A stop (the legacy restart
// that clears what was emitted) stops every emission of every set-up at
// once, its live particles with it. Main thread only.
class oCQ1EntityCpntKFxUpdate : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCQ1EntityCpntKFxUpdate);

public:
    static constexpr std::uint32_t ClassId = 0x0FC068ED;
    static constexpr std::int32_t PostUpdatePriority = 950;
    static constexpr std::uint32_t NodeFxClassWord = 1291;
    static constexpr std::uint32_t FxObjectClassWord = 5260;

    oMETA_CLASS_VIRTUALS()

    explicit oCQ1EntityCpntKFxUpdate(const oCQ1EntityCpntKFxUpdateSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}
    ~oCQ1EntityCpntKFxUpdate() override;

    // A firing legacy effect: nothing without an effect component; else
    // fired by the legacy effect, the entity follows the effect, every
    // set-up not kept playing starts a new emission at its locator and the
    // legacy clock is kept. False when a spawn's call out destroyed this
    // component (with its entity): touch nothing of it then. A spawn that
    // unresolved the effect component (its set-ups went) ends the firing.
    [[nodiscard]] bool FireKFxUpdate();
    // A legacy node effect ends a firing: the stop (or not) is due once the
    // stop delay has passed from the entity scene's current time.
    void QueueKFxStop(bool a_bStop);
    // Every emission of every set-up of the effect component stopped at
    // once: its particles go with it. False when a stop's call out destroyed
    // this component (with its entity): touch nothing of it then.
    [[nodiscard]] bool ClearEmissions();
    // While on and the component is active, a trail places the entity
    // between its strip's two points for this entity (two-point mode);
    // otherwise the legacy effect places it by its own transform.
    void SetActivatedByLegacy(bool a_bOn) { m_bActivatedByLegacy = a_bOn; }
    // The legacy effect forgets the entity: the component no longer follows it.
    void ClearLegacyFx() { m_pLegacyFx = nullptr; }
    // The entity follows the legacy effect's transform for this entity.
    // False when a listener of the entity's placement destroyed this
    // component (with the entity, or alone): nothing of it is touched then.
    [[nodiscard]] bool SyncFromLegacyFx();
    // Two-point placement: the entity at the middle of the points, turned
    // from the up axis toward the end (the identity when the points are
    // within about 1.7e-3 of each other); nothing for points that are not
    // finite. False when a position listener destroyed the entity (it is
    // not turned then).
    [[nodiscard]] static bool PlaceBetween(oCEntity& a_rEntity, const oCVec3& a_v3Start, const oCVec3& a_v3End);

    IKBaseClass* GetLegacyFx() const { return m_pLegacyFx; }
    oCEntityCpntFx* GetFxCpnt() const { return m_pFxCpnt; }
    bool IsPending() const { return m_bPending != 0; }
    bool IsFiredByLegacy() const { return m_bFiredByLegacy != 0; }
    bool IsRegistered() const { return m_bRegistered != 0; }
    float GetFireTime() const { return m_fFireTime; }
    // How many firings reached the effect component.
    std::uint32_t GetFirings() const { return m_uFirings; }
    // How many emissions the firings started.
    std::uint32_t GetEmissions() const { return m_uEmissions; }
    // How many pending stops came due with their stop set.
    std::uint32_t GetStops() const { return m_uStops; }
    // The legacy clock (its time's real time, in milliseconds) kept at the
    // last firing or deactivation; 0 without a legacy time.
    std::int32_t GetLastLegacyTime() const { return m_iLastLegacyTime; }

protected:
    void _OnSpawn(oCEntity& a_rEntity) override;
    void _OnDespawn() override;
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    void OnPostUpdate(const oSTime& a_rTime) override;

private:
    const oCQ1EntityCpntKFxUpdateSettings& Settings() const
    {
        return *static_cast<const oCQ1EntityCpntKFxUpdateSettings*>(m_pSettings);
    }
    // The entity scene's current time (0 without a scene context).
    float SceneTime() const;
    static std::int32_t LegacyClock();
    // A firing that started emissions of a legacy node effect says so:
    // "Effect: <name> - (<number>) plays".
    void LogStart() const;

    IKBaseClass* m_pLegacyFx = nullptr;
    oCEntityCpntFx* m_pFxCpnt = nullptr;
    std::uint8_t m_bFiredByLegacy = 0;
    std::uint8_t m_bPending = 0;
    std::uint8_t m_bStopWhenDue = 0;
    float m_fFireTime = 0.0f;
    std::uint8_t m_bActivatedByLegacy = 0;
    std::int32_t m_iLastLegacyTime = 0;
    std::uint8_t m_bRegistered = 0;
    std::uint32_t m_uFirings = 0;
    std::uint32_t m_uEmissions = 0;
    std::uint32_t m_uStops = 0;
};

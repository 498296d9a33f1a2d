#pragma once

#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/World/GameObjects/oIGameNamedEventReceiver.h"

#include <cstdint>

// The settings of a cinematic component (class 0x113D3F41, version 1.2,
// "Cinematic", filed under Animation, sort priority 1055): the timeline
// played and whether it plays on the unscaled clock. The settings are an
// owner of their timeline while they have an owner.
//
// Stored form (no member names), after the base part: the timeline, then
// the unscaled flag (from 1.2).
class oCEntityCpntCinematicSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntCinematicSettings);

public:
    static constexpr std::uint32_t ClassId = 0x113D3F41;
    static constexpr std::uint16_t VersionMinor = 2;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntCinematicSettings() = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    // Unregisters the timeline's blocs when they are registered.
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    // The base's notes, then the timeline's check.
    void CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport, oCGameObject* a_pObject) const override;
    std::int32_t GetSortPriority() const override { return 1055; }

    oCCinematic m_oTimeline;
    bool m_bUnscaledTime = false;
};

// The cinematic component (class 0x113D3F42): its own copy of the
// settings' timeline, placed at the entity each frame, played once from 0
// per activation (post-update at 300, or unscaled at 2000); the time never
// passes the timeline's duration and stands while the player is held. When
// the player stops (the end was reached, or the timeline has no duration)
// the component deactivates itself. The blocs' named events go to the
// entity; while active, the entity's named events go to the blocs.
// Deactivation stops the running blocs and the player.
class oCEntityCpntCinematic : public oIEntityCpnt, public oIGameNamedEventReceiver
{
    oMETA_CLASS_DECLARE(oCEntityCpntCinematic);

public:
    static constexpr std::uint32_t ClassId = 0x113D3F42;
    static constexpr std::int32_t PostUpdatePriority = 300;
    static constexpr std::int32_t UnscaledUpdatePriority = 2000;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntCinematic(const oCEntityCpntCinematicSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}
    ~oCEntityCpntCinematic() override;

    void ReceiveNamedEvent(const oCGameNamedEvent& a_rEvent) override;
    void OnPostUpdate(const oSTime& a_rTime) override { Step(a_rTime.m_fDelta); }
    void OnUnscaledUpdate(const oSTime& a_rTime) override { Step(a_rTime.m_fDelta); }
    // One frame of a_fDelta seconds.
    void Step(float a_fDelta);

    oCCinematic& GetTimeline() { return m_oTimeline; }
    const oCCinematicPlayer& GetPlayer() const { return m_oTimeline.GetPlayer(); }

protected:
    void _OnSpawn(oCEntity& a_rEntity) override;
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntCinematicSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntCinematicSettings*>(m_pSettings);
    }
    static void OnEntityNamedEvent(void* a_pThis, const oCGameNamedEvent& a_rEvent);
    void Place();

    oCCinematic m_oTimeline;
    oCEntity* m_pListened = nullptr;
};

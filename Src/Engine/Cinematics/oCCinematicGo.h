#pragma once

#include "Engine/Cinematics/oCGoCptCinematic.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"
#include "Engine/World/GameObjects/States/oIGoState.h"

// The saved state of a cinematic game object (class 0x77197D5, version
// 1.1, "Cinematic state"): its component's play record. Stored form: has
// ever played; from 1.1 playing, looping, held and the time.
class oCCinematicGoState : public oIGoState
{
    oMETA_CLASS_DECLARE(oCCinematicGoState);

public:
    static constexpr std::uint32_t ClassId = 0x77197D5;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    oSCinematicPlayRecord m_oState;
};

// A placed cinematic (class 0x19D9234, version 1.1, "Cinematic", under
// "Level building"): a positioned, immaterial game object around one
// cinematic component, which scripts drive through the methods below.
// Moving it moves its blocs with it; named events sent to it reach every
// bloc; its play state is saved through oCCinematicGoState.
//
// Stored form (no keys): before 1.1 the game object's part, from 1.1 the
// positioned object's (position, rotation); then the component as an
// embedded object. A stored base named "oCGameObject" reads as the
// positioned object.
class oCCinematicGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCCinematicGo);

public:
    static constexpr std::uint32_t ClassId = 0x19D9234;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCCinematicGo();
    oCCinematicGo(const oCCinematicGo&) = delete;
    oCCinematicGo& operator=(const oCCinematicGo&) = delete;
    ~oCCinematicGo() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    // The box of half size 1 round the origin, placed by the transform.
    void GetBounds(oCBox3& a_rOut) const override;
    oIMetaClass* GetSaveStateClass() const override;
    void SaveState(oIGoState* a_pState) override;
    void LoadState(oIGoState* a_pState) override;
    // Stores the position; every bloc is translated by the move.
    void SetPosition(const oCVec3& a_rv3Position) override;
    // Every bloc of the cinematic hears it, in order.
    void ReceiveNamedEvent(const oCGameNamedEvent& a_rEvent) override;

    // --- Script methods ------------------------------------------------------
    void Sc_PlayCinematic() { m_oCinematic.Play(false, true); }
    void Sc_PlayCinematicLoop() { m_oCinematic.Play(true, true); }
    void Sc_StopCinematic() { (void)m_oCinematic.Stop(); }
    bool Sc_IsPlayingCinematic() const { return m_oCinematic.IsPlaying(); }
    bool Sc_HasEverPlayed() const { return m_oCinematic.HasEverPlayed(); }
    // The play time while playing, -1 otherwise.
    float Sc_GetCinematicCurrentTime() const { return m_oCinematic.IsPlaying() ? m_oCinematic.GetPlayTime() : -1.0f; }
    void Sc_Stick() { m_oCinematic.Stick(); }
    void Sc_Unstick() { m_oCinematic.Unstick(); }
    void Sc_Pause() { m_oCinematic.Pause(); }

    oCGoCptCinematic m_oCinematic;
};

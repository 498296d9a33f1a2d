#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/Camera/Objects/Modifiers/oCCameraModifier.h"
#include "Engine/Cinematics/oIDurationCineBloc.h"

#include <optional>

class oCCamRootCineBloc;

// The camera root a camera bloc hangs its modifiers under, held by its place
// in the cinematic (oICineBloc::GetPlaceLife): the root taken out of the
// cinematic, destroyed, or another bloc built in its storage, and the link
// says the root left, so the bloc looks for its target again.
struct oSCamRootLink
{
    oCCamRootCineBloc* m_pRoot = nullptr; // read only while the place guard lives
    std::optional<oCLifeGuard> m_oPlace;

    // A root was found and is no longer the one taken.
    bool HasLeft() const { return m_pRoot != nullptr && !(m_oPlace && m_oPlace->IsAlive()); }
    void Reset()
    {
        m_pRoot = nullptr;
        m_oPlace.reset();
    }
};

// The blend envelope of a cinematic's camera work (class 0x0ADA99DA,
// version 1.0, "Camera Root", 1 s): while it runs its own modifier sits
// under the root modifier of the scene's camera context, and the camera
// animation blocs of the same cinematic hang theirs below it, so that one
// weight fades the cinematic camera in over the game camera at the start
// and back out after the stop. With the blend kind "None" the weight holds
// (1 unless changed) and the modifier leaves on the first pass after the
// stop; with another kind it blends over the blend time both ways and the
// pass drops it once faded out.
//
// Unregistering takes the modifier out at once and forgets the context's
// root.
//
// Stored form (keyless): the duration bloc's; the blend kind (32-bit
// integer, 0 to 4); the blend time.
class oCCamRootCineBloc : public oIDurationCineBloc
{
    oMETA_CLASS_DECLARE(oCCamRootCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0x0ADA99DA;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCCamRootCineBloc();
    oCCamRootCineBloc(const oCCamRootCineBloc& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;
    void Register() override;
    void Unregister() override;
    void Start(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;

    // What the cinematic's camera animations hang their modifiers under.
    oCCameraModifier& GetOwnModifier() { return m_oOwnModifier; }
    // Where a camera bloc of a cinematic hangs its modifiers: the own
    // modifier of the cinematic's first camera root (linked in a_rRoot, else
    // the link is empty), else the root modifier of its scene's camera
    // context; with a scene but no context, a_pWithoutContext; null without
    // a cinematic or scene.
    static oCCameraModifier* FindCameraTarget(const oCCinematic* a_pCinematic, oSCamRootLink& a_rRoot,
                                              oCCameraModifier* a_pWithoutContext);
    oCCameraModifier* GetTargetModifier() const { return m_pTargetModifier; }

    oCCameraModifier::EBlend m_eBlend = oCCameraModifier::BlendNone;
    float m_fBlendTime = 1.0f;

private:
    oCCameraModifier* m_pTargetModifier = nullptr;
    oCCameraModifier m_oOwnModifier;
};

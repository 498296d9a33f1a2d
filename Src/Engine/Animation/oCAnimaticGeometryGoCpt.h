#pragma once

#include "Engine/Animation/oCAnimaticsPlayer.h"
#include "Engine/Render/Resources/Meshes/oCGoCptGeometry.h"
#include "Engine/Render/Resources/Meshes/oSAnimModelPose.h"

#include <cstdint>

// The geometry component that plays animatics on its geometry ("Animatic
// geometry component", class 9192, version 1.1): the geometry component's
// data, then a stored animatics player. Registration sets the player's
// context (the scene, the owner's level), activates its set and, for a
// skinned geometry, gives its clip player the skeleton; while started, a
// skinned component runs in its scene's serial step (id 9192, priority 0):
// the current timeline is placed on the owner, the player advances and the
// pose goes to the graphic object. An object stored as "oCGoCptGeometryAnm"
// loads as this class where the reading member expects it (elsewhere as the
// geometry-animated component).
class oCAnimaticGeometryGoCpt : public oCGoCptGeometry
{
    oMETA_CLASS_DECLARE(oCAnimaticGeometryGoCpt);

public:
    static constexpr std::uint32_t ClassId = 9192;
    static constexpr std::int32_t UpdatePriority = 0;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCAnimaticGeometryGoCpt();
    oCAnimaticGeometryGoCpt(const oCAnimaticGeometryGoCpt&) = delete;
    ~oCAnimaticGeometryGoCpt() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    void GameRegister() override;
    void GameUnregister() override;
    void GameStart() override;
    void GameStop() override;

    // The step's per-frame work.
    void _GameUpdate(const oSTime& a_rTime);
    // The clip player's result in model space to the graphic object (nothing
    // without an animated object or a bone matrix).
    void ApplyPose();
    bool IsInUpdateStep() const { return m_bInUpdateStep; }

    oCAnimaticsPlayer m_oPlayer;
    oSAnimModelPose m_oModelPose;
    bool m_bApplyPose = true;

private:
    void JoinStep();
    void LeaveStep();

    bool m_bInUpdateStep = false;
};

#pragma once

#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/Animation/oCAnimatedMeshGo.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Cinematics/oIDurationCineBloc.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

#include <cstdint>
#include <optional>

// Plays one animation on an animated mesh in step with the cinematic
// (class 0x19D4CEA, version 1.4, "Animated mesh controller"): each update
// holds the mesh's clip at speed times the local time plus the start time.
// At its start it may put the mesh on the placement of a start object (the
// rotation too by its switch), saving the mesh's own to put it back at the
// stop.
//
// Several blocs may drive one mesh: the mesh keeps the last that claimed it
// at its start, and only that one plays. A bloc gives the claim back when it
// stops, when its target changes or goes, when it is unregistered and when
// it is destroyed, so no mesh is left naming a bloc that no longer drives it.
//
// Stored form (keyless): the bloc's; the duration; the target; the
// animation reference; the speed and the loop flag; from 1.1 the start time;
// from 1.2 the start object; from 1.3 the start-rotation switch; from 1.4 the
// restore switch.
class oCAnimatedMeshGoControllerCineBloc : public oIDurationCineBloc
{
    oMETA_CLASS_DECLARE(oCAnimatedMeshGoControllerCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0x19D4CEA;
    static constexpr std::uint16_t VersionMinor = 4;
    // The gizmo's path is cut there.
    static constexpr std::uint32_t MaxGizmoPoints = 100000;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCAnimatedMeshGoControllerCineBloc();
    oCAnimatedMeshGoControllerCineBloc(const oCAnimatedMeshGoControllerCineBloc& a_rOther);
    // Gives back a claim it still holds.
    ~oCAnimatedMeshGoControllerCineBloc() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    void Register() override;
    // The start object, then the target, looked up again while the bloc
    // runs; a new target is claimed (the old mesh's claim given back).
    void OnPostGameRegister() override;
    // The claim given back; the animation dropped.
    void Unregister() override;
    void Start(const oSCineBlocTime& a_rTime) override;
    void Update(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;
    void DrawGizmo(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions, float a_fLocalTime) override;

    // The target's path, " : " and the animation's file name.
    void AppendLabel(oCTString<char>& a_rOut) const override;
    void UiSetAnimRef(const oCResourceRef& a_rRef);
    const oCResourceRef& UiGetAnimRef() const { return m_rAnimation; }

    // The mesh this bloc claimed and still holds (null when none or gone).
    oCAnimatedMeshGo* GetControlledMesh() const;
    // The clip time at a local time.
    float GetAnimationTime(float a_fLocalTime) const { return m_fAnimSpeed * a_fLocalTime + m_fStartTime; }
    // The points the gizmo draws (placed by the target's placement).
    void BuildGizmoPath(const oCAnimatedMeshGo& a_rTarget, oCTVector<oCVec3>& a_rvPoints) const;

    oCTGoPtrImpl<oCAnimatedMeshGo> m_pTarget;
    oCTGoPtrImpl<oCGameObject> m_pStartTransform;
    oCTResourceRef<oCAnimation> m_rAnimation;
    float m_fStartTime = 0.0f;
    float m_fAnimSpeed = 1.0f;
    bool m_bLoop = true;
    bool m_bApplyStartRotation = false;
    bool m_bRestoreTransform = true;

private:
    void Claim(oCAnimatedMeshGo* a_pMesh);
    // The mesh is told it has no controller when this bloc is still it.
    void Release();

    oCAnimatedMeshGo* m_pControlledMesh = nullptr;
    std::optional<oCLifeGuard> m_oMeshAlive;
    // Ends with the bloc only (its place in the cinematic ends sooner when
    // it is taken out): the stop goes on for a bloc taken out meanwhile.
    oCLifeAnchor m_oLife;
    oCVec3 m_v3SavedPosition;
    oCQuaternion m_qSavedRotation;
};

#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Render/Resources/Meshes/oCStaticMeshGO.h"
#include "Engine/World/GameObjects/States/oStandardGoStates.h"

#include <cstdint>

// A static mesh with one clip of its own ("Animated mesh", class 0x6B3FF5A,
// version 1.0): the clip is resolved at registration, may start looping
// when the object starts, and plays once or looping on script request at a
// current speed that scripts change (the start speed at each start). It
// takes no per-frame update: its animated object's step plays the clip.
//
// Stored form, keyless and without a version test: the static mesh, the
// clip reference, the start speed, the play-on-start flag. The current
// speed is not stored. Its saved state is oCAnimatedMeshGoState.
class oCAnimatedMeshGo : public oCStaticMeshGO
{
    oMETA_CLASS_DECLARE(oCAnimatedMeshGo);

public:
    static constexpr std::uint32_t ClassId = 0x6B3FF5A;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCAnimatedMeshGo();

    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void GameUnregister() override;
    void GameStart() override;
    void GameStop() override;
    // With the second request byte set and the clip resolved, the path of
    // every bone over the whole clip, under the mesh node.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;
    // The base, then the player is left without a clip.
    void RefreshTransform() override;
    oIMetaClass* GetSaveStateClass() const override;
    void SaveState(oIGoState* a_pState) override;
    // The base, then the saved clip resumes from its time at its speed,
    // looping as it was saved (states before minor 2 resume once). A saved
    // reference that leaves the resource root is refused (and said in
    // m_sAnimDiagnostic).
    void LoadState(oIGoState* a_pState) override;

    void Sc_PlayAnimationOnce();
    void Sc_PlayAnimationLoop();
    void Sc_SetCurAnimSpeed(float a_fSpeed);

    // A clip held at a time: when the animated object is ready, the clip
    // plays from that time with the loop flag, at speed 0, without a blend,
    // so the pose is the time's from the next evaluation on.
    void PlayAnimationAtTime(oCAnimation* a_pClip, float a_fTime, bool a_bLoop);
    // What drives the clip now (a cinematic's controller bloc; null when
    // nothing does). Its holder clears it when it stops or goes.
    const void* GetCurrentController() const { return m_pCurrentController; }
    void SetCurrentController(const void* a_pController) { m_pCurrentController = a_pController; }
    // Lets a controller that holds the mesh across frames learn that it went.
    const oCLifeAnchor& GetLife() const { return m_oLife; }

    oCTResourceRef<oCAnimation> m_rAnimation;
    float m_fStartSpeed = 1.0f;
    bool m_bPlayOnStart = false;
    float m_fCurrentSpeed = 1.0f;

private:
    static void RegisterMethods(oCMetaClass* a_pClass);
    void PlayOwnClip(bool a_bLoop);

    std::uint32_t m_auReserved[4] = {};
    const void* m_pCurrentController = nullptr;
    oCLifeAnchor m_oLife;
};

// The saved clip of an animated mesh ("Animated mesh state", class 0xB80C,
// version 1.2): its reference, time and speed, and (from minor 2) whether it
// looped. The highlight flag is kept as stored.
//
// Stored form, keyless: the static mesh state, the reference, the time, the
// highlight flag, then (minor 1 on) the speed (older data: 1), then (minor
// 2 on) the loop flag (older data: once).
class oCAnimatedMeshGoState : public oCGoStateStaticMesh
{
    oMETA_CLASS_DECLARE(oCAnimatedMeshGoState);

public:
    static constexpr std::uint32_t ClassId = 0xB80C;
    static constexpr std::uint16_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    oCTResourceRef<oCAnimation> m_rrAnim;
    float m_fCurAnimSpeed = 1.0f;
    float m_fCurAnimTime = 0.0f;
    bool m_bHilightActive = false;
    bool m_bCurAnimLoop = false;
};

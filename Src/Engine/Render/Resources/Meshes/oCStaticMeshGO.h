#pragma once

#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Text/oCTriBool.h"
#include "Engine/Render/Resources/Meshes/oCGoCptGeometry.h"
#include "Engine/Render/Resources/Meshes/oIMeshClipPlayer.h"
#include "Engine/World/GameObjects/oCGameObject.h"

#include <cstdint>

class oCAnimGraphic3dObject;
class oIResource;

// A placed piece of drawn geometry ("Static mesh", class 5722, version
// 1.13): a game object with an embedded geometry component, "Geometry",
// that it keeps at its own position and rotation and whose scale it keeps
// within its rules (no smaller than GetMinScale, uniform from X when the
// component asks for a uniform scale). It does not move by itself; scripts,
// saved states and the editor move it. Its saved state is
// oCGoStateStaticMesh.
//
// At construction the component's uniform-scale flag takes the engine-wide
// default (oGetStaticMeshDefaultFlag); with the default set, the scale is
// made uniform from X at once.
//
// A mesh whose component shows an animated object plays clips on that
// object's clip player (oIMeshClipPlayer, made by the animation library).
// A request that cannot play leaves the player alone and its diagnostic in
// m_sAnimDiagnostic, which is also written to the console, named by the
// object (SetAnimDiagnostic).
class oCStaticMeshGO : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCStaticMeshGO);

public:
    static constexpr std::uint32_t ClassId = 5722;
    static constexpr std::uint16_t VersionMinor = 13;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCStaticMeshGO();
    oCStaticMeshGO(const oCStaticMeshGO&) = delete;
    oCStaticMeshGO& operator=(const oCStaticMeshGO&) = delete;
    ~oCStaticMeshGO() override;

    // The object, an obsolete geometry reference (written empty), the
    // run-time placement, the component (from minor 9) and the flags. Files
    // of minor 8 or less carry the component's values in the object's own
    // old block: they move into the component.
    bool Serialize(oISerializer& a_rSerializer) override;
    // The geometry component's label.
    void AppendLabel(oCTString<char>& a_rOut) const override;
    // The base (which builds the component's node), then the world rotation
    // and position from the run-time placement.
    void GameRegister() override;
    // Stores the visible flag and shows or hides the component's node.
    void SetVisible(bool a_bVisible) override;
    // The base drawing; a selected object adds its bounds.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;
    // The component's world bounds when it has content; otherwise the box of
    // edge 1 scaled by the component's scale, turned and moved by the
    // object's placement.
    void GetBounds(oCBox3& a_rOut) const override;

    oIMetaClass* GetSaveStateClass() const override;
    void SaveState(oIGoState* a_pState) override;
    void LoadState(oIGoState* a_pState) override;

    const oCVec3& GetPosition() const override { return m_v3RuntimePosition; }
    void SetPosition(const oCVec3& a_rPosition) override;
    const oCQuaternion& GetRotation() const override { return m_qRuntimeOrientation; }
    void SetRotation(const oCQuaternion& a_rRotation) override;
    oCVec3 GetWorldPosition() const override { return m_v3WorldPosition; }
    // Stores the position and moves the component's node there.
    void SetWorldPosition(const oCVec3& a_rPosition) override;
    oCQuaternion GetWorldRotation() const override { return m_qWorldRotation; }
    // Stores the rotation and gives it to the component's node (when one
    // exists).
    void SetWorldRotation(const oCQuaternion& a_rRotation) override;

    // The component's scale.
    const oCVec3& GetScale();
    // A scale equal to the component's changes nothing; any other is raised
    // to GetMinScale per axis, made uniform from X when the component's flag
    // asks so, and given to the component (SetGeometryScale).
    virtual void SetScale(const oCVec3& a_v3Scale);
    // No minimum here (the lowest float on each axis).
    virtual oCVec3 GetMinScale() const;
    virtual void SetGeometryScale(const oCVec3& a_v3Scale);

    oCGoCptGeometry& GetGeometry() { return m_oGeometry; }
    const oCGoCptGeometry& GetGeometry() const { return m_oGeometry; }
    // Whether the mesh-merging cooker leaves the mesh out: with the flag
    // true; with it not set, unless a_bMergeRequested (the object's
    // merge byte); false never excludes.
    bool IsIgnoredByMerge(bool a_bMergeRequested) const;

    // --- Clips ------------------------------------------------------------------
    // The component's object when it is animated, else null.
    oCAnimGraphic3dObject* GetAnimatedObject() const;
    bool IsAnimated() const { return GetAnimatedObject() != nullptr; }
    // The animated object's clip player (null when not animated, or without
    // the animation library).
    oIMeshClipPlayer* GetClipPlayer() const;
    // Nothing without a clip; "Anim '{0}' had error while loading" for a
    // clip with a load error, "Can't play anim '{0}', no graphic object" or
    // "..., graphic object is not animated"; else the player plays it.
    void PlayAnimation(oIResource* a_pClip, const oSMeshClipRequest& a_rRequest, float a_fBlendTime);
    // The clip the reference names (held for the call), then PlayAnimation.
    void PlayAnimationRef(const oCResourceRef& a_rRef, const oSMeshClipRequest& a_rRequest, float a_fBlendTime);
    // A reference made from the file name (category folder and path), then
    // PlayAnimationRef; a name that makes none: "Anim '{0}' could not be
    // loaded".
    void PlayAnimationByName(const char* a_szFileName, const oSMeshClipRequest& a_rRequest, float a_fBlendTime);
    // A speed not above 0 counts the start time back from the clip's end;
    // no blend.
    void PlayAnimationFrom(oIResource* a_pClip, float a_fStartTime, bool a_bLoop, float a_fSpeed);
    // Stops the player of an animated mesh.
    void StopAnimation();
    // Raises each axis of the scale to at least the given one (the y and z
    // axes take x's result when the component keeps its scale uniform).
    void RaiseScale(const oCVec3& a_v3Scale);

    // --- Script methods ---------------------------------------------------------
    void Sc_PlayAnim(const char* a_szName, float a_fBlendTime, float a_fSpeed);
    void Sc_PlayAnimLoop(const char* a_szName, float a_fBlendTime, float a_fSpeed);
    void Sc_PlayAnimOnce(const char* a_szName, float a_fBlendTime, float a_fSpeed);
    bool Sc_IsMeshVisible() const { return IsVisible(); }
    void Sc_SetMeshVisible(bool a_bVisible) { SetVisible(a_bVisible); }
    void Sc_ToggleVisibility() { SetVisible(!IsVisible()); }
    void Sc_ShowMesh() { SetVisible(true); }
    void Sc_HideMesh() { SetVisible(false); }
    void Sc_ActivateSelfIllum() { m_oGeometry.SetSelfIllumination(true); }
    void Sc_DeactivateSelfIllum() { m_oGeometry.SetSelfIllumination(false); }
    void Sc_ToggleSelfIllum() { m_oGeometry.SetSelfIllumination(!m_oGeometry.m_bSelfIllum); }
    void Sc_SetScaleUniform(float a_fScale);
    void Sc_SetScaleX(float a_fScale);
    void Sc_SetScaleY(float a_fScale);
    void Sc_SetScaleZ(float a_fScale);

    // Stored.
    oCVec3 m_v3RuntimePosition{0.0f, 0.0f, 0.0f};
    oCQuaternion m_qRuntimeOrientation{0.0f, 0.0f, 0.0f, 1.0f};
    bool m_bSaveRuntimePosition = false;
    bool m_bSaveRuntimeOrientation = false;
    oCTriBool m_bIgnoredByMerge;

    // Run time.
    // The diagnostic of the last animation request that played nothing.
    oCString m_sAnimDiagnostic;
    // Keeps a_pcFormat with {0} replaced by a_pcName as the diagnostic and
    // writes it to the console as one line "<object name>: <text>" (the text
    // alone for an unnamed object).
    void SetAnimDiagnostic(const char* a_pcFormat, const char* a_pcName);

    // Guards of code that keeps the object across calls out (a merge of
    // meshes holds the objects it collected while level listeners run).
    const oCLifeAnchor& GetLifeAnchor() const { return m_oLife; }

private:
    static void OnGeometryScaleChanged(void* a_pContext, oCGoCptGeometry& a_rComponent);
    oCVec3 ApplyScaleRules(const oCVec3& a_v3Scale) const;

    oCGoCptGeometry m_oGeometry;
    oCVec3 m_v3WorldPosition{0.0f, 0.0f, 0.0f};
    oCQuaternion m_qWorldRotation{0.0f, 0.0f, 0.0f, 1.0f};
    oCVec3 m_v3Scale{1.0f, 1.0f, 1.0f};
    oCLifeAnchor m_oLife;
};

/*
 * Drives an embedded geometry component from a game object: placement, scale, visibility, saved
 * state and clip playback all end in calls on that component. Two placements are kept: the
 * run-time one is serialized and copied to the world one at registration, while the world one is
 * what the node shows and what a saved state captures. Scale changes made directly on the
 * component come back through a callback, so script setters and SetScale end under the same rules.
 * Clip requests narrow from file name to reference to clip, and each stage can end the request
 * before the player is reached.
 */
#include "Engine/Render/Resources/Meshes/oCStaticMeshGO.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/World/GameObjects/Bindings/oCGoMethodRegistrar.h"
#include "Engine/World/GameObjects/Standard/oStaticMeshDefaults.h"
#include "Engine/World/GameObjects/States/oStandardGoStates.h"

#include <algorithm>
#include <limits>

oMETA_CLASS_DEFINE_CONCRETE(oCStaticMeshGO, oCStaticMeshGO::ClassId, oCGameObject, oEMetaRoute::Virtual)

namespace
{
// Exact comparison without tolerance: a difference in the last bit counts as a change, and a
// vector holding NaN is unequal even to itself.
bool SameVec3(const oCVec3& a_v3A, const oCVec3& a_v3B)
{
    return a_v3A[0] == a_v3B[0] && a_v3A[1] == a_v3B[1] && a_v3A[2] == a_v3B[2];
}

// Serialize stores the three-state flag as an unsigned word and casts it back to signed after the
// call, so this must stay a plain value cast.
std::uint32_t TriBoolWord(const oCTriBool& a_rValue)
{
    return static_cast<std::uint32_t>(a_rValue.m_iValue);
}
} // namespace

void oCStaticMeshGO::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCStaticMeshGO;
    a_pClass->SetLabel(oSStringRef("Static mesh"));
    a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
    // Serialize compares this same VersionMinor with the minor read from a file. A new stored
    // field therefore needs a higher minor and a matching test there, or older files would be read
    // out of step.
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaAttribute<bool, C>(137238694, "m_bSaveRuntimePosition", oMETA_OFFSETOF(C, m_bSaveRuntimePosition));
    oCreateMetaAttribute<bool, C>(137238700, "m_bSaveRuntimeOrientation",
                                  oMETA_OFFSETOF(C, m_bSaveRuntimeOrientation));
    oCreateMetaAttribute<oCTriBool, C>(245680563, "m_bIgnoredByMerge", oMETA_OFFSETOF(C, m_bIgnoredByMerge));

    oCGoMethodRegistrar oMethods(a_pClass, "oCStaticMeshGO");
    oMethods.Add<C, void, const char*, float, float>(&C::Sc_PlayAnim);
    oMethods.Add<C, void, const char*, float, float>(&C::Sc_PlayAnimLoop);
    oMethods.Add<C, void, const char*, float, float>(&C::Sc_PlayAnimOnce);
    oMethods.Add<const C, bool>(&C::Sc_IsMeshVisible);
    oMethods.Add<C, void, bool>(&C::Sc_SetMeshVisible);
    oMethods.Add<C, void>(&C::Sc_ToggleVisibility);
    oMethods.Add<C, void>(&C::Sc_ShowMesh);
    oMethods.Add<C, void>(&C::Sc_HideMesh);
    oMethods.Add<C, void>(&C::Sc_ActivateSelfIllum);
    oMethods.Add<C, void>(&C::Sc_DeactivateSelfIllum);
    oMethods.Add<C, void>(&C::Sc_ToggleSelfIllum);
    oMethods.Add<C, void, float>(&C::Sc_SetScaleUniform);
    oMethods.Add<C, void, float>(&C::Sc_SetScaleX);
    oMethods.Add<C, void, float>(&C::Sc_SetScaleY);
    oMethods.Add<C, void, float>(&C::Sc_SetScaleZ);
}

oCStaticMeshGO::oCStaticMeshGO()
{
    AddComponent(&m_oGeometry, oCString("Geometry"));
    // The default is applied before the callback is installed, so this first adjustment does not
    // call back into an object still under construction.
    m_oGeometry.m_bUniformScale = oGetStaticMeshDefaultFlag();
    if (m_oGeometry.m_bUniformScale)
    {
        const float fX = m_oGeometry.GetScale()[0];
        m_oGeometry.SetScale(oCVec3(fX, fX, fX));
    }
    // The component gets a plain function and this pointer as its context; the destructor has to
    // take both back.
    m_oGeometry.SetScaleCallback(&oCStaticMeshGO::OnGeometryScaleChanged, this);
    m_v3Scale = m_oGeometry.GetScale();
}

oCStaticMeshGO::~oCStaticMeshGO()
{
    // The callback goes first so that nothing done during removal can reach a half-destroyed
    // object. The component must also be removed here, because members are destroyed before the
    // base destructor runs and the base would otherwise still list it.
    m_oGeometry.SetScaleCallback(nullptr, nullptr);
    RemoveComponent(&m_oGeometry);
}

bool oCStaticMeshGO::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the current minor, so one sequence of tests serves both directions. The order
    // of the calls below is the file layout and cannot be rearranged.
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oCGameObject::Serialize(a_rSerializer))
        return false;
    // The geometry reference of the old forms: the component holds it now.
    oCTResourceRef<oCGeometry> rOldGeometry;
    // These three are present in every minor. A failure here or later returns at once, and fields
    // already read keep their new values.
    if (!rOldGeometry.Serialize(a_rSerializer) || !oSerializeVec3(a_rSerializer, m_v3RuntimePosition) ||
        !oSerializeFloat4(a_rSerializer, &m_qRuntimeOrientation.m_fX, nullptr))
        return false;

    // The old block (minor 10 or less): what the component stores since.
    oCVec3 v3OldScale(1.0f, 1.0f, 1.0f);
    oCVec2 v2OldSlide(0.0f, 0.0f);
    oCString sOldLayer;
    bool bOldLit = true;
    // Each field is read only from the minor that introduced it; one that is absent keeps its
    // default. A minor 5 file supplies the scale, one bool, two references and the slide, while
    // the layer stays empty and bOldLit stays true. Minors 9 and 10 hold this block as well as the
    // component: it is still read to keep the stream in step, but its values are not used.
    if (!bWriting && uMinor <= 10)
    {
        bool bDropped = false;
        oCResourceRef rDropped;
        oCResourceRef rDroppedToo;
        if ((uMinor >= 1 && !oSerializeVec3(a_rSerializer, v3OldScale)) ||
            (uMinor >= 2 && !a_rSerializer.SerializeBool(&bDropped, nullptr)) ||
            (uMinor >= 3 && !rDropped.Serialize(a_rSerializer)) ||
            (uMinor >= 4 && !rDroppedToo.Serialize(a_rSerializer)) ||
            (uMinor >= 5 && !oSerializeVec2(a_rSerializer, v2OldSlide)) ||
            (uMinor >= 6 && !a_rSerializer.SerializeString(&sOldLayer, nullptr)) ||
            (uMinor >= 7 && !a_rSerializer.SerializeBool(&bOldLit, nullptr)))
            return false;
    }
    // The decal-receiver switch of minors 8 to 12, given to the component
    // once it is read.
    const bool bOldDecalSwitch = !bWriting && uMinor >= 8 && uMinor <= 12;
    bool bDecalReceiver = true;
    if (bOldDecalSwitch && !a_rSerializer.SerializeBool(&bDecalReceiver, nullptr))
        return false;
    if ((bWriting || uMinor >= 9) && !a_rSerializer.SerializeObject(&m_oGeometry, nullptr))
        return false;
    // Applied after the component has been read, since reading it could overwrite the switch.
    // Minor 8 has the switch but no component in the file, so there it acts on the component as
    // constructed.
    if (bOldDecalSwitch)
        m_oGeometry.SetDecalReceiver(bDecalReceiver);
    // These files hold no component, so the old values are moved in by hand and whatever the block
    // lacks stays as the constructor left it. The scale goes through the component's setter, which
    // puts it under the scale callback.
    if (!bWriting && uMinor <= 8)
    {
        m_oGeometry.m_sLayerName = sOldLayer;
        m_oGeometry.SetScale(v3OldScale);
        m_oGeometry.m_rGeometry.ReleaseResource();
        m_oGeometry.m_rGeometry = rOldGeometry;
        m_oGeometry.m_v2UvSlideSpeed = v2OldSlide;
        if (!bOldLit)
        {
            m_oGeometry.SetSelfIllumination(true);
            m_oGeometry.ClearNodeFlag4();
            m_oGeometry.ClearNodeFlag5();
        }
    }
    // Below minor 10 the two flags are not in the file and keep the values the object already has.
    if ((bWriting || uMinor >= 10) && !(a_rSerializer.SerializeBool(&m_bSaveRuntimePosition, nullptr) &&
                                         a_rSerializer.SerializeBool(&m_bSaveRuntimeOrientation, nullptr)))
        return false;
    if (bWriting || uMinor >= 12)
    {
        std::uint32_t uMerge = TriBoolWord(m_bIgnoredByMerge);
        if (!a_rSerializer.SerializeUInt32(&uMerge, nullptr))
            return false;
        m_bIgnoredByMerge.m_iValue = static_cast<std::int32_t>(uMerge);
    }
    // Brings the cached scale in line whether it came from the component's own data or from the
    // old block.
    if (!bWriting)
        m_v3Scale = m_oGeometry.GetScale();
    return true;
}

void oCStaticMeshGO::AppendLabel(oCTString<char>& a_rOut) const
{
    m_oGeometry.AppendLabel(a_rOut);
}

// The base call must come first: SetWorldRotation passes the rotation on only to an existing node,
// so a node built afterwards would miss it. World placement set before registration is replaced by
// the run-time one.
void oCStaticMeshGO::GameRegister()
{
    oCGameObject::GameRegister();
    SetWorldRotation(m_qRuntimeOrientation);
    SetWorldPosition(m_v3RuntimePosition);
}

void oCStaticMeshGO::SetVisible(bool a_bVisible)
{
    oCGameObject::SetVisible(a_bVisible);
    m_oGeometry.SetVisible(a_bVisible);
}

void oCStaticMeshGO::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCGameObject::DebugDraw(a_rDrawer, a_rOptions);
    if (!a_rOptions.m_u8Selected)
        return;
    oCBox3 b3Bounds;
    GetBounds(b3Bounds);
    a_rDrawer.DrawAlignedBox(b3Bounds, a_rOptions.m_cColor, 1.0f);
}

void oCStaticMeshGO::GetBounds(oCBox3& a_rOut) const
{
    if (m_oGeometry.HasContent())
    {
        a_rOut = m_oGeometry.GetWorldBounds();
        return;
    }
    // Scale is already in the half extents, so the matrix carries rotation and translation alone.
    // Scale (2, 4, 6) gives halves (1, 2, 3); unrotated at (10, 0, 0), the result runs from (9,
    // -2, -3) to (11, 2, 3).
    const oCVec3& v3Scale = m_oGeometry.GetScale();
    const oCVec3 v3Half(0.5f * v3Scale[0], 0.5f * v3Scale[1], 0.5f * v3Scale[2]);
    oCBox3 b3Local;
    b3Local.m_v3Min = oCVec3(0.0f, 0.0f, 0.0f) - v3Half;
    b3Local.m_v3Max = v3Half;
    oCMatrix4 m4Place;
    m4Place.SetRotationTranslation(m_v3WorldPosition, m_qWorldRotation);
    a_rOut.Transform(b3Local, m4Place);
}

oIMetaClass* oCStaticMeshGO::GetSaveStateClass() const
{
    return oCGoStateStaticMesh::GetStaticMetaClass();
}

// The cast is unchecked: a_pState must be an instance of the class GetSaveStateClass returns. The
// world placement is saved, not the run-time one, and each part is written only when its flag is
// set; otherwise that field of the state is left untouched.
void oCStaticMeshGO::SaveState(oIGoState* a_pState)
{
    auto* pState = static_cast<oCGoStateStaticMesh*>(a_pState);
    pState->m_bVisible = IsVisible();
    pState->m_bSelfIllumActivated.m_iValue = m_oGeometry.m_bSelfIllum ? oCTriBool::True : oCTriBool::False;
    pState->m_bSaveRuntimePosition = m_bSaveRuntimePosition;
    if (m_bSaveRuntimePosition)
        pState->m_v3RuntimePosition = m_v3WorldPosition;
    pState->m_bSaveRuntimeOrientation = m_bSaveRuntimeOrientation;
    if (m_bSaveRuntimeOrientation)
        pState->m_qRuntimeOrientation = m_qWorldRotation;
}

// The flags stored in the state decide what is restored, not the object's present ones. Placement
// goes to the world values alone, so GetPosition and GetRotation still return the run-time
// placement afterwards.
void oCStaticMeshGO::LoadState(oIGoState* a_pState)
{
    const auto* pState = static_cast<const oCGoStateStaticMesh*>(a_pState);
    SetVisible(pState->m_bVisible);
    // Default means the state has no opinion, and the component's present setting stays. SaveState
    // itself writes True or False.
    if (pState->m_bSelfIllumActivated.m_iValue != oCTriBool::Default)
        m_oGeometry.SetSelfIllumination(pState->m_bSelfIllumActivated.m_iValue == oCTriBool::True);
    if (pState->m_bSaveRuntimePosition)
        SetWorldPosition(pState->m_v3RuntimePosition);
    if (pState->m_bSaveRuntimeOrientation)
        SetWorldRotation(pState->m_qRuntimeOrientation);
}

// Changes both placements, so the new position is serialized and survives the next GameRegister;
// SetWorldPosition alone would do neither.
void oCStaticMeshGO::SetPosition(const oCVec3& a_rPosition)
{
    m_v3RuntimePosition = a_rPosition;
    SetWorldPosition(a_rPosition);
}

void oCStaticMeshGO::SetRotation(const oCQuaternion& a_rRotation)
{
    m_qRuntimeOrientation = a_rRotation;
    SetWorldRotation(a_rRotation);
}

void oCStaticMeshGO::SetWorldPosition(const oCVec3& a_rPosition)
{
    m_v3WorldPosition = a_rPosition;
    m_oGeometry.PlaceNode(a_rPosition);
}

void oCStaticMeshGO::SetWorldRotation(const oCQuaternion& a_rRotation)
{
    m_qWorldRotation = a_rRotation;
    if (oCBasic3dGraphNode* pNode = m_oGeometry.GetNode())
        pNode->SetRotation(a_rRotation);
}

// Not const because it refreshes the cached copy. The returned reference is to that member, so its
// value changes with later scale updates; copy it to keep an old scale.
const oCVec3& oCStaticMeshGO::GetScale()
{
    m_v3Scale = m_oGeometry.GetScale();
    return m_v3Scale;
}

// The minimum is applied before the uniform rule, so the X that is copied has already been raised.
// With a minimum of 0.5 per axis and uniform scale on, (0.2, 3, 3) becomes (0.5, 3, 3) and then
// (0.5, 0.5, 0.5).
oCVec3 oCStaticMeshGO::ApplyScaleRules(const oCVec3& a_v3Scale) const
{
    const oCVec3 v3Min = GetMinScale();
    oCVec3 v3Out(std::max(a_v3Scale[0], v3Min[0]), std::max(a_v3Scale[1], v3Min[1]),
                 std::max(a_v3Scale[2], v3Min[2]));
    if (m_oGeometry.m_bUniformScale)
        v3Out = oCVec3(v3Out[0], v3Out[0], v3Out[0]);
    return v3Out;
}

void oCStaticMeshGO::SetScale(const oCVec3& a_v3Scale)
{
    // The test is on the requested scale, before the rules. With uniform scale on and (2, 2, 2)
    // current, a request for (3, 5, 1) passes it and is stored as (3, 3, 3).
    if (SameVec3(a_v3Scale, m_oGeometry.GetScale()))
        return;
    SetGeometryScale(ApplyScaleRules(a_v3Scale));
}

oCVec3 oCStaticMeshGO::GetMinScale() const
{
    // lowest() is the most negative finite float, so zero and negative scales pass; min() would be
    // the smallest positive normal value and would block them.
    const float fLowest = std::numeric_limits<float>::lowest();
    return oCVec3(fLowest, fLowest, fLowest);
}

// Applies no rules itself, so callers pass a scale that has been through ApplyScaleRules. The
// cache is read back from the component rather than taken from the argument, which keeps the
// component authoritative.
void oCStaticMeshGO::SetGeometryScale(const oCVec3& a_v3Scale)
{
    m_oGeometry.SetScale(a_v3Scale);
    m_v3Scale = m_oGeometry.GetScale();
}

// Brings a scale set directly on the component under the rules. SetGeometryScale and GetMinScale
// are virtual, so a derived class's versions apply here too.
void oCStaticMeshGO::OnGeometryScaleChanged(void* a_pContext, oCGoCptGeometry& a_rComponent)
{
    auto* pMesh = static_cast<oCStaticMeshGO*>(a_pContext);
    pMesh->SetGeometryScale(pMesh->ApplyScaleRules(a_rComponent.GetScale()));
}

bool oCStaticMeshGO::IsIgnoredByMerge(bool a_bMergeRequested) const
{
    if (m_bIgnoredByMerge.m_iValue == oCTriBool::True)
        return true;
    return m_bIgnoredByMerge.m_iValue == oCTriBool::Default && !a_bMergeRequested;
}

oCAnimGraphic3dObject* oCStaticMeshGO::GetAnimatedObject() const
{
    // A dynamic_cast of null yields null, so a missing object and one that is not animated look
    // the same here; PlayAnimation tests for the object separately to tell them apart.
    return dynamic_cast<oCAnimGraphic3dObject*>(m_oGeometry.GetGraphicObject());
}

oIMeshClipPlayer* oCStaticMeshGO::GetClipPlayer() const
{
    oCAnimGraphic3dObject* pObject = GetAnimatedObject();
    return pObject ? pObject->GetClipPlayer() : nullptr;
}

void oCStaticMeshGO::PlayAnimation(oIResource* a_pClip, const oSMeshClipRequest& a_rRequest, float a_fBlendTime)
{
    // Returns before the reset below, so a call without a clip leaves the previous diagnostic
    // standing.
    if (!a_pClip)
        return;
    const oCString sName = a_pClip->Ui_GetName();
    oIMeshClipService* pService = oGetMeshClipService();
    // Cleared before the checks, so a request that reaches the player leaves the diagnostic empty.
    m_sAnimDiagnostic.Reset();
    // Tested before the graphic object, so a broken clip is reported as such even on a mesh with
    // nothing to show. Without a service this check is skipped.
    if (pService && pService->HasLoadError(*a_pClip))
    {
        SetAnimDiagnostic("Anim '{0}' had error while loading", sName.GetText());
        return;
    }
    oCGraphic3dObject* pObject = m_oGeometry.GetGraphicObject();
    if (!pObject)
    {
        SetAnimDiagnostic("Can't play anim '{0}', no graphic object", sName.GetText());
        return;
    }
    oIMeshClipPlayer* pPlayer = GetClipPlayer();
    if (!pPlayer)
    {
        SetAnimDiagnostic("Can't play anim '{0}', graphic object is not animated", sName.GetText());
        return;
    }
    pPlayer->Play(a_pClip, a_rRequest, a_fBlendTime);
}

void oCStaticMeshGO::PlayAnimationRef(const oCResourceRef& a_rRef, const oSMeshClipRequest& a_rRequest,
                                      float a_fBlendTime)
{
    oIMeshClipService* pService = oGetMeshClipService();
    if (!pService)
        return;
    // The holder keeps the clip referenced until PlayAnimation returns. An empty reference leaves
    // it null, and PlayAnimation then does nothing.
    oCTResourcePtr<oIResource> pClip;
    pService->FindClip(a_rRef, pClip);
    PlayAnimation(pClip.Get(), a_rRequest, a_fBlendTime);
}

void oCStaticMeshGO::PlayAnimationByName(const char* a_szFileName, const oSMeshClipRequest& a_rRequest,
                                         float a_fBlendTime)
{
    // A null name becomes empty text, so both the path look-up and the diagnostic get a valid
    // string.
    const oSStringRef oName(a_szFileName ? a_szFileName : "");
    oIMeshClipService* pService = oGetMeshClipService();
    oCResourceRef oRef(pService ? pService->GetClipClass() : nullptr);
    // The service is tested first, so a reference built with a null class is not asked to resolve
    // a path. A missing service is reported here, whereas PlayAnimationRef returns silently.
    if (!pService || !oRef.SetFromFilePath(oName))
    {
        SetAnimDiagnostic("Anim '{0}' could not be loaded", oName.m_pText);
        return;
    }
    PlayAnimationRef(oRef, a_rRequest, a_fBlendTime);
}

void oCStaticMeshGO::PlayAnimationFrom(oIResource* a_pClip, float a_fStartTime, bool a_bLoop, float a_fSpeed)
{
    oSMeshClipRequest oRequest;
    oRequest.m_bLoop = a_bLoop;
    oRequest.m_fSpeed = a_fSpeed;
    oRequest.m_fStartTime = a_fStartTime;
    oIMeshClipService* pService = oGetMeshClipService();
    // Written as a negation so that zero, negative and NaN speeds all take this branch. For a 4
    // second clip at speed -1, a start time of 1 becomes 3, and 0 becomes 4, the clip's end.
    // Without a clip or service the start time stays as given.
    if (!(a_fSpeed > 0.0f) && a_pClip && pService)
        oRequest.m_fStartTime = pService->GetDuration(*a_pClip) - a_fStartTime;
    PlayAnimation(a_pClip, oRequest, 0.0f);
}

void oCStaticMeshGO::StopAnimation()
{
    if (oIMeshClipPlayer* pPlayer = GetClipPlayer())
        pPlayer->Stop();
}

void oCStaticMeshGO::RaiseScale(const oCVec3& a_v3Scale)
{
    // Refers to the cached member that SetScale later rewrites, so v3Raised must be complete
    // before that call.
    const oCVec3& v3Current = GetScale();
    oCVec3 v3Raised(std::max(a_v3Scale[0], v3Current[0]), std::max(a_v3Scale[1], v3Current[1]),
                    std::max(a_v3Scale[2], v3Current[2]));
    // X alone decides under uniform scale: from (2, 2, 2), a request for (1, 3, 1) gives (2, 3, 2)
    // and then (2, 2, 2), which SetScale ignores as unchanged. Without the flag, (2, 3, 2) is set.
    if (m_oGeometry.m_bUniformScale)
        v3Raised = oCVec3(v3Raised[0], v3Raised[0], v3Raised[0]);
    SetScale(v3Raised);
}

namespace
{
// Scripts choose looping and speed; root motion, start time and notify time keep the request's
// defaults of 0, 0 and none.
oSMeshClipRequest oScriptRequest(bool a_bLoop, float a_fSpeed)
{
    oSMeshClipRequest oRequest;
    oRequest.m_bLoop = a_bLoop;
    oRequest.m_fSpeed = a_fSpeed;
    return oRequest;
}
} // namespace

// Loops, exactly as Sc_PlayAnimLoop does. Scripts pass the blend time before the speed, while the
// speed travels inside the request and the blend time goes last.
void oCStaticMeshGO::Sc_PlayAnim(const char* a_szName, float a_fBlendTime, float a_fSpeed)
{
    PlayAnimationByName(a_szName, oScriptRequest(true, a_fSpeed), a_fBlendTime);
}

void oCStaticMeshGO::Sc_PlayAnimLoop(const char* a_szName, float a_fBlendTime, float a_fSpeed)
{
    PlayAnimationByName(a_szName, oScriptRequest(true, a_fSpeed), a_fBlendTime);
}

void oCStaticMeshGO::Sc_PlayAnimOnce(const char* a_szName, float a_fBlendTime, float a_fSpeed)
{
    PlayAnimationByName(a_szName, oScriptRequest(false, a_fSpeed), a_fBlendTime);
}

void oCStaticMeshGO::Sc_SetScaleUniform(float a_fScale)
{
    // Goes straight to the component, as the per-axis setters do, and relies on the scale callback
    // for the rules and the cached copy.
    m_oGeometry.SetScale(oCVec3(a_fScale, a_fScale, a_fScale));
}

void oCStaticMeshGO::Sc_SetScaleX(float a_fScale)
{
    const oCVec3& v3 = m_oGeometry.GetScale();
    // The new vector is built completely before the call, so it does not matter that v3 may refer
    // to the component's own scale.
    m_oGeometry.SetScale(oCVec3(a_fScale, v3[1], v3[2]));
}

void oCStaticMeshGO::Sc_SetScaleY(float a_fScale)
{
    const oCVec3& v3 = m_oGeometry.GetScale();
    m_oGeometry.SetScale(oCVec3(v3[0], a_fScale, v3[2]));
}

void oCStaticMeshGO::Sc_SetScaleZ(float a_fScale)
{
    const oCVec3& v3 = m_oGeometry.GetScale();
    m_oGeometry.SetScale(oCVec3(v3[0], v3[1], a_fScale));
}

// a_pcName must not point into m_sAnimDiagnostic, which is reset before the name is read.
void oCStaticMeshGO::SetAnimDiagnostic(const char* a_pcFormat, const char* a_pcName)
{
    m_sAnimDiagnostic.Reset();
    oFormat(m_sAnimDiagnostic, a_pcFormat, a_pcName);
    oCString sLine;
    // The finished diagnostic is passed as an argument and not as the format, so braces in a clip
    // name are not taken for placeholders. The line break goes to the console line alone, not into
    // the kept text.
    if (GetName().IsEmpty())
        oFormat(sLine, "{0}\n", m_sAnimDiagnostic.GetText());
    else
        oFormat(sLine, "{0}: {1}\n", GetName().GetText(), m_sAnimDiagnostic.GetText());
    oConsolePrint(sLine.GetText());
}

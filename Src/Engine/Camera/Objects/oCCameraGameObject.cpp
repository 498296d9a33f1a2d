#include "Engine/Camera/Objects/oCCameraGameObject.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec4.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Memory/oLifeGuardedWalk.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Time/oSTime.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Camera/Objects/oCameraDebugDraw.h"
#include "Engine/Camera/Objects/oCameraOrientation.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oLightGameObjects.h"
#include "Engine/Scheduling/oCTGameAtomArrayScheduleStep.h"
#include "Engine/World/GameObjects/Bindings/oCGoMethodRegistrar.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCCameraGameObject, oCCameraGameObject::ClassId, oICameraInterfaceGo,
                            oEMetaRoute::Virtual)

    namespace
{
    using oCCameraApplyStep =
        oCTGameAtomArrayScheduleStep<oCCameraGameObject, &oCCameraGameObject::_ApplyToGameCamera,
                                     oCCameraGameObject::ApplyPriority, oCCameraGameObject::ClassId, false>;

    // Aspect of the view the dead zone is measured in when the record sets none.
    constexpr float CameraGoViewWidth = 1280.0f;
    constexpr float CameraGoViewHeight = 720.0f;


    bool CameraGoFloats(oISerializer & a_rSerializer, float* a_pfValues, int a_iCount)
    {
        for (int i = 0; i < a_iCount; ++i)
            if (!a_rSerializer.SerializeFloat(&a_pfValues[i], nullptr))
                return false;
        return true;
    }
} // namespace

oCVec3 oCameraRollUp(const oCVec3& a_v3Forward, float a_fRoll)
{
    const oCVec3 v3WorldUp(0.0f, 1.0f, 0.0f);
    if (a_fRoll == 0.0f)
        return v3WorldUp;
    // A view of no length looks along z, so the up stays defined.
    const oCVec3 v3Forward =
        a_v3Forward.SquaredLength() > oDegenerateSquaredLength ? a_v3Forward : oCVec3(0.0f, 0.0f, 1.0f);
    oCVec3 v3Right;
    if (!oCameraCrossUnit(v3WorldUp, v3Forward, v3Right))
        v3Right = oCVec3(1.0f, 0.0f, 0.0f);
    oCVec3 v3TrueUp;
    if (!oCameraCrossUnit(v3Forward, v3Right, v3TrueUp))
        v3TrueUp = v3WorldUp;
    return v3TrueUp * std::cos(a_fRoll) - v3Right * std::sin(a_fRoll);
}

void oCCameraGameObject::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Camera"));
    a_pClass->SetVersion(1, VersionMinor);
    using C = oCCameraGameObject;
    oCGoMethodRegistrar oMethods(a_pClass, "oCCameraGameObject");
    oMethods.Add<const C, bool>(&C::Sc_GetCameraIsActive);
}

oCCameraGameObject::oCCameraGameObject() : m_pTarget(static_cast<oIGoPtrOwner*>(this))
{
    for (oCTGoPtrImpl<oCBaseLightGo>& r : m_apLightsOn)
        r.SetOwner(this);
    for (oCTGoPtrImpl<oCBaseLightGo>& r : m_apLightsOff)
        r.SetOwner(this);
    // Not blended: the camera sets its weight.
    m_oModifier.m_eBlend = oCCameraModifier::BlendNone;
}

oCCameraGameObject::~oCCameraGameObject()
{
    Unapply();
}

bool oCCameraGameObject::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    auto From = [&](std::uint32_t a_uFirst) { return bWriting || uMinor >= a_uFirst; };
    if (!bWriting && uMinor <= 4)
        return false;
    if (!oICameraInterfaceGo::Serialize(a_rSerializer))
        return false;
    // Read into a copy of the values: a refused object keeps its own.
    oCVec3 v3Position = m_v3Position, v3TargetPoint = m_v3TargetPoint, v3Offset = m_v3TargetOffset;
    oCVec3 v3Follow = m_v3FollowOffset;
    float fFov = m_fFieldOfView, fRoll = m_fRoll, fNear = m_fNear, fFar = m_fFar,
          fTracking = m_fTrackingSpeed;
    float fSpare = m_fSpare, fFogStart = m_fFogStart, fFogEnd = m_fFogEnd;
    float afFog[4] = {m_afFogColor[0], m_afFogColor[1], m_afFogColor[2], m_afFogColor[3]};
    float afDeadZone[2] = {m_afDeadZone[0], m_afDeadZone[1]};
    bool bFog = m_bFogEnabled, bApply = m_bApplyToGameCamera, bFollow = m_bFollowTarget;
    bool bAllOff = m_bSwitchAllLightsOff, bDirect = m_bDirect;
    std::int32_t iMode = m_iOffsetMode;
    if (!oSerializeVec3(a_rSerializer, v3Position) || !oSerializeVec3(a_rSerializer, v3TargetPoint))
        return false;
    if (From(2) && (!m_pTarget.Serialize(a_rSerializer) || !oSerializeVec3(a_rSerializer, v3Offset)))
        return false;
    if (From(3) && !a_rSerializer.SerializeFloat(&fFov, nullptr))
        return false;
    if (!bWriting && uMinor >= 3 && uMinor <= 10 &&
        (!a_rSerializer.SerializeBool(&bFog, nullptr) || !a_rSerializer.SerializeFloat(&fFogStart, nullptr) ||
         !a_rSerializer.SerializeFloat(&fFogEnd, nullptr) || !CameraGoFloats(a_rSerializer, afFog, 4)))
        return false;
    if (From(11))
    {
        std::uint32_t uWord = 0;
        if (!a_rSerializer.SerializeUInt32(&uWord, nullptr) || !CameraGoFloats(a_rSerializer, afFog, 4) ||
            !a_rSerializer.SerializeFloat(&fFogStart, nullptr) ||
            !a_rSerializer.SerializeFloat(&fFogEnd, nullptr) || !a_rSerializer.SerializeBool(&bFog, nullptr))
            return false;
    }
    if (From(4) && !a_rSerializer.SerializeBool(&bApply, nullptr))
        return false;
    if (From(6) && !a_rSerializer.SerializeBool(&bFollow, nullptr))
        return false;
    if (!bWriting && uMinor >= 7 && uMinor <= 18)
    {
        bool bLocal = false;
        if (!a_rSerializer.SerializeBool(&bLocal, nullptr))
            return false;
        iMode = bLocal ? oECameraGoOffsetMode::TargetLocal : oECameraGoOffsetMode::World;
    }
    if (From(8) && (!a_rSerializer.SerializeFloat(&fTracking, nullptr) ||
                    !a_rSerializer.SerializeFloat(&fSpare, nullptr)))
        return false;
    if (From(9))
        for (std::uint32_t i = 0; i < 4; ++i)
            if (!m_apLightsOn[i].Serialize(a_rSerializer))
                return false;
    if (From(10) && !a_rSerializer.SerializeFloat(&fRoll, nullptr))
        return false;
    if (From(12))
        for (oCTGoPtrImpl<oCBaseLightGo>& r : m_apLightsOff)
            if (!r.Serialize(a_rSerializer))
                return false;
    if (From(13) && !a_rSerializer.SerializeBool(&bAllOff, nullptr))
        return false;
    if (From(14) && !CameraGoFloats(a_rSerializer, afDeadZone, 2))
        return false;
    if (From(15))
        for (std::uint32_t i = 4; i < LightsOnCount; ++i)
            if (!m_apLightsOn[i].Serialize(a_rSerializer))
                return false;
    if (From(16) && !oSerializeVec3(a_rSerializer, v3Follow))
        return false;
    if (From(17) &&
        (!a_rSerializer.SerializeFloat(&fNear, nullptr) || !a_rSerializer.SerializeFloat(&fFar, nullptr)))
        return false;
    if (From(18) && !a_rSerializer.SerializeBool(&bDirect, nullptr))
        return false;
    if (From(19) &&
        (!a_rSerializer.SerializeInt32(&iMode, nullptr) || iMode < 0 || iMode >= oECameraGoOffsetMode::Count))
        return false;
    if (bWriting)
        return true;
    m_v3Position = v3Position;
    m_v3TargetPoint = v3TargetPoint;
    m_v3TargetOffset = v3Offset;
    m_v3FollowOffset = v3Follow;
    m_fFieldOfView = fFov;
    m_fRoll = fRoll;
    m_fNear = fNear;
    m_fFar = fFar;
    m_fTrackingSpeed = fTracking;
    m_fSpare = fSpare;
    m_fFogStart = fFogStart;
    m_fFogEnd = fFogEnd;
    std::copy(afFog, afFog + 4, m_afFogColor);
    std::copy(afDeadZone, afDeadZone + 2, m_afDeadZone);
    m_bFogEnabled = bFog;
    m_bApplyToGameCamera = bApply;
    m_bFollowTarget = bFollow;
    m_bSwitchAllLightsOff = bAllOff;
    m_bDirect = bDirect;
    m_iOffsetMode = iMode;
    return true;
}

// --- Life cycle ----------------------------------------------------------------------------------

void oCCameraGameObject::GameRegister()
{
    oICameraInterfaceGo::GameRegister();
    m_pContext = oCCameraSceneContext::Find(GetScene());
    m_pTarget.Link(oEGoPtrLinkReason::Link);
    for (oCTGoPtrImpl<oCBaseLightGo>& r : m_apLightsOn)
        r.Link(oEGoPtrLinkReason::Link);
    for (oCTGoPtrImpl<oCBaseLightGo>& r : m_apLightsOff)
        r.Link(oEGoPtrLinkReason::Link);
}

void oCCameraGameObject::OnPostGameRegister()
{
    oICameraInterfaceGo::OnPostGameRegister();
    m_pTarget.Resolve();
    for (oCTGoPtrImpl<oCBaseLightGo>& r : m_apLightsOn)
        r.Resolve();
    for (oCTGoPtrImpl<oCBaseLightGo>& r : m_apLightsOff)
        r.Resolve();
    if (m_bActive)
        SwitchLights();
}

void oCCameraGameObject::GameStart()
{
    oICameraInterfaceGo::GameStart();
    m_bActive = false;
    m_fLastCompute = -1.0f;
    m_pTarget.Resolve();
    m_v3Smoothed = GetTargetPoint();
    if (m_bApplyToGameCamera)
        Apply();
}

void oCCameraGameObject::GameStop()
{
    oICameraInterfaceGo::GameStop();
    Unapply();
}

void oCCameraGameObject::GameUnregister()
{
    Unapply();
    oICameraInterfaceGo::GameUnregister();
    oForgetSceneCamera(*this);
    m_pContext = nullptr;
    m_bActive = false;
    m_pTarget.Unlink();
    for (oCTGoPtrImpl<oCBaseLightGo>& r : m_apLightsOn)
        r.Unlink();
    for (oCTGoPtrImpl<oCBaseLightGo>& r : m_apLightsOff)
        r.Unlink();
}

void oCCameraGameObject::Apply()
{
    if (m_bApplied || GetScene() == nullptr)
        return;
    if (!m_bDirect && m_pContext != nullptr)
        m_pContext->GetRootModifier().AddChild(&m_oModifier);
    oCCameraApplyStep::Schedule(GetScene()->GetMainScheduler(), this);
    m_bApplied = true;
}

void oCCameraGameObject::Unapply()
{
    // The modifier leaves whatever tree holds it, applied or not.
    m_oModifier.LeaveParents();
    if (!m_bApplied)
        return;
    m_bApplied = false;
    if (GetScene() != nullptr)
        oCCameraApplyStep::Unschedule(GetScene()->GetMainScheduler(), this);
}

void oCCameraGameObject::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    oICameraInterfaceGo::CheckData(a_uLevel, a_rReport);
    if (m_bFogEnabled)
    {
        oCString sText("Camera '");
        sText.Append(GetName());
        sText.Append(oSStringRef("' uses FOG settings, not supported, specially on PS4"));
        a_rReport.AddWarning(sText);
    }
    const oCString& rPath = m_pTarget.GetPath();
    if (!rPath.IsEmpty() && rPath.GetText()[rPath.Length() - 1] != ':' && m_pTarget.LookUp() == nullptr)
    {
        oCString sText("Camera '");
        sText.Append(GetName());
        sText.Append(oSStringRef("' can't resolve target ''"));
        sText.Append(rPath);
        sText.Append(oSStringRef("'"));
        a_rReport.AddWarning(sText);
    }
    m_pTarget.ReportSceneScope(a_rReport, this);
    static const char* const s_apszOn[LightsOnCount] = {
        "Unknown light on ptr1", "Unknown light on ptr2", "Unknown light on ptr3", "Unknown light on ptr4",
        "Unknown light on ptr5", "Unknown light on ptr6", "Unknown light on ptr7", "Unknown light on ptr8"};
    static const char* const s_apszOff[LightsOffCount] = {"Unknown light off ptr1", "Unknown light off ptr2",
                                                          "Unknown light off ptr3", "Unknown light off ptr4"};
    for (std::uint32_t i = 0; i < LightsOnCount; ++i)
    {
        m_apLightsOn[i].ReportSceneScope(a_rReport, this);
        m_apLightsOn[i].ReportNotFound(a_rReport, oSStringRef(s_apszOn[i]), this);
    }
    for (std::uint32_t i = 0; i < LightsOffCount; ++i)
    {
        m_apLightsOff[i].ReportSceneScope(a_rReport, this);
        m_apLightsOff[i].ReportNotFound(a_rReport, oSStringRef(s_apszOff[i]), this);
    }
}

// --- The camera ----------------------------------------------------------------------------------

oCVec3 oCCameraGameObject::GetTargetPoint() const
{
    const oCGameObject* pTarget = GetResolvedTarget();
    if (pTarget == nullptr)
        return m_v3TargetPoint;
    const oCVec3 v3Position = pTarget->GetWorldPosition();
    switch (m_iOffsetMode)
    {
    case oECameraGoOffsetMode::World:
        return v3Position + m_v3TargetOffset;
    case oECameraGoOffsetMode::TargetLocal:
        return v3Position + pTarget->GetWorldRotation().Rotate(m_v3TargetOffset);
    default:
        return v3Position;
    }
}

void oCCameraGameObject::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oICameraInterfaceGo::DebugDraw(a_rDrawer, a_rOptions);
    const bool bFlags = a_rOptions.m_u8DrawBounds != 0 || a_rOptions.m_u8Selected != 0;
    if (!bFlags && !oCDebugDrawFlagsMgr::IsFlagEnabled(oCameraDebugDrawFlagId))
        return;
    const oCGameScene* pScene = GetScene();
    const bool bRunning = pScene != nullptr && pScene->IsStarted();
    bool bFull = bFlags;
    oCColor cColor = a_rOptions.m_cColor;
    if (bRunning)
    {
        // Never computed: the last compute time is below 0.
        const float fSince = pScene->GetGameTime().m_fTotal - m_fLastCompute;
        bFull = m_fLastCompute >= 0.0f && fSince >= 0.0f && fSince <= 0.2f;
        if (!bFull)
            cColor = oCColor(0.0f, 0.0f, 1.0f, 1.0f);
    }
    if (!oCameraDrawFinite(m_v3Position))
        return;
    a_rDrawer.DrawLabel(GetMetaClass()->GetDisplayName().GetText(), m_v3Position, 1.0f, cColor);
    if (!IsVisible())
        return;
    const oCVec3 v3Forward = m_v3TargetPoint - m_v3Position;
    const float fDistance = v3Forward.Length();
    oDrawCameraFrustum(a_rDrawer, m_v3Position, v3Forward, oCameraRollUp(v3Forward, m_fRoll),
                       m_fFieldOfView * (3.14159265358979f / 180.0f), bFull ? fDistance * 0.01f : 0.2f,
                       bFull ? fDistance : 1.0f, cColor);
}

bool oCCameraGameObject::Sc_GetCameraIsActive() const
{
    return GetScene() != nullptr && m_fLastCompute == GetScene()->GetGameTime().m_fTotal;
}

void oCCameraGameObject::ComputeCameraParams(oCCamera& a_rCamera)
{
    const oCGameScene* pScene = GetScene();
    const float fDelta = pScene != nullptr ? pScene->GetGameTime().m_fDelta : 0.0f;
    m_fLastCompute = pScene != nullptr ? pScene->GetGameTime().m_fTotal : 0.0f;
    const oCCamera oBefore = a_rCamera;
    a_rCamera.SetFieldOfView(m_fFieldOfView);
    a_rCamera.SetNear(m_fNear);
    a_rCamera.SetFar(m_fFar);
    const oCVec3 v3Target = GetTargetPoint();
    oCVec3 v3Eye = m_v3Position;
    if (m_bFollowTarget)
    {
        const oCVec3 v3Offset = m_v3FollowOffset.m_fX == 0.0f && m_v3FollowOffset.m_fZ == 0.0f
                                    ? oCVec3(1.0f, 0.0f, 0.0f)
                                    : m_v3FollowOffset;
        v3Eye = v3Target + v3Offset;
        SetCurrentPosition(v3Eye);
    }
    if (m_fTrackingSpeed > 0.0f)
    {
        const float fAspectWidth =
            oBefore.m_fAspect > 0.0f ? oBefore.m_fAspect * CameraGoViewHeight : CameraGoViewWidth;
        const oCMatrix4 m4ViewProjection = oBefore.GetViewProjection(fAspectWidth, CameraGoViewHeight);
        const oCVec4 v4 =
            m4ViewProjection.TransformVec4(oCVec4(v3Target.m_fX, v3Target.m_fY, v3Target.m_fZ, 1.0f));
        const float fU = std::isfinite(fDelta * m_fTrackingSpeed)
                             ? std::clamp(fDelta * m_fTrackingSpeed, 0.0f, 1.0f)
                             : 0.0f;
        // A target at or behind the eye has no place on the screen: it is
        // outside the dead zone.
        float fCx = 1.0f, fCy = 1.0f;
        if (v4.m_fW > 0.0f)
        {
            const float fNx = v4.m_fX / v4.m_fW, fNy = v4.m_fY / v4.m_fW;
            fCx = std::isfinite(fNx) ? std::clamp(std::fabs(fNx) - m_afDeadZone[0], 0.0f, 1.0f) : 1.0f;
            fCy = std::isfinite(fNy) ? std::clamp(std::fabs(fNy) - m_afDeadZone[1], 0.0f, 1.0f) : 1.0f;
        }
        const float fK = std::max(fCx, fCy) * fU;
        m_v3Smoothed = m_v3Smoothed * (1.0f - fK) + v3Target * fK;
    }
    else
        m_v3Smoothed = v3Target;
    a_rCamera.SetPosition(v3Eye);
    a_rCamera.SetTarget(m_v3Smoothed);
    a_rCamera.SetUp(oCameraRollUp(v3Target - v3Eye, m_fRoll));
    a_rCamera.m_oFog.m_cColor = oCColor(m_afFogColor[0], m_afFogColor[1], m_afFogColor[2], m_afFogColor[3]);
    a_rCamera.m_oFog.m_fNear = m_fFogStart;
    a_rCamera.m_oFog.m_fFar = m_fFogEnd;
    a_rCamera.m_oFog.m_bEnabled = m_bFogEnabled;
}

void oCCameraGameObject::SetCameraActive(bool a_bActive)
{
    if (a_bActive == m_bActive)
        return;
    if (a_bActive)
    {
        m_v3Smoothed = GetTargetPoint();
        m_bActive = true;
        SwitchLights();
        return;
    }
    m_bActive = false;
}

void oCCameraGameObject::SwitchLights()
{
    auto MaySwitch = [](const oCBaseLightGo* a_pLight)
    { return a_pLight != nullptr && !a_pLight->m_bIgnoreCameraActivation; };
    // A light's switch calls its controller or attaches or detaches its
    // node (the graph's listeners): those may take lights out, destroy or
    // add some, or destroy this camera. The scene's lights are held by
    // their places (one that left, or another built in its storage, is
    // passed over; one added waits); each switch ends the walks when it
    // destroyed the camera.
    const oCLifeGuard oAlive(GetObjectLife());
    if (m_bSwitchAllLightsOff && GetScene() != nullptr)
    {
        const oCTVector<oCGameObject*> vpObjects = GetScene()->GetObjects();
        if (!oWalkLifeGuarded(
                vpObjects.Data(), vpObjects.Count(), GetObjectLife(),
                [](const oCGameObject& a_rObject) -> const oCLifeAnchor& { return a_rObject.GetScenePlace(); },
                [&MaySwitch](oCGameObject& a_rObject) {
                    if (auto* pLight = dynamic_cast<oCBaseLightGo*>(&a_rObject); MaySwitch(pLight))
                        pLight->SetCameraEnabled(false);
                }))
            return;
    }
    else
        for (oCTGoPtrImpl<oCBaseLightGo>& r : m_apLightsOff)
            if (auto* pLight = dynamic_cast<oCBaseLightGo*>(r.GetTarget()); MaySwitch(pLight))
            {
                pLight->SetCameraEnabled(false);
                if (!oAlive.IsAlive())
                    return;
            }
    for (oCTGoPtrImpl<oCBaseLightGo>& r : m_apLightsOn)
        if (auto* pLight = dynamic_cast<oCBaseLightGo*>(r.GetTarget()); MaySwitch(pLight))
        {
            pLight->SetCameraEnabled(true);
            if (!oAlive.IsAlive())
                return;
        }
}

void oCCameraGameObject::_ApplyToGameCamera(const oSTime& a_rTime)
{
    if (m_pContext == nullptr)
        return;
    if (m_bDirect)
    {
        if (a_rTime.m_fDelta > 0.0f)
            ComputeCameraParams(m_pContext->GetMain());
        return;
    }
    oCCamera oCamera = m_pContext->GetMain();
    ComputeCameraParams(oCamera);
    m_oModifier.SetFromCamera(oCamera);
    m_oModifier.m_fWeight = 1.0f;
}

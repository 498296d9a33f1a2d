/*
 * Lets a developer move the camera with the tool pad while the scene stands still. Activation adds
 * a time-scale modifier of 0 and a camera modifier filled from the game camera; the unscaled
 * update then reads buttons, sticks and triggers and rewrites eye, target, up and field of view in
 * that camera modifier. Yaw and pitch are not kept between updates but worked out again from eye
 * and target, while distance, roll, speed and the two modes persist.
 */
#include "Engine/Entities/Action/oCEntityCpntToolFreeCamera.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Entities/Action/oEntityCameras.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Input/oSInputPadSet.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntToolFreeCameraSettings, oCEntityCpntToolFreeCameraSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntToolFreeCamera, oCEntityCpntToolFreeCamera::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntToolFreeCameraSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetCameraMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Tool Pad Free Camera"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntToolFreeCameraSettings::oCEntityCpntToolFreeCameraSettings() { m_oAttachLocator.SetOwner(this); }

bool oCEntityCpntToolFreeCameraSettings::Serialize(oISerializer& a_rSerializer)
{
    return oIEntityCpntSettings::Serialize(a_rSerializer) && a_rSerializer.SerializeFloat(&m_fBlendTime, nullptr);
}

oIMetaClass* oCEntityCpntToolFreeCameraSettings::GetCpntMetaClass() const
{
    return oCEntityCpntToolFreeCamera::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntToolFreeCameraSettings::CreateCpnt() const { return new oCEntityCpntToolFreeCamera(this); }

void oCEntityCpntToolFreeCameraSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oAttachLocator.SetOwner(this);
    m_oAttachLocator.ResolveRefs();
}

void oCEntityCpntToolFreeCameraSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    m_oAttachLocator.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntToolFreeCamera::oCEntityCpntToolFreeCamera(const oCEntityCpntToolFreeCameraSettings* a_pSettings)
    : oIEntityCpnt(a_pSettings)
{
    // Sticks only: the arrow keys stay the game's.
    for (oSVirtualStickKeys* p : {&m_oLeftStick, &m_oRightStick})
        std::fill(std::begin(p->m_auKeys), std::end(p->m_auKeys), 0u);
}

oCEntityCpntToolFreeCamera::~oCEntityCpntToolFreeCamera() { Uninstall(); }

void oCEntityCpntToolFreeCamera::_ResolveLinks() { m_oAttachLocator.Bind(m_pEntity, &Settings().m_oAttachLocator); }

void oCEntityCpntToolFreeCamera::_UnresolveLinks()
{
    m_oAttachLocator.Reset();
    oEntityCameraLeaveContext(m_oModifier);
}

void oCEntityCpntToolFreeCamera::Uninstall()
{
    // Can run repeatedly, on despawn and again from the destructor: a null holder marks the time
    // scale as already removed. The holder was given the address of m_oTimeScale, so removal has
    // to come before the component is destroyed.
    if (m_pTimeScaleHolder != nullptr)
        m_pTimeScaleHolder->RemovePermanentModifier(&m_oTimeScale);
    m_pTimeScaleHolder = nullptr;
    for (oSInputAction& r : m_aoActions)
        r.Deactivate();
    oEntityCameraLeaveContext(m_oModifier);
}

void oCEntityCpntToolFreeCamera::_OnActivate()
{
    oEntityCameraBlendIn(m_pEntity, m_oModifier, Settings().m_fBlendTime);
    m_oTimeScale.m_fValue = 0.0f;
    // The holder test keeps the modifier from being added twice if activation runs again before a
    // removal.
    if (m_pTimeScaleHolder == nullptr && m_pEntity != nullptr && m_pEntity->m_pSceneContext != nullptr)
    {
        m_pTimeScaleHolder = &m_pEntity->m_pSceneContext->GetTimeScaleModifiers();
        m_pTimeScaleHolder->AddPermanentModifier(&m_oTimeScale);
    }
    m_fRoll = 0.0f;
    m_fDistance = 10.0f;
    m_fSpeed = 10.0f;
    m_iMode = 2;
    m_iVerticalMode = 0;
    if (const oCCamera* pCamera = oFindEntityGameCamera(m_pEntity))
    {
        m_oModifier.m_v3Eye = pCamera->m_v3Position;
        m_oModifier.m_v3Target = pCamera->m_v3Target;
        m_oModifier.m_v3Up = pCamera->m_v3Up;
        m_oModifier.m_fFieldOfView = pCamera->m_fFieldOfView;
    }
    m_fDistance = oCVec3::Distance(m_oModifier.m_v3Eye, m_oModifier.m_v3Target);
    m_oLeftStick.SetSource(true, false, oSVirtualStickKeys::SourceToolPad);
    m_oRightStick.SetSource(false, false, oSVirtualStickKeys::SourceToolPad);
    for (std::uint32_t i = 0; i < ActionCount; ++i)
    {
        m_aoActions[i].SetKey(0, ActionKeys[i], oSInputModifiers());
        m_aoActions[i].SetRepeatDelay(-1.0f);
        m_aoActions[i].Activate();
    }
    // Unscaled time is needed here: the modifier above sets the scene's time scale to 0, and the
    // camera must still move.
    _RegisterUnscaledUpdate(UnscaledPriority);
}

// Uninstall is not used here because it takes the camera modifier out of its context, where the
// blend out still needs it. With the update unregistered, the view stays at its last values while
// it fades.
void oCEntityCpntToolFreeCamera::_OnDeactivate()
{
    (void)oEntityCameraBlendOut(m_pEntity, m_oModifier);
    if (m_pTimeScaleHolder != nullptr)
        m_pTimeScaleHolder->RemovePermanentModifier(&m_oTimeScale);
    m_pTimeScaleHolder = nullptr;
    for (oSInputAction& r : m_aoActions)
        r.Deactivate();
    _UnregisterUnscaledUpdate();
}

float oCEntityCpntToolFreeCamera::ReadTriggers() const
{
    if (m_bTriggerOverride)
        return m_fTriggerOverride;
    const oSInputPadState& rPad = oSInputPadSet::Get().GetToolPadState();
    // Positive for the left trigger, negative for the right; both pressed equally cancel out.
    return rPad.m_aAxes[oEInputPadAxis_Lt].m_fValue - rPad.m_aAxes[oEInputPadAxis_Rt].m_fValue;
}

void oCEntityCpntToolFreeCamera::OnUnscaledUpdate(const oSTime& a_rTime)
{
    const float fDelta = a_rTime.m_fDelta;
    // 1. The actions: speed first, then the distance of the same frame.
    if (Pressed(6))
        m_fSpeed *= 2.0f;
    if (Pressed(7))
        m_fSpeed *= 0.5f;
    // Finiteness is tested first because clamp lets a NaN through. Seven doublings from 10 would
    // give 1280, which is held at 1024; a halving then gives 512.
    m_fSpeed = std::isfinite(m_fSpeed) ? std::clamp(m_fSpeed, MinSpeed, MaxSpeed) : 10.0f;
    if (Held(0))
        m_fDistance -= m_fSpeed * fDelta;
    if (Held(1))
        m_fDistance += m_fSpeed * fDelta;
    // Each button switches its mode on or back to 0; pressing one while the other's mode is on
    // switches straight over.
    if (Pressed(2))
        m_iVerticalMode = m_iVerticalMode == 1 ? 0 : 1;
    if (Pressed(3))
        m_iVerticalMode = m_iVerticalMode == 2 ? 0 : 2;
    if (Pressed(5))
        m_iMode = (m_iMode + 1) % 3;
    // From the stopped scene, four presses reach a scale of 1 and eight the limit of 2.
    if (Pressed(8))
        m_oTimeScale.m_fValue = std::clamp(m_oTimeScale.m_fValue + TimeScaleStep, 0.0f, MaxTimeScale);
    if (Pressed(9))
        m_oTimeScale.m_fValue = std::clamp(m_oTimeScale.m_fValue - TimeScaleStep, 0.0f, MaxTimeScale);

    // 2. The view direction, its yaw and pitch.
    oCVec3 v3Dir = m_oModifier.m_v3Target - m_oModifier.m_v3Eye;
    if (v3Dir.SquaredLength() > 3e-6f)
        v3Dir = v3Dir * (1.0f / v3Dir.Length());
    else
        v3Dir = oCVec3(0.0f, 0.0f, 1.0f);
    // Yaw is measured from +Z towards +X, so the direction (1, 0, 0) has a yaw of pi/2.
    float fYaw = std::fabs(v3Dir.m_fZ) < 1e-6f ? (v3Dir.m_fX < 0.0f ? -1.5707964f : 1.5707964f)
                                                : std::atan2(v3Dir.m_fX, v3Dir.m_fZ);
    float fPitch = std::asin(std::clamp(v3Dir.m_fY, -1.0f, 1.0f));

    // 3. The right stick turns (reversed in fly mode).
    float fRightX = 0.0f, fRightY = 0.0f, fLeftX = 0.0f, fLeftY = 0.0f;
    m_oRightStick.GetValue(fRightX, fRightY);
    m_oLeftStick.GetValue(fLeftX, fLeftY);
    const float fSign = m_iMode != 0 ? 1.0f : -1.0f;
    // The speed also sets the turning rate: at 10, a stick value of 1 turns by 10 * 0.1 = 1 radian
    // per second.
    fYaw += fRightX * m_fSpeed * 0.1f * fSign * fDelta;
    // At the limit the cosine is about 0.01, so the forward keeps a horizontal part from which the
    // next update can recover the yaw.
    fPitch = std::clamp(fPitch + fRightY * m_fSpeed * 0.1f * fSign * fDelta, -PitchLimit, PitchLimit);
    if (!std::isfinite(fYaw) || !std::isfinite(fPitch))
        fYaw = fPitch = 0.0f;

    // 4. - 6. The new forward, the left stick's horizontal move, the mode.
    const oCVec3 v3Forward(std::sin(fYaw) * std::cos(fPitch), std::sin(fPitch), std::cos(fYaw) * std::cos(fPitch));
    // Taken from the direction before this update's turn, so the move follows the old heading.
    oCVec3 v3Flat(v3Dir.m_fX, 0.0f, v3Dir.m_fZ);
    if (v3Flat.SquaredLength() > 3e-6f)
        v3Flat = v3Flat * (1.0f / v3Flat.Length());
    else
        v3Flat = oCVec3(0.0f, 0.0f, 1.0f);
    // A negative stick Y moves forward: with speed 10, a delta of 0.1 and Y at -1, the move is 1
    // unit along v3Flat.
    const oCVec3 v3Move =
        (v3Flat * -fLeftY + oCVec3(-v3Flat.m_fZ, 0.0f, v3Flat.m_fX) * fLeftX) * (m_fSpeed * fDelta);
    oCVec3& rv3Eye = m_oModifier.m_v3Eye;
    oCVec3& rv3Target = m_oModifier.m_v3Target;
    if (m_iMode == 0)
    {
        rv3Eye = rv3Eye + v3Move;
        rv3Target = rv3Eye + v3Forward * m_fDistance;
    }
    else if (m_iMode == 1)
    {
        rv3Target = rv3Target + v3Move;
        rv3Eye = rv3Target - v3Forward * m_fDistance;
    }
    else
    {
        oCMatrix4 m4;
        m_oAttachLocator.ApplyTransform(m4, true);
        const oCVec3 v3Attach = m4.GetTranslation();
        // The height is left alone so that the triggers can still raise or lower the target; the
        // left stick has no effect in this mode.
        rv3Target.m_fX = v3Attach.m_fX;
        rv3Target.m_fZ = v3Attach.m_fZ;
        rv3Eye = rv3Target - v3Forward * m_fDistance;
    }

    // 7. The triggers by the vertical mode.
    const float fTriggers = ReadTriggers();
    // Eye and target move together, which keeps the view direction. In the other modes the
    // triggers roll the view, or change the field of view by 100 per second at speed 10 and a
    // trigger value of 1.
    if (m_iVerticalMode == 0)
    {
        rv3Eye.m_fY += fTriggers * m_fSpeed * fDelta;
        rv3Target.m_fY += fTriggers * m_fSpeed * fDelta;
    }
    else if (m_iVerticalMode == 1)
        m_fRoll -= m_fSpeed * 0.1f * fTriggers * fDelta;
    else
        m_oModifier.m_fFieldOfView += m_fSpeed * 10.0f * fTriggers * fDelta;
    m_oModifier.m_fFieldOfView = std::isfinite(m_oModifier.m_fFieldOfView)
                                     ? std::clamp(m_oModifier.m_fFieldOfView, MinFieldOfView, MaxFieldOfView)
                                     : 70.0f;

    // 8. - 9. The rolled up, the modifier's values.
    m_oModifier.m_v3Up = oCCamera::GetRollUp(rv3Target - rv3Eye, m_fRoll);
}

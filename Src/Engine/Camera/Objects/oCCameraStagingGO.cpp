/*
 * Decides when a staging is active and reports it to the camera scene context, which picks the
 * current one. It works in two stages: camera, activator, detection, level signal and forced mode
 * decide through Reevaluate whether the staging is in the scheduled step, and there _GameUpdate
 * tests the activator against the box to switch the staging on or off. A changed condition takes
 * effect at the next Reevaluate, so setters call it after the change. The file also covers
 * versioned loading, the box transform, debug drawing and the mix of two cameras during a
 * transition.
 */
#include "Engine/Camera/Objects/oCCameraStagingGO.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTGoPtrMetaClass.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Camera/Objects/oCameraDebugDraw.h"
#include "Engine/Camera/Objects/oCameraOrientation.h"
#include "Engine/Camera/Objects/oICameraInterfaceGo.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Scheduling/oCTGameAtomArrayScheduleStep.h"
#include "Engine/World/GameObjects/Bindings/oCGoMethodRegistrar.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCCameraStagingGO, oCCameraStagingGO::ClassId, oCGameObject, oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_CONCRETE(oCCameraStagingGoState, oCCameraStagingGoState::ClassId, oIGoState,
                                oEMetaRoute::Virtual)

        template class oCTGoPtrImpl<oCCameraStagingGO>;
template class oCTGoPtr<oCCameraStagingGO>;
oMETA_GOPTR_DEFINE(oCTGoPtrImpl<oCCameraStagingGO>) template class oCTGoPtrImpl<oICameraInterfaceGo>;
template class oCTGoPtr<oICameraInterfaceGo>;
oMETA_GOPTR_DEFINE(oCTGoPtrImpl<oICameraInterfaceGo>)

    namespace
{
    using oCStagingStep =
        oCTGameAtomArrayScheduleStep<oCCameraStagingGO, &oCCameraStagingGO::_GameUpdate,
                                     oCCameraStagingGO::UpdatePriority, oCCameraStagingGO::ClassId, false>;

    // Box coordinate along an axis; an axis of length 0 gives no coordinate.
    bool StagingBoxCoordinate(const oCVec3& a_v3Axis, const oCVec3& a_v3Offset, float& a_rfOut)
    {
        // The axis keeps its scale, so dividing by the squared length yields a coordinate in the
        // box's own units. With axis (2, 0, 0) and offset (6, 0, 0) the result is 12 / 4 = 3,
        // because 3 box units span 6 world units. The negated comparison refuses NaN as well as 0.
        const float fSquared = a_v3Axis.SquaredLength();
        if (!(fSquared > 0.0f) || !std::isfinite(fSquared))
            return false;
        a_rfOut = oCVec3::Dot(a_v3Axis, a_v3Offset) / fSquared;
        // A tiny axis can pass the test above and still overflow the division, so the quotient is
        // tested too.
        return std::isfinite(a_rfOut);
    }
} // namespace

void oCCameraStagingGoState::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Camera staging state"));
    a_pClass->SetVersion(1, 0);
}

bool oCCameraStagingGoState::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeBool(&m_bDetectionEnabled, nullptr);
}

void oCCameraStagingGO::SaveState(oIGoState* a_pState)
{
    if (auto* pState = dynamic_cast<oCCameraStagingGoState*>(a_pState))
        pState->m_bDetectionEnabled = m_bDetection;
}

void oCCameraStagingGO::LoadState(oIGoState* a_pState)
{
    const auto* pState = dynamic_cast<const oCCameraStagingGoState*>(a_pState);
    // A state of another class, or one that changes nothing, is ignored. Otherwise the new flag
    // may put the staging into the step or take it out, which is why Reevaluate follows.
    if (pState == nullptr || pState->m_bDetectionEnabled == m_bDetection)
        return;
    m_bDetection = pState->m_bDetectionEnabled;
    Reevaluate();
}

void oCCameraStagingGO::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Camera staging"));
    a_pClass->SetVersion(1, VersionMinor);
    using C = oCCameraStagingGO;
    oCGoMethodRegistrar oMethods(a_pClass, "oCCameraStagingGO");
    oMethods.Add<C, void>(&C::Sc_ForceActivated);
    oMethods.Add<C, void>(&C::Sc_ForceDeactivated);
    oMethods.Add<C, void>(&C::Sc_NoForcedActivation);
    oMethods.Add<C, void>(&C::Sc_EnableDetection);
    oMethods.Add<C, void>(&C::Sc_DisableDetection);
}

oCCameraStagingGO::oCCameraStagingGO()
    : m_pActivator(static_cast<oIGoPtrOwner*>(this)), m_pCamera(static_cast<oIGoPtrOwner*>(this)),
      m_pParent(static_cast<oIGoPtrOwner*>(this)), m_pTransition(static_cast<oIGoPtrOwner*>(this))
{
}

oCCameraStagingGO::~oCCameraStagingGO()
{
    // After GameUnregister these calls find nothing to do; they serve a staging destroyed while
    // still registered. The level listener goes first, since it holds a raw pointer to this
    // object, and the context is told last so that it keeps no pointer to it as current or
    // previous staging.
    StopListening();
    LeaveStep();
    if (m_bActive)
        Deactivate();
    if (m_pContext != nullptr)
        m_pContext->ForgetStaging(this);
}

bool oCCameraStagingGO::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // Tells whether a field that came in with the given minor version is in the stream; writing
    // uses the newest layout, so it holds for all of them. Reading minor 3, for example, takes
    // parent, margin and blend time but leaves priority, detection, box matrix, level signal and
    // transition values as they were.
    auto From = [&](std::uint32_t a_uFirst) { return bWriting || uMinor >= a_uFirst; };
    if (!oCGameObject::Serialize(a_rSerializer))
        return false;
    // Read into copies: a refused object keeps the values it had.
    oCMatrix4 m4Box = m_m4Box;
    oCVec3 v3Min = m_v3BoxMin, v3Max = m_v3BoxMax;
    float fMargin = m_fMargin, fBlend = m_fBlendTime, fTransitionBlend = m_fTransitionBlendTime;
    std::int32_t iPriority = m_iPriority;
    bool bDetection = m_bDetectionAtStart, bSignal = m_bRequiresLevelSignal;
    // Up to minor 5 the box corners stand before the pointers and there is no matrix. From minor 6
    // on they follow the detection flag, after the matrix, so exactly one of the two places reads
    // them.
    if (!bWriting && uMinor <= 5 &&
        (!oSerializeVec3(a_rSerializer, v3Min) || !oSerializeVec3(a_rSerializer, v3Max)))
        return false;
    if (!m_pActivator.Serialize(a_rSerializer) || !m_pCamera.Serialize(a_rSerializer))
        return false;
    if (!bWriting && uMinor == 0)
    {
        // Minor 0 has an integer at this point that is no longer used; reading it keeps the
        // following data aligned.
        std::int32_t iDropped = 0;
        if (!a_rSerializer.SerializeInt32(&iDropped, nullptr))
            return false;
    }
    if (From(1) && !m_pParent.Serialize(a_rSerializer))
        return false;
    if ((From(2) && !a_rSerializer.SerializeFloat(&fMargin, nullptr)) ||
        (From(3) && !a_rSerializer.SerializeFloat(&fBlend, nullptr)) ||
        (From(4) && !a_rSerializer.SerializeInt32(&iPriority, nullptr)) ||
        (From(5) && !a_rSerializer.SerializeBool(&bDetection, nullptr)))
        return false;
    if (From(6) && (!oSerializeMatrix4(a_rSerializer, m4Box) || !oSerializeVec3(a_rSerializer, v3Min) ||
                    !oSerializeVec3(a_rSerializer, v3Max)))
        return false;
    if (From(7) && !a_rSerializer.SerializeBool(&bSignal, nullptr))
        return false;
    if (From(8) && (!m_pTransition.Serialize(a_rSerializer) ||
                    !a_rSerializer.SerializeFloat(&fTransitionBlend, nullptr)))
        return false;
    if (!bWriting)
    {
        m_m4Box = m4Box;
        m_v3BoxMin = v3Min;
        m_v3BoxMax = v3Max;
        m_fMargin = fMargin;
        m_fBlendTime = fBlend;
        m_iPriority = iPriority;
        m_bDetectionAtStart = bDetection;
        m_bRequiresLevelSignal = bSignal;
        m_fTransitionBlendTime = fTransitionBlend;
    }
    return true;
}

// --- Life cycle ----------------------------------------------------------------------------------

void oCCameraStagingGO::GameRegister()
{
    oCGameObject::GameRegister();
    for (oIGoPtr* p : {static_cast<oIGoPtr*>(&m_pActivator), static_cast<oIGoPtr*>(&m_pCamera),
                       static_cast<oIGoPtr*>(&m_pParent), static_cast<oIGoPtr*>(&m_pTransition)})
        p->Link(oEGoPtrLinkReason::Link);
    m_pContext = oCCameraSceneContext::Find(GetScene());
    // Drops a listener left from an earlier registration, so that the staging is never entered
    // with two levels at once.
    StopListening();
    if (oCGameLevel* pLevel = GetLevel())
    {
        m_pSignalLevel = pLevel;
        // The level may have finished loading before this staging registered, so its present state
        // is taken over here and the listener handles later changes.
        if (pLevel->IsLoaded())
            SetLevelSignal(true);
        pLevel->AddLoadedListener({this, &oCCameraStagingGO::OnLevelLoaded});
    }
}

void oCCameraStagingGO::StopListening()
{
    if (m_pSignalLevel == nullptr)
        return;
    m_pSignalLevel->RemoveLoadedListener({this, &oCCameraStagingGO::OnLevelLoaded});
    m_pSignalLevel = nullptr;
}

void oCCameraStagingGO::OnLevelLoaded(void* a_pUser, oCGameLevel* a_pLevel, bool a_bLoaded)
{
    auto* pStaging = static_cast<oCCameraStagingGO*>(a_pUser);
    // A call from a level other than the one being listened to must not change the signal.
    if (pStaging->m_pSignalLevel == a_pLevel)
        pStaging->SetLevelSignal(a_bLoaded);
}

void oCCameraStagingGO::OnPostGameRegister()
{
    oCGameObject::OnPostGameRegister();
    // The pointers were linked in GameRegister and are resolved here. Reevaluate has to come after
    // that, because MayRun asks for the targets of the camera and activator pointers.
    m_pActivator.Resolve();
    m_pCamera.Resolve();
    m_pParent.Resolve();
    m_pTransition.Resolve();
    Reevaluate();
}

void oCCameraStagingGO::GameStart()
{
    oCGameObject::GameStart();
    // The stored start value is copied into the working flag, which scripts and loaded states may
    // change. Each start thus begins from the authored setting, whatever the last run did to it.
    m_bDetection = m_bDetectionAtStart;
    Reevaluate();
}

void oCCameraStagingGO::GameStop()
{
    oCGameObject::GameStop();
    // The step is left directly instead of through Reevaluate. The flags below can then be reset
    // without another evaluation, and a forced mode does not survive the stop.
    if (m_bUpdating)
    {
        LeaveStep();
        if (m_bActive)
            Deactivate();
    }
    m_bDetection = false;
    m_iForced = ForcedNone;
}

void oCCameraStagingGO::GameUnregister()
{
    StopListening();
    // Clearing the signal runs Reevaluate while the context and the pointers are still in place,
    // so a staging that depends on the signal leaves the step and deactivates in the normal way.
    SetLevelSignal(false);
    oCGameObject::GameUnregister();
    // A staging that leaves without a stop leaves the context too.
    LeaveStep();
    if (m_bActive)
        Deactivate();
    // Deactivate only removes the staging from the context's list; this also clears it as current
    // and previous staging. The pointer is set to null after both have used it.
    if (m_pContext != nullptr)
        m_pContext->ForgetStaging(this);
    m_pContext = nullptr;
    m_pActivator.Unlink();
    m_pCamera.Unlink();
    m_pParent.Unlink();
    m_pTransition.Unlink();
}

void oCCameraStagingGO::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    oCGameObject::CheckData(a_uLevel, a_rReport);
    const struct
    {
        oIGoPtr* m_pPointer;
        const char* m_szLabel;
    } aPointers[] = {{&m_pActivator, "Activator"},
                     {&m_pParent, "Parent staging"},
                     {&m_pCamera, "Camera"},
                     {&m_pTransition, "Transition specific staging"}};
    for (const auto& r : aPointers)
    {
        r.m_pPointer->ReportSceneScope(a_rReport, this);
        r.m_pPointer->ReportNotFound(a_rReport, oSStringRef(r.m_szLabel), this);
    }
}

void oCCameraStagingGO::AppendLabel(oCTString<char>& a_rOut) const
{
    // Uses the stored path, so the label names the camera even when the pointer doesn't resolve. A
    // staging "Intro" with path "CamA" becomes "Intro-CamA", an unnamed one "Staging-CamA", and
    // without a path the base label is used.
    const oCString& rCamera = m_pCamera.GetPath();
    if (rCamera.IsEmpty())
    {
        oCGameObject::AppendLabel(a_rOut);
        return;
    }
    if (GetName().IsEmpty())
        a_rOut.Append(oSStringRef("Staging"));
    else
        a_rOut.Append(GetName());
    a_rOut.Append(oSStringRef("-"));
    a_rOut.Append(rCamera);
}

// --- Debug drawing -------------------------------------------------------------------------------

namespace
{
// Shared by every staging: the blink of active stagings out of the step.
std::uint32_t s_uStagingBlink = 0;
} // namespace

oCColor oCCameraStagingGO::StateColor() const
{
    // The first match wins: grey for detection off, red for a missing camera or activator, yellow
    // for inactive, green for active in the step. Detection off therefore hides a missing camera.
    if (!m_bDetection)
        return oCColor(0.5f, 0.5f, 0.5f, 1.0f);
    if (GetCamera() == nullptr || GetActivator() == nullptr)
        return oCColor(1.0f, 0.0f, 0.0f, 1.0f);
    if (!m_bActive)
        return oCColor(1.0f, 1.0f, 0.0f, 1.0f);
    if (m_bUpdating)
        return oCColor(0.0f, 1.0f, 0.0f, 1.0f);
    // The counter advances with each call that gets here, not with each frame; an even count gives
    // red and an odd one green.
    const bool bOdd = (s_uStagingBlink++ & 1u) != 0;
    return bOdd ? oCColor(0.0f, 1.0f, 0.0f, 1.0f) : oCColor(1.0f, 0.0f, 0.0f, 1.0f);
}

void oCCameraStagingGO::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCGameObject::DebugDraw(a_rDrawer, a_rOptions);
    // There are three ways to draw. An edited object shows its box in the state colour and nothing
    // more; an object without detail shows a box only under the camera debug flag; a selected one,
    // or one with bounds drawn, gets the filled box, its outline and the links to camera,
    // activator and parent.
    const bool bDetail = a_rOptions.m_u8DrawBounds != 0 || a_rOptions.m_u8Selected != 0;
    if (a_rOptions.m_u8Edited != 0)
    {
        oDrawCameraBox(a_rDrawer, m_v3BoxMin, m_v3BoxMax, m_m4Box, StateColor(), false);
        return;
    }
    if (!bDetail)
    {
        if (oCDebugDrawFlagsMgr::IsFlagEnabled(oCameraDebugDrawFlagId))
            oDrawCameraBox(a_rDrawer, m_v3BoxMin, m_v3BoxMax, m_m4Box,
                           m_bDetectionAtStart ? oCColor(0.0f, 1.0f, 0.0f, 1.0f) : oCColor(0.0f, 0.5f, 0.0f, 1.0f),
                           false);
        return;
    }
    oDrawCameraBox(a_rDrawer, m_v3BoxMin, m_v3BoxMax, m_m4Box, oCColor(0.0f, 1.0f, 0.0f, 0.1f), true);
    oDrawCameraBox(a_rDrawer, m_v3BoxMin, m_v3BoxMax, m_m4Box, a_rOptions.m_cColor, false);
    const oCVec3 v3Centre = m_m4Box.TransformPoint((m_v3BoxMin + m_v3BoxMax) * 0.5f);
    if (!oCameraDrawFinite(v3Centre))
        return;
    const bool bRunning = GetScene() != nullptr && GetScene()->IsStarted();
    auto PositionOf = [bRunning](const oCGameObject& a_rObject)
    { return bRunning ? a_rObject.GetWorldPosition() : a_rObject.GetPosition(); };
    if (const oICameraInterfaceGo* pCamera = GetCamera(); pCamera != nullptr && oCameraDrawFinite(PositionOf(*pCamera)))
    {
        const oCColor cRed(1.0f, 0.0f, 0.0f, 1.0f);
        const oCVec3 v3Camera = PositionOf(*pCamera), v3Half(0.5f, 0.5f, 0.5f);
        a_rDrawer.DrawLine(v3Centre, v3Camera, cRed, 1.0f);
        a_rDrawer.DrawAlignedBox(oCBox3(v3Camera - v3Half, v3Camera + v3Half), cRed, 1.0f);
    }
    if (const oCGameObject* pActivator = GetActivator();
        pActivator != nullptr && oCameraDrawFinite(PositionOf(*pActivator)))
    {
        const oCColor cBlue(0.0f, 0.0f, 1.0f, 1.0f);
        const oCVec3 v3Activator = PositionOf(*pActivator);
        // The sphere has the margin as its world radius, the same unit in which _GameUpdate takes
        // it. An infinite or NaN margin is not drawn.
        if (std::isfinite(m_fMargin))
            a_rDrawer.DrawSphere(v3Activator, m_fMargin, cBlue);
        a_rDrawer.DrawLine(v3Centre, v3Activator, cBlue, 1.0f);
    }
    if (const oCCameraStagingGO* pParent = GetParentStaging();
        pParent != nullptr && oCameraDrawFinite(PositionOf(*pParent)))
        a_rDrawer.DrawLine(v3Centre, PositionOf(*pParent), oCColor(0.0f, 1.0f, 0.0f, 1.0f), 1.0f);
}

// --- Transform -----------------------------------------------------------------------------------

const oCVec3& oCCameraStagingGO::GetPosition() const
{
    // The returned reference points to one value per thread that all stagings share. The next call
    // on any staging overwrites it, so copy the result before asking a second one.
    static thread_local oCVec3 s_v3Position;
    s_v3Position = m_m4Box.GetTranslation();
    return s_v3Position;
}

void oCCameraStagingGO::SetPosition(const oCVec3& a_rPosition)
{
    m_m4Box.SetTranslationPart(a_rPosition);
}

const oCQuaternion& oCCameraStagingGO::GetRotation() const
{
    // The matrix is the source of the rotation, and its row lengths hold the scale. The rows are
    // normalised in a copy before the quaternion is taken; a row of length 0 stays as it is to
    // avoid dividing by 0. The member returned by reference is refreshed at each call.
    oCMatrix4 m4 = m_m4Box;
    for (int i = 0; i < 3; ++i)
    {
        oCVec3 v3 = m4.GetRow(i);
        const float fLength = v3.Length();
        m4.SetRow(i, fLength > 0.0f ? v3 / fLength : v3);
    }
    m4.SetTranslationPart(oCVec3(0.0f, 0.0f, 0.0f));
    m_qRotation.SetFromMatrix(m4);
    return m_qRotation;
}

void oCCameraStagingGO::SetRotation(const oCQuaternion& a_rRotation)
{
    const oCVec3 av3Axes[3] = {a_rRotation.GetAxisX(), a_rRotation.GetAxisY(), a_rRotation.GetAxisZ()};
    // Each new axis takes the length of the row it replaces, so turning the box keeps its scale: a
    // row X of length 2 becomes the new X axis times 2. A row of length 0 stays 0.
    for (int i = 0; i < 3; ++i)
        m_m4Box.SetRow(i, av3Axes[i] * m_m4Box.GetRow(i).Length());
}

void oCCameraStagingGO::GetBounds(oCBox3& a_rOut) const
{
    oCVec3 v3Min, v3Max;
    // The three low bits of the index choose minimum or maximum per axis, so 5 (binary 101) is
    // maximum X, minimum Y, maximum Z. All eight corners are needed because a turned box may have
    // its extremes at any of them.
    for (int i = 0; i < 8; ++i)
    {
        const oCVec3 v3Corner((i & 1) ? m_v3BoxMax.m_fX : m_v3BoxMin.m_fX,
                              (i & 2) ? m_v3BoxMax.m_fY : m_v3BoxMin.m_fY,
                              (i & 4) ? m_v3BoxMax.m_fZ : m_v3BoxMin.m_fZ);
        const oCVec3 v3 = m_m4Box.TransformPoint(v3Corner);
        for (int a = 0; a < 3; ++a)
        {
            // The first corner seeds both limits, so no artificial start value can leak into the
            // result.
            v3Min[a] = i == 0 ? v3[a] : std::min(v3Min[a], v3[a]);
            v3Max[a] = i == 0 ? v3[a] : std::max(v3Max[a], v3[a]);
        }
    }
    a_rOut = oCBox3(v3Min, v3Max);
}

void oCCameraStagingGO::SetHalfExtents(const oCVec3& a_v3HalfExtents)
{
    for (int a = 0; a < 3; ++a)
    {
        // Sorting the corners first means that a box stored with minimum and maximum swapped comes
        // out in order. The centre stays: 2 to 6 with a half extent of 1 becomes 3 to 5. Sizes are
        // in box units, before the matrix scale.
        const float fMin = std::min(m_v3BoxMin[a], m_v3BoxMax[a]),
                    fMax = std::max(m_v3BoxMin[a], m_v3BoxMax[a]);
        const float fCentre = (fMin + fMax) * 0.5f;
        // std::clamp would pass NaN through, so values that aren't finite are caught first and
        // become the smallest size.
        const float fHalf =
            std::isfinite(a_v3HalfExtents[a]) ? std::clamp(a_v3HalfExtents[a], 0.1f, 10000.0f) : 0.1f;
        m_v3BoxMin[a] = fCentre - fHalf;
        m_v3BoxMax[a] = fCentre + fHalf;
    }
}

// --- Activation ----------------------------------------------------------------------------------

// A path may name an object of any class: what is not of the pointer's
// class does not resolve.
oICameraInterfaceGo* oCCameraStagingGO::GetCamera() const
{
    return dynamic_cast<oICameraInterfaceGo*>(m_pCamera.GetTarget());
}
oCCameraStagingGO* oCCameraStagingGO::GetParentStaging() const
{
    return dynamic_cast<oCCameraStagingGO*>(m_pParent.GetTarget());
}
oCCameraStagingGO* oCCameraStagingGO::GetTransitionStaging() const
{
    return dynamic_cast<oCCameraStagingGO*>(m_pTransition.GetTarget());
}
oCGameObject* oCCameraStagingGO::GetActivator() const
{
    return m_pActivator.GetTarget();
}

void oCCameraStagingGO::Activate()
{
    m_bActive = true;
    if (m_pContext != nullptr)
        m_pContext->AddStaging(this);
}

void oCCameraStagingGO::Deactivate()
{
    if (m_pContext != nullptr)
        m_pContext->RemoveStaging(this);
    m_bActive = false;
}

bool oCCameraStagingGO::MayRun() const
{
    // Answers whether the staging may be in the step, not whether it is active. Forced off beats
    // everything; forced on lifts the detection, level signal and activator conditions, but a
    // context, a camera and a started object are still required.
    if (m_pContext == nullptr || GetCamera() == nullptr || !IsStarted() || m_iForced == ForcedOff)
        return false;
    if (m_iForced == ForcedOn)
        return true;
    return m_bDetection && (m_bLevelSignal || !m_bRequiresLevelSignal) && GetActivator() != nullptr;
}

void oCCameraStagingGO::Reevaluate()
{
    const bool bMayRun = MayRun();
    // Only a change of the answer acts, so callers may evaluate as often as they like.
    if (bMayRun == m_bUpdating)
        return;
    if (bMayRun)
    {
        JoinStep();
        return;
    }
    // Outside the step nothing tests the activator any more, so a staging left active here would
    // stay in the context's list.
    LeaveStep();
    if (m_bActive)
        Deactivate();
}

void oCCameraStagingGO::JoinStep()
{
    if (m_bUpdating || GetScene() == nullptr)
        return;
    m_bUpdating = true;
    oCStagingStep::Schedule(GetScene()->GetMainScheduler(), this);
}

void oCCameraStagingGO::LeaveStep()
{
    // The flag mirrors membership in the step and changes together with it in JoinStep and here.
    // That makes the repeated calls from GameStop, GameUnregister and the destructor harmless.
    if (!m_bUpdating)
        return;
    m_bUpdating = false;
    if (GetScene() != nullptr)
        oCStagingStep::Unschedule(GetScene()->GetMainScheduler(), this);
}

void oCCameraStagingGO::SetForced(std::int32_t a_iForced)
{
    if (m_iForced == a_iForced)
        return;
    m_iForced = a_iForced;
    Reevaluate();
}

void oCCameraStagingGO::Sc_EnableDetection()
{
    if (m_bDetection)
        return;
    m_bDetection = true;
    Reevaluate();
}

void oCCameraStagingGO::Sc_DisableDetection()
{
    if (!m_bDetection)
        return;
    m_bDetection = false;
    Reevaluate();
}

void oCCameraStagingGO::SetLevelSignal(bool a_bSignal)
{
    if (m_bLevelSignal == a_bSignal)
        return;
    m_bLevelSignal = a_bSignal;
    Reevaluate();
}

void oCCameraStagingGO::_GameUpdate(const oSTime&)
{
    const oCGameObject* pActivator = GetActivator();
    // A forced staging can be in the step without an activator; its active state then stays as it
    // is.
    if (pActivator == nullptr)
        return;
    const oCVec3 v3Offset = pActivator->GetWorldPosition() - m_m4Box.GetTranslation();
    const float fZLength = m_m4Box.GetRow(2).Length();
    float afC[3];
    // A flat box (an axis of length 0) has no inside: the activator is out.
    bool bDefined = fZLength > 0.0f;
    for (int a = 0; a < 3 && bDefined; ++a)
        bDefined = StagingBoxCoordinate(m_m4Box.GetRow(a), v3Offset, afC[a]);
    // Converts the margin from world to box units by the length of row Z, and the result serves
    // all three axes. A margin of 2 with a row of length 4 gives 0.5.
    const float fMargin = bDefined ? m_fMargin / fZLength : 0.0f;
    // Entering and leaving use different limits, so an activator at the edge doesn't make the
    // staging flicker. With a box from -1 to 1 and a converted margin of 0.25, it activates within
    // -0.75 to 0.75 and stays active out to 1.25.
    if (m_bActive)
    {
        bool bNear = bDefined && std::isfinite(fMargin);
        float fSquared = 0.0f;
        for (int a = 0; a < 3 && bNear; ++a)
        {
            bNear = afC[a] >= m_v3BoxMin[a] - fMargin && afC[a] <= m_v3BoxMax[a] + fMargin;
            // The distance outside the box is summed over the axes, which rounds the corners of
            // the grown box. Being 0.2 outside on two axes passes each axis test at margin 0.25,
            // but the distance is about 0.283, so the staging deactivates.
            const float fOut = afC[a] - std::clamp(afC[a], m_v3BoxMin[a], m_v3BoxMax[a]);
            fSquared += fOut * fOut;
        }
        // An undefined box or a margin that isn't finite also ends here, as not near.
        if (!bNear || std::sqrt(fSquared) > fMargin)
            Deactivate();
        return;
    }
    bool bInside = bDefined && std::isfinite(fMargin);
    // When the margin exceeds half the box's size on an axis, the shrunken range is empty and the
    // staging can't activate.
    for (int a = 0; a < 3 && bInside; ++a)
        bInside = afC[a] >= m_v3BoxMin[a] + fMargin && afC[a] <= m_v3BoxMax[a] - fMargin;
    if (bInside)
        Activate();
}

void oCCameraStagingGO::ComputeTransition(const oCCamera& a_rA, const oCCamera& a_rB, float a_fWeight,
                                          oCCamera& a_rOut)
{
    // Weight 0 gives the first camera and 1 the second; the weight isn't clamped here. The output
    // must be a separate object from both inputs, because it is written while they are still being
    // read.
    const float fKeep = 1.0f - a_fWeight;
    const oCVec3 v3Eye = a_rA.m_v3Position * fKeep + a_rB.m_v3Position * a_fWeight;
    a_rOut.SetPosition(v3Eye);
    a_rOut.SetUp(a_rA.m_v3Up * fKeep + a_rB.m_v3Up * a_fWeight);
    oCQuaternion q;
    q.Slerp(oCameraOrientation(a_rA), oCameraOrientation(a_rB), a_fWeight);
    // The view direction turns by slerp and only the distance to the target is mixed linearly; the
    // target is then placed along the turned view. Distances of 10 and 20 at weight 0.25 give 7.5
    // + 5 = 12.5. Mixing the target points directly could bring the target close to the eye when
    // the views face opposite ways.
    const float fDistance = (a_rA.m_v3Target - a_rA.m_v3Position).Length() * fKeep +
                            (a_rB.m_v3Target - a_rB.m_v3Position).Length() * a_fWeight;
    a_rOut.SetTarget(v3Eye + q.GetAxisZ() * fDistance);
    a_rOut.m_fTargetDistance = a_rA.m_fTargetDistance * fKeep + a_rB.m_fTargetDistance * a_fWeight;
    a_rOut.SetFieldOfView(a_rA.m_fFieldOfView * fKeep + a_rB.m_fFieldOfView * a_fWeight);
    a_rOut.SetNear(a_rA.m_fNear * fKeep + a_rB.m_fNear * a_fWeight);
    a_rOut.SetFar(a_rA.m_fFar * fKeep + a_rB.m_fFar * a_fWeight);
}

/*
 * Keeps one shadow override on a linked light, aimed at the mask's box. Game start and stop,
 * script calls, cinematics, camera changes and edits of the box go through Apply and Unapply,
 * which push and remove the entry with the mask's own address as its key. m_bActive records what
 * was asked for and m_bApplied whether an entry was pushed; the camera listener changes only the
 * second. Unapply reaches the light through m_pLight, so an entry has to be removed before that
 * pointer is unlinked.
 */
#include "Engine/Render/Pipeline/oCSpotLightShadowMaskGo.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/World/GameObjects/Bindings/oCGoMethodRegistrar.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCSpotLightShadowMaskGo, oCSpotLightShadowMaskGo::ClassId, oCMatrixGo,
                            oEMetaRoute::Virtual)

void oCSpotLightShadowMaskGo::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterGoClassIdentity(a_pClass);
    using C = oCSpotLightShadowMaskGo;
    oCGoMethodRegistrar oMethods(a_pClass, "oCSpotLightShadowMaskGo");
    oMethods.Add<C, void>(&C::Sc_Activate);
    oMethods.Add<C, void>(&C::Sc_Deactivate);
}

oCSpotLightShadowMaskGo::oCSpotLightShadowMaskGo() : m_pLight(this), m_pCamera(this) {}

oCSpotLightShadowMaskGo::~oCSpotLightShadowMaskGo()
{
    // The raw pointer is compared first and used only when m_pLight still resolves to the same
    // light, so a light that has gone or been replaced is not touched.
    if (m_bApplied && m_pAppliedLight && m_pAppliedLight == m_pLight.Get())
        m_pAppliedLight->RemoveShadowOverride(this);
}

bool oCSpotLightShadowMaskGo::Serialize(oISerializer& a_rSerializer)
{
    // The order of these calls is the stored layout, and && skips the remaining members after the
    // first failure.
    return oCMatrixGo::Serialize(a_rSerializer) && m_pLight.Serialize(a_rSerializer) &&
           a_rSerializer.SerializeBool(&m_bActiveOnStart, nullptr) && m_pCamera.Serialize(a_rSerializer) &&
           oSerializeVec3(a_rSerializer, m_v3HalfSize);
}

void oCSpotLightShadowMaskGo::GameRegister()
{
    oCMatrixGo::GameRegister();
    if (m_pCamera.IsSet())
        m_pCamera.Link(oEGoPtrLinkReason::Link);
    if (m_pLight.IsSet())
        m_pLight.Link(oEGoPtrLinkReason::Link);
}

void oCSpotLightShadowMaskGo::OnPostGameRegister()
{
    oCMatrixGo::OnPostGameRegister();
    for (oIGoPtr* pPointer : {static_cast<oIGoPtr*>(&m_pCamera), static_cast<oIGoPtr*>(&m_pLight)})
    {
        if (!pPointer->IsSet())
            continue;
        // GameRegister may have linked the pointer already; a linked one is only resolved again.
        if (!pPointer->IsLinked())
            pPointer->Link(oEGoPtrLinkReason::Link);
        else
            pPointer->Resolve();
    }
}

void oCSpotLightShadowMaskGo::GameUnregister()
{
    oCMatrixGo::GameUnregister();
    // Unapply finds the light through m_pLight, so this has to run before the pointers are
    // unlinked.
    if (m_bApplied && m_pLight.Get())
        Unapply();
    m_pCamera.Unlink();
    m_pLight.Unlink();
}

void oCSpotLightShadowMaskGo::GameStart()
{
    oCMatrixGo::GameStart();
    if (!m_bActiveOnStart)
        return;
    m_bActive = true;
    if (m_pLight.Get())
        Apply();
}

void oCSpotLightShadowMaskGo::GameStop()
{
    oCMatrixGo::GameStop();
    // The entry goes whenever the mask holds one: the camera listener
    // applies inactive masks too.
    if (m_bActive)
        m_bActive = false;
    if (m_bApplied && m_pLight.Get())
        Unapply();
}

bool oCSpotLightShadowMaskGo::IsOnLight(const oCVec3& a_v3Light, const oCVec3& a_v3Centre) const
{
    const oCVec3 v3Delta = a_v3Centre - a_v3Light;
    // The axis tests reject distant centres cheaply, then the squared length (0.1 squared) rounds
    // the cube off to a sphere. An offset of (0.08, 0.08, 0) passes the first three tests but
    // gives 0.0128, so it does not count as on the light.
    return std::fabs(v3Delta.m_fX) <= 0.1f && std::fabs(v3Delta.m_fY) <= 0.1f && std::fabs(v3Delta.m_fZ) <= 0.1f &&
           v3Delta.SquaredLength() <= 0.010000001f;
}

void oCSpotLightShadowMaskGo::Apply()
{
    oCBaseLightGo* pLight = m_pLight.Get();
    if (!pLight)
        return;
    const oCVec3 v3Light = pLight->GetWorldPosition();
    const oCVec3 v3Centre = GetWorldPosition();
    // With the two points this close there is no usable direction to normalise. The return comes
    // before the removal below, so an entry already pushed stays unless the caller removed it
    // first, as Reapply does.
    if (IsOnLight(v3Light, v3Centre))
        return;
    // Removing the old entry first keeps the light at no more than one entry from this mask,
    // however often Apply is called.
    if (m_bApplied)
        Unapply();
    oCVec3 v3Direction = v3Centre - v3Light;
    v3Direction.Normalize();
    oSLightShadowOverride oEntry;
    oEntry.m_u8Kind = 0;
    oEntry.m_v3Direction = v3Direction;
    oEntry.m_v3Origin = v3Light;
    oEntry.m_fHalfAngle = ConeHalfAngle();
    pLight->PushShadowOverride(oEntry, this);
    m_bApplied = true;
    m_pAppliedLight = pLight;
}

void oCSpotLightShadowMaskGo::Unapply()
{
    m_bApplied = false;
    if (oCBaseLightGo* pLight = m_pLight.Get())
        pLight->RemoveShadowOverride(this);
    m_pAppliedLight = nullptr;
}

void oCSpotLightShadowMaskGo::Reapply()
{
    if (!m_pLight.Get())
        return;
    // Removed here and not left to Apply, which returns early when the box has been moved onto the
    // light.
    if (m_bApplied)
        Unapply();
    Apply();
}

void oCSpotLightShadowMaskGo::SetPosition(const oCVec3& a_rv3Position)
{
    oCMatrixGo::SetPosition(a_rv3Position);
    Reapply();
}

void oCSpotLightShadowMaskGo::SetHalfSize(const oCVec3& a_v3HalfSize)
{
    m_v3HalfSize = a_v3HalfSize;
    Reapply();
}

float oCSpotLightShadowMaskGo::ConeHalfAngle() const
{
    const oCBaseLightGo* pLight = m_pLight.Get();
    if (!pLight)
        return 0.78539816f;
    const oCVec3 v3Light = pLight->GetWorldPosition();
    const oCVec3 v3Centre = GetWorldPosition();
    oCVec3 v3Direction = v3Centre - v3Light;
    v3Direction.Normalize();
    const oCVec3 av3Axes[3] = {m_m4Matrix.GetRow(0) * m_v3HalfSize.m_fX, m_m4Matrix.GetRow(1) * m_v3HalfSize.m_fY,
                               m_m4Matrix.GetRow(2) * m_v3HalfSize.m_fZ};
    // The smallest cosine belongs to the corner farthest off the axis. With the light at the
    // origin, an unrotated box of half size 1 centred at (0, 0, 10) has its widest corners at (±1,
    // ±1, 9): cosine 9 / sqrt(83) = 0.988, a half angle of about 0.156.
    float fMinCos = 1.0f;
    for (int i = 0; i < 8; ++i)
    {
        const oCVec3 v3Corner = v3Centre + av3Axes[0] * ((i & 1) ? 1.0f : -1.0f) +
                                av3Axes[1] * ((i & 2) ? 1.0f : -1.0f) + av3Axes[2] * ((i & 4) ? 1.0f : -1.0f);
        oCVec3 v3ToCorner = v3Corner - v3Light;
        v3ToCorner.Normalize();
        fMinCos = std::min(fMinCos, oCVec3::Dot(v3Direction, v3ToCorner));
    }
    // Rounding can push a dot product of unit vectors just past 1, where acos returns NaN.
    const float fAngle = std::acos(std::max(-1.0f, std::min(1.0f, fMinCos)));
    // The limit lies about 0.01 below a right angle, which keeps the tangent finite. It takes
    // effect when a corner is beside or behind the light, as when the light is inside the box.
    return fAngle < MaxHalfAngle ? fAngle : MaxHalfAngle;
}

void oCSpotLightShadowMaskGo::OnActiveCameraChanged(const oCGameObject* a_pCamera)
{
    const oCGameObject* pCamera = m_pCamera.Get();
    if (!pCamera || !m_pLight.Get())
        return;
    // m_bActive is neither read nor changed here, so this camera applies a mask that was never
    // activated.
    if (a_pCamera == pCamera)
        Apply();
    else if (m_bApplied)
        Unapply();
}

void oCSpotLightShadowMaskGo::Sc_Activate()
{
    if (m_bActive)
        return;
    m_bActive = true;
    if (m_pLight.Get())
        Apply();
}

void oCSpotLightShadowMaskGo::Sc_Deactivate()
{
    if (!m_bActive)
        return;
    m_bActive = false;
    if (m_bApplied && m_pLight.Get())
        Unapply();
}

void oCSpotLightShadowMaskGo::CineActivate()
{
    m_bActive = true;
    // Calling this on an applied mask is fine, as Apply replaces the entry.
    if (m_pLight.Get())
        Apply();
}

void oCSpotLightShadowMaskGo::CineDeactivate()
{
    m_bActive = false;
    if (m_bApplied && m_pLight.Get())
        Unapply();
}

void oCSpotLightShadowMaskGo::GetBounds(oCBox3& a_rOut) const
{
    const oCVec3 v3Centre = m_m4Matrix.GetRow(3);
    oCVec3 v3Extent(0.0f, 0.0f, 0.0f);
    for (int iAxis = 0; iAxis < 3; ++iAxis)
    {
        // Summing the absolute parts of the three scaled axes gives the tightest world box around
        // the rotated one. Half sizes of 1 turned 45 degrees about Z reach 0.707 + 0.707 = 1.414
        // along X and Y.
        const oCVec3 v3Row = m_m4Matrix.GetRow(iAxis) * m_v3HalfSize[iAxis];
        v3Extent += oCVec3(std::fabs(v3Row.m_fX), std::fabs(v3Row.m_fY), std::fabs(v3Row.m_fZ));
    }
    a_rOut = oCBox3(v3Centre - v3Extent, v3Centre + v3Extent);
}

void oCSpotLightShadowMaskGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    const oCBaseLightGo* pLight = m_pLight.Get();
    const oCVec3 v3Centre = GetWorldPosition();
    const bool bOnLight = pLight && IsOnLight(pLight->GetWorldPosition(), v3Centre);
    a_rDrawer.DrawPlacedBox(m_v3HalfSize * -1.0f, m_v3HalfSize, m_m4Matrix, a_rOptions.m_cColor);
    if (a_rOptions.m_u8Selected == 0 || !pLight || bOnLight)
        return;
    const oCVec3 v3Light = pLight->GetWorldPosition();
    a_rDrawer.DrawHeadedArrow(v3Light, v3Centre, 0.3f, a_rOptions.m_cColor, 1.0f);
    oCVec3 v3Axis = v3Centre - v3Light;
    const float fLength = v3Axis.NormalizeAndGetLength();
    // The circle is the cone's cross-section at the box centre: distance times the tangent of the
    // half angle, so 10 units at 0.156 give a radius of about 1.57.
    a_rDrawer.DrawCircleAbout(v3Centre, fLength * std::tan(ConeHalfAngle()), v3Axis, a_rOptions.m_cColor);
}

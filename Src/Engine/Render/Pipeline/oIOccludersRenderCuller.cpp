/*
 * Turns the occluders into plane volumes seen from the eye, then tests boxes, cones and spheres
 * against them. A plain occluder hides what lies wholly inside its volume; a reversed one acts as
 * a window and hides what lies beyond its plane and outside its volume. SetFromSource has to run
 * before the queries and again whenever the eye or the occluders change. The queries share one
 * order, frustum, windows, hiding volumes, and the first hit culls.
 */
#include "Engine/Render/Pipeline/oIOccludersRenderCuller.h"

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oPlaneSetBoxTest.h"
#include "Engine/Scene/oCRenderOccluder.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_ABSTRACT(oIOccludersRenderCuller, oIOccludersRenderCuller::ClassId, oIRenderCuller,
                            oEMetaRoute::Virtual)

namespace oOccludersCullerImpl
{
// Which side of the plane a shape lies on: wholly in front (n . p > d),
// wholly behind, or across.
enum class ESide
{
    Positive,
    Negative,
    Straddling,
};

// Both ends are compared with the same raised limit. With distance 5 and tolerance 0.001, the
// range 6 to 8 is Positive, 2 to 5.0005 is Negative, and 5.0005 to 8 is Straddling.
ESide Classify(float a_fLowest, float a_fHighest, float a_fDistance, float a_fTolerance)
{
    const bool bHigh = a_fHighest > a_fDistance + a_fTolerance;
    const bool bLow = a_fLowest > a_fDistance + a_fTolerance;
    if (bHigh && bLow)
        return ESide::Positive;
    if (!bHigh && !bLow)
        return ESide::Negative;
    return ESide::Straddling;
}

ESide ClassifyBox(const oSPlane& a_rPlane, const oCBox3& a_rBox)
{
    const oCVec3& n = a_rPlane.m_v3Normal;
    float fLow = 0.0f, fHigh = 0.0f;
    // Taking the smaller and larger product per axis gives the box's extent along the normal
    // without visiting eight corners. For normal (1, 0, -1) and a box from (0, 0, 0) to (2, 1, 3)
    // the range is -3 to 2.
    for (int i = 0; i < 3; ++i)
    {
        const float fA = n[i] * a_rBox.m_v3Min[i], fB = n[i] * a_rBox.m_v3Max[i];
        fLow += std::min(fA, fB);
        fHigh += std::max(fA, fB);
    }
    return Classify(fLow, fHigh, a_rPlane.m_fDistance, 0.001f);
}

// The radius is compared unscaled, which presumes a normal of unit length. At distance 5, a centre
// projecting to 7 is Positive with radius 1 and Straddling with radius 3.
ESide ClassifySphere(const oSPlane& a_rPlane, const oCVec3& a_rCentre, float a_fRadius)
{
    const float fAt = oCVec3::Dot(a_rPlane.m_v3Normal, a_rCentre);
    if (fAt > a_rPlane.m_fDistance + a_fRadius)
        return ESide::Positive;
    if (fAt < a_rPlane.m_fDistance - a_fRadius)
        return ESide::Negative;
    return ESide::Straddling;
}

// The cone's extent along the normal: its apex and the rim of its base
// (centre f, radius R tan, reach R sqrt(1 - k^2) along the normal).
ESide ClassifyCone(const oSPlane& a_rPlane, const oCVec3& a_rApex, const oCVec3& a_rAxis, float a_fLength,
                   float a_fHalfAngle)
{
    const oCVec3& n = a_rPlane.m_v3Normal;
    const float fApex = oCVec3::Dot(n, a_rApex);
    const float fK = oCVec3::Dot(n, a_rAxis);
    const float fBase = fApex + fK * a_fLength;
    // The axis must have unit length. Rounding can still push fK * fK just above 1, and the max
    // keeps the square root from yielding NaN.
    const float fReach = std::tan(a_fHalfAngle) * a_fLength * std::sqrt(std::max(0.0f, 1.0f - fK * fK));
    return Classify(std::min(fApex, fBase - fReach), std::max(fApex, fBase + fReach), a_rPlane.m_fDistance, 0.0f);
}

// A shape wholly on the side of the window's plane away from the eye.
bool BeyondWindow(const oSOccluderWindow& a_rWindow, ESide a_eSide)
{
    // Eye side 1 means the eye is on the negative side, so beyond is Positive; 0 is the reverse. A
    // straddling shape is never beyond.
    return (a_eSide == ESide::Positive && a_rWindow.m_uEyeSide == 1) ||
           (a_eSide == ESide::Negative && a_rWindow.m_uEyeSide == 0);
}
} // namespace oOccludersCullerImpl

void oIOccludersRenderCuller::SetFromSource(const oCMatrix4&, const oSPlaneSet& a_rFrustum, const oCVec3& a_rEye, float,
                                            float)
{
    m_oFrustum.Copy(a_rFrustum);
    const oCTVector<oCRenderOccluder*>& rvpOccluders = GetOccluders();
    m_vHidingSets.SetCount(0);
    m_vWindows.SetCount(0);
    m_vpHidingBoxes.SetCount(0);
    m_vpWindowBoxes.SetCount(0);
    for (const oCRenderOccluder* pOccluder : rvpOccluders)
    {
        if (pOccluder == nullptr || (m_bCameraCullingFilter && !pOccluder->m_bCameraCulling) ||
            (m_bSecondFilter && !pOccluder->m_bSecondUse))
            continue;
        const oCBox3& rBox = pOccluder->m_b3World;
        // A plain occluder out of view hides nothing in view. A window is exempt, because it hides
        // what lies outside its volume.
        if (!pOccluder->m_bReversed && oPlaneSetBoxOutside(m_oFrustum, rBox))
            continue;
        oSPlaneSet oVolume;
        if (!oVolume.FromQuadOccluder(pOccluder->m_m4World, pOccluder->m_v2HalfSize.m_fX, pOccluder->m_v2HalfSize.m_fY,
                                      a_rEye))
            continue;
        if (pOccluder->m_bReversed)
        {
            bool bHidden = false;
            // Walking from the end lets RemoveAt(i) run without skipping an entry. The box list is
            // cut at the same index, since entry i of both lists describes one occluder.
            for (std::uint32_t i = m_vHidingSets.Count(); i-- > 0;)
            {
                if (m_vHidingSets[i].ContainsBox(rBox))
                {
                    bHidden = true;
                    break;
                }
                if (oPlaneSetBoxOutside(oVolume, *m_vpHidingBoxes[i]))
                {
                    m_vHidingSets.RemoveAt(i);
                    m_vpHidingBoxes.RemoveAt(i);
                }
            }
            if (bHidden)
                continue;
            oSOccluderWindow oWindow;
            oSOccluderWindow& rWindow = oWindow;
            rWindow.m_oVolume.Copy(oVolume);
            rWindow.m_oPlane.m_v3Normal = pOccluder->m_m4World.GetRow(2);
            rWindow.m_oPlane.m_fDistance = oCVec3::Dot(rWindow.m_oPlane.m_v3Normal, rBox.GetCenter());
            // With normal (0, 0, 1), a plane at z = 10 and the eye at z = 0, this gives 1; a box
            // from z = 12 to 14 is then beyond the window.
            rWindow.m_uEyeSide = oCVec3::Dot(rWindow.m_oPlane.m_v3Normal, a_rEye) <= rWindow.m_oPlane.m_fDistance ? 1u : 0u;
            m_vWindows.Add(oWindow);
            m_vpWindowBoxes.Add(&rBox);
            continue;
        }
        bool bHidden = false;
        for (std::uint32_t i = m_vHidingSets.Count(); i-- > 0;)
        {
            if (m_vHidingSets[i].ContainsBox(rBox))
            {
                bHidden = true;
                break;
            }
            if (oVolume.ContainsBox(*m_vpHidingBoxes[i]))
            {
                m_vHidingSets.RemoveAt(i);
                m_vpHidingBoxes.RemoveAt(i);
            }
        }
        bool bOutsideWindow = false;
        for (std::uint32_t i = m_vWindows.Count(); i-- > 0;)
        {
            // The window already hides this occluder and so makes it unnecessary.
            if (oPlaneSetBoxOutside(m_vWindows[i].m_oVolume, rBox))
            {
                bOutsideWindow = true;
                break;
            }
            if (oVolume.ContainsBox(*m_vpWindowBoxes[i]))
            {
                m_vWindows.RemoveAt(i);
                m_vpWindowBoxes.RemoveAt(i);
            }
        }
        if (bOutsideWindow || bHidden)
            continue;
        m_vHidingSets.Add(oVolume);
        m_vpHidingBoxes.Add(&rBox);
    }
    // The boxes belong to the occluders: none is kept past this call.
    m_vpHidingBoxes.SetCount(0);
    m_vpWindowBoxes.SetCount(0);
}

bool oIOccludersRenderCuller::IsBoxCulled(const oCBox3& a_rBox) const
{
    using namespace oOccludersCullerImpl;
    if (oPlaneSetBoxOutside(m_oFrustum, a_rBox))
        return true;
    // Both conditions are needed: a box outside the window's volume but on the eye's side of its
    // plane stands in front of the opening and can still be seen.
    for (const oSOccluderWindow& rWindow : m_vWindows)
        if (BeyondWindow(rWindow, ClassifyBox(rWindow.m_oPlane, a_rBox)) && oPlaneSetBoxOutside(rWindow.m_oVolume, a_rBox))
            return true;
    // One volume has to contain the whole box. Two occluders that hide half of it each do not cull
    // it.
    for (const oSPlaneSet& rSet : m_vHidingSets)
        if (rSet.ContainsBox(a_rBox))
            return true;
    return false;
}

bool oIOccludersRenderCuller::IsConeCulled(const oCVec3& a_rApex, const oCVec3& a_rAxis, float a_fLength,
                                           float a_fHalfAngle) const
{
    using namespace oOccludersCullerImpl;
    if (m_oFrustum.IsConeOutside(a_rApex, a_rAxis, a_fLength, a_fHalfAngle))
        return true;
    for (const oSOccluderWindow& rWindow : m_vWindows)
        if (BeyondWindow(rWindow, ClassifyCone(rWindow.m_oPlane, a_rApex, a_rAxis, a_fLength, a_fHalfAngle)) &&
            rWindow.m_oVolume.IsConeOutside(a_rApex, a_rAxis, a_fLength, a_fHalfAngle))
            return true;
    // As with boxes, a cone that is partly hidden stays visible.
    for (const oSPlaneSet& rSet : m_vHidingSets)
        if (rSet.ContainsCone(a_rApex, a_rAxis, a_fLength, a_fHalfAngle))
            return true;
    return false;
}

bool oIOccludersRenderCuller::IsSphereCulled(const oCVec3& a_rCentre, float a_fRadius) const
{
    using namespace oOccludersCullerImpl;
    if (m_oFrustum.IsSphereOutside(a_rCentre, a_fRadius))
        return true;
    for (const oSOccluderWindow& rWindow : m_vWindows)
        if (BeyondWindow(rWindow, ClassifySphere(rWindow.m_oPlane, a_rCentre, a_fRadius)) &&
            rWindow.m_oVolume.IsSphereOutside(a_rCentre, a_fRadius))
            return true;
    // The sphere must fit into a single hiding volume with its full radius; a hidden centre is not
    // enough.
    for (const oSPlaneSet& rSet : m_vHidingSets)
        if (rSet.ContainsSphere(a_rCentre, a_fRadius))
            return true;
    return false;
}

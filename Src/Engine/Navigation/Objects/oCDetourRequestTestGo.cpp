/*
 * Computes a path between two points over a tiled mesh, walks a marker along it and draws the
 * result. m_oRequest holds the shown path and m_oFollower is the marker's cursor on it; the
 * setters change a value and call Refresh, which computes the path anew and starts the marker
 * over. Once registered, the object is a step of its scene's main scheduler: Run advances the
 * marker, then puts the same question to m_oProbe and calls Refresh when the two answers differ.
 * This is how changes of the mesh reach the shown path without a call from outside.
 */
#include "Engine/Navigation/Objects/oCDetourRequestTestGo.h"

#include "Kernel/Containers/oContainerSerialize.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oContainerElements.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Time/oSTime.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>
#include <string>

oMETA_CLASS_DEFINE_CONCRETE(oCDetourRequestTestGo, oCDetourRequestTestGo::ClassId, oCPosRotGo,
                            oEMetaRoute::Virtual)

namespace
{
// The boxes must overlap on all three axes, and touching faces count: a maximum of 5 meets a
// minimum of 5.
bool RequestTestBoxesMeet(const oCVec3& a_v3Min, const oCVec3& a_v3Max, const oCBox3& a_rBox)
{
    for (int iAxis = 0; iAxis < 3; ++iAxis)
        if (a_v3Max[iAxis] < a_rBox.m_v3Min[iAxis] || a_v3Min[iAxis] > a_rBox.m_v3Max[iAxis])
            return false;
    return true;
}

// Zero is a valid extent; negative and infinite ones are refused.
bool RequestTestExtentsValid(const oCVec3& a_v3Extents)
{
    // Written so that a component that is not a number is refused too.
    return a_v3Extents.m_fX >= 0.0f && a_v3Extents.m_fY >= 0.0f && a_v3Extents.m_fZ >= 0.0f &&
           std::isfinite(a_v3Extents.m_fX) && std::isfinite(a_v3Extents.m_fY) &&
           std::isfinite(a_v3Extents.m_fZ);
}

oCColor RequestStateColor(oEDetourRequestState a_eState)
{
    switch (a_eState)
    {
    case oEDetourRequestState::Available:
    case oEDetourRequestState::PathFoundCantReach:
        return oCColor(1, 1, 0, 1);
    case oEDetourRequestState::PathFound:
        return oCColor(0, 1, 0, 1);
    case oEDetourRequestState::PathFoundNearEndNode:
        return oCColor(0, 0.5f, 0, 1);
    default:
        return oCColor(1, 0, 0, 1);
    }
}

// Judged by the points and not by the state, so Run and DebugDraw agree on what counts as a path
// to show.
bool RequestHasPoints(const oCDetourRequest& a_rRequest)
{
    return a_rRequest.GetPointCount() > 0;
}

// Three texts above a_v3Base about one corridor polygon: its reference,
// the tile index and the polygon index the reference encodes.
void DrawCorridorPolyTexts(oIDebugDrawer& a_rDrawer, const oCDetourNavMeshByTiles& a_rMesh, std::uint32_t a_uRef,
                           const oCVec3& a_v3Base)
{
    const dtNavMesh* pDetour = a_rMesh.GetDetourMesh();
    if (pDetour == nullptr)
        return;
    std::uint32_t uSalt = 0;
    std::uint32_t uTile = 0;
    std::uint32_t uPoly = 0;
    // How many bits of a reference go to salt, tile and polygon depends on the Detour mesh, so the
    // reference must come from this same mesh. The salt is decoded but not shown.
    pDetour->decodePolyId(a_uRef, uSalt, uTile, uPoly);
    const oCColor cRed(1, 0, 0, 1);
    // The labels sit 2, 3 and 4 units above the base, clear of the state text that DebugDraw puts
    // at 1.
    a_rDrawer.DrawLabel(std::to_string(a_uRef).c_str(), a_v3Base + oCVec3(0, 2, 0), 1.0f, cRed);
    a_rDrawer.DrawLabel(("Tile Index: " + std::to_string(uTile)).c_str(), a_v3Base + oCVec3(0, 3, 0), 1.0f, cRed);
    a_rDrawer.DrawLabel(("Poly Index in tile : " + std::to_string(uPoly)).c_str(), a_v3Base + oCVec3(0, 4, 0), 1.0f,
                        cRed);
}
} // namespace

void oCDetourRequestTestGo::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetDetourGoMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Detour Request test"));
    // Serialize picks the fields to read by the stored minor, so a new field needs a higher
    // VersionMinor and a test of its own there.
    a_pClass->SetVersion(1, VersionMinor);
}

oCDetourRequestTestGo::oCDetourRequestTestGo() : oIScheduleStep(0), m_oMeshGo(this) {}

oCDetourRequestTestGo::~oCDetourRequestTestGo()
{
    // Covers an object destroyed while still scheduled; the scheduler would otherwise keep a
    // pointer to it.
    if (m_pStepScene && GetScheduler())
        m_pStepScene->GetMainScheduler().RemoveStep(this);
    // The cursor points at m_oRequest, a member of this same object, so it lets go before the
    // members are destroyed.
    m_oFollower.Reset();
}

bool oCDetourRequestTestGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing passes every version test below and so stores all fields; reading takes only those
    // the stored minor has.
    const std::uint32_t uMinor = bWriting ? ~0u : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // Two floats that hold a place in the stream: they are read and dropped, and written as zeros.
    // Without them every later field would be read from the wrong position.
    float afOld[2] = {0.0f, 0.0f};
    if (!oCPosRotGo::Serialize(a_rSerializer) || !oSerializeVec3(a_rSerializer, m_v3Start) ||
        !oSerializeVec3(a_rSerializer, m_v3End) || !a_rSerializer.SerializeFloat(&m_fSpeed, nullptr) ||
        !oSerializeVec3(a_rSerializer, m_v3FollowerPosition) || !a_rSerializer.SerializeFloat(&afOld[0], nullptr) ||
        !a_rSerializer.SerializeFloat(&afOld[1], nullptr) || !a_rSerializer.SerializeBool(&m_bDrawExtents, nullptr) ||
        !m_oMeshGo.Serialize(a_rSerializer))
        return false;
    if (uMinor >= 1 && !a_rSerializer.SerializeBool(&m_bDrawStateText, nullptr))
        return false;
    // This field came with minor 9 but stands before those of minor 2, so the order in the stream
    // is not the order of the minors. Data of minor 8 skips it and goes on with the area costs.
    // Moving the line would break reading of stored data.
    if (uMinor >= 9 && !a_rSerializer.SerializeBool(&m_bDrawDistances, nullptr))
        return false;
    if (uMinor >= 2 &&
        !oSerializeFixedArray(a_rSerializer, m_afAreaCosts, 6, oTContainerElement<float>::s_oElement, false))
        return false;
    if (uMinor >= 3 && (!m_oIncludeFlags.Serialize(a_rSerializer) || !m_oExcludeFlags.Serialize(a_rSerializer)))
        return false;
    if (uMinor >= 4)
    {
        // Read into copies so that a refused vector does not overwrite the member. Each is judged
        // alone: bad start extents do not discard good end extents.
        oCVec3 v3Start = m_v3StartExtents;
        oCVec3 v3End = m_v3EndExtents;
        if (!oSerializeVec3(a_rSerializer, v3Start) || !oSerializeVec3(a_rSerializer, v3End))
            return false;
        // Extents below 0 would make every query fail: a file holding
        // them keeps the defaults, as the editor would.
        if (RequestTestExtentsValid(v3Start))
            m_v3StartExtents = v3Start;
        if (RequestTestExtentsValid(v3End))
            m_v3EndExtents = v3End;
    }
    if (uMinor >= 5 && !a_rSerializer.SerializeBool(&m_bDrawPolys, nullptr))
        return false;
    if (uMinor >= 6 && (!a_rSerializer.SerializeBool(&m_bShowFirstPoly, nullptr) ||
                        !a_rSerializer.SerializeBool(&m_bShowLastPoly, nullptr)))
        return false;
    if (uMinor >= 7 && (!a_rSerializer.SerializeBool(&m_bDrawPoints, nullptr) ||
                        !a_rSerializer.SerializeBool(&m_bResample, nullptr)))
        return false;
    if (uMinor >= 8 && !a_rSerializer.SerializeBool(&m_bStartFromFollower, nullptr))
        return false;
    return true;
}

void oCDetourRequestTestGo::GameRegister()
{
    oCPosRotGo::GameRegister();
    // GetScheduler() tells whether the step is already in a scheduler, which keeps it from being
    // added twice. The scene is remembered because the step must later be removed from that same
    // scene's scheduler.
    if (oCGameScene* pScene = GetScene(); pScene && !GetScheduler())
    {
        pScene->GetMainScheduler().AddStep(this);
        m_pStepScene = pScene;
    }
    if (m_oMeshGo.IsSet())
        m_oMeshGo.Link(oEGoPtrLinkReason::Link);
    // May find no mesh or no tiles this early; OnPostGameRegister tries again if no points came
    // out.
    Refresh();
}

void oCDetourRequestTestGo::OnPostGameRegister()
{
    oCPosRotGo::OnPostGameRegister();
    // A mesh object registered after this one resolves now.
    if (m_oMeshGo.IsSet() && m_oMeshGo.Get() == nullptr)
        m_oMeshGo.Link(oEGoPtrLinkReason::Link);
    // Tile objects add their data to the mesh in this pass: a level loaded
    // with its tiles shows its path from the first frame on.
    if (m_oRequest.GetPointCount() == 0)
        Refresh();
}

void oCDetourRequestTestGo::GameUnregister()
{
    oCPosRotGo::GameUnregister();
    // Uses the remembered scene and not GetScene(), as the base class has already unregistered by
    // now.
    if (m_pStepScene)
    {
        if (GetScheduler())
            m_pStepScene->GetMainScheduler().RemoveStep(this);
        m_pStepScene = nullptr;
    }
    // The cursor refers to the request, so it is let go before the request is detached below.
    if (m_oFollower.m_pRequest != nullptr)
    {
        m_oFollower.Reset();
        m_fTravelled = 0.0f;
    }
    // The requests must not stay in the list of a mesh that may go with
    // the level.
    m_oRequest.DetachIfAttached();
    m_oProbe.DetachIfAttached();
    m_oMeshGo.Unlink();
}

// Shifts both ends by the way the handle moved, which keeps the distance between them. With the
// handle going from (0,0,0) to (3,0,0), a start of (1,0,0) becomes (4,0,0). The object's own
// transform is not changed here.
void oCDetourRequestTestGo::SetPosition(const oCVec3& a_rv3Position)
{
    const oCVec3 v3Offset = a_rv3Position - m_v3Handle;
    m_v3Handle = a_rv3Position;
    m_v3Start += v3Offset;
    m_v3End += v3Offset;
    Refresh();
}

// The travelled distance goes back to 0 together with the cursor. Run advances the probe by this
// distance, so the two must start from the same place.
void oCDetourRequestTestGo::Refresh()
{
    Recompute(m_oRequest, m_oFollower);
    m_fTravelled = 0.0f;
}

void oCDetourRequestTestGo::SetStartExtents(const oCVec3& a_v3Extents)
{
    // Refused extents leave the old ones and the shown path as they are.
    if (!RequestTestExtentsValid(a_v3Extents))
        return;
    m_v3StartExtents = a_v3Extents;
    Refresh();
}

void oCDetourRequestTestGo::SetEndExtents(const oCVec3& a_v3Extents)
{
    if (!RequestTestExtentsValid(a_v3Extents))
        return;
    m_v3EndExtents = a_v3Extents;
    Refresh();
}

void oCDetourRequestTestGo::SetStartPoint(const oCVec3& a_v3Point)
{
    m_v3Start = a_v3Point;
    Refresh();
}

void oCDetourRequestTestGo::SetEndPoint(const oCVec3& a_v3Point)
{
    m_v3End = a_v3Point;
    Refresh();
}

// Exchanges the stored points directly, so the path is computed once; going through the two
// setters would compute it twice, the first time with both ends on one point.
void oCDetourRequestTestGo::SwapEnds()
{
    const oCVec3 v3Start = m_v3Start;
    m_v3Start = m_v3End;
    m_v3End = v3Start;
    Refresh();
}

// The stored point is local: it is rotated first, then moved by the object's position. An
// unrotated object at (10,0,0) with a start of (1,0,0) gives (11,0,0).
oCVec3 oCDetourRequestTestGo::GetWorldStart() const
{
    return GetWorldPosition() + GetWorldRotation().Rotate(m_v3Start);
}

oCVec3 oCDetourRequestTestGo::GetWorldEnd() const
{
    return GetWorldPosition() + GetWorldRotation().Rotate(m_v3End);
}

// A resolved mesh object wins, and a_bWithTiles is not applied to it, so callers that need tiles
// must check for themselves. Otherwise the first mesh in the world's order whose bounds touch the
// box around the start is taken; the end point has no say. Null when there is no navigation
// context or no mesh fits.
oCDetourNavMeshByTiles* oCDetourRequestTestGo::FindMesh(bool a_bWithTiles) const
{
    if (const oCBasicDetourNavMeshByTilesGo* pMeshGo = m_oMeshGo.Get())
        return pMeshGo->GetNavMesh();
    oCDetourSceneContext* pContext = oFindDetourSceneContext(*this);
    if (pContext == nullptr)
        return nullptr;
    const oCDetourWorld& rWorld = pContext->GetWorld();
    const oCVec3 v3Start = GetWorldStart();
    for (std::uint32_t i = 0; i < rWorld.GetNavMeshCount(); ++i)
    {
        oCDetourNavMeshByTiles* pMesh = rWorld.GetNavMesh(i);
        if (pMesh == nullptr || (a_bWithTiles && pMesh->GetTilesAdded() <= 0))
            continue;
        if (RequestTestBoxesMeet(v3Start - m_v3StartExtents, v3Start + m_v3StartExtents, pMesh->GetWorldBounds()))
            return pMesh;
    }
    return nullptr;
}

oCDetourRequestProfile oCDetourRequestTestGo::MakeProfile() const
{
    oCDetourRequestProfile oProfile;
    oProfile.SetStartExtents(m_v3StartExtents);
    oProfile.SetEndExtents(m_v3EndExtents);
    oProfile.SetIncludeFlags(m_oIncludeFlags.m_u8Value);
    oProfile.SetExcludeFlags(m_oExcludeFlags.m_u8Value);
    // Detour has 64 area types. All get cost 1 first, then the six stored costs replace areas 0 to
    // 5, so areas 6 to 63 stay at 1. A stored cost of -2 becomes 1, while 0 is kept.
    for (std::int32_t i = 0; i < 64; ++i)
        oProfile.SetAreaCost(i, 1.0f);
    for (std::int32_t i = 0; i < 6; ++i)
    {
        // Detour's search needs finite costs that are not negative.
        const float fCost = m_afAreaCosts[i];
        oProfile.SetAreaCost(i, std::isfinite(fCost) && fCost >= 0.0f ? fCost : 1.0f);
    }
    return oProfile;
}

// Serves both the shown request and the probe; the caller passes the cursor that belongs to the
// request. An early return leaves the request detached and the cursor not started.
void oCDetourRequestTestGo::Recompute(oCDetourRequest& a_rRequest, oSDetourPathCursor& a_rCursor)
{
    // Detached every time, because FindMesh may answer with another mesh than before. The cursor
    // is reset along with it, as its path is about to be replaced.
    if (a_rRequest.GetMesh() != nullptr)
    {
        a_rRequest.Detach();
        a_rCursor.Reset();
    }
    oCDetourNavMeshByTiles* pMesh = FindMesh(true);
    // The tile count is tested again because a linked mesh object is returned without regard to
    // its tiles.
    if (pMesh == nullptr || pMesh->GetDetourMesh() == nullptr || pMesh->GetTilesAdded() <= 0)
        return;
    if (a_rRequest.GetMesh() == nullptr && !a_rRequest.Attach(pMesh))
        return;
    const oCVec3 v3WorldStart = GetWorldStart();
    // The marker's position is a world point once it has walked; before
    // that it is the stored start.
    oCVec3 v3Start = v3WorldStart;
    if (m_bStartFromFollower && m_oFollower.m_pRequest != nullptr && m_v3FollowerPosition != v3WorldStart)
        v3Start = m_v3FollowerPosition;
    const oEDetourRequestState eState = a_rRequest.Compute(v3Start, GetWorldEnd(), MakeProfile(), m_bResample);
    // A path that stops short of the end still gives the marker something to walk, so
    // PathFoundCantReach starts the cursor too.
    if (eState == oEDetourRequestState::PathFound || eState == oEDetourRequestState::PathFoundNearEndNode ||
        eState == oEDetourRequestState::PathFoundCantReach)
        a_rCursor.Start(&a_rRequest);
}

void oCDetourRequestTestGo::Run(const oSTime& a_rTime)
{
    if (m_oFollower.m_pRequest != nullptr && m_oFollower.HasPath())
    {
        // A step that is not a number or goes backwards moves nothing.
        const float fStep = m_fSpeed * a_rTime.m_fDelta;
        const float fAdvance = std::isfinite(fStep) && fStep > 0.0f ? fStep : 0.0f;
        m_fTravelled += fAdvance;
        m_oFollower.Advance(fAdvance);
        // Only a step that moved can arrive. Without the first test, a marker standing at the end
        // with speed 0 would count an arrival on every step. What the step overshoots is dropped,
        // and the next round begins at distance 0.
        if (fAdvance > 0.0f && m_oFollower.IsAtEnd())
        {
            ++m_uArrivals;
            m_oFollower.Restart();
            m_fTravelled = 0.0f;
        }
        m_v3FollowerPosition = m_oFollower.GetPosition(0.0f);
    }

    // The probe walks on a cursor of its own, so the check disturbs neither the shown path nor the
    // marker.
    oSDetourPathCursor oScratch;
    Recompute(m_oProbe, oScratch);
    const bool bProbe = RequestHasPoints(m_oProbe);
    const bool bShown = RequestHasPoints(m_oRequest);
    if (bProbe && bShown)
    {
        // Puts the probe's cursor as far along its path as the marker is along the shown one.
        // Equal paths then give nearly equal positions. Only this one point is compared, so a
        // change further ahead shows up when the marker gets to where the paths part.
        oScratch.Start(&m_oProbe);
        oScratch.Advance(m_fTravelled);
        const oCVec3 v3Delta = oScratch.GetPosition(0.0f) - m_v3FollowerPosition;
        // Compares squared lengths, which saves the square root; the limit is therefore a square
        // too.
        if (oCVec3::Dot(v3Delta, v3Delta) > RefreshDistanceSquared)
            Refresh();
    }
    else if (bProbe != bShown)
        Refresh();
}

void oCDetourRequestTestGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCPosRotGo::DebugDraw(a_rDrawer, a_rOptions);
    // Meshes without tiles are accepted here, since the mesh serves only to decode the corridor
    // references below.
    const oCDetourNavMeshByTiles* pMesh = FindMesh(false);
    const oCVec3 v3Start = GetWorldStart();
    const oCVec3 v3End = GetWorldEnd();
    const oEDetourRequestState eState = m_oRequest.GetState();
    const oCColor cState = RequestStateColor(eState);
    a_rDrawer.DrawLine(m_v3FollowerPosition + oCVec3(0, 1, 0), m_v3FollowerPosition + oCVec3(0, 2, 0),
                       oCColor(1, 0, 0, 1), 0.3f);
    if (m_bDrawStateText)
    {
        const char* pszState = oGetDetourRequestStateName(eState);
        a_rDrawer.DrawLabel(pszState, v3Start + oCVec3(0, 1, 0), 1.0f, cState);
        a_rDrawer.DrawLabel(pszState, v3End + oCVec3(0, 1, 0), 1.0f, cState);
    }
    const bool bPoints = RequestHasPoints(m_oRequest);
    if (bPoints)
        m_oRequest.DebugDraw(a_rDrawer, m_bDrawPoints, m_bDrawPolys, m_bDrawDistances);
    else
        a_rDrawer.DrawLine(v3Start, v3End, cState, 1.0f);
    a_rDrawer.DrawSphere(v3Start, 0.25f, oCColor(1, 1, 1, 1));
    a_rDrawer.DrawSphere(v3End, 0.25f, oCColor(0, 0, 1, 1));
    a_rDrawer.DrawSphere(m_v3FollowerPosition, 0.25f, oCColor(1, 0, 0, 1));
    if (m_bDrawExtents)
    {
        a_rDrawer.DrawAlignedBox(oCBox3(v3Start - m_v3StartExtents, v3Start + m_v3StartExtents), oCColor(1, 1, 0, 1),
                                 1.0f);
        a_rDrawer.DrawAlignedBox(oCBox3(v3End - m_v3EndExtents, v3End + m_v3EndExtents), oCColor(1, 1, 0, 1), 1.0f);
    }
    const oCTVector<std::uint32_t>& rvuPolys = m_oRequest.GetPolys();
    // The corridor must hold a polygon, or index 0 and Count() - 1 would name no element. With a
    // single polygon both texts describe the same one, once at each end.
    if (bPoints && pMesh != nullptr && !rvuPolys.IsEmpty())
    {
        if (m_bShowFirstPoly)
            DrawCorridorPolyTexts(a_rDrawer, *pMesh, rvuPolys[0], v3Start);
        if (m_bShowLastPoly)
            DrawCorridorPolyTexts(a_rDrawer, *pMesh, rvuPolys[rvuPolys.Count() - 1], v3End);
    }
}

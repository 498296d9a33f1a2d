/*
 * Holds a height grid, keeps its bounds in step with the owner's position and puts the grid into
 * the physics world as a terrain object. Heights arrive by loading, by setting or resizing the
 * grid, or by sampling a target object's meshes. The physics object is given a pointer into the
 * height array, so each path that replaces the array destroys that object first. Registration and
 * a recompute create it again; setting or resizing the grid leaves that to the caller. World
 * bounds are derived from local bounds plus the owner's position, and they supply the terrain's
 * height range and centre.
 */
#include "Engine/Physics/Objects/oCPhysicTerrainGoCpt.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Engine/Physics/Objects/oPhysicGoSupport.h"
#include "Engine/Physics/oCBulletPhysicTerrain.h"
#include "Engine/Physics/oIPhysicWorld.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCGoCptGeometry.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/World/GameObjects/oCGameObject.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCPhysicTerrainGoCpt, oCPhysicTerrainGoCpt::ClassId, oITransformedGoCpt,
                            oEMetaRoute::Virtual)

namespace
{
bool SerializeBox(oISerializer& a_rSerializer, oCBox3& a_rBox)
{
    return oSerializeVec3(a_rSerializer, a_rBox.m_v3Min) && oSerializeVec3(a_rSerializer, a_rBox.m_v3Max);
}

bool IsFiniteVec(const oCVec3& a_v3)
{
    return std::isfinite(a_v3.m_fX) && std::isfinite(a_v3.m_fY) && std::isfinite(a_v3.m_fZ);
}

// Bullet walks a ray across the grid cell by cell, also outside the samples:
// a cell far below the lengths rays have makes every ray test crossing the
// terrain endless.
bool IsUsableCell(float a_fCell)
{
    // An infinite cell would pass the minimum test, so finiteness is checked as well; NaN fails
    // both.
    return std::isfinite(a_fCell) && a_fCell >= oCPhysicTerrainGoCpt::MinCellSize;
}

// Samples from a to b a cell apart, the first at a: floor((b - a) / cell) + 1,
// or 0 when that is no count of samples the grid can hold.
std::uint32_t SampleCount(float a_fMin, float a_fMax, float a_fCell)
{
    // The subtraction runs in double, so two large finite floats cannot overflow. From 0 to 10
    // with a cell of 3 the quotient is 3.33, giving 3 steps and 4 samples, at 0, 3, 6 and 9.
    const double dSteps = std::floor((static_cast<double>(a_fMax) - a_fMin) / a_fCell);
    // These tests must come before the cast, since converting a NaN, negative or oversized double
    // to an unsigned integer is undefined. Reversed bounds give negative steps and so 0 samples.
    if (!std::isfinite(dSteps) || dSteps < 0.0 || dSteps >= oCPhysicTerrainGoCpt::MaxSampleCount)
        return 0;
    return static_cast<std::uint32_t>(dSteps) + 1;
}
} // namespace

void oCPhysicTerrainGoCpt::RegisterMembers(oCMetaClass* a_pClass)
{
    // The component saves its own values, without member names.
    a_pClass->SetLabel(oSStringRef("Terrain Col component"));
    // Serialize branches on this minor version when it reads, so a new saved value needs a higher
    // VersionMinor and a branch for older data.
    a_pClass->SetVersion(1, VersionMinor);
}

oCPhysicTerrainGoCpt::oCPhysicTerrainGoCpt() = default;

oCPhysicTerrainGoCpt::~oCPhysicTerrainGoCpt()
{
    // After GameUnregister the pointer is already null and this does nothing; it matters when the
    // component dies while its terrain still exists.
    DestroyPhysicObject();
}

oIPhysicWorld* oCPhysicTerrainGoCpt::GetWorld() const
{
    return GetOwnerObject() ? oGetPhysicWorldOf(*GetOwnerObject()) : nullptr;
}

// Without an owner this is the origin, so local and world bounds then coincide.
oCVec3 oCPhysicTerrainGoCpt::OwnerPosition() const
{
    return GetOwnerObject() ? GetOwnerObject()->GetWorldPosition() : oCVec3(0.0f, 0.0f, 0.0f);
}

bool oCPhysicTerrainGoCpt::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // The chain of reads is the stored order: swapping two operands would misread existing data.
    // The first failure ends the call.
    if (!oITransformedGoCpt::Serialize(a_rSerializer) || !SerializeBox(a_rSerializer, m_b3WorldBounds) ||
        !m_oTarget.Serialize(a_rSerializer) || !a_rSerializer.SerializeFloat(&m_fCellX, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fCellZ, nullptr))
        return false;
    if (bWriting || uVersion > 1)
    {
        // The sizes go through local copies so that a read does not touch the current grid until
        // the heights have arrived and been checked.
        std::uint32_t uWidth = m_uWidth;
        std::uint32_t uLength = m_uLength;
        if (!a_rSerializer.SerializeUInt32(&uWidth, nullptr) || !a_rSerializer.SerializeUInt32(&uLength, nullptr))
            return false;
        if (bWriting)
        {
            if (!oTSerializeVector(a_rSerializer, m_vfHeights, nullptr))
                return false;
        }
        else
        {
            oCTVector<float> vfHeights;
            if (!oTSerializeVector(a_rSerializer, vfHeights, nullptr))
                return false;
            // An empty grid is a terrain not made yet; any other must be whole.
            const bool bEmpty = vfHeights.IsEmpty() && (uWidth == 0 || uLength == 0);
            // SetGrid does the checking. Sizes 3 and 3 with no heights are not an empty grid,
            // because neither side is 0, so SetGrid compares 9 with 0 and the load fails.
            if (!bEmpty && !SetGrid(uWidth, uLength, vfHeights))
                return false;
            if (bEmpty)
            {
                // SetGrid refuses sides below 2, so the empty grid is applied by hand in the same
                // order: object first, then heights and sizes.
                DestroyPhysicObject();
                m_vfHeights.Clear();
                m_uWidth = uWidth;
                m_uLength = uLength;
            }
        }
    }
    if ((bWriting || uVersion > 2) && !m_oFilter.Serialize(a_rSerializer))
        return false;
    if (!bWriting && uVersion < 4)
    {
        // Before version 4 only world bounds were stored, so the local ones are worked back from
        // them. A world minimum x of 12 with the owner at 10 gives a local 2, which
        // UpdateWorldBounds turns into 12 again.
        const oCVec3 v3Owner = OwnerPosition();
        m_b3LocalBounds = oCBox3(m_b3WorldBounds.m_v3Min - v3Owner, m_b3WorldBounds.m_v3Max - v3Owner);
        return true;
    }
    return SerializeBox(a_rSerializer, m_b3LocalBounds);
}

bool oCPhysicTerrainGoCpt::SetGrid(std::uint32_t a_uWidth, std::uint32_t a_uLength,
                                   const oCTVector<float>& a_rvfHeights)
{
    // The product is taken in 64 bits because 65536 x 65536 would wrap to 0 in 32 bits and match
    // an empty array. A refused grid leaves the old one and its terrain object untouched.
    if (a_uWidth < 2 || a_uLength < 2 ||
        static_cast<std::uint64_t>(a_uWidth) * a_uLength != static_cast<std::uint64_t>(a_rvfHeights.Count()))
        return false;
    DestroyPhysicObject();
    m_vfHeights = a_rvfHeights;
    m_uWidth = a_uWidth;
    m_uLength = a_uLength;
    return true;
}

void oCPhysicTerrainGoCpt::SetGridSize(std::uint32_t a_uWidth, std::uint32_t a_uLength)
{
    // A request above the limit is dropped without a report, and the old grid stays; callers that
    // index by the new size must check the limit beforehand.
    if (static_cast<std::uint64_t>(a_uWidth) * a_uLength > MaxSampleCount)
        return;
    DestroyPhysicObject();
    oCTVector<float> vfResized;
    vfResized.SetCapacity(a_uWidth * a_uLength);
    for (std::uint32_t j = 0; j < a_uLength; ++j)
        for (std::uint32_t i = 0; i < a_uWidth; ++i)
        {
            // Old samples are found with the old width, so the result is built in a separate
            // array. Going from 3 x 2 to 4 x 2, sample (1, 1) moves from index 4 to index 5, and
            // the new column i = 3 is filled with 0. The last test covers a height array shorter
            // than the sizes say.
            const bool bKept = i < m_uWidth && j < m_uLength &&
                               static_cast<std::uint64_t>(j) * m_uWidth + i < m_vfHeights.Count();
            vfResized.Add(bKept ? m_vfHeights[j * m_uWidth + i] : 0.0f);
        }
    m_vfHeights = vfResized;
    m_uWidth = a_uWidth;
    m_uLength = a_uLength;
}

void oCPhysicTerrainGoCpt::GameRegister()
{
    oITransformedGoCpt::GameRegister();
    m_oTarget.Link(oEGoPtrLinkReason::Link);
    CreatePhysicObject();
}

void oCPhysicTerrainGoCpt::GameUnregister()
{
    // Teardown runs in the reverse order of GameRegister: terrain, target link, then the base
    // class.
    DestroyPhysicObject();
    m_oTarget.Unlink();
    oITransformedGoCpt::GameUnregister();
}

void oCPhysicTerrainGoCpt::OnOwnerTransformChanged(std::uint32_t /*a_uFlags*/, bool /*a_bTransform*/)
{
    UpdateWorldBounds();
}

void oCPhysicTerrainGoCpt::SetLocalBounds(const oCBox3& a_rBox)
{
    m_b3LocalBounds = a_rBox;
    UpdateWorldBounds();
}

void oCPhysicTerrainGoCpt::UpdateWorldBounds()
{
    // Only the owner's position counts; its rotation and scale do not enter, so the box stays
    // aligned with the world axes. The sum starts from the local bounds each time, so repeated
    // calls do not drift.
    const oCVec3 v3Owner = OwnerPosition();
    m_b3WorldBounds = oCBox3(m_b3LocalBounds.m_v3Min + v3Owner, m_b3LocalBounds.m_v3Max + v3Owner);
}

void oCPhysicTerrainGoCpt::GetOrientedBounds(oCMatrix4& a_rm4Transform, oCBox3& a_rBox) const
{
    a_rm4Transform.SetIdentity();
    a_rBox = m_b3WorldBounds;
}

void oCPhysicTerrainGoCpt::CreatePhysicObject()
{
    // An existing object is kept as it is, so a change of grid, cell or filter reaches the physics
    // world only after DestroyPhysicObject and a new call here.
    if (m_pTerrain || m_vfHeights.IsEmpty())
        return;
    // A damaged file may hold bounds or cells Bullet cannot scale by.
    if (!IsUsableCell(m_fCellX) || !IsUsableCell(m_fCellZ) || !IsFiniteVec(m_b3WorldBounds.m_v3Min) ||
        !IsFiniteVec(m_b3WorldBounds.m_v3Max))
        return;
    oIPhysicWorld* pWorld = GetWorld();
    if (!pWorld)
        return;
    const oSStaticOptions oOptions{false, false};
    // Data() is handed over as a pointer into m_vfHeights, which must not be resized or replaced
    // until the terrain is destroyed. The bounds' minimum and maximum y are passed as the height
    // range.
    m_pTerrain = pWorld->CreateTerrain(m_oFilter, m_vfHeights.Data(), m_uWidth, m_uLength,
                                       m_b3WorldBounds.m_v3Min.m_fY, m_b3WorldBounds.m_v3Max.m_fY, &oOptions);
    if (!m_pTerrain)
        return;
    m_pTerrain->SetHorizontalScale(m_fCellX, m_fCellZ);
    // The position is the middle of the box, not its corner: bounds from y 0 to 10 place the
    // terrain at y 5.
    m_pTerrain->SetPosition(m_b3WorldBounds.GetCenter());
}

void oCPhysicTerrainGoCpt::DestroyPhysicObject()
{
    if (!m_pTerrain)
        return;
    // The world is asked of the terrain itself, not of the owner, so destruction does not depend
    // on the owner still being set.
    if (oIPhysicWorld* pWorld = m_pTerrain->GetWorld())
        pWorld->DestroyTerrain(m_pTerrain);
    m_pTerrain = nullptr;
}

void oCPhysicTerrainGoCpt::RecomputeHeightMapFromGo()
{
    if (m_oTarget.IsEmpty())
        return;
    // The lookup serves a target that is named but not linked at this moment, as before
    // GameRegister.
    oCGameObject* pTarget = m_oTarget.GetTarget() ? m_oTarget.GetTarget() : m_oTarget.LookUp();
    if (!pTarget || !IsUsableCell(m_fCellX) || !IsUsableCell(m_fCellZ))
        return;
    const std::uint32_t uCountX = SampleCount(m_b3WorldBounds.m_v3Min.m_fX, m_b3WorldBounds.m_v3Max.m_fX, m_fCellX);
    const std::uint32_t uCountZ = SampleCount(m_b3WorldBounds.m_v3Min.m_fZ, m_b3WorldBounds.m_v3Max.m_fZ, m_fCellZ);
    // All refusals come before anything is destroyed, so a failed recompute keeps the old heights
    // and terrain.
    if (uCountX == 0 || uCountZ == 0 || static_cast<std::uint64_t>(uCountX) * uCountZ > MaxSampleCount)
        return;

    oCGoCptGeometry* pGeometryCpt = nullptr;
    for (oCGoComponent* pComponent : pTarget->GetComponents())
    {
        oCGoCptGeometry* pCandidate = dynamic_cast<oCGoCptGeometry*>(pComponent);
        // The geometry must carry the same name as this component; the first match wins. Without a
        // match or a loaded resource the whole grid becomes flat at the minimum y.
        if (pCandidate && pCandidate->GetName() == GetName())
        {
            pGeometryCpt = pCandidate;
            break;
        }
    }
    oCGeometry* pGeometry = pGeometryCpt ? pGeometryCpt->m_rGeometry.GetResource() : nullptr;
    oCMatrix4 m4Placement;
    if (pGeometryCpt)
        m4Placement.Compose(pTarget->GetWorldPosition(), pTarget->GetWorldRotation(), pGeometryCpt->GetScale());

    // The heights are read by the terrain object: it goes first.
    DestroyPhysicObject();
    // Clearing first means SetGridSize finds no old sample to carry over. The size was checked
    // above, so it cannot refuse, and the array has uCountX * uCountZ entries for the loop to
    // index.
    m_vfHeights.Clear();
    SetGridSize(uCountX, uCountZ);
    for (std::uint32_t i = 0; i < uCountX; ++i)
        for (std::uint32_t j = 0; j < uCountZ; ++j)
        {
            const oCVec2 v2Point(m_b3WorldBounds.m_v3Min.m_fX + static_cast<float>(i) * m_fCellX,
                                 m_b3WorldBounds.m_v3Min.m_fZ + static_cast<float>(j) * m_fCellZ);
            float fHeight = m_b3WorldBounds.m_v3Min.m_fY;
            if (pGeometry)
                for (const oCTResourcePtr<oCMesh>& rpMesh : pGeometry->m_vpMeshes)
                {
                    oCMeshBuffer* pBuffer = rpMesh.Get() ? rpMesh->m_pMeshBuffer.Get() : nullptr;
                    oSTriangleMesh* pMesh = pBuffer ? pBuffer->GetMesh() : nullptr;
                    oCVec3 v3Hit;
                    // The highest hit over all meshes wins. Since fHeight starts at the bounds'
                    // minimum y, a surface below the box is raised to that level.
                    if (pMesh && pMesh->GetHeightAt(v2Point, m4Placement, v3Hit) && v3Hit.m_fY > fHeight)
                        fHeight = v3Hit.m_fY;
                }
            // Rows run along x: with uCountX = 4, sample i = 1, j = 2 lands at index 9.
            m_vfHeights[j * uCountX + i] = fHeight;
        }
    CreatePhysicObject();
}

void oCPhysicTerrainGoCpt::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCMatrix4 m4Identity;
    a_rDrawer.DrawPlacedBox(m_b3WorldBounds.m_v3Min, m_b3WorldBounds.m_v3Max, m4Identity, a_rOptions.m_cColor);
    // The sizes are compared with the real number of heights because an empty grid may be loaded
    // with one side that is not 0; the lambda below does no checking of its own.
    if (a_rOptions.m_u8Selected == 0 || m_uWidth < 2 || m_uLength < 1 ||
        static_cast<std::uint64_t>(m_uWidth) * m_uLength > m_vfHeights.Count())
        return;
    const oCColor cBlue(0.0f, 0.0f, 1.0f, 1.0f);
    auto Height = [this](std::uint32_t i, std::uint32_t j) { return m_vfHeights[j * m_uWidth + i]; };
    for (std::uint32_t i = 0; i + 1 < m_uWidth; ++i)
        for (std::uint32_t j = 0; j + 1 < m_uLength; ++j)
        {
            const float fX = m_b3WorldBounds.m_v3Min.m_fX + static_cast<float>(i) * m_fCellX;
            const float fZ = m_b3WorldBounds.m_v3Min.m_fZ + static_cast<float>(j) * m_fCellZ;
            const oCVec3 v3A(fX, Height(i, j), fZ);
            const oCVec3 v3B(fX + m_fCellX, Height(i + 1, j), fZ);
            const oCVec3 v3C(fX + m_fCellX, Height(i + 1, j + 1), fZ + m_fCellZ);
            // Each cell draws one edge along x and one along z, so no edge is drawn twice.
            a_rDrawer.DrawLine(v3A, v3B, cBlue, 1.0f);
            a_rDrawer.DrawLine(v3B, v3C, cBlue, 1.0f);
        }
}

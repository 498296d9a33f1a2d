/*
 * Keeps a Recast rcConfig in step with the metre values behind it: setters round a length to whole
 * cells, then store the rounded length back. A new cell size therefore recomputes the counts and
 * distances that depend on it, starting from the lengths already rounded. Editors reach these
 * setters through registered properties, while Serialize reads and writes the raw fields in a
 * fixed order. Data read back must pass IsUsable before anything is divided by its cell sizes, and
 * values that older data lacks are derived afterwards.
 */
#include "Engine/Navigation/oCDetourNavMeshConfig.h"

#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTClampMetaConstraint.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <cmath>
#include <cstring>
#include <limits>

oMETA_CLASS_DEFINE_CONCRETE(oCDetourNavMeshConfig, oCDetourNavMeshConfig::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

namespace
{
// Hands back the same property pointer with its own type, so a call can be nested inside
// oAddMetaConstraint or followed by SetFlag. A null unit leaves the property without one, as for
// plain cell counts.
template <class TProperty>
TProperty* DetourConfigLabel(TProperty* a_pProperty, const char* a_pLabel, const oSUnit* a_pUnit)
{
    a_pProperty->SetLabel(oSStringRef(a_pLabel));
    if (a_pUnit)
        oSetMetaFieldUnit(a_pProperty, a_pUnit);
    return a_pProperty;
}
} // namespace

void oCDetourNavMeshConfig::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCDetourNavMeshConfig;
    a_pClass->SetLabel(oSStringRef("Detour config"));
    a_pClass->SetVersion(1, VersionMinor);
    // Editor accessors only: the saved form is Serialize's, keyless. The
    // constraints bound what an editor enters; the setters still clamp.
    const oSUnit* pDegrees = oSUnit::Find("Angle", "deg");
    const oSUnit* pMetres = oSUnit::Find("Distance", "m");
    oOpenMetaCategory(oSStringRef("Walkable limits"));
    // The editor admits up to 90 degrees, but SetWalkableSlopeAngle stores at most 89, so an entry
    // of 90 comes back as 89.
    oAddMetaConstraint<oCTClampMetaConstraint<float>>(
        DetourConfigLabel(oCreateMetaProperty<C>(0x034762D0, oSStringRef("GetWalkableSlopeAngle/SetWalkableSlopeAngle"),
                                                 &C::GetWalkableSlopeAngle, &C::SetWalkableSlopeAngle),
                          "Slope", pDegrees),
        0.0f, 90.0f);
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(
        DetourConfigLabel(oCreateMetaProperty<C>(0x034762D1,
                                                 oSStringRef("GetDesiredWalkableHeight/SetDesiredWalkableHeight"),
                                                 &C::GetDesiredWalkableHeight, &C::SetDesiredWalkableHeight),
                          "Stair (desired)", pMetres),
        MinCellSize);
    // Edits the same walkableHeight as the property above, only in cells of ch instead of metres,
    // so a change to either shows in both.
    oAddMetaConstraint<oCTMinMetaConstraint<std::uint32_t>>(
        DetourConfigLabel(oCreateMetaProperty<C>(0x034762D2,
                                                 oSStringRef("GetNormalizedWalkableHeight/SetNormalizedWalkableHeight"),
                                                 &C::GetNormalizedWalkableHeight, &C::SetNormalizedWalkableHeight),
                          "Stair (quantums)", nullptr),
        1u);
    // Registered with a getter alone, so it cannot be set: it shows the height after rounding to
    // whole cells.
    DetourConfigLabel(oCreateMetaProperty<C>(0, oSStringRef("GetQuantizedWalkableHeight"),
                                             &C::GetQuantizedWalkableHeight),
                      "Stair (quantized)", pMetres);
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(
        DetourConfigLabel(oCreateMetaProperty<C>(0x034762D4, oSStringRef("GetWalkableClimb/SetWalkableClimb"),
                                                 &C::GetWalkableClimb, &C::SetWalkableClimb),
                          "Walkable climb", pMetres),
        MinCellSize);
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(
        DetourConfigLabel(oCreateMetaProperty<C>(0x034762D5, oSStringRef("GetWalkableRadius/SetWalkableRadius"),
                                                 &C::GetWalkableRadius, &C::SetWalkableRadius),
                          "Walkable radius", pMetres),
        MinCellSize);
    oOpenMetaCategory(oSStringRef("Volume probing"));
    // The bounds follow the owning mesh, never a synchronised copy.
    DetourConfigLabel(oCreateMetaProperty<C>(0, oSStringRef("Ui_GetBounding/Ui_SetBounding"), &C::Ui_GetBounding,
                                             &C::Ui_SetBounding),
                      "Bounds", pMetres)
        ->SetFlag(oEMetaItemFlag::ReadOnlyForEditing, true);
    // Not an independent value: a new cell width also changes the grid resolution, the radius in
    // cells, the border and the detail sampling distance.
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(
        DetourConfigLabel(oCreateMetaProperty<C>(0x034762D7, oSStringRef("GetProbeCellWidth/SetProbeCellWidth"),
                                                 &C::GetProbeCellWidth, &C::SetProbeCellWidth),
                          "Cell horizontal size", pMetres),
        MinCellSize);
    oAddMetaConstraint<oCTMinMetaConstraint<std::uint32_t>>(
        DetourConfigLabel(oCreateMetaProperty<C>(0x034762D8, oSStringRef("GetProbeWidthCount/SetProbeWidthCount"),
                                                 &C::GetProbeWidthCount, &C::SetProbeWidthCount),
                          "Horizontal resolution", nullptr),
        1u);
    DetourConfigLabel(oCreateMetaProperty<C>(
                          0x034762DC, oSStringRef("GetBoundingVolumeHorizontalSize/SetBoundingVolumeHorizontalSize"),
                          &C::GetBoundingVolumeHorizontalSize, &C::SetBoundingVolumeHorizontalSize),
                      "Total Horizontal size", pMetres);
    // Setting this rounds the walkable height and climb again to the new cell height.
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(
        DetourConfigLabel(oCreateMetaProperty<C>(0x034762DA, oSStringRef("GetProbeCellHeight/SetProbeCellHeight"),
                                                 &C::GetProbeCellHeight, &C::SetProbeCellHeight),
                          "Cell vertical size", pMetres),
        MinCellSize);
    oAddMetaConstraint<oCTMinMetaConstraint<std::uint32_t>>(
        DetourConfigLabel(oCreateMetaProperty<C>(0x034762DB, oSStringRef("GetProbeHeightCount/SetProbeHeightCount"),
                                                 &C::GetProbeHeightCount, &C::SetProbeHeightCount),
                          "Vertical resolution", nullptr),
        1u);
    DetourConfigLabel(oCreateMetaProperty<C>(
                          0x034762D9, oSStringRef("GetBoundingVolumeVerticalSize/SetBoundingVolumeVerticalSize"),
                          &C::GetBoundingVolumeVerticalSize, &C::SetBoundingVolumeVerticalSize),
                      "Total Vertical size", pMetres);
}

namespace
{
// A cell count from a float that setters and old data may make anything:
// NaN and negatives give 0, values past the int range its largest value.
int DetourConfigCells(float a_fValue)
{
    // Written as a negation so that NaN, for which every comparison is false, takes this branch as
    // well.
    if (!(a_fValue > 0.0f))
        return 0;
    // 2147483520 is the largest float below 2^31. The int maximum has no exact float, and casting
    // anything from 2^31 up would be undefined, so the result saturates from here on.
    if (a_fValue >= 2147483520.0f)
        return std::numeric_limits<int>::max();
    return static_cast<int>(a_fValue);
}

// Rounds up, for lengths that must not fall short of the request, such as height and radius: 1.7 m
// in cells of 0.2 m is 8.5, which becomes 9 cells.
int DetourConfigCeil(float a_fValue)
{
    return DetourConfigCells(std::ceil(a_fValue));
}

// Rounds down, for the climb, which must not exceed the request: 0.5 m in cells of 0.2 m is 2.5,
// which becomes 2 cells.
int DetourConfigFloor(float a_fValue)
{
    return DetourConfigCells(std::floor(a_fValue));
}

// Width and height round (extent / cs + 0.5) towards zero, as Recast's own
// grid size does for a positive extent.
int DetourConfigResolution(float a_fExtent, float a_fCell)
{
    // An extent of 2 m with 0.3 m cells gives 6.67 + 0.5 = 7.17, so 7 cells.
    const float fCells = a_fExtent / a_fCell + 0.5f;
    // NaN, infinity and values outside the int range give 0. A moderate negative extent keeps its
    // sign instead: -2 m at 0.3 m gives -6, which IsUsable later refuses.
    if (!std::isfinite(fCells) || fCells <= -2147483520.0f || fCells >= 2147483520.0f)
        return 0;
    return static_cast<int>(fCells);
}

bool DetourConfigFinite(const float* a_pfValues, std::uint32_t a_uCount)
{
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        if (!std::isfinite(a_pfValues[i]))
            return false;
    return true;
}
} // namespace

oCDetourNavMeshConfig::oCDetourNavMeshConfig()
{
    // Zeroes every field first, so those not set below, tileSize among them, start at 0.
    std::memset(&m_oConfig, 0, sizeof(m_oConfig));
    // The cell sizes have to be set before the bounds, height, climb and radius, since all of
    // these are divided by them.
    m_oConfig.cs = 0.3f;
    m_oConfig.ch = 0.2f;
    m_oConfig.walkableSlopeAngle = 45.0f;
    m_oConfig.maxEdgeLen = 12;
    m_oConfig.maxSimplificationError = 1.3f;
    m_oConfig.minRegionArea = 64;
    m_oConfig.mergeRegionArea = 400;
    m_oConfig.maxVertsPerPoly = 6;
    m_oConfig.detailSampleDist = 0.3f;
    m_oConfig.detailSampleMaxError = 0.04f;
    // A cube of 2 m a side; through UpdateResolution it gives a grid of 7 by 7 cells.
    Ui_SetBounding(oCBox3(oCVec3(-1, -1, -1), oCVec3(1, 1, 1)));
    // 2 m is 10 cells of 0.2 m. The climb of 0.5 m below becomes 2 cells, so the stored climb is
    // 0.4 m rather than 0.5.
    m_oConfig.walkableHeight = DetourConfigCeil(2.0f / m_oConfig.ch);
    m_fQuantizedWalkableHeight = static_cast<float>(m_oConfig.walkableHeight) * m_oConfig.ch;
    m_oConfig.walkableClimb = DetourConfigFloor(0.5f / m_oConfig.ch);
    m_fWalkableClimb = static_cast<float>(m_oConfig.walkableClimb) * m_oConfig.ch;
    // UpdateRadius reads this field, so it is set first: 0.6 m at 0.3 m gives 2 cells and a border
    // of 5.
    m_fWalkableRadius = 0.6f;
    UpdateRadius();
}

// Must run after any change to cs or the bounds. The grid's height is its extent along z, not the
// vertical one, so bmin[1] and bmax[1] play no part.
void oCDetourNavMeshConfig::UpdateResolution()
{
    m_oConfig.width = DetourConfigResolution(m_oConfig.bmax[0] - m_oConfig.bmin[0], m_oConfig.cs);
    m_oConfig.height = DetourConfigResolution(m_oConfig.bmax[2] - m_oConfig.bmin[2], m_oConfig.cs);
}

// Derives the radius in cells and the border from the metres, then overwrites the metres with the
// rounded value. The request itself is not kept, so later cell widths round from the last result:
// 0.6 m at a width of 0.5 becomes 1.0 m, and going back to 0.3 gives 4 cells, 1.2 m.
void oCDetourNavMeshConfig::UpdateRadius()
{
    m_oConfig.walkableRadius = DetourConfigCeil(m_fWalkableRadius / m_oConfig.cs);
    // A saturated radius keeps the border representable.
    m_oConfig.borderSize = m_oConfig.walkableRadius > std::numeric_limits<int>::max() - 3
                               ? std::numeric_limits<int>::max()
                               : m_oConfig.walkableRadius + 3;
    m_fWalkableRadius = static_cast<float>(m_oConfig.walkableRadius) * m_oConfig.cs;
}

void oCDetourNavMeshConfig::SetWalkableSlopeAngle(float a_fDegrees)
{
    m_oConfig.walkableSlopeAngle = a_fDegrees <= 0.0f ? 0.0f : (a_fDegrees > 89.0f ? 89.0f : a_fDegrees);
}

// 1.7 m with a cell height of 0.2 becomes 9 cells, and the quantised height reads 1.8 m. Zero or a
// negative length gives 0 cells.
void oCDetourNavMeshConfig::SetDesiredWalkableHeight(float a_fMetres)
{
    m_oConfig.walkableHeight = DetourConfigCeil(a_fMetres / m_oConfig.ch);
    m_fQuantizedWalkableHeight = static_cast<float>(m_oConfig.walkableHeight) * m_oConfig.ch;
}

void oCDetourNavMeshConfig::SetNormalizedWalkableHeight(std::uint32_t a_uCells)
{
    // The count passes through float so that one beyond the int range saturates instead of turning
    // negative.
    m_oConfig.walkableHeight = DetourConfigCells(static_cast<float>(a_uCells));
    m_fQuantizedWalkableHeight = static_cast<float>(m_oConfig.walkableHeight) * m_oConfig.ch;
}

void oCDetourNavMeshConfig::SetWalkableClimb(float a_fMetres)
{
    // The stored metres are those of the whole cells, so a climb smaller than one cell becomes 0.
    m_oConfig.walkableClimb = DetourConfigFloor(a_fMetres / m_oConfig.ch);
    m_fWalkableClimb = static_cast<float>(m_oConfig.walkableClimb) * m_oConfig.ch;
}

void oCDetourNavMeshConfig::SetWalkableRadius(float a_fMetres)
{
    // The raw length is held here only until UpdateRadius replaces it with the rounded one.
    m_fWalkableRadius = a_fMetres;
    UpdateRadius();
}

oCBox3 oCDetourNavMeshConfig::Ui_GetBounding() const
{
    return oCBox3(oCVec3(m_oConfig.bmin[0], m_oConfig.bmin[1], m_oConfig.bmin[2]),
                  oCVec3(m_oConfig.bmax[0], m_oConfig.bmax[1], m_oConfig.bmax[2]));
}

// Copies the corners as given, without ordering them. A box inverted along x or z by more than a
// cell or so gives a negative resolution, which makes IsUsable fail.
void oCDetourNavMeshConfig::Ui_SetBounding(const oCBox3& a_rBox)
{
    m_oConfig.bmin[0] = a_rBox.m_v3Min.m_fX;
    m_oConfig.bmin[1] = a_rBox.m_v3Min.m_fY;
    m_oConfig.bmin[2] = a_rBox.m_v3Min.m_fZ;
    m_oConfig.bmax[0] = a_rBox.m_v3Max.m_fX;
    m_oConfig.bmax[1] = a_rBox.m_v3Max.m_fY;
    m_oConfig.bmax[2] = a_rBox.m_v3Max.m_fZ;
    UpdateResolution();
}

void oCDetourNavMeshConfig::SetProbeCellWidth(float a_fMetres)
{
    // The comparison is also false for NaN, so NaN ends up as MinCellSize. cs has to be stored
    // before the updates below, which divide by it.
    m_oConfig.cs = a_fMetres > MinCellSize ? a_fMetres : MinCellSize;
    UpdateResolution();
    UpdateRadius();
    // A factor below 0.9 gives 0, which turns off Recast's height sampling for the detail mesh;
    // otherwise the distance follows the cell width, so a factor of 6 at 0.3 m gives 1.8 m.
    m_oConfig.detailSampleDist = m_fDetailSampleDistFactor < 0.9f ? 0.0f : m_oConfig.cs * m_fDetailSampleDistFactor;
}

void oCDetourNavMeshConfig::SetProbeCellHeight(float a_fMetres)
{
    m_oConfig.ch = a_fMetres > MinCellSize ? a_fMetres : MinCellSize;
    // Starts from the height already rounded, not from the one first asked for. With the defaults,
    // a new cell height of 0.3 turns 2.0 m into 7 cells, 2.1 m, and the climb of 0.4 m into 1
    // cell, 0.3 m.
    m_oConfig.walkableHeight = DetourConfigCeil(m_fQuantizedWalkableHeight / m_oConfig.ch);
    m_fQuantizedWalkableHeight = static_cast<float>(m_oConfig.walkableHeight) * m_oConfig.ch;
    m_oConfig.walkableClimb = DetourConfigFloor(m_fWalkableClimb / m_oConfig.ch);
    m_fWalkableClimb = static_cast<float>(m_oConfig.walkableClimb) * m_oConfig.ch;
    m_oConfig.detailSampleMaxError = m_oConfig.ch * m_fDetailSampleErrorFactor;
}

void oCDetourNavMeshConfig::SetDetailSampleDistance(float a_fFactor)
{
    // The factor is remembered so that SetProbeCellWidth can apply it again to a new cell width.
    m_fDetailSampleDistFactor = a_fFactor;
    m_oConfig.detailSampleDist = a_fFactor < 0.9f ? 0.0f : m_oConfig.cs * a_fFactor;
}

void oCDetourNavMeshConfig::SetDetailSampleMaxError(float a_fFactor)
{
    // Kept for SetProbeCellHeight, which scales the error again whenever the cell height changes.
    m_fDetailSampleErrorFactor = a_fFactor;
    m_oConfig.detailSampleMaxError = m_oConfig.ch * a_fFactor;
}

// The size is the side of a square region in cells and the area is its square, 8 * 8 = 64, so both
// must change together.
void oCDetourNavMeshConfig::ResetRegionMinSize()
{
    m_iRegionMinSize = 8;
    m_oConfig.minRegionArea = 64;
}

void oCDetourNavMeshConfig::ResetRegionMergeSize()
{
    // Same pairing as for the minimum size: 20 * 20 = 400 cells.
    m_iRegionMergeSize = 20;
    m_oConfig.mergeRegionArea = 400;
}

std::uint32_t oCDetourNavMeshConfig::GetTileCountX() const
{
    // A tile size of 0 means no tiling and would divide by zero below; a negative width would not
    // convert to an unsigned count.
    if (m_oConfig.tileSize <= 0 || m_oConfig.width < 0)
        return 0;
    // A partly covered tile counts as a whole one: 100 cells in tiles of 32 give 3.125, so 4
    // tiles.
    return static_cast<std::uint32_t>(
        std::ceil(static_cast<float>(m_oConfig.width) / static_cast<float>(m_oConfig.tileSize)));
}

std::uint32_t oCDetourNavMeshConfig::GetTileCountZ() const
{
    // The grid's height runs along z, so the same rule as for X applies to it.
    if (m_oConfig.tileSize <= 0 || m_oConfig.height < 0)
        return 0;
    return static_cast<std::uint32_t>(
        std::ceil(static_cast<float>(m_oConfig.height) / static_cast<float>(m_oConfig.tileSize)));
}

// Tells whether the values can be computed with, not whether a mesh would come of them: zero
// counts pass, so an accepted config may still have an empty grid or no tiling.
bool oCDetourNavMeshConfig::IsUsable() const
{
    const rcConfig& c = m_oConfig;
    // Negated so that a NaN cell size is refused along with zero and negative ones.
    if (!(c.cs > 0.0f) || !(c.ch > 0.0f))
        return false;
    // Infinity passes the test above, so the cell sizes are checked again here with the other
    // floats.
    const float afValues[] = {c.cs, c.ch, c.walkableSlopeAngle, c.maxSimplificationError, c.detailSampleDist,
                              c.detailSampleMaxError, c.bmin[0], c.bmin[1], c.bmin[2], c.bmax[0], c.bmax[1],
                              c.bmax[2], m_fQuantizedWalkableHeight, m_fWalkableClimb, m_fWalkableRadius};
    if (!DetourConfigFinite(afValues, sizeof(afValues) / sizeof(afValues[0])))
        return false;
    const int aiCounts[] = {c.width, c.height, c.tileSize, c.borderSize, c.walkableHeight, c.walkableClimb,
                            c.walkableRadius, c.maxEdgeLen, c.minRegionArea, c.mergeRegionArea, c.maxVertsPerPoly,
                            m_iRegionMinSize, m_iRegionMergeSize};
    for (int iCount : aiCounts)
        if (iCount < 0)
            return false;
    return true;
}

// Reads or writes the fields by position alone, as no call passes a key, so their order is the
// saved format and must not change. A failed read stops at once and returns false, but the fields
// read before it keep their new values.
bool oCDetourNavMeshConfig::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing always uses the current layout; reading follows the minor version stored with the
    // data, which decides the optional parts below.
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    rcConfig& c = m_oConfig;
    bool bOk = a_rSerializer.SerializeFloat(&c.cs, nullptr) && a_rSerializer.SerializeFloat(&c.ch, nullptr) &&
               a_rSerializer.SerializeFloat(&c.walkableSlopeAngle, nullptr) &&
               a_rSerializer.SerializeInt32(&c.walkableHeight, nullptr) &&
               a_rSerializer.SerializeInt32(&c.walkableClimb, nullptr) &&
               a_rSerializer.SerializeInt32(&c.walkableRadius, nullptr) &&
               a_rSerializer.SerializeInt32(&c.maxEdgeLen, nullptr) &&
               a_rSerializer.SerializeFloat(&c.maxSimplificationError, nullptr) &&
               a_rSerializer.SerializeInt32(&c.minRegionArea, nullptr) &&
               a_rSerializer.SerializeInt32(&c.mergeRegionArea, nullptr) &&
               a_rSerializer.SerializeInt32(&c.maxVertsPerPoly, nullptr) &&
               a_rSerializer.SerializeFloat(&c.detailSampleDist, nullptr) &&
               a_rSerializer.SerializeFloat(&c.detailSampleMaxError, nullptr);
    for (std::uint32_t i = 0; bOk && i < 3; ++i)
        bOk = a_rSerializer.SerializeFloat(&c.bmin[i], nullptr);
    for (std::uint32_t i = 0; bOk && i < 3; ++i)
        bOk = a_rSerializer.SerializeFloat(&c.bmax[i], nullptr);
    bOk = bOk && a_rSerializer.SerializeInt32(&c.width, nullptr) && a_rSerializer.SerializeInt32(&c.height, nullptr);
    // These four exist from version 2 on and lie in the middle of the data. Reading them from
    // older data would take the bytes of the three floats that follow.
    if (bOk && (bWriting || uVersion >= 2))
        bOk = a_rSerializer.SerializeInt32(&c.borderSize, nullptr) &&
              a_rSerializer.SerializeInt32(&c.tileSize, nullptr) &&
              a_rSerializer.SerializeInt32(&m_iRegionMinSize, nullptr) &&
              a_rSerializer.SerializeInt32(&m_iRegionMergeSize, nullptr);
    bOk = bOk && a_rSerializer.SerializeFloat(&m_fQuantizedWalkableHeight, nullptr) &&
          a_rSerializer.SerializeFloat(&m_fWalkableClimb, nullptr) &&
          a_rSerializer.SerializeFloat(&m_fWalkableRadius, nullptr);
    // Version 0 ends with one more float; it is read and dropped so that the serializer stands at
    // the end of this object's data.
    if (bOk && !bWriting && uVersion == 0)
    {
        float fUnused = 0.0f;
        bOk = a_rSerializer.SerializeFloat(&fUnused, nullptr);
    }
    // Writing ends here and is not held to IsUsable, so an unusable config can be saved but not
    // loaded.
    if (!bOk || bWriting)
        return bOk;
    // What was read is checked before the derived values divide by it.
    if (!IsUsable())
        return false;
    if (uVersion < 2)
    {
        // Older data holds only the areas, so the sides come from their square roots, cut to whole
        // cells: 64 gives 8, and 70 gives 8 as well.
        m_iRegionMinSize = c.minRegionArea > 0 ? static_cast<std::int32_t>(std::sqrt(double(c.minRegionArea))) : 0;
        m_iRegionMergeSize =
            c.mergeRegionArea > 0 ? static_cast<std::int32_t>(std::sqrt(double(c.mergeRegionArea))) : 0;
        // The factors are recovered by dividing by the cell sizes, which IsUsable has just shown
        // to be above zero: a distance of 0.3 at a width of 0.3 gives 1.
        m_fDetailSampleDistFactor = c.detailSampleDist / c.cs;
        m_fDetailSampleErrorFactor = c.detailSampleMaxError / c.ch;
        // Supplies the border size, which data before version 2 does not contain.
        UpdateRadius();
    }
    // Checked a second time because the steps for older data have changed the radius, border and
    // region sizes since the first check.
    return IsUsable();
}

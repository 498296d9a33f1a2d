/*
 * Gives generators their heights, either from the layer that the input selector designates or from
 * the height map's built-in grid. AttachToHeightMap sets the map pointer and the selector list
 * that the getters rely on. GetHeights and GetHeightGrid hand out a pointer only when the array's
 * length matches the point count.
 */
#include "Engine/Terrain/oIHmGenerator.h"

#include "Engine/Terrain/oCBasicHeightMapGo.h"
#include "Engine/Terrain/oCHmInputLayerHeight.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIHmGenerator, oIHmGenerator::ClassId, oISerializable, oEMetaRoute::Virtual)

void oIHmGenerator::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, VersionMinor);
}

bool oIHmGenerator::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the current minor version, reading the stored one. A 1.0 file thus ends after
    // the enabled flag and a 1.1 file after the selector; the members not read keep their values.
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!a_rSerializer.SerializeBool(&m_bEnabled, nullptr))
        return false;
    if ((bWriting || uMinor >= 1) && !a_rSerializer.SerializeObject(&m_oInput, nullptr))
        return false;
    return !(bWriting || uMinor >= 2) || a_rSerializer.SerializeString(&m_sDisplayName, nullptr);
}

void oIHmGenerator::AppendLabel(oCString& a_rOut) const
{
    if (m_sDisplayName.Length() != 0)
        a_rOut.Append(m_sDisplayName);
    else
        oISerializable::AppendLabel(a_rOut);
}

void oIHmGenerator::AttachToHeightMap(oCBasicHeightMapGo* a_pHeightMap)
{
    m_pHeightMap = a_pHeightMap;
    // The list receives its map and owner before the selector is attached to it.
    m_oInputs.Reset(a_pHeightMap, this);
    m_oInput.AttachToList(m_oInputs, oCHmInputLayerHeight::GetStaticMetaClass());
}

namespace
{
oCHmInputLayerHeight* HmGeneratorLayer(const oCHmInputLayerSelector& a_rSelector)
{
    // The cast is unchecked: it relies on the height layer class passed to AttachToList.
    return static_cast<oCHmInputLayerHeight*>(a_rSelector.GetLayer());
}
} // namespace

bool oIHmGenerator::HasHeightLayer() const
{
    return HmGeneratorLayer(m_oInput) != nullptr;
}

oCUInt2 oIHmGenerator::GetPointCount() const
{
    if (const oCHmInputLayerHeight* pLayer = HmGeneratorLayer(m_oInput))
        return pLayer->GetPointCount();
    // A map with layers keeps no built-in heights: its grid then has no
    // points, whatever resolution it stores.
    if (!m_pHeightMap)
        return {};
    const oCUInt2 u2 = m_pHeightMap->GetResolution();
    return m_pHeightMap->GetBuiltInHeights().Count() == u2.m_uX * u2.m_uY ? u2 : oCUInt2();
}

float* oIHmGenerator::GetHeights()
{
    // The length is compared through the read accessor, so EditHeights is called only when a
    // pointer is really handed out. Code that just reads should use GetHeightGrid, which calls no
    // edit accessor.
    if (oCHmInputLayerHeight* pLayer = HmGeneratorLayer(m_oInput))
        return pLayer->GetHeights().Count() == pLayer->GetPointTotal() ? pLayer->EditHeights().Data() : nullptr;
    if (!m_pHeightMap)
        return nullptr;
    const oCUInt2 u2 = m_pHeightMap->GetResolution();
    return m_pHeightMap->GetBuiltInHeights().Count() == u2.m_uX * u2.m_uY ? m_pHeightMap->EditBuiltInHeights().Data()
                                                                           : nullptr;
}

oSHmGeneratorGrid oIHmGenerator::GetHeightGrid() const
{
    // Counts and heights always agree: a grid whose array is short reads as
    // no grid.
    if (const oCHmInputLayerHeight* pLayer = HmGeneratorLayer(m_oInput))
    {
        const oSHmHeightGrid o = pLayer->GetHeightGrid();
        if (pLayer->GetHeights().Count() == pLayer->GetPointTotal())
            return {o.m_pfHeights, o.m_uCountX, o.m_uCountZ};
        return {};
    }
    if (!m_pHeightMap)
        return {};
    const oCUInt2 u2 = m_pHeightMap->GetResolution();
    if (m_pHeightMap->GetBuiltInHeights().Count() != u2.m_uX * u2.m_uY)
        return {};
    return {m_pHeightMap->GetBuiltInHeights().Data(), u2.m_uX, u2.m_uY};
}

oCVec2 oIHmGenerator::GetHeightRange() const
{
    if (oCHmInputLayerHeight* pLayer = HmGeneratorLayer(m_oInput))
        return pLayer->GetHeightRange();
    return {};
}

oCVec2 oIHmGenerator::GetSpacing() const
{
    if (!m_pHeightMap)
        return {};
    const oCUInt2 u2 = GetPointCount();
    const oCVec2& v2Size = m_pHeightMap->GetSize();
    // Divides by the number of points, not of gaps: a size of 100 with 50 points gives 2, which
    // puts the last point at 98.
    return {u2.m_uX ? v2Size.m_fX / float(u2.m_uX) : 0.0f, u2.m_uY ? v2Size.m_fY / float(u2.m_uY) : 0.0f};
}

bool oIHmGenerator::ReadsLayer(std::uint32_t a_uLayer) const
{
    // Covers the selectors that subclasses attach as well. A selector that stores the index but
    // whose GetLayer returns null does not count.
    for (const oCHmInputLayerSelector* p : m_oInputs.m_vpSelectors)
        if (p->m_uLayer == a_uLayer && p->GetLayer())
            return true;
    return false;
}

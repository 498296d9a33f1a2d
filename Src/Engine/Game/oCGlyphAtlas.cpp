/*
 * Holds the glyph quads and texture of each input icon atlas, and a process-wide registry that
 * chooses which atlas is applied. A quad is stored twice, in the atlas's own members and in the
 * icon table, and the setters write both. The registry owns the atlases made by CreateAtlas; its
 * other atlas pointers only refer to them. The applied atlas is a remembered choice that Refresh
 * renews, and SetDefaultAtlas and SetMode call Refresh themselves.
 */
#include "Engine/Game/oCGlyphAtlas.h"

#include "Kernel/Diagnostics/oAssertion.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Input/oInputDevices.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oIResource.h"

#include <cstring>

namespace
{
// Null before the hook's start call and after its stop call, so oGetGlyphAtlasRegistry can answer
// null.
oSGlyphAtlasRegistry* s_pGlyphAtlasRegistry = nullptr;
oSInitHook s_oGlyphAtlasHook(&oGlyphAtlasHook, oGlyphAtlasHookPriority);
} // namespace

oCGlyphAtlas::~oCGlyphAtlas()
{
    ReleaseTexture();
}

bool oCGlyphAtlas::SetQuad(std::uint32_t a_uCode, const oSGlyphQuad& a_rQuad)
{
    // Cell CodeCount belongs to the extra quad, so it is refused here and set through
    // SetExtraQuad.
    if (a_uCode >= CodeCount)
        return false;
    m_aQuads[a_uCode] = a_rQuad;
    SetCell(a_uCode, a_rQuad);
    return true;
}

void oCGlyphAtlas::SetExtraQuad(const oSGlyphQuad& a_rQuad)
{
    m_oExtraQuad = a_rQuad;
    SetCell(CodeCount, a_rQuad);
}

void oCGlyphAtlas::SetCell(std::uint32_t a_uCell, const oSGlyphQuad& a_rQuad)
{
    // Both tables share one cell numbering, so their sizes must agree. The cell itself is not
    // checked: the callers pass a code below CodeCount, or CodeCount.
    static_assert(CellCount == oCInputKeyBindingTable::oSIconTable::QuadCount);
    std::memcpy(m_oIconTable.m_aafQuads[a_uCell], a_rQuad.m_afCoords, sizeof(a_rQuad.m_afCoords));
}

const oSGlyphQuad* oCGlyphAtlas::GetQuad(std::uint32_t a_uCode) const
{
    // A quad still at its default counts as not set and gives null; GetCell returns it all the
    // same.
    if (a_uCode >= CodeCount || m_aQuads[a_uCode].IsDefault())
        return nullptr;
    return &m_aQuads[a_uCode];
}

const oSGlyphQuad* oCGlyphAtlas::GetCell(std::uint32_t a_uCode) const
{
    if (a_uCode < CodeCount)
        return &m_aQuads[a_uCode];
    return a_uCode == CodeCount ? &m_oExtraQuad : nullptr;
}

void oCGlyphAtlas::SetTexture(const oCResourceRef& a_rTexture)
{
    m_oTextureRef = a_rTexture;
    if (!m_oTextureRef.IsEmpty() && m_oTextureRef.GetMetaClass())
        oCResourceRef::Resolve(m_oTextureRef, m_oTextureRef.GetMetaClass(), m_pTexture, nullptr);
    // The drawers take a texture; a resource of another class draws nothing.
    m_oIconTable.m_pAtlas = dynamic_cast<oCTexture*>(m_pTexture.Get());
}

void oCGlyphAtlas::ReleaseTexture()
{
    // The icon table's pointer was taken from m_pTexture, so it is cleared before that reference
    // is released.
    m_oIconTable.m_pAtlas = nullptr;
    m_pTexture.Release();
    m_oTextureRef.Clear();
}

oSGlyphQuad oMakeIconCell(std::uint32_t a_uColumn, std::uint32_t a_uRow)
{
    // The texture is a grid of 8 columns and 4 rows: column 2, row 1 gives u from 0.25 to 0.375
    // and v from 0.25 to 0.5.
    const float fU0 = float(a_uColumn) / 8.0f, fU1 = float(a_uColumn + 1) / 8.0f;
    const float fV0 = float(a_uRow) / 4.0f, fV1 = float(a_uRow + 1) / 4.0f;
    oSGlyphQuad oQuad;
    // The corners go round the cell, starting at its lowest u and v.
    const float afCoords[8] = {fU0, fV0, fU1, fV0, fU1, fV1, fU0, fV1};
    for (std::uint32_t i = 0; i < 8; ++i)
        oQuad.m_afCoords[i] = afCoords[i];
    return oQuad;
}


oCGlyphAtlas* oSGlyphAtlasRegistry::CreateAtlas()
{
    oCGlyphAtlas* pAtlas = new oCGlyphAtlas();
    m_vpAtlases.Add(pAtlas);
    return pAtlas;
}

// A model registered again gets its atlas replaced, which keeps one entry per model. The applied
// atlas does not change until the next Refresh.
void oSGlyphAtlasRegistry::RegisterAtlas(oSStringRef a_Model, oCGlyphAtlas* a_pAtlas)
{
    for (oSModelAtlas& rEntry : m_vByModel)
        if (rEntry.m_sModel.Equals(a_Model))
        {
            rEntry.m_pAtlas = a_pAtlas;
            return;
        }
    oSModelAtlas* pEntry = m_vByModel.Add(oSModelAtlas());
    pEntry->m_sModel = a_Model;
    pEntry->m_pAtlas = a_pAtlas;
}

oCGlyphAtlas* oSGlyphAtlasRegistry::FindAtlas(oSStringRef a_Model) const
{
    for (const oSModelAtlas& rEntry : m_vByModel)
        if (rEntry.m_sModel.Equals(a_Model))
            return rEntry.m_pAtlas;
    return nullptr;
}

oCGlyphAtlas* oSGlyphAtlasRegistry::GetAtlas(oSStringRef a_Model) const
{
    oCGlyphAtlas* pAtlas = FindAtlas(a_Model);
    // Meant for models that must have an atlas; FindAtlas answers null without asserting.
    oASSERT(pAtlas, "The pad model has no glyph atlas");
    return pAtlas;
}

oCGlyphAtlas* oSGlyphAtlasRegistry::GetActiveAtlas() const
{
    // The model is asked for on each call. The default atlas serves when no source is set, the
    // source answers null or the model has no atlas.
    const char* pcModel = m_pfnCurrentModel ? m_pfnCurrentModel() : nullptr;
    if (pcModel)
        if (oCGlyphAtlas* pAtlas = FindAtlas(oSStringRef(pcModel)))
            return pAtlas;
    return m_pDefaultAtlas;
}

void oSGlyphAtlasRegistry::Refresh()
{
    if (m_bMode)
    {
        // The alternate atlas overrides the device's model; without one, the applied atlas stays
        // as it was.
        if (m_pAlternateAtlas)
            m_pAppliedAtlas = m_pAlternateAtlas;
        return;
    }
    m_pAppliedAtlas = GetActiveAtlas();
}

void oSGlyphAtlasRegistry::SetDefaultAtlas(oCGlyphAtlas* a_pAtlas)
{
    m_pDefaultAtlas = a_pAtlas;
    Refresh();
}

void oSGlyphAtlasRegistry::SetMode(bool a_bMode)
{
    m_bMode = a_bMode;
    Refresh();
}

// The name is not looked up first: among sets of the same name, FindColourSet answers the first it
// meets.
void oSGlyphAtlasRegistry::AddColourSet(oSStringRef a_Name, const oCColor& a_rFirst, const oCColor (&a_raOthers)[4])
{
    oSGlyphColourSet* pSet = m_vColourSets.Add(oSGlyphColourSet());
    pSet->m_sName = a_Name;
    pSet->m_aColours[0] = a_rFirst;
    for (std::uint32_t i = 0; i < 4; ++i)
        pSet->m_aColours[i + 1] = a_raOthers[i];
}

void oSGlyphAtlasRegistry::AddColourSet(oSStringRef a_Name, const oCColor& a_rFirst, const oCColor& a_rOthers)
{
    const oCColor aOthers[4] = {a_rOthers, a_rOthers, a_rOthers, a_rOthers};
    AddColourSet(a_Name, a_rFirst, aOthers);
}

void oSGlyphAtlasRegistry::AddColourSet(const oSGlyphColourSet& a_rSet)
{
    m_vColourSets.Add(a_rSet);
}

oSGlyphColourSet* oSGlyphAtlasRegistry::FindColourSet(oSStringRef a_Name)
{
    for (oSGlyphColourSet& rSet : m_vColourSets)
        if (rSet.m_sName.Equals(a_Name))
            return &rSet;
    return nullptr;
}

bool oSGlyphAtlasRegistry::SetColourSetFirst(oSStringRef a_Name, const oCColor& a_rFirst)
{
    oSGlyphColourSet* pSet = FindColourSet(a_Name);
    if (!pSet)
        return false;
    pSet->m_aColours[0] = a_rFirst;
    return true;
}

bool oSGlyphAtlasRegistry::SetColourSet(oSStringRef a_Name, const oCColor& a_rFirst, const oCColor& a_rOthers)
{
    oSGlyphColourSet* pSet = FindColourSet(a_Name);
    if (!pSet)
        return false;
    pSet->m_aColours[0] = a_rFirst;
    // Starts at 1 because slot 0 already holds the first colour.
    for (std::uint32_t i = 1; i < 5; ++i)
        pSet->m_aColours[i] = a_rOthers;
    return true;
}

const oCColor& oSGlyphAtlasRegistry::GetDisplayColour(const oSGlyphColourSet& a_rSet) const
{
    // Only the first two of the five colours are ever chosen here.
    return m_bMode ? a_rSet.m_aColours[0] : a_rSet.m_aColours[1];
}

void oSGlyphAtlasRegistry::Clear()
{
    // Deleting goes through the owning list alone, since several models may name the same atlas.
    // The three pointers are then reset so that none refers to a deleted atlas; the mode and the
    // model source are kept.
    for (oCGlyphAtlas* pAtlas : m_vpAtlases)
        delete pAtlas;
    m_vpAtlases.Clear();
    m_vByModel.Clear();
    m_vColourSets.Clear();
    m_pDefaultAtlas = nullptr;
    m_pAlternateAtlas = nullptr;
    m_pAppliedAtlas = nullptr;
}

oSGlyphAtlasRegistry* oGetGlyphAtlasRegistry()
{
    return s_pGlyphAtlasRegistry;
}

void oGlyphAtlasHook(bool a_bStart)
{
    // Deleting first serves both calls: a stop frees the registry, and a repeated start replaces
    // it instead of leaking it. Deleting null does nothing.
    delete s_pGlyphAtlasRegistry;
    s_pGlyphAtlasRegistry = a_bStart ? new oSGlyphAtlasRegistry() : nullptr;
    if (s_pGlyphAtlasRegistry)
        s_pGlyphAtlasRegistry->SetCurrentModelSource(&oGetCurrentInputDeviceModel);
}

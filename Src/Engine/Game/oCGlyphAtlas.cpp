#include "Engine/Game/oCGlyphAtlas.h"

#include "Common/Kernel/Diagnostics/oAssertion.h"
#include "Common/Kernel/Threads/oSInitHook.h"
#include "Engine/Input/oInputDevices.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oIResource.h"

#include <cstring>

namespace
{
oSGlyphAtlasRegistry* s_pGlyphAtlasRegistry = nullptr;
oSInitHook s_oGlyphAtlasHook(&oGlyphAtlasHook, oGlyphAtlasHookPriority);
} // namespace

oCGlyphAtlas::~oCGlyphAtlas()
{
    ReleaseTexture();
}

bool oCGlyphAtlas::SetQuad(std::uint32_t a_uCode, const oSGlyphQuad& a_rQuad)
{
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
    static_assert(CellCount == oCInputKeyBindingTable::oSIconTable::QuadCount);
    std::memcpy(m_oIconTable.m_aafQuads[a_uCell], a_rQuad.m_afCoords, sizeof(a_rQuad.m_afCoords));
}

const oSGlyphQuad* oCGlyphAtlas::GetQuad(std::uint32_t a_uCode) const
{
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
    m_oIconTable.m_pAtlas = nullptr;
    m_pTexture.Release();
    m_oTextureRef.Clear();
}

oSGlyphQuad oMakeIconCell(std::uint32_t a_uColumn, std::uint32_t a_uRow)
{
    const float fU0 = float(a_uColumn) / 8.0f, fU1 = float(a_uColumn + 1) / 8.0f;
    const float fV0 = float(a_uRow) / 4.0f, fV1 = float(a_uRow + 1) / 4.0f;
    oSGlyphQuad oQuad;
    const float afCoords[8] = {fU0, fV0, fU1, fV0, fU1, fV1, fU0, fV1};
    for (std::uint32_t i = 0; i < 8; ++i)
        oQuad.m_afCoords[i] = afCoords[i];
    return oQuad;
}

namespace
{
struct oSIconCellEntry
{
    std::uint32_t m_uCode;
    std::uint8_t m_uColumn;
    std::uint8_t m_uRow;
};

// The first pad's codes; every pad model's atlas has this layout.
constexpr std::uint32_t PadKey(std::uint32_t a_uOffset)
{
    return oInputFirstPadBlock + a_uOffset;
}
constexpr oSIconCellEntry s_aPadCells[] = {
    {PadKey(0), 0, 0},  {PadKey(1), 1, 0},  {PadKey(2), 2, 0},  {PadKey(3), 3, 0},  {PadKey(6), 4, 0},
    {PadKey(7), 5, 0},  {PadKey(4), 6, 0},  {PadKey(5), 7, 0},  {PadKey(10), 0, 1}, {PadKey(16), 0, 1},
    {PadKey(17), 0, 1}, {PadKey(18), 0, 1}, {PadKey(19), 0, 1}, {PadKey(11), 1, 1}, {PadKey(20), 1, 1},
    {PadKey(21), 1, 1}, {PadKey(22), 1, 1}, {PadKey(23), 1, 1}, {PadKey(12), 2, 1}, {PadKey(13), 3, 1},
    {PadKey(14), 4, 1}, {PadKey(15), 5, 1}, {PadKey(9), 0, 2},  {PadKey(8), 1, 2},  {oEInputKey_None, 5, 3},
};

constexpr oSIconCellEntry s_aKeyboardCells[] = {
    {oCGlyphAtlas::CodeCount, 0, 0}, // no key
    {oEInputKey_MouseLeft, 3, 0},    {oEInputKey_MouseRight, 4, 0},    {oEInputKey_MouseMiddle, 5, 0},
    {oEInputKey_MouseWheelUp, 6, 0}, {oEInputKey_MouseWheelDown, 7, 0}, {oEInputKey_Up, 0, 1},
    {oEInputKey_Down, 1, 1},         {oEInputKey_Left, 2, 1},          {oEInputKey_Right, 3, 1},
    {oEInputKey_PageUp, 4, 1},       {oEInputKey_PageDown, 5, 1},      {71, 6, 1}, // Begin
    {72, 7, 1},                      // End
    {81, 0, 2},                      // Backspace
    {74, 1, 2},                      // Return
    {oEInputKey_Shift, 2, 2},        {78, 3, 2}, // Space
    {79, 4, 2},                      // Tab
    {oEInputKey_None, 5, 3},         {oEInputKey_MouseForward, 6, 3},  {oEInputKey_MouseBack, 7, 3},
};

template <std::size_t N> void FillIconCells(oCGlyphAtlas& a_rAtlas, const oSIconCellEntry (&a_raCells)[N])
{
    for (const oSIconCellEntry& rCell : a_raCells)
    {
        const oSGlyphQuad oQuad = oMakeIconCell(rCell.m_uColumn, rCell.m_uRow);
        if (rCell.m_uCode == oCGlyphAtlas::CodeCount)
            a_rAtlas.SetExtraQuad(oQuad);
        else
            a_rAtlas.SetQuad(rCell.m_uCode, oQuad);
    }
}
} // namespace

oCGlyphAtlas* oSGlyphAtlasRegistry::CreateAtlas()
{
    oCGlyphAtlas* pAtlas = new oCGlyphAtlas();
    m_vpAtlases.Add(pAtlas);
    return pAtlas;
}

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
    oASSERT(pAtlas, "The pad model has no glyph atlas");
    return pAtlas;
}

oCGlyphAtlas* oSGlyphAtlasRegistry::GetActiveAtlas() const
{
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
        if (m_pAlternateAtlas)
            SetCurrent(m_pAlternateAtlas);
        return;
    }
    SetCurrent(GetActiveAtlas());
}

void oSGlyphAtlasRegistry::SetCurrent(oCGlyphAtlas* a_pAtlas)
{
    if (a_pAtlas == m_pAppliedAtlas)
        return;
    m_pAppliedAtlas = a_pAtlas;
    // RemoveListener moves the cursor back over a removed entry, so a
    // listener that removes itself or another one neither skips a listener
    // nor calls a removed one.
    for (m_uNextListener = 0; m_uNextListener < m_vListeners.Count();)
    {
        const oSListener oListener = m_vListeners[m_uNextListener++];
        oListener.m_pfnChanged(oListener.m_pObject, a_pAtlas);
    }
    m_uNextListener = 0;
}

void oSGlyphAtlasRegistry::AddListener(void* a_pObject, oFnCurrentChanged a_pfnChanged)
{
    oASSERT(a_pfnChanged, "An icon-set listener needs a function");
    if (!a_pfnChanged)
        return;
    oSListener* pListener = m_vListeners.Add(oSListener());
    pListener->m_pObject = a_pObject;
    pListener->m_pfnChanged = a_pfnChanged;
}

bool oSGlyphAtlasRegistry::RemoveListener(void* a_pObject, oFnCurrentChanged a_pfnChanged)
{
    for (std::uint32_t i = 0; i < m_vListeners.Count(); ++i)
        if (m_vListeners[i].m_pObject == a_pObject && m_vListeners[i].m_pfnChanged == a_pfnChanged)
        {
            m_vListeners.RemoveAt(i);
            if (i < m_uNextListener)
                --m_uNextListener;
            return true;
        }
    return false;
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

void oSGlyphAtlasRegistry::SetKeyboardActive(bool a_bActive)
{
    if (a_bActive != m_bMode)
        SetMode(a_bActive);
}

oCGlyphAtlas* oSGlyphAtlasRegistry::CreatePadIconSet(const oCResourceRef& a_rTexture, oSStringRef a_Name)
{
    oCGlyphAtlas* pAtlas = CreateAtlas();
    pAtlas->SetTexture(a_rTexture);
    FillIconCells(*pAtlas, s_aPadCells);
    if (!a_Name.IsEmpty())
        RegisterAtlas(a_Name, pAtlas);
    return pAtlas;
}

oCGlyphAtlas* oSGlyphAtlasRegistry::CreateKeyboardIconSet(const oCResourceRef& a_rTexture)
{
    oCGlyphAtlas* pAtlas = CreateAtlas();
    pAtlas->SetTexture(a_rTexture);
    FillIconCells(*pAtlas, s_aKeyboardCells);
    return pAtlas;
}

void oSGlyphAtlasRegistry::SetIconSets(oCGlyphAtlas* a_pDefaultPad, oCGlyphAtlas* a_pKeyboard)
{
    m_pDefaultAtlas = a_pDefaultPad;
    m_pAlternateAtlas = a_pKeyboard;
    SetMode(true);
}

oSStringRef oSGlyphAtlasRegistry::GetDeviceName(const oCGlyphAtlas* a_pAtlas) const
{
    if (!a_pAtlas)
        return oSStringRef("");
    if (a_pAtlas == m_pAlternateAtlas)
        return oSStringRef("KEYBOARD");
    for (const oSModelAtlas& rEntry : m_vByModel)
        if (rEntry.m_pAtlas == a_pAtlas)
            return oSStringRef(rEntry.m_sModel.GetText(), rEntry.m_sModel.Length(), false, true);
    return oSStringRef("");
}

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
    for (std::uint32_t i = 1; i < 5; ++i)
        pSet->m_aColours[i] = a_rOthers;
    return true;
}

const oCColor& oSGlyphAtlasRegistry::GetDisplayColour(const oSGlyphColourSet& a_rSet) const
{
    return m_bMode ? a_rSet.m_aColours[0] : a_rSet.m_aColours[1];
}

void oSGlyphAtlasRegistry::Clear()
{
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

const oCInputKeyBindingTable::oSIconTable* oSGlyphAtlasRegistry::GetKeyboardIconTable() const
{
    return m_pAlternateAtlas ? &m_pAlternateAtlas->GetIconTable() : nullptr;
}

const oCInputKeyBindingTable::oSIconTable* oSGlyphAtlasRegistry::GetPadIconTable() const
{
    const oCGlyphAtlas* pAtlas = GetActiveAtlas();
    return pAtlas ? &pAtlas->GetIconTable() : nullptr;
}

const oCInputKeyBindingTable::oSIconTable* oSGlyphAtlasRegistry::GetCurrentIconTable() const
{
    return m_pAppliedAtlas ? &m_pAppliedAtlas->GetIconTable() : nullptr;
}

void oGlyphAtlasHook(bool a_bStart)
{
    oCInputKeyBindingTable& rBindings = oCInputKeyBindingTable::Get();
    if (s_pGlyphAtlasRegistry && rBindings.GetIconSource() == s_pGlyphAtlasRegistry)
        rBindings.SetIconSource(nullptr);
    delete s_pGlyphAtlasRegistry;
    s_pGlyphAtlasRegistry = a_bStart ? new oSGlyphAtlasRegistry() : nullptr;
    if (s_pGlyphAtlasRegistry)
    {
        s_pGlyphAtlasRegistry->SetCurrentModelSource(&oGetCurrentInputDeviceModel);
        rBindings.SetIconSource(s_pGlyphAtlasRegistry);
    }
}

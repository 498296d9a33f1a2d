/*
 * Builds icon atlases from fixed cell tables, owns them, and chooses which one is current. A
 * change of device flag, default set or set pair runs through Refresh, which picks a set and
 * passes it to SetCurrent, where listeners are told if it differs. The start-up hook makes the
 * single tracker and registers it with the key-binding table; a fresh tracker has no sets, so its
 * icon tables are null until some are created and assigned.
 */
#include "Game/World/oSQ1InputIcons.h"

#include "Kernel/Diagnostics/oAssertion.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Input/oInputDevices.h"
#include "Engine/Input/oInputKeys.h"

namespace
{
oSQ1InputIcons* s_pQ1InputIcons = nullptr;
// Constructing this static object hands the hook and its priority to the start-up mechanism;
// nothing else here calls the hook.
oSInitHook s_oQ1InputIconsHook(&oQ1InputIconsHook, oQ1InputIconsHookPriority);

// One table entry: the input code and the column and row of its icon, both counted from zero.
struct oSQ1IconCell
{
    std::uint32_t m_uCode;
    std::uint8_t m_uColumn;
    std::uint8_t m_uRow;
};

// The first pad's codes; every pad model's atlas has this layout.
constexpr std::uint32_t Q1PadKey(std::uint32_t a_uOffset)
{
    return oInputFirstPadBlock + a_uOffset;
}
// Several codes may share a picture: offsets 10 and 16 to 19 all use column 0, row 1, and offsets
// 11 and 20 to 23 use column 1, row 1.
constexpr oSQ1IconCell s_aQ1PadCells[] = {
    {Q1PadKey(0), 0, 0},  {Q1PadKey(1), 1, 0},  {Q1PadKey(2), 2, 0},  {Q1PadKey(3), 3, 0},  {Q1PadKey(6), 4, 0},
    {Q1PadKey(7), 5, 0},  {Q1PadKey(4), 6, 0},  {Q1PadKey(5), 7, 0},  {Q1PadKey(10), 0, 1}, {Q1PadKey(16), 0, 1},
    {Q1PadKey(17), 0, 1}, {Q1PadKey(18), 0, 1}, {Q1PadKey(19), 0, 1}, {Q1PadKey(11), 1, 1}, {Q1PadKey(20), 1, 1},
    {Q1PadKey(21), 1, 1}, {Q1PadKey(22), 1, 1}, {Q1PadKey(23), 1, 1}, {Q1PadKey(12), 2, 1}, {Q1PadKey(13), 3, 1},
    {Q1PadKey(14), 4, 1}, {Q1PadKey(15), 5, 1}, {Q1PadKey(9), 0, 2},  {Q1PadKey(8), 1, 2},  {oEInputKey_None, 5, 3},
};

constexpr oSQ1IconCell s_aQ1KeyboardCells[] = {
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

// N is deduced from the table, so entries can be added without keeping a count in step.
template <std::size_t N> void FillQ1IconCells(oCGlyphAtlas& a_rSet, const oSQ1IconCell (&a_raCells)[N])
{
    for (const oSQ1IconCell& rCell : a_raCells)
    {
        const oSGlyphQuad oQuad = oMakeIconCell(rCell.m_uColumn, rCell.m_uRow);
        // CodeCount marks the atlas's extra quad instead of naming a code, so it must not reach
        // SetQuad.
        if (rCell.m_uCode == oCGlyphAtlas::CodeCount)
            a_rSet.SetExtraQuad(oQuad);
        else
            a_rSet.SetQuad(rCell.m_uCode, oQuad);
    }
}
} // namespace

// Only this list owns the sets; the name entries and the current, default and keyboard pointers
// refer to sets without owning them.
oSQ1InputIcons::~oSQ1InputIcons()
{
    for (oCGlyphAtlas* pSet : m_vpSets)
        delete pSet;
}

oCGlyphAtlas* oSQ1InputIcons::CreateSet(const oCResourceRef& a_rTexture)
{
    oCGlyphAtlas* pSet = new oCGlyphAtlas();
    // Listed before the texture is set, so the destructor already covers the new set.
    m_vpSets.Add(pSet);
    pSet->SetTexture(a_rTexture);
    return pSet;
}

oCGlyphAtlas* oSQ1InputIcons::CreatePadIconSet(const oCResourceRef& a_rTexture, oSStringRef a_Name)
{
    oCGlyphAtlas* pSet = CreateSet(a_rTexture);
    FillQ1IconCells(*pSet, s_aQ1PadCells);
    if (a_Name.IsEmpty())
        return pSet;
    for (oSNamedSet& rEntry : m_vByName)
        if (rEntry.m_sName.Equals(a_Name))
        {
            // The replaced set stays in the owning list, so pointers to it remain valid until the
            // tracker goes, but its name no longer leads to it. The current set is not refreshed
            // here; a new set for the active model shows from the next Refresh.
            rEntry.m_pSet = pSet;
            return pSet;
        }
    oSNamedSet* pEntry = m_vByName.Add(oSNamedSet());
    pEntry->m_sName = a_Name;
    pEntry->m_pSet = pSet;
    return pSet;
}

oCGlyphAtlas* oSQ1InputIcons::CreateKeyboardIconSet(const oCResourceRef& a_rTexture)
{
    oCGlyphAtlas* pSet = CreateSet(a_rTexture);
    FillQ1IconCells(*pSet, s_aQ1KeyboardCells);
    return pSet;
}

void oSQ1InputIcons::SetIconSets(oCGlyphAtlas* a_pDefaultPad, oCGlyphAtlas* a_pKeyboard)
{
    m_pDefaultPad = a_pDefaultPad;
    m_pKeyboard = a_pKeyboard;
    // Written directly because SetKeyboardActive would return early, without a Refresh, if the
    // flag were already true.
    m_bKeyboardActive = true;
    Refresh();
}

void oSQ1InputIcons::SetDefaultPadSet(oCGlyphAtlas* a_pSet)
{
    m_pDefaultPad = a_pSet;
    Refresh();
}

void oSQ1InputIcons::SetKeyboardActive(bool a_bActive)
{
    if (a_bActive == m_bKeyboardActive)
        return;
    m_bKeyboardActive = a_bActive;
    Refresh();
}

oCGlyphAtlas* oSQ1InputIcons::FindSet(oSStringRef a_Name) const
{
    for (const oSNamedSet& rEntry : m_vByName)
        if (rEntry.m_sName.Equals(a_Name))
            return rEntry.m_pSet;
    return nullptr;
}

// The model is asked for on each call. A model without a registered set falls back to the default,
// which may itself be null.
oCGlyphAtlas* oSQ1InputIcons::GetPadSet() const
{
    const char* pcModel = m_pfnCurrentModel ? m_pfnCurrentModel() : nullptr;
    if (pcModel)
        if (oCGlyphAtlas* pSet = FindSet(oSStringRef(pcModel)))
            return pSet;
    return m_pDefaultPad;
}

void oSQ1InputIcons::Refresh()
{
    if (m_bKeyboardActive)
    {
        // Without a keyboard set the previous icons stay current, whereas the pad path below may
        // make null current.
        if (m_pKeyboard)
            SetCurrent(m_pKeyboard);
        return;
    }
    SetCurrent(GetPadSet());
}

void oSQ1InputIcons::SetCurrent(oCGlyphAtlas* a_pSet)
{
    if (a_pSet == m_pCurrent)
        return;
    // Stored before the walk, so a listener that calls GetCurrent sees the new set, and one that
    // sets the same set again returns at the check above.
    m_pCurrent = a_pSet;
    // A listener may destroy the tracker: nothing of it is touched after the walk.
    [[maybe_unused]] const bool bAlive = m_lListeners.ForEach(
        [a_pSet](const oSListener& a_rListener) { a_rListener.m_pfnChanged(a_rListener.m_pObject, a_pSet); });
}

oSStringRef oSQ1InputIcons::GetDeviceName(const oCGlyphAtlas* a_pSet) const
{
    // Null must be sorted out first: with no keyboard set, a null argument would equal m_pKeyboard
    // and be named "KEYBOARD".
    if (!a_pSet)
        return oSStringRef("");
    if (a_pSet == m_pKeyboard)
        return oSStringRef("KEYBOARD");
    for (const oSNamedSet& rEntry : m_vByName)
        if (rEntry.m_pSet == a_pSet)
            return oSStringRef(rEntry.m_sName.GetText(), rEntry.m_sName.Length(), false, true);
    return oSStringRef("");
}

void oSQ1InputIcons::AddListener(void* a_pObject, oFnCurrentChanged a_pfnChanged)
{
    oASSERT(a_pfnChanged, "An icon-set listener needs a function");
    if (a_pfnChanged)
        m_lListeners.Add(oSListener{a_pObject, a_pfnChanged});
}

bool oSQ1InputIcons::RemoveListener(void* a_pObject, oFnCurrentChanged a_pfnChanged)
{
    // Both object and function must match, so one object can hold several listeners and drop them
    // one at a time.
    return m_lListeners.Remove(oSListener{a_pObject, a_pfnChanged});
}

const oCInputKeyBindingTable::oSIconTable* oSQ1InputIcons::GetKeyboardIconTable() const
{
    return m_pKeyboard ? &m_pKeyboard->GetIconTable() : nullptr;
}

// Answers for the active pad even while the keyboard is in use, unlike the current set's table.
const oCInputKeyBindingTable::oSIconTable* oSQ1InputIcons::GetPadIconTable() const
{
    const oCGlyphAtlas* pSet = GetPadSet();
    return pSet ? &pSet->GetIconTable() : nullptr;
}

const oCInputKeyBindingTable::oSIconTable* oSQ1InputIcons::GetCurrentIconTable() const
{
    return m_pCurrent ? &m_pCurrent->GetIconTable() : nullptr;
}

oSQ1InputIcons* GetInputIcons()
{
    return s_pQ1InputIcons;
}

void oQ1InputIconsHook(bool a_bStart)
{
    oCInputKeyBindingTable& rBindings = oCInputKeyBindingTable::Get();
    // The source is withdrawn before the tracker is deleted, so the binding table keeps no pointer
    // to it; a source set by someone else is left in place.
    if (s_pQ1InputIcons && rBindings.GetIconSource() == s_pQ1InputIcons)
        rBindings.SetIconSource(nullptr);
    delete s_pQ1InputIcons;
    s_pQ1InputIcons = a_bStart ? new oSQ1InputIcons() : nullptr;
    if (s_pQ1InputIcons)
    {
        // The model source is set before the tracker becomes the icon source, so pad lookups can
        // follow the active model from the first request.
        s_pQ1InputIcons->SetCurrentModelSource(&oGetCurrentInputDeviceModel);
        rBindings.SetIconSource(s_pQ1InputIcons);
    }
}

/*
 * Holds an item's id, flag bits, texts and attached records, and renders them for display. Reset
 * and the destructor both empty the record list through DeleteUserData and differ only in whether
 * each record hears of it first. Formatting and sorting both take their text from GetDisplayName,
 * so they agree on label or name.
 */
#include "Common/Reflection/oIMetaItem.h"

#include "Common/Reflection/oIMetaItemUserData.h"
#include "Common/Reflection/oMetaAlloc.h"

oIMetaItem::oIMetaItem(bool a_bUiVisible, bool a_bScriptExposed, std::uint32_t a_uId)
    : m_uId(a_uId)
    , m_uFlags((a_bUiVisible ? oMetaFlagBit(oEMetaItemFlag::UiVisible) : 0u) |
               (a_bScriptExposed ? oMetaFlagBit(oEMetaItemFlag::ScriptExposed) : 0u))
{
}

oIMetaItem::~oIMetaItem()
{
    DeleteUserData(false);
}

void oIMetaItem::Reset()
{
    m_sName.Reset();
    m_sLabel.Reset();
    DeleteUserData(true);
}

void oIMetaItem::SetName(const oSStringRef& a_rName)
{
    m_sName.Assign(a_rName);
}

void oIMetaItem::SetLabel(const oSStringRef& a_rLabel)
{
    m_sLabel.Assign(a_rLabel);
}

const oCTString<char>& oIMetaItem::GetDisplayName() const
{
    // The text is never null, so its first character tells whether it is empty. The result refers
    // to a member and follows later changes to it.
    return m_sLabel.c_str()[0] != 0 ? m_sLabel : m_sName;
}

void oIMetaItem::Format(oCTString<char16_t>& a_rOut, const char* a_szPattern) const
{
    // With the default pattern, label "Speed" and id 12 give "Speed(12)". There is no escape: the
    // letters i, n, l and x cannot be output literally.
    for (const char* p = a_szPattern; *p; ++p)
    {
        switch (*p)
        {
        case 'i':
            a_rOut.AppendUInt(m_uId);
            break;
        case 'n':
            a_rOut.AppendWidened(m_sName);
            break;
        case 'l':
            a_rOut.AppendWidened(GetDisplayName());
            break;
        case 'x':
        {
            oCTString<char> sHex;
            sHex.AppendFormat("%08llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(this)));
            a_rOut.AppendWidened(sHex);
            break;
        }
        default:
            // Going through unsigned char stops sign extension: byte 0xE9 becomes 0x00E9, not
            // 0xFFE9.
            a_rOut.AppendChar(static_cast<char16_t>(static_cast<unsigned char>(*p)));
            break;
        }
    }
}

void oIMetaItem::AddUserData(oIMetaItemUserData* a_pUserData)
{
    m_vpUserData.Add(a_pUserData);
}

oIMetaItemUserData* oIMetaItem::FindUserData(std::uint32_t a_uKindId) const
{
    for (std::uint32_t i = 0; i < m_vpUserData.Count(); ++i)
        if (m_vpUserData[i]->m_uKindId == a_uKindId)
            return m_vpUserData[i];
    return nullptr;
}

bool oIMetaItem::DeleteFirstUserData(std::uint32_t a_uKindId)
{
    for (std::uint32_t i = 0; i < m_vpUserData.Count(); ++i)
    {
        if (m_vpUserData[i]->m_uKindId != a_uKindId)
            continue;
        // The slot holds the pointer needed for the delete, so it is removed afterwards. Returning
        // at once makes the shifted indices harmless.
        oMetaDelete(m_vpUserData[i]);
        m_vpUserData.RemoveAt(i);
        return true;
    }
    return false;
}

void oIMetaItem::DeleteUserData(bool a_bCallResetHooks)
{
    for (std::uint32_t i = 0; i < m_vpUserData.Count(); ++i)
    {
        if (a_bCallResetHooks)
            m_vpUserData[i]->OnReset();
        oMetaDelete(m_vpUserData[i]);
    }
    // Drops the dangling pointers, so destruction after a Reset deletes nothing twice.
    m_vpUserData.Clear();
}

int oCompareMetaItemsByDisplayName(const oIMetaItem* a_pA, const oIMetaItem* a_pB)
{
    const unsigned char* pA = reinterpret_cast<const unsigned char*>(a_pA->GetDisplayNameText());
    const unsigned char* pB = reinterpret_cast<const unsigned char*>(a_pB->GetDisplayNameText());
    // Stops at the first difference or the common end. "Box" against "Boxes" compares 0 with 'e'
    // and gives -1.
    while (*pA && *pA == *pB)
    {
        ++pA;
        ++pB;
    }
    if (*pA == *pB)
        return 0;
    return *pA < *pB ? -1 : 1;
}

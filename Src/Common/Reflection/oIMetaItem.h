#pragma once

#include "Kernel/Text/oCTString.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oSStringRef.h"
#include "Common/Reflection/oEMetaItemFlag.h"
#include "Common/Reflection/oEMetaItemKind.h"

#include <cstdint>

class oIMetaItemUserData;

// Root of everything the reflection system describes: meta types and
// classes, members, call arguments and enum values. Object files store the
// identifiers and the names, so both are part of the data formats.
//
// Invariants: name and label are never null (the shared empty text at
// least); user-data records are owned by exactly one item.
class oIMetaItem
{
public:
    // The two bools set the UiVisible and ScriptExposed flags; every other
    // flag starts clear.
    oIMetaItem(bool a_bUiVisible, bool a_bScriptExposed, std::uint32_t a_uId);
    oIMetaItem(const oIMetaItem&) = delete;
    oIMetaItem& operator=(const oIMetaItem&) = delete;

    // Deletes every user-data record without its reset hook.
    virtual ~oIMetaItem();
    // Back to the freshly built text state: name and label empty, every
    // user-data record given its reset hook then deleted. Id and flags stay.
    virtual void Reset();
    virtual oEMetaItemKind GetKind() const = 0;
    // String assignment: a shared text (a literal) is kept by pointer, any
    // other text is copied.
    virtual void SetName(const oSStringRef& a_rName);
    virtual void SetLabel(const oSStringRef& a_rLabel);

    const oCTString<char>& GetName() const { return m_sName; }
    const oCTString<char>& GetLabel() const { return m_sLabel; }
    const char* GetNameText() const { return m_sName.c_str(); }
    const char* GetLabelText() const { return m_sLabel.c_str(); }
    // The label when it is not empty, else the name.
    const oCTString<char>& GetDisplayName() const;
    const char* GetDisplayNameText() const { return GetDisplayName().c_str(); }

    std::uint32_t GetId() const { return m_uId; }
    void SetId(std::uint32_t a_uId) { m_uId = a_uId; }
    std::uint32_t GetFlags() const { return m_uFlags; }
    bool HasFlag(oEMetaItemFlag a_eFlag) const { return (m_uFlags & oMetaFlagBit(a_eFlag)) != 0; }
    // Sets or clears exactly the bit of a_eFlag.
    void SetFlag(oEMetaItemFlag a_eFlag, bool a_bSet)
    {
        if (a_bSet)
            m_uFlags |= oMetaFlagBit(a_eFlag);
        else
            m_uFlags &= ~oMetaFlagBit(a_eFlag);
    }

    // Appends to a_rOut, for each character of a_szPattern: 'i' the id,
    // 'n' the name, 'l' the display name, 'x' the item's address in
    // hexadecimal (at least eight digits); any other character is copied.
    void Format(oCTString<char16_t>& a_rOut, const char* a_szPattern = "l(i)") const;

    // The item takes ownership of the record (appended at the end).
    void AddUserData(oIMetaItemUserData* a_pUserData);
    // The first record of this item whose kind id matches, or null.
    oIMetaItemUserData* FindUserData(std::uint32_t a_uKindId) const;
    std::uint32_t GetUserDataCount() const { return m_vpUserData.Count(); }
    oIMetaItemUserData* GetUserData(std::uint32_t a_uIndex) const { return m_vpUserData[a_uIndex]; }
    // Deletes the first record of the kind (without its reset hook) and
    // closes the gap, keeping the others in order; false when there is none.
    bool DeleteFirstUserData(std::uint32_t a_uKindId);

protected:
    void DeleteUserData(bool a_bCallResetHooks);

    oCTString<char> m_sName;
    oCTString<char> m_sLabel;
    std::uint32_t m_uId;
    std::uint32_t m_uFlags;
    oCTVector<oIMetaItemUserData*> m_vpUserData;
};

// Orders items by display name, compared byte by byte as unsigned characters;
// answers -1, 0 or 1. Lists of classes and members shown to a person are
// sorted with it.
int oCompareMetaItemsByDisplayName(const oIMetaItem* a_pA, const oIMetaItem* a_pB);

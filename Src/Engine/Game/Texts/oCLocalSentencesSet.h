#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Game/Texts/oCLocalText.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

class oISerializer;
class oCLocalSentencesSet;

// One sentence of a set: its cached index and its identifier. Stored as the
// word 1 (read and ignored), the 32-bit index and the identifier.
class oCLocalSentencesSetItem
{
    oMETA_CLASS_DECLARE(oCLocalSentencesSetItem);

public:
    static constexpr std::uint32_t ClassId = 877;
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer);

    // The set that holds the item; set by the set when it adds or copies
    // items (a stored item has none until then).
    oCLocalSentencesSet* m_pOwner = nullptr;
    std::int32_t m_iIndex = -1;
    oCString m_sId;
};
oCONTAINER_ELEMENT(oCLocalSentencesSetItem, oTSelfElement<oCLocalSentencesSetItem>());

// Several sentences of one text table, chosen together (a random line among
// several of the same kind). Lookups follow the placeholder rules of
// oCLocalSentence: an unknown item or index, or an unresolved table, answer
// texts in angle brackets. Main thread only.
class oCLocalSentencesSet
{
    oMETA_CLASS_DECLARE(oCLocalSentencesSet);

public:
    static constexpr std::uint32_t ClassId = 876;
    static constexpr std::uint32_t Version = 1;
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCLocalSentencesSet() = default;
    // Copies the reference (holding the same table) and every item.
    oCLocalSentencesSet(const oCLocalSentencesSet& a_rOther);
    oCLocalSentencesSet& operator=(const oCLocalSentencesSet& a_rOther);

    // Appends an item for the identifier (index -1 until UpdateIndices).
    void AddItem(oSStringRef a_Id);
    std::uint32_t GetItemCount() const { return m_vItems.Count(); }
    const oCLocalSentencesSetItem& GetItem(std::uint32_t a_uItem) const { return m_vItems[a_uItem]; }

    // Text, raw text and identifier of item i; an item past the end answers
    // "<no item, invalid item index>".
    oSStringRef GetText(std::uint32_t a_uItem) const;
    oSStringRef GetRaw(std::uint32_t a_uItem) const;
    oSStringRef GetId(std::uint32_t a_uItem) const;
    // The text of an item drawn with the sets' own generator (RandomItem);
    // "<no item, invalid item index>" for a set without items.
    oSStringRef GetRandomText() const;
    // Resolves the table (unless the reference is empty) and gives every
    // item the index of its identifier (-1 when not found).
    void UpdateIndices();

    // Word 1, the reference, the items as a vector.
    bool Serialize(oISerializer& a_rSerializer);

    // The next item index of the process-wide generator the sets share: the
    // seed (1 at start) becomes seed x 214013 + 2531011, the value is
    // (seed >> 16) & 0x7FFF, the item the value modulo a_uCount. 0 for a
    // count of 0 (the seed then does not move).
    static std::uint32_t RandomItem(std::uint32_t a_uCount);
    static void SetRandomSeed(std::uint32_t a_uSeed);

    oCTResourceRef<oCLocalText> m_oText;
    oCTVector<oCLocalSentencesSetItem> m_vItems;

private:
    // The item's sentence through one of the table's columns, with the
    // fallback texts for a missing item, an unknown index and an unloaded table.
    oSStringRef ItemColumn(std::uint32_t a_uItem, oSStringRef (oCLocalText::*a_pfnColumn)(std::uint32_t) const) const;
    void AdoptItems();
};

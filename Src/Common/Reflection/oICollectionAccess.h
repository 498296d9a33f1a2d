#pragma once

#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oIAccess.h"

#include <cstdint>

class oCVariant;
class oIMetaProperty;
class oIMetaType;

// Access to the elements of a reflected collection (a vector or buffer) whose
// element type is known only through reflection. The collection is passed
// as a variant whose type is the collection's meta class and whose value is
// the collection; the access reads it in place and never resizes it.
//
// Found on the collection's meta class: FindAdapter with this interface's
// meta class, the class's default aspect and the bases searched.
class oICollectionAccess : public oIAccess
{
    oMETA_CLASS_DECLARE(oICollectionAccess);

public:
    // Optional callbacks: the two hooks take three words and answer one; the
    // label callback writes an item's label.
    using oFnHook = std::uintptr_t (*)(std::uintptr_t a_uA, std::uintptr_t a_uB, std::uintptr_t a_uC);
    using oFnItemLabel = void (*)(const oCVariant& a_rCollection, std::uint32_t a_uIndex, oCTString<char>& a_rOut);

    // Every hook and reserved word cleared.
    oICollectionAccess();
    oMETA_CLASS_VIRTUALS()

    // The element count (the collection's first word).
    virtual std::uint32_t GetCount(const oCVariant& a_rCollection) = 0;
    // The meta type of the elements.
    virtual oIMetaType* GetElementMetaType() = 0;
    // The "Objects" property of the collection's buffer meta class, which
    // reaches elements with a bounds test; null here, and null before the
    // start-up step that creates it.
    virtual oIMetaProperty* GetElementProperty(const oCVariant& a_rCollection);
    // a_rOut (released first) refers to element a_uIndex in place, not
    // owned; returns the element meta type. The index is not checked: keep
    // it below GetCount. The reference dies when the storage moves.
    virtual oIMetaType* GetElement(const oCVariant& a_rCollection, std::uint32_t a_uIndex, oCVariant& a_rOut) = 0;
    // The label callback's text when set, else "Item % 2d" of the index;
    // replaces what a_rOut held.
    virtual void GetItemLabel(const oCVariant& a_rCollection, std::uint32_t a_uIndex, oCTString<char>& a_rOut);
    // The hook's answer, or 0 without hook.
    virtual std::uintptr_t CallFirstHook(std::uintptr_t a_uA, std::uintptr_t a_uB, std::uintptr_t a_uC);
    virtual std::uintptr_t CallSecondHook(std::uintptr_t a_uA, std::uintptr_t a_uB, std::uintptr_t a_uC);

    // Fourteen words: reserved ones that nothing reads, the first hook
    // (tenth), the label callback (thirteenth) and the second hook
    // (fourteenth). Nothing in the engine sets them yet.
    std::uintptr_t m_auReserved[9];
    oFnHook m_pfnFirstHook;
    std::uintptr_t m_auReservedAfterFirstHook[2];
    oFnItemLabel m_pfnItemLabel;
    oFnHook m_pfnSecondHook;
};

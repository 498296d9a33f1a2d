#pragma once

#include "Common/Reflection/oCMetaClass.h"

// Base of the map, node-list and tiny-node-list meta classes: a meta class
// with two work strings in which their names and labels are generated, and,
// for maps, the key and value meta types (not owned). No type of the engine
// has such a collection yet; the naming rules are fixed so they can be added.
class oICollectionMetaClass : public oCMetaClass
{
public:
    oICollectionMetaClass() = default;

    // The meta class reset, then the work strings emptied.
    void Reset() override;

    oCTString<char> m_sGeneratedName;
    oCTString<char> m_sGeneratedLabel;
    oIMetaType* m_pKeyMetaType = nullptr;
    oIMetaType* m_pValueMetaType = nullptr;
};

// Class ids of the collection families.
inline constexpr std::uint32_t oMapMetaClassId = 17615400;
inline constexpr std::uint32_t oNodeListMetaClassId = 17615401;
inline constexpr std::uint32_t oTinyNodeListMetaClassId = 17615497;

// "oCTMap<" key name ", " value name ">", labelled "Map of " key label " to "
// value label (labels fall back to names); id 17615400; based on the
// collection base.
void oSetupMapMetaClass(oICollectionMetaClass* a_pClass, oIMetaType* a_pKey, oIMetaType* a_pValue);
// "oCTNodeList<>", "Node list"; id 17615401; based on the collection base.
void oSetupNodeListMetaClass(oICollectionMetaClass* a_pClass);
// "oCTTinyNodeList<" element name ", " a_iCount ">", labelled "Tiny node
// list of " element label; id 17615497; size and alignment 4; no base.
void oSetupTinyNodeListMetaClass(oICollectionMetaClass* a_pClass, oIMetaType* a_pElement, std::int32_t a_iCount);

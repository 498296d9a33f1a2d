#pragma once

#include "Common/Files/oCTMapStorage.h"
#include "Common/Files/oISerializable.h"

// The view state an editor keeps beside the data it edits for a tree view:
// two maps from item name to open/closed. The engine only stores it, so
// that files holding it load and save without loss.
//
// Class version 1.1. A version 1.0 memo held one map from item number to
// state, which is read and dropped: such a memo reads as two empty maps.
class oCEditorMemoTreeViewStatus : public oISerializable
{
    oMETA_CLASS_DECLARE(oCEditorMemoTreeViewStatus);

public:
    static constexpr std::uint32_t ClassId = 0x3656CD9;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    oCTMapStorage<oCTString<char>, bool> m_oFirst;
    oCTMapStorage<oCTString<char>, bool> m_oSecond;
};

#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oCMetaClass;

// One tab of a dock layout: the kind of its window (empty: a window found by
// name), the window's name and the state the window saved (the text of an
// object file; empty when it saved none). Stored without keys; files of
// class version 1.0 have no state.
class oCUiDockLayoutTab : public oISerializable
{
    oMETA_CLASS_DECLARE(oCUiDockLayoutTab);

public:
    static constexpr uint32_t kuClassId = 0x05ADB961;
    static constexpr uint32_t kuVersionMinor = 1;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    oCString m_sKindName;
    oCString m_sWindowName;
    oCString m_sState;
};

#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Engine/UiToolkit/oCUiDockLayoutDock.h"

#include <cstdint>

// The record of an arrangement of docks and tabs: the docks in order.
// Stored without keys.
class oCUiDockLayout : public oISerializable
{
    oMETA_CLASS_DECLARE(oCUiDockLayout);

public:
    static constexpr uint32_t kuClassId = 0x05ADB963;

    oMETA_CLASS_VIRTUALS()

    bool Serialize(oISerializer& a_rSerializer) override;

    oCTVector<oCUiDockLayoutDock> m_vDocks;
};

oCONTAINER_EMBEDDED_OBJECT(oCUiDockLayoutDock);

#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Math/oCIntRect.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/UiToolkit/oCUiDockLayoutTab.h"

#include <cstdint>

// One dock of a dock layout: its window name, whether it floats and where
// its render window stands (zero when docked), and its tabs in order.
// Stored without keys.
class oCUiDockLayoutDock : public oISerializable
{
    oMETA_CLASS_DECLARE(oCUiDockLayoutDock);

public:
    static constexpr uint32_t kuClassId = 0x05ADB962;

    oMETA_CLASS_VIRTUALS()

    bool Serialize(oISerializer& a_rSerializer) override;

    oCString m_sName;
    bool m_bFloating = false;
    oCIntRect m_oRect;
    oCTVector<oCUiDockLayoutTab> m_vTabs;
};

oCONTAINER_EMBEDDED_OBJECT(oCUiDockLayoutTab);

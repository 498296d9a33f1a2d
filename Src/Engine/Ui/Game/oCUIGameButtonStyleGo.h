#pragma once

#include "Engine/Ui/Game/oC2dUiGameObjects.h"
#include "Engine/Ui/Game/oCUIGameButtonStyle.h"

// The game object of a level that lists its game-button style under its own
// name while it is registered.
class oCUIGameButtonStyleGo : public oIUIStyleGo
{
    oMETA_CLASS_DECLARE(oCUIGameButtonStyleGo);

public:
    static constexpr std::uint32_t ClassId = 0x0F447D0A;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCUIGameButtonStyleGo() : oIUIStyleGo(&m_oStyle) {}
    bool Serialize(oISerializer& a_rSerializer) override;

    oCUIGameButtonStyle m_oStyle;
};

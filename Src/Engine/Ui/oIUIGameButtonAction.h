#pragma once

#include "Common/Files/oISerializable.h"

#include <cstdint>

class oCUIGameButton;

// What a game button does when it enters a state (its trigger state,
// Active by default): styles own their actions and the buttons they dress
// share them. Stored: the trigger state, then what the kind adds.
class oIUIGameButtonAction : public oISerializable
{
    oMETA_CLASS_DECLARE(oIUIGameButtonAction);

public:
    static constexpr std::uint32_t ClassId = 0x12C33FE5;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    // Takes (gives back) what the action needs to run. Nothing here.
    virtual void Load() {}
    virtual void Unload() {}
    virtual void Execute(oCUIGameButton& a_rButton) = 0;

    std::uint32_t m_uTriggerState = 3;
};

#pragma once

#include "Engine/Audio/oCFModDataDrivenEvent.h"
#include "Engine/Ui/oIUIGameButtonAction.h"

// Plays an FMOD event once when its button enters the trigger state: a 2D
// event that is loaded starts in a holder of the bank set's button pool
// (with the event's parameter values); a 3D event is not played.
//
// Stored: the trigger state, then the event.
class oCUIGameButtonFModEventAction : public oIUIGameButtonAction
{
    oMETA_CLASS_DECLARE(oCUIGameButtonFModEventAction);

public:
    static constexpr std::uint32_t ClassId = 0x12C36D6A;
    static constexpr std::uint32_t Version = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void Load() override { m_oEvent.Load(); }
    void Unload() override { m_oEvent.Unload(); }
    void Execute(oCUIGameButton& a_rButton) override;

    oCFModDataDrivenEvent m_oEvent;
};

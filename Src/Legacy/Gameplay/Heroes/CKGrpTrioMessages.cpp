#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"

#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"

#include <cstdio>

int CKGrpTrio::OnMessage(int a_iMessage, void* a_pParameter)
{
    if (KIsCallRecording())
    {
        char acText[40];
        std::snprintf(acText, sizeof(acText), "Trio.OnMessage(0x%04X)", unsigned(a_iMessage) & 0xFFFFu);
        KRecordCall(acText);
    }
    switch (a_iMessage & 0xFFFF)
    {
    case 0x4800: return SwitchLeader(0, false);
    case 0x4801: return SwitchLeader(1, false);
    case 0x48B7: return SwitchLeader(0, true);
    case 0x48B8: return SwitchLeader(1, true);
    // The leader's and the tracker's vehicle-motion operation (the hero's
    // 0x0B00) answers.
    case 0x0B00:
    case 0x0B01:
    {
        IKHook* pHero = (a_iMessage & 0xFF) == 0 ? GetLeader() : GetTracker();
        return pHero ? pHero->OnMessage(0x0B00, a_pParameter) : 2;
    }
    default: return 1;
    }
}

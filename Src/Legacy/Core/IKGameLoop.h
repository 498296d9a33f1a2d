#pragma once

#include "Legacy/Core/IKBaseClass.h"

class CTimeManager;
class CKTrcManager;
class CKTime;

// What the legacy core reaches of the game loop (12, 1), which stands above
// it with the modules it drives: the registry's game loop is one of these.
class IKGameLoop : public IKUpdatable
{
public:
    // The game manager the game file made (null when it is destroyed).
    virtual void SetGameManager(IKBaseClass* a_pGameManager) = 0;
    virtual IKBaseClass* GetGameManager() const = 0;
    // Presents a frame without advancing the game (while a queued call
    // waits, at the end of Stop, before a level change).
    virtual void RunIdleFrameStep() = 0;
    // The game manager's hold request: the next frame step stops the game
    // and blanks the display when it comes within a second of a_fRealTime.
    virtual void RequestHold(float a_fRealTime) = 0;
    virtual CTimeManager* GetTimeManager() const = 0;
    virtual CKTrcManager* GetTrcManager() const = 0;
    // The time of the time manager, or null.
    virtual CKTime* GetTime() const = 0;
    // The scratch block of ScratchMemorySize bytes the loop keeps for the
    // whole game (the collision queries' edge records), or null.
    static constexpr unsigned ScratchMemorySize = 16 * 1024;
    virtual void* GetScratchMemory() const { return nullptr; }
};

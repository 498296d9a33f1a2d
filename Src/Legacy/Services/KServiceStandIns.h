#pragma once

#include "Legacy/Services/IKService.h"

// The legacy service 4 in its least form: a recording stand-in that fills
// its registry field while it lives (the life service, 1, is CKServiceLife,
// the collision service, 2, CKSrvCollision, the camera service, 3,
// CKSrvCamera, the event service, 5, CKSrvEvent).

// (1, 4).
class CKSrvCinematic : public KTRecordingService<4>
{
public:
    // Operation 23.
    void Op23(int a_iValue);
};

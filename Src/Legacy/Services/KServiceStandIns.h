#pragma once

#include "Legacy/Services/IKService.h"

#include <cstdint>
#include <set>

// The legacy services 4 and 5 in their least form: recording stand-ins that
// fill their registry fields while they live (the life service, 1, is
// CKServiceLife, the collision service, 2, CKSrvCollision, the camera
// service, 3, CKSrvCamera).

// (1, 4).
class CKSrvCinematic : public KTRecordingService<4>
{
public:
    // Operation 23.
    void Op23(int a_iValue);
};

// (1, 5): event bits and the count of changes.
class CKSrvEvent : public KTRecordingService<5>
{
public:
    static constexpr int HighestEvent = 0xFFF7;

    // Sets event bit n (n not above 0xFFF7) and counts the change.
    void SetEvent(int a_iEvent);
    bool IsSet(int a_iEvent) const { return m_oSet.count(a_iEvent) != 0; }
    int GetChangeCount() const { return m_iChanges; }

private:
    std::set<int> m_oSet;
    int m_iChanges = 0;
};

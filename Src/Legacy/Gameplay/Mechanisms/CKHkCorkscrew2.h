#pragma once

#include "Legacy/Cinematics/CKStateTable.h"
#include "Legacy/Gameplay/Mechanisms/CKHkCorkscrew.h"

#include <cstdint>

// The corkscrew with exits (2, 207; class words 13250, 3458, 2, 12): its
// part rises, sinks and turns as the corkscrew's, and four states decide
// where the heroes go: 0 waiting (enabled, at the bottom, the leader coming
// within the detect radius arms it: 0x4801 and 0x4802 to the heroes), 1
// riding (the leader within the ride radius of the part stays aboard until
// the target is the full height, then the heroes are sent to the top
// marker; a leader who leaves is sent to the bottom one, with 0x4805), 2
// and 3 leaving at the bottom or the top (once the companion is within the
// arrival radius of that marker, 0x4800, and back to waiting). A state
// whose marker is none sends nobody and goes back to waiting.
//
// Level record after the hook's (56 bytes): ground, sound list
// (references), bottom and top marker indices (s32; negative or outside
// the marker table: none), two kept words, full height, step, least rise
// speed, sinking speed, turn per unit, detect, ride and arrival radii, rise
// gain. Enabled = enabled at start after the load. Save (kind 0) writes the
// same (the markers as their indices, -1 for none). Save state (kind 4):
// one byte, the enabled bit.
class CKHkCorkscrew2 : public KScrewMeca
{
public:
    static constexpr int ClassId = 207;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 56;
    enum : std::uint8_t
    {
        StateWaiting = 0,
        StateRiding = 1,
        StateLeavingBottom = 2,
        StateLeavingTop = 3,
    };

    CKHkCorkscrew2();

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    // No states, no table.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    // 0x0996 to 0x0998 in states 0 and 1, 0x0999 to 0x099B in state 0: 0;
    // every other message (and those in other states) 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 0: registers the screw and declares its sound list; kind 4:
    // registers it. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    void Update(IKTime* a_pTime) override;
    // One frame of a_fDt seconds (what Update runs): the height, then one
    // step of the states.
    void Step(float a_fDt);

    // The table of the four states (its handlers below), state 0 entered.
    void BuildStates();
    // The state handlers: phase 0 answers the state to go to; entering and
    // leaving do nothing.
    int OnWaiting(int a_iPhase, int a_iArgument);
    int OnRiding(int a_iPhase, int a_iArgument);
    int OnLeavingBottom(int a_iPhase, int a_iArgument);
    int OnLeavingTop(int a_iPhase, int a_iArgument);
    std::uint8_t GetState() const { return m_oStates.m_uCurrent; }

    const CSMarker* m_pMarkerBottom = nullptr;
    const CSMarker* m_pMarkerTop = nullptr;
    CKStateTable m_oStates;
    float m_fRideRadius = 0.0f;
    float m_fArrivalRadius = 0.0f;
    std::uint16_t m_u16EventA = 0xFFFF;
    std::uint16_t m_u16EventB = 0xFFFF;

private:
    // Sends the heroes to the marker of a leaving state: that state, or
    // waiting when the marker is none.
    int SendTo(const CSMarker* a_pMarker, int a_iState);
    int Leaving(int a_iPhase, const CSMarker* a_pMarker, int a_iState);
};

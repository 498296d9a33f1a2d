#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Legacy/Core/IKBaseClass.h"

#include <cstdint>

class CKCinematicScene;

// What a cinematic scene is made of (8, 32; class words 2056 and 12): the
// blocs that do one thing each and the logical doors that combine their
// ends. An element knows its scene, two runs of the scene's link table (the
// elements it starts and those it stops when it ends) and its flags; while
// it runs it is linked into the scene's running list through m_pNextElement.
//
// The two runs are contiguous in the link table: the output run from
// m_u16FirstOutput, the stop run from m_u16FirstStop, m_u16LinkCount entries
// together (NoLink: that run is empty). Runs that reach past the link table
// fail the scene's Prepare, so the runs are always inside the table when the
// scene plays.
class IKCinematicElement : public IKSerializable
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(8, 32);
    static constexpr std::uint16_t NoLink = 0xFFFF;
    // Element flags.
    static constexpr std::uint32_t FlagRunning = 0x1;
    static constexpr std::uint32_t FlagUpdates = 0x2;
    static constexpr std::uint32_t FlagDone = 0x4;
    static constexpr std::uint32_t FlagEndsScene = 0x8;
    static constexpr std::uint32_t FlagTriggersLinks = 0x40;
    static constexpr std::uint32_t FlagPlaysOnce = 0x80;
    // Sound blocs: loop; teleport bloc: snap to the ground.
    static constexpr std::uint32_t FlagKindOption = 0x800;
    // Messages of family 5.
    static constexpr int MessageStart = 0x500;
    static constexpr int MessageStop = 0x501;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Leaves the scene's running list and stops being its resume point (the
    // level's release clears every object before any is freed).
    void Clear() override;
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    // 0x500: Preload then Start; 0x501: Stop. 0 for these, 1 for others.
    int OnMessage(int a_iMessage, void* a_pParameter) override;

    // Called just before Start by the start message and by start doors.
    virtual void Preload() {}
    // A bloc starts; for a door, one input arrives.
    virtual void Start() = 0;
    // The normal end of a bloc, the firing of a door.
    virtual void End() = 0;
    // Each frame while the element runs and has FlagUpdates.
    virtual void Update(IKTime* a_pTime) = 0;
    // A forced end.
    virtual void Stop() = 0;
    // Called on every running element when its scene stops.
    virtual void Rewind() = 0;

    // The first index and the length of the output run and of the stop run
    // (length 0 when the run is empty).
    void GetOutputRun(std::uint32_t& a_ruFirst, std::uint32_t& a_ruCount) const;
    void GetStopRun(std::uint32_t& a_ruFirst, std::uint32_t& a_ruCount) const;
    // One past the last link-table index the runs use (0 without runs).
    std::uint32_t GetRunsEnd() const;

    bool HasFlag(std::uint32_t a_uFlag) const { return (m_u32Flags & a_uFlag) != 0; }
    // The running list's steps of the element's own Start: when it is done
    // and plays once, false (the caller ends it at once); otherwise it is
    // pushed at the head of its scene's running list and marked running.
    bool JoinRunningList();
    // The links an ending element fires when FlagTriggersLinks is set:
    // Start (without Preload) on each element of the output run, then Stop
    // on each element of the stop run, in table order, skipping elements
    // that are themselves finishing; then the element leaves the running
    // list, running cleared and done set. Two bounds, which a level file's
    // links (any loop) need: the links fire at most once per link pass of
    // the scene (an element ended again in the same outside call only
    // leaves the list) and not beyond the scene's depth bound, so a stop
    // costs at most linear work in the blocs and links. A link whose start
    // or stop destroys the scene ends the firing (the element is left done,
    // touching nothing of the scene). One that destroys this element ends it
    // too, and the answer is false: the caller then touches nothing of the
    // element (another may have been built in its storage).
    [[nodiscard]] bool FinishElement();

    IKCinematicElement* m_pNextElement = nullptr;
    std::uint16_t m_u16FirstOutput = NoLink;
    std::uint16_t m_u16FirstStop = NoLink;
    std::uint16_t m_u16LinkCount = 0;
    std::uint32_t m_u32Flags = 0;
    IKBaseClass* m_pSecondObject = nullptr;
    CKCinematicScene* m_pScene = nullptr;
    // Runtime: set while the element starts and stops its links.
    bool m_bFinishing = false;
    // Runtime: the scene's link pass in which the element last fired its
    // links (0: none).
    std::uint32_t m_uFiredPass = 0;
    // The element's place in its scene's running list: it ends each time the
    // element leaves the list (and with the element), so that a walk of the
    // list held from before passes over an element stopped meanwhile, also
    // one pushed back or built anew in its storage.
    oCLifeAnchor m_oRunningPlace;
    // Ends with the element: tells an element apart from another built in
    // its storage later.
    oCLifeAnchor m_oLife;
};

// The frame step of a legacy time (0 for another kind of time or none) and
// its clock time.
float KCinematicFrameStep(IKTime* a_pTime);
float KCinematicClockTime(IKTime* a_pTime);

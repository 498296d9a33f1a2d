#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/Framework/IKHookLife.h"

#include <cstdint>

class IKTime;

// The base of every mechanism of the levels (category 2, class 54; class
// words 3458, 2 and 12; abstract): crates, corkscrews, spitters, doors,
// lifts, machine guns. Its data is the hook's; it adds the operations its
// life (CKHkMecaLife) drives it through, those the mechanism group switches
// it on and off with when its sector comes and goes, and those of the
// selection: a selectable mechanism answers the select messages 0x090D to
// 0x091B (icon 0 to 14) and the release 0x090A by taking or giving back the
// mechanism group's marker.
//
// Level record: the hook's; each subclass appends its own fields. Save
// writes nothing of the hook part: a subclass writes its own fields only.
class IKHkMeca : public IKHook
{
public:
    static constexpr int ClassId = 54;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int MessageRelease = 0x090A;
    static constexpr int MessageSelectFirst = 0x090D;
    static constexpr int MessageSelectLast = 0x091B;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHook::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // Family 0x09 only: the release and the fifteen selects answer 0
    // (whether or not they select); every other message 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 0 registers the hook with the saving manager. 1.
    int DeclareSave(int a_iKind) override;
    // Nothing. 1.
    int Save(IKFile* a_pFile, int a_iKind) override;
    // The hook record.
    int Load(IKFile* a_pFile, int a_iKind) override;

    // Driven by the life: Update only while the life's running bit is set.
    virtual void Update(IKTime* a_pTime) { (void)a_pTime; }
    virtual void OnStart() {}
    virtual void OnPause() {}
    virtual void OnResume() {}
    virtual void OnStop() {}
    virtual void OnRestart() {}
    // The mechanism group made this hook the selected one (an implementation
    // moves the marker to itself), or is about to forget it.
    virtual void OnSelected() {}
    virtual void OnDeselected() {}
    virtual bool IsSelectable() { return false; }
    virtual bool CanBeSelectedNow() { return true; }
    // The hook's sector became active or inactive (for a hook in no sector:
    // its life started or stopped).
    virtual void Activate() {}
    virtual void Deactivate() {}

    // The corkscrews' turn: with flag bit 3 the moving part (the first child
    // of the node) turns about the vertical axis by its height times
    // a_fTurnPerUnit radians, else back to no turn; its position is kept.
    void TurnWithHeight(float a_fTurnPerUnit);
};

// The one life of every mechanism (category 3, class 59; class words 3779,
// 3, 766, 1022 and 12). It forwards its cycle to its hook. Flag bits 2-9
// hold the hook's sector (254: no sector, activated when the life starts),
// bit 10 the running bit, without which Update does not reach the hook.
//
// Record (kind 0): the hook life's; the running bit is cleared on load.
// Save writes nothing.
class CKHkMecaLife : public IKHookLife
{
public:
    static constexpr int ClassId = 59;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint32_t FlagRunning = 0x400;
    static constexpr int SectorShift = 2;
    static constexpr std::uint32_t SectorMask = 0xFFu << SectorShift;
    static constexpr int NoSector = 254;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHookLife::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int GetGroupClassId() const override { return 11; }
    // Registers the life, then the hook declares the same kind. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Start() override;
    void Restart() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void Update(IKTime* a_pTime) override;

    int GetSector() const { return int((m_u32Flags & SectorMask) >> SectorShift); }
    bool IsRunning() const { return (m_u32Flags & FlagRunning) != 0; }
    // The running bit on (true) or off, and the hook's Activate or
    // Deactivate; what the sector messages do.
    void SetRunning(bool a_bOn);
    IKHkMeca* GetMeca() const;
};

// The distance between two points by their first two coordinates (the
// table square root); 0 when they coincide.
float PlanarDistance(const KV3d& a_rA, const KV3d& a_rB);

static_assert(IKHkMeca::ClassWord == 3458u && CKHkMecaLife::ClassWord == 3779u);

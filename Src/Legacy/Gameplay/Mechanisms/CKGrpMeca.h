#pragma once

#include "Legacy/Core/IKComponent.h"
#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Framework/IKGroup.h"
#include "Legacy/Gameplay/Framework/IKGroupLife.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <cstdint>

class CKSoundDictionaryID;
struct GfxFrame;
class CParticlesNodeFx;
class CSGBranch;
class CSGLeaf;
class IKHkMeca;
class IKTime;

// A game-specific part of the mechanism group (category 6; class words 70, 6
// and 12; abstract): the group forwards its life and its sector messages to
// its two components. All its operations do nothing by default.
class IKGrpMecaCpnt : public IKComponent
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, 1);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKComponent::IsKindOf(a_uClassWord);
    }
    // Kind 0 registers the component with the saving manager. 1.
    int DeclareSave(int a_iKind) override;

    // A query of the game's component (null there); nothing asks it here.
    virtual IKBaseClass* GetCpntObject() = 0;
    virtual void OnStart() {}
    virtual void OnPause() {}
    virtual void OnResume() {}
    virtual void OnStop() {}
    virtual void OnRestart() {}
    virtual void Update(IKTime* a_pTime) { (void)a_pTime; }
};

// The level's mechanism group (4, 11; class words 708, 382, 4 and 12): it
// owns the mechanism hooks, switches them with the level's sectors (0x1202
// and 0x1203), forwards its life to its two components, animates two spin
// nodes, and owns the selection marker: a node with a spinning icon branch
// and a scrolling texture shown on the selected mechanism, with a particle
// effect and the sounds 0 (select) and 1 (release) of its sound list.
//
// Level record (kind 0), after the group record: the component count (at
// most 2) and the components, the marker effect, 15 icon leaves, the marker
// branch and the marker node, two effects, two spin nodes, the spitter
// group, the sound list, six floats of texture scrolling (u speed, u wave
// frequency, u wave amplitude, the same for v) and three tuning floats of
// the light pillars. Save writes the same record with 2 components.
class CKGrpMeca : public IKGroup<IKHook>
{
public:
    static constexpr int ClassId = 11;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int CpntCount = 2;
    static constexpr int IconCount = 15;
    static constexpr int IconShift = 2;
    static constexpr std::uint32_t IconMask = 0xFu << IconShift;
    static constexpr int NoIcon = 15;
    static constexpr int SpitterGroupClassId = 76;
    static constexpr int LightGroupClassId = 77;
    static constexpr float FullTurn = 6.2831855f;

    CKGrpMeca() { m_u8Priority = 200; }
    ~CKGrpMeca() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGroup<IKHook>::IsKindOf(a_uClassWord);
    }
    // Empties both lists, destroys the marker's texture matrix, forgets the
    // components and the two effects.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    int GetParentClassId() const override { return 1; }
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the record above (0 when it is cut short, holds a reference of
    // another kind or a component count above 2). Other kinds read nothing.
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the marker node's geometries scroll their texture by the
    // marker's matrix; sound entries 0 and 1 are placed at the origin.
    int Prepare(int a_iKind) override;

    // The life's cycle (CKGrpMecaLife).
    void OnLifeStart();
    void OnLifeRestart();
    void OnLifeStop();
    void OnLifePause();
    void OnLifeResume();
    void UpdateGroup(IKTime* a_pTime);

    // Takes the marker for a mechanism with icon k (0-14); nothing while a
    // mechanism is selected.
    void SelectMeca(IKHkMeca* a_pMeca, int a_iIcon);
    // Gives the marker back (from any state).
    void ReleaseSelection();
    // Sector s activated (true) or deactivated: the group's and the spitter
    // group's hooks whose life's sector is s, then the components (second
    // first).
    void SwitchSector(int a_iSector, bool a_bActive);

    // An emission point (no direction) for effect 0 or 1.
    void EmitFx(const KV3d& a_rPosition, int a_iIndex);
    GfxFrame* GetMarkerFrame() const;
    KV3d GetMarkerPosition() const;
    KV3d GetMarkerBranchPosition() const;
    void SetMarkerBranchPosition(const KV3d& a_rPosition);
    // The icon of the current selection, 15 for none.
    int GetSelectedIcon() const { return int((m_u32MarkerFlags & IconMask) >> IconShift); }

    IKGrpMecaCpnt* m_apCpnt[CpntCount] = {};
    CSGLeaf* m_apMarkerIcon[IconCount] = {};
    CSGBranch* m_pMarkerBranch = nullptr;
    CSGLeaf* m_pMarkerNode = nullptr;
    GfxMatrix* m_pMarkerUvMatrix = nullptr;
    float m_fUSpeed = 0.0f;
    float m_fUWaveFreq = 0.0f;
    float m_fUWaveAmp = 0.0f;
    float m_fVSpeed = 0.0f;
    float m_fVWaveFreq = 0.0f;
    float m_fVWaveAmp = 0.0f;
    CParticlesNodeFx* m_pMarkerFx = nullptr;
    IKHkMeca* m_pSelectedMeca = nullptr;
    CParticlesNodeFx* m_apFx[2] = {};
    CSGLeaf* m_apSpinNode[2] = {};
    float m_fSpinAngle = 0.0f;
    float m_afAux[3] = {};
    IKBaseGroup* m_pSpitterGroup = nullptr;
    CKSoundDictionaryID* m_pSounds = nullptr;
    std::uint32_t m_u32MarkerFlags = IconMask;

private:
    void DestroyUvMatrix();
    // The marker's effect on (started) or off.
    void SwitchMarkerFx(bool a_bOn);
};

// The mechanism group's life (5, 10; class words 645, 5, 766, 1022, 12): it
// forwards its cycle to the group. Record: the group life's. Save writes
// nothing.
class CKGrpMecaLife : public IKGroupLife
{
public:
    static constexpr int ClassId = 10;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGroupLife::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int GetGroupClassId() const override { return CKGrpMeca::ClassId; }
    // Registers the life, then the group declares the same kind. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the group life's record, whose group must be a mechanism
    // group.
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Start() override;
    void Restart() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void Update(IKTime* a_pTime) override;

    CKGrpMeca* GetMecaGroup() const;
};

static_assert(CKGrpMeca::ClassWord == 708u && CKGrpMecaLife::ClassWord == 645u && IKGrpMecaCpnt::ClassWord == 70u);

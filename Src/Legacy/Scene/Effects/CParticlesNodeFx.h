#pragma once

#include "Legacy/Graphics/Core/GfxValueTypes.h"
#include "Legacy/Scene/Effects/INodeFx.h"

#include <array>
#include <cstdint>
#include <vector>

struct GfxEmitter;
struct GfxExPathHeader;
struct GfxStdEmitter;

// A particle emitter node (11, 19; class word 1227): drives the library
// emitter on the atomic of the node's first geometry and the engine effects
// that stand for it in the remastered look. It emits from the node or from
// the emitter's point list (block 0x1000006), whose points can be taken
// every frame from the bones of the parent's skeleton. Gameplay switches it
// on and off, sets its colour and size and restarts it.
//
// Kinds: 0 plain, 1 and 2 with stored values, 3 a point set (one engine
// entity per point, placed at its point of the point list).
//
// Node flags: bit 0 keep the frame's time step; 6 start the engine effects
// from the node's modelling matrix; 7 active; 9 no visibility test before
// the start; 10 the points changed; 12 empty the point list every frame; 13
// points from the parent's bones; 14 those bones at random (else from the
// last one down).
//
// Record (every kind): the node record, point count (1), a byte, a word, the
// four excluded bones (1 each), the effect name, the emitter's parameter
// block (120 bytes, kept as read), a second text, a byte, the effect number
// (4), the kind (4) and its values (kind 1: 12 bytes; 2: 4; 3: 16 bytes, the
// point count (1) in place of the first, 16 bytes whose first word says
// whether directions are present, 64 points and 64 directions), then three
// optional blocks behind a flag byte each (16, 8 and 8 bytes). A kind-3
// point count above 64 or a name of 150 characters or more fails the load;
// a point count above the room of the emitter's point list fails Prepare.
class CParticlesNodeFx : public INodeFx
{
public:
    static constexpr int ClassId = 19;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint16_t FlagKeepTimeStep = 1u << 0;
    static constexpr std::uint16_t FlagStartLocal = 1u << 6;
    static constexpr std::uint16_t FlagActive = 1u << 7;
    static constexpr std::uint16_t FlagNoVisibilityTest = 1u << 9;
    static constexpr std::uint16_t FlagPointsChanged = 1u << 10;
    static constexpr std::uint16_t FlagClearPoints = 1u << 12;
    static constexpr std::uint16_t FlagPointsFromBones = 1u << 13;
    static constexpr std::uint16_t FlagRandomBones = 1u << 14;
    static constexpr int KindPointSet = 3;
    static constexpr int MaxLocalPoints = 64;
    static constexpr int ParameterBlockSize = 120;
    // Emitter data blocks by id.
    static constexpr std::int32_t BlockStandard = 1;
    static constexpr std::int32_t BlockTank = 6;
    static constexpr std::int32_t BlockPoints = 0x1000006;
    static constexpr std::int32_t BlockParameter = 0x1000007;
    static constexpr std::int32_t BlockSize = 0x1000008;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || INodeFx::IsKindOf(a_uClassWord);
    }
    // Forgets the emitter and the point list, releases the engine effects,
    // then the node's release.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The node's, then the emitter and its point list taken, the atomic's
    // sphere opened wide (unless bit 9), the emitter switched by bit 7. 0
    // also when the point count passes the point list's room.
    int Prepare(int a_iKind) override;
    void Traverse(void* a_pAccumulators, IKTime* a_pTime) override;

    // Kind 3: point i of the point list of the bound entity's index, carried
    // by the node's world matrix; otherwise (and for an entity that is not
    // bound or a point past the list) the node's world matrix.
    GfxMatrix GetFxTransform(const KFxEntity* a_pEntity) override;
    bool UsesEngineFx() const override { return true; }
    const char* GetFxName() const override { return m_acFxName; }
    std::uint32_t GetFxNumber() const override { return m_uFxNumber; }
    // Spawn what is missing (one entity, or one per point for kind 3) from
    // the node frame's modelling (local) or world matrix, then restart the
    // effects at once (local) or ask them to activate (world). Nothing once
    // failed.
    virtual void StartFxLocal();
    virtual void StartFxWorld();

    // On: the engine effects start and the emitter's active and emit bits
    // are set; off: the engine effects restart with mode 0 and only the emit
    // bit is cleared, so live particles finish their life. A node whose
    // engine part failed switches its emitter all the same.
    void SetActive(bool a_bOn);
    bool IsActive() const { return m_uFlags & FlagActive; }
    // The standard block's emitter size (its position spread).
    void SetEmitterSize(const GfxVector3& a_rSize);
    GfxVector3 GetEmitterSize() const;
    // Into the standard block and, with a particle tank, the tank's colour
    // and its material's (marked changed).
    void SetParticleColour(const GfxRGBA& a_rColour);
    GfxRGBA GetParticleColour() const;
    GfxStdEmitter* GetEmitterBlock() const;
    // The emitter's data block of that id, or null.
    void* GetEmitterData(std::int32_t a_iId) const;
    bool IsBoneExcluded(std::uint8_t a_uBone) const;
    void ClearPoints();
    // Adds an emission point (with its direction, or none) to the emitter's
    // point list; nothing once the list is full (at most MaxLocalPoints, and
    // no more than the emitter's block holds) or without a point list.
    void EmitAt(const GfxVector3& a_rPosition, const GfxVector3* a_pDirection);
    void MarkPointsChanged() { m_uFlags |= FlagPointsChanged; }
    bool IsRandomBones() const { return m_uFlags & FlagRandomBones; }
    // Node active: emitter active and emit bits set, else cleared; with a
    // point list the points are marked changed.
    void ApplyActiveToEmitter();
    // Inactive and no live particle left: the emitter's active bit goes.
    void StopWhenEmpty();

    GfxEmitter* GetEmitter() const { return m_pEmitter; }
    GfxExPathHeader* GetPointList() const { return m_pPointList; }
    std::int32_t GetKind() const { return m_iKind; }
    std::uint8_t GetPointCount() const { return m_uPointCount; }
    float GetFrameStep() const { return m_fFrameStep; }
    // The time step the emitter keeps while node flag bit 0 is clear.
    void SetFrameStep(float a_fStep) { m_fFrameStep = a_fStep; }
    const std::vector<GfxVector3>& GetLocalPoints() const { return m_vLocalPoints; }
    const std::vector<GfxVector3>& GetLocalDirections() const { return m_vLocalDirections; }
    const char* GetSecondText() const { return m_acSecondText; }

    // Non-zero: cinematics leave the effect alone (neither start nor stop it).
    std::uint8_t m_uDetached = 0;
    std::array<std::uint8_t, 4> m_auExcludedBones{};
    std::uint8_t m_uStoredByte = 0;
    std::uint32_t m_uStoredWord = 0;
    std::array<std::uint8_t, ParameterBlockSize> m_auParameters{};
    std::uint8_t m_uSecondByte = 0;
    std::array<std::uint32_t, 3> m_auKindValues{};
    std::array<std::uint8_t, 16> m_auPointSetHead{};
    std::array<std::uint8_t, 16> m_auPointSetWords{};
    std::uint32_t m_uDirectionsPresent = 0;
    bool m_bBlock12 = false;
    std::array<std::uint8_t, 16> m_auBlock12{};
    bool m_bBlock13 = false;
    std::array<std::uint32_t, 2> m_auBlock13{};
    bool m_bBlock14 = false;
    std::array<std::uint8_t, 8> m_auBlock14{};
    GfxVector3 m_av3Zeroed[2]{};

private:
    void StartFx(bool a_bLocal);
    // Writes the point list's positions from the parent's bones.
    void TakePointsFromBones();
    // Point count 0 and the points marked changed, with a point list and bit 12.
    void ClearPointsWhenAsked();
    // The points the point list has room for.
    std::int32_t PointRoom() const;

    GfxEmitter* m_pEmitter = nullptr;
    GfxExPathHeader* m_pPointList = nullptr;
    std::uint8_t m_uPointCount = 0;
    float m_fFrameStep = 0.0f;
    char m_acFxName[FxNameCapacity] = {};
    std::uint32_t m_uFxNumber = 0;
    char m_acSecondText[FxNameCapacity] = {};
    std::int32_t m_iKind = 0;
    std::vector<GfxVector3> m_vLocalPoints;
    std::vector<GfxVector3> m_vLocalDirections;
};

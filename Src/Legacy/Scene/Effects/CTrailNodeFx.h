#pragma once

#include "Legacy/Graphics/Core/GfxValueTypes.h"
#include "Legacy/Scene/Effects/INodeFx.h"

#include <cstdint>
#include <vector>

class CAnimatedNode;

// A ribbon trail (11, 27; class word 1739): strips laid between two points
// that move with the game (two bones of the parent's skeleton, or two points
// the owner hands in), each remembering where its points were over the last
// N frames and drawn as a ribbon through that history in the vertices of
// the node's first geometry. One engine entity per strip follows the
// strip's newest points for the remastered look. Its effect key is its own
// name with number 0.
//
// Strip j owns vertices j V to j V + V - 1: the first V / 2 follow edge A,
// the next V / 2 edge B. The history of strip j is 2 N points: N of edge A
// (0 the newest), then N of edge B, all in world space.
//
// Node flags: bit 6 the owner gives the strips' end points in world space;
// clear: they are the translations of the strips' two bones of the parent's
// skeleton, taken to world space through the parent's frame.
//
// Level record (kind 0; other kinds: the node record alone): the node
// record, a word, N (4), V (4), the strip count S (4), per strip bone A (1),
// bone B (1) and colour (4), the effect name, an object reference and a
// byte. S or N above 255, or a name of 150 characters or more, fails the
// load; a strip bone past the skeleton of an animated parent fails Prepare.
class CTrailNodeFx : public INodeFx
{
public:
    static constexpr int ClassId = 27;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint16_t FlagOwnerPoints = 1u << 6;
    static constexpr std::uint8_t StripEmitting = 1u << 0;
    static constexpr std::uint8_t StripColourChanged = 1u << 1;
    static constexpr std::uint32_t MaxStrips = 255;
    static constexpr std::uint32_t MaxHistory = 255;

    struct SStrip
    {
        GfxVector3* m_pHistory = nullptr;
        std::uint8_t m_uBoneA = 0;
        std::uint8_t m_uBoneB = 0;
        GfxVector3 m_vPointA{};
        GfxVector3 m_vPointB{};
        std::uint8_t m_uFlags = 0;
        GfxRGBA m_oColour{255, 255, 255, 255};
        std::uint8_t m_uFade = 0;
    };

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || INodeFx::IsKindOf(a_uClassWord);
    }
    // The strips and their history go, then the node's release.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    // Kind 0: the record's fields after the node record. 1.
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The node's, the bones checked against an animated parent's skeleton,
    // then the history: every point at the origin.
    int Prepare(int a_iKind) override;
    // Nothing while hidden or while the legacy time does not run; else the
    // ribbon moves (and the geometry's visibility is tested when it did).
    // The children are not visited.
    void Traverse(void* a_pAccumulators, IKTime* a_pTime) override;

    bool UsesEngineFx() const override { return true; }
    const char* GetFxName() const override { return m_acFxName; }
    std::uint32_t GetFxNumber() const override { return 0; }

    // Switching on gives a fresh history at the current pair and starts the
    // strip's engine effect; off fades the strip for N frames (with
    // a_bImmediate from a history reset to the current pair) and restarts
    // its engine effect with mode 0. Strips the trail lacks are ignored.
    void SetStripEmitting(std::uint8_t a_uStrip, bool a_bOn, bool a_bImmediate);
    void SetStripPoints(std::uint8_t a_uStrip, const GfxVector3& a_rA, const GfxVector3& a_rB);
    // The whole history of the strip at its current pair (world space).
    void ResetStrip(std::uint8_t a_uStrip);
    void ResetAllStrips();
    // Binds entities up to strip i (at the node's world position, facing its
    // world at axis), makes entity i follow its strip and activates it.
    void StartStripFx(std::uint8_t a_uStrip);
    void RestartStripFx(std::uint8_t a_uStrip, std::uint8_t a_uMode);
    // The newest points and the colour of the strip of a bound entity; the
    // origin and white for an entity that is not bound.
    GfxVector3 GetStripPointA(const KFxEntity* a_pEntity) const;
    GfxVector3 GetStripPointB(const KFxEntity* a_pEntity) const;
    GfxRGBA GetStripColour(const KFxEntity* a_pEntity) const;
    // One frame of the ribbon; whether anything moved.
    bool UpdateRibbon();

    // De Casteljau samples of the Bezier curve through a_uCount control
    // points at t = 0, 1/m, 2/m, ... (t accumulated, never 1): m points.
    static void SampleBezier(const GfxVector3* a_pPoints, std::uint32_t a_uCount, std::uint32_t a_uSamples,
                             GfxVector3* a_pOut);

    std::uint32_t GetStripCount() const { return std::uint32_t(m_vStrips.size()); }
    SStrip* GetStrip(std::uint32_t a_uStrip) { return a_uStrip < m_vStrips.size() ? &m_vStrips[a_uStrip] : nullptr; }
    std::uint32_t GetHistoryLength() const { return m_uHistory; }
    std::uint32_t GetVerticesPerStrip() const { return m_uVertices; }
    IKBaseClass* GetLinked() const { return m_pLinked; }

    std::uint32_t m_uStoredWord = 0;
    std::uint8_t m_uStoredByte = 0;

private:
    // The strip's current pair: the owner's points, or the bones' in the
    // parent's space.
    void GetStripEnds(const SStrip& a_rStrip, GfxVector3& a_rA, GfxVector3& a_rB) const;
    // Both edges one place older, the pair at index 0.
    void Shift(SStrip& a_rStrip) const;
    const CAnimatedNode* BoneParent() const;
    GfxMatrix ParentWorld() const;
    int StripOfEntity(const KFxEntity* a_pEntity) const;
    void WriteVertices(bool a_bColours, const SStrip* a_pLastMoved);

    std::vector<SStrip> m_vStrips;
    std::vector<GfxVector3> m_vHistoryPoints;
    std::vector<bool> m_vMoved;
    std::uint32_t m_uHistory = 0;
    std::uint32_t m_uVertices = 0;
    IKBaseClass* m_pLinked = nullptr;
    char m_acFxName[FxNameCapacity] = {};
};

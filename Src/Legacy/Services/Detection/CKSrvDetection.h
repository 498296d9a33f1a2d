#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Services/IKService.h"

#include <cstdint>
#include <vector>

class CSGLeaf;

// An axis-aligned box zone (24 bytes in files): maximum x, y, z, then
// minimum x, y, z.
struct CSDetectionBox
{
    float m_afMax[3] = {};
    float m_afMin[3] = {};
};

// A sphere zone (20 bytes in files): centre, radius and radius squared.
struct CSDetectionSphere
{
    float m_afCentre[3] = {};
    float m_fRadius = 0.0f;
    float m_fRadiusSquared = 0.0f;
};

// A one-way gate (21 bytes in files): centre, half sizes u and v, and the
// direction: 0 crossing the plane x = centre x towards -x, 1 towards +x,
// 2 and 3 the plane y = centre y, 4 and 5 the plane z = centre z. The half
// sizes apply to the two other axes in x, y, z order.
struct CSDetectionGate
{
    float m_afCentre[3] = {};
    float m_fHalfU = 0.0f;
    float m_fHalfV = 0.0f;
    std::uint8_t m_uDirection = 0;
};

// A detector (8 bytes in files): the zone of its list's kind, the tracked
// node, flags (bit 0 active, bit 1 active at start, bit 8 the wanted state
// of the state lists: 1 while inside, 0 while outside) and the event id it
// raises (0xFFF8 and above: none).
struct CSDetector
{
    static constexpr std::uint16_t FlagActive = 1;
    static constexpr std::uint16_t FlagActiveAtStart = 2;
    static constexpr std::uint16_t FlagWantInside = 0x100;

    std::uint16_t m_uZone = 0;
    std::uint16_t m_uTracked = 0;
    std::uint16_t m_uFlags = 0;
    std::uint16_t m_uEvent = 0xFFFF;

    bool IsActive() const { return (m_uFlags & FlagActive) != 0; }
};

// The detection service (1, 7; class word 449): a few tracked scene nodes
// move through the level's zones and each frame the service raises the
// event of every active detector whose condition holds between a node's
// position of the previous frame and its current one: entering a box,
// entering a sphere, crossing a gate in its direction, being inside (or
// outside) a box or a sphere. Messages of families 0x14 to 0x18 switch a
// detector of the five lists on, 0x1B to 0x1F off (entry in the low byte);
// the on/off state goes into checkpoints.
//
// Level record (kind 0): the five list counts, the box, sphere, gate and
// tracked-node counts and the previous-position count (16 bits each); the
// boxes, spheres and gates; the detectors of the five lists; the tracked
// nodes (object references). A record cut short, zone or tracked indices
// past their arrays, or more previous positions than tracked nodes fail
// the load.
class CKSrvDetection : public IKService
{
public:
    static constexpr int ClassId = 7;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(1, ClassId);
    static constexpr std::uint32_t FirstNoEvent = 0xFFF8;
    enum EList : int
    {
        BoxEnter = 0,
        SphereEnter = 1,
        GateCross = 2,
        BoxState = 3,
        SphereState = 4,
        ListCount = 5
    };
    // Message families: switch on (0x14 + list), switch off (0x1B + list).
    static constexpr int FamilyOn = 0x14;
    static constexpr int FamilyOff = 0x1B;

    CKSrvDetection();
    ~CKSrvDetection() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKService::IsKindOf(a_uClassWord);
    }
    // Forgets zones, detectors and tracked nodes.
    void Clear() override;
    int GetClassCategory() const override { return 1; }
    int GetClassId() const override { return ClassId; }
    // Switches detectors; 0 for the ten families, 1 for any other message.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kinds 0 and 4 register with the saving manager. 1.
    int DeclareSave(int a_iKind) override;
    // Checkpoints: one byte per detector (lists in order) holding its
    // active bit.
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    // The first update after these only records the positions.
    void Start() override { m_bStarted = false; }
    void Restart() override { m_bStarted = false; }
    // Every detector's active bit takes its active-at-start bit.
    void Stop() override;
    void Pause() override {}
    void Resume() override {}
    // Tests the active detectors and records the positions.
    void Update(IKTime* a_pTime) override;
    int Init() override { return 1; }
    void Shutdown() override {}
    void ReleaseLevel() override {}

    // Overwrites the recorded previous position of a tracked node (hero code
    // after placing it somewhere directly, so that the jump crosses no
    // zone); nothing for a node that is not tracked.
    void SetPreviousPosition(const CSGLeaf* a_pNode, const GfxVector3& a_rPosition);

    int GetEntryCount(int a_iList) const;
    // Null past the list.
    const CSDetector* GetEntry(int a_iList, int a_iEntry) const;
    int GetTrackedCount() const { return int(m_vTracked.size()); }
    CSGLeaf* GetTracked(int a_iIndex) const;
    int GetPreviousCount() const { return int(m_vPrevious.size()); }
    // (0, 0, 0) past the array.
    GfxVector3 GetPreviousPosition(int a_iIndex) const;
    bool IsStarted() const { return m_bStarted; }

    // The zone tests of the update (c the current position, p the previous).
    static bool EntersBox(const CSDetectionBox& a_rBox, const GfxVector3& a_rCurrent, const GfxVector3& a_rPrevious);
    static bool IsInsideSphere(const CSDetectionSphere& a_rSphere, const GfxVector3& a_rPoint);
    static bool CrossesGate(const CSDetectionGate& a_rGate, const GfxVector3& a_rCurrent, const GfxVector3& a_rPrevious);
    static bool IsInsideClosedBox(const CSDetectionBox& a_rBox, const GfxVector3& a_rPoint);

private:
    // The current position of tracked node i ((0, 0, 0) without a node).
    GfxVector3 TrackedPosition(std::size_t a_uIndex) const;
    void RecordPositions();
    bool Holds(int a_iList, const CSDetector& a_rEntry) const;

    std::vector<CSDetectionBox> m_vBoxes;
    std::vector<CSDetectionSphere> m_vSpheres;
    std::vector<CSDetectionGate> m_vGates;
    std::vector<CSGLeaf*> m_vTracked;
    std::vector<GfxVector3> m_vPrevious;
    std::vector<CSDetector> m_avLists[ListCount];
    bool m_bStarted = false;
};

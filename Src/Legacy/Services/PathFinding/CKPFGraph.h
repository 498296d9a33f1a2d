#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/KMath.h"
#include "Legacy/Services/PathFinding/CPFGrid.h"

#include <cstdint>
#include <vector>

class CKPFGraphNode;

// Where a walker crosses from one path-finding node into another: the exit
// box on the side of the node it leaves, the entry box on the side of the
// node it enters, and a kind handed to the walker with the leg. A new
// portal's boxes are empty (maxima at the lowest float, minima at the
// highest).
//
// Record: exit box minimum, exit box maximum, entry box minimum, entry box
// maximum (3 floats each), kind (32-bit).
class CPFPortal
{
public:
    static constexpr int RecordBytes = 52;

    virtual ~CPFPortal() = default;
    virtual bool Save(IKFile* a_pFile) const;
    virtual bool Load(IKFile* a_pFile);

    KV3d m_vExitMax{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
    KV3d m_vExitMin{3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
    KV3d m_vEntryMax{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
    KV3d m_vEntryMin{3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
    std::uint32_t m_uKind = 0;
};

// An edge of the path-finding graph (12, 2; class word 140): a gate into
// the target node through its portals, open while flag bit 31 is set (bit
// 30: open at level start), for the agent kinds whose bits all lie in its
// bits 0-29. Portal mode 0 crosses anywhere in the first portal's exit box,
// any other mode through the centre of the nearest portal. Message 0x0A00
// opens the gate, 0x0A01 closes it.
//
// Level record (kind 0): portal mode (1 byte), target node (reference),
// flags (32-bit), portal count (32-bit), the portals. A count the record
// cannot hold fails the load. Checkpoints (kind 4) save and load the flags;
// any load of another kind than the level's tells the path-finding service
// whether the gates were restored from a checkpoint.
class CKPFGraphTransition : public IKSerializable
{
public:
    static constexpr int Category = 12;
    static constexpr int ClassId = 2;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint32_t OpenNow = 1u << 31;
    static constexpr std::uint32_t OpenAtStart = 1u << 30;
    static constexpr std::uint32_t KindBits = 0x3FFFFFFFu;
    static constexpr int MessageOpen = 0x0A00;
    static constexpr int MessageClose = 0x0A01;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Frees the portals.
    void Clear() override;
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    // 0x0A00 and 0x0A01 (0); 1 for any other message.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Every kind: registers with the saving manager. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    bool IsOpen() const { return (m_uFlags & OpenNow) != 0; }
    // Open and allowing every bit of the kind.
    bool Admits(std::uint32_t a_uKind) const { return IsOpen() && (m_uFlags & a_uKind) == a_uKind; }

    std::uint8_t m_uPortalMode = 0;
    CKPFGraphNode* m_pTarget = nullptr;
    std::uint32_t m_uFlags = 0xFFFFFFFFu;
    std::vector<CPFPortal> m_vPortals;
};

// A node of the path-finding graph (12, 16; class word 1036): a sector (a
// box with its walkability grid) and the transitions leaving it. Its index
// is its place in the service's node list, none (0xFFFF) until the service
// loads it. A point is inside when it lies in the box, bounds included.
//
// Level record (kind 0): the sector, the transition count (32-bit, at most
// 65,535), the transition references, one more reference (kept). A count
// the record cannot hold, or a reference that names no transition, fails
// the load.
class CKPFGraphNode : public IKSerializable
{
public:
    static constexpr int Category = 12;
    static constexpr int ClassId = 16;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint16_t NoIndex = 0xFFFF;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Forgets the transitions.
    void Clear() override;
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    // Passes the kind on to the transitions. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    bool Contains(const KV3d& a_rPoint) const
    {
        const KV3d& rMin = m_oSector.m_vMin;
        const KV3d& rMax = m_oSector.m_vMax;
        return rMin.x <= a_rPoint.x && a_rPoint.x <= rMax.x && rMin.y <= a_rPoint.y && a_rPoint.y <= rMax.y
            && rMin.z <= a_rPoint.z && a_rPoint.z <= rMax.z;
    }
    // The first transition into the node, or -1.
    int FindTransitionTo(const CKPFGraphNode* a_pNode) const;
    int GetTransitionCount() const { return int(m_vTransitions.size()); }

    CPFSector m_oSector;
    std::vector<CKPFGraphTransition*> m_vTransitions;
    std::uint16_t m_uIndex = NoIndex;
    IKBaseClass* m_pKept = nullptr;
};

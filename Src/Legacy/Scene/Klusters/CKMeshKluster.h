#pragma once

#include "Legacy/Scene/Klusters/ICollisionMesh.h"

#include <cstdint>

// A mesh kluster (12, 66; class word 4236): the collision meshes of one
// region of a sector (grounds, walls and plain meshes) with the region's
// box, chained to the sector's next kluster. Its update flips a parity that
// moving meshes follow once per value, and keeps the active grounds sorted
// by the lower y of their boxes, highest first, for the ground queries.
//
// Record (kind 0 only): box (24 bytes), ground, wall and plain-mesh counts
// (2 bytes each), the grounds, walls and plain meshes (references), the
// next kluster (reference). Save writes the same, the next kluster only for
// kind 0.
class CKMeshKluster : public IKSerializable
{
public:
    static constexpr int Category = 12;
    static constexpr int ClassId = 66;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint32_t GroundWord = KMakeClassWord(12, 18);
    static constexpr std::uint32_t WallWord = KMakeClassWord(12, 20);
    // Bounds the walk of a kluster list whose links came from a file.
    static constexpr std::uint32_t MaxKlusters = 1u << 18;

    CKMeshKluster() = default;
    CKMeshKluster(const CKMeshKluster&) = delete;
    CKMeshKluster& operator=(const CKMeshKluster&) = delete;
    ~CKMeshKluster() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Frees the four arrays.
    void Clear() override;
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile* a_pFile, int a_iKind) override;
    // 1; 0 when the record is damaged: a short read, counts larger than the
    // record, a reference to an object of another class (a ground that is
    // no ground, a wall that is no wall, a mesh that is no collision mesh),
    // or one mesh twice in a list.
    int Load(IKFile* a_pFile, int a_iKind) override;
    // 0 when the kluster list from here loops.
    int Prepare(int a_iKind) override;
    std::uint8_t GetStorageMode() const override { return KStorageSectorsShare; }

    // The kluster's own slot: flips the parity, hands it to every ground,
    // selects the active grounds, hands it to every wall.
    virtual void Update(void* a_pUnused);

    // Rebuilds the active grounds (those with state bit 0, in ground order)
    // on the first call after the kluster was read (a streamed sector is
    // read after the level's start, which raised the level's flag) and when
    // the level's ground-change flag or the pending change below is set; sorts them by key (lower y of the box), largest first.
    void SelectActiveGrounds();
    // Whether the kluster list starting here ends within MaxKlusters links.
    bool ListEnds() const;

    // Grounds switched since the klusters last rebuilt their lists: the
    // level clears its own flag after each of its updates, which runs
    // before the services', so a switch made by a hook is remembered here
    // until the collision service's kluster pass has seen it.
    static void NoteGroundsChanged();
    static bool GroundsChangePending();
    static void ClearGroundsChange();

    CKMeshKluster* m_pNext = nullptr;
    KMeshBox m_oBox;
    ICollisionMesh** m_ppGrounds = nullptr;
    ICollisionMesh** m_ppActiveGrounds = nullptr;
    ICollisionMesh** m_ppWalls = nullptr;
    ICollisionMesh** m_ppMeshes = nullptr;
    std::uint8_t m_uParity = 0;
    std::uint16_t m_uGroundCount = 0;
    std::uint16_t m_uActiveGroundCount = 0;
    std::uint16_t m_uWallCount = 0;
    std::uint16_t m_uMeshCount = 0;
    bool m_bFirstSelection = false;
};

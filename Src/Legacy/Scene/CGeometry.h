#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Graphics/Core/GfxValueTypes.h"
#include "Legacy/Scene/KSceneGameLayer.h"

#include <cstdint>
#include <memory>
#include <string>

struct GfxAtomic;
struct GfxMatrix;
class IKFile;

// A drawable shape of the legacy engine (10, 2; class word 138): at most one
// atomic of the graphics library, the name of its model, and the two engine
// meshes (legacy and remastered look) that the game layer's bridge resolves
// from that name. Geometries hang on nodes (CNode) in a list through their
// next link.
//
// Flags: bits 0-3 draw-list index, 4-5 blend mode (3: no draw list), 7 the
// file holds no atomic, 9 draw list fixed, 10 late lists, 11 world space
// (particles), 12-27 and 29 the fields of a particle block built at load,
// 13 (plain and skinned) one atomic per outfit in the file, 14 which hero's
// outfit choice picks it.
//
// Level records: next geometry (reference), flags, the atomic chunks (their
// library chunks lie in the record), then for level files (kind 0) the name,
// a second name and a stored value. Every count and length is checked
// against the record before it is used; a damaged record fails the load.
class CGeometry : public IKSerializable
{
public:
    static constexpr int Category = 10;
    static constexpr int ClassId = 2;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    // A name holds at most NameCapacity - 1 characters (the bridge rewrites
    // names in a buffer of that size).
    static constexpr int NameCapacity = 10000;
    // Names of this length or more cannot be stored.
    static constexpr int NameLengthLimit = 9998;

    static constexpr std::uint32_t FlagDrawListMask = 0xF;
    static constexpr std::uint32_t FlagNoAtomic = 1u << 7;
    static constexpr std::uint32_t FlagDrawListFixed = 1u << 9;
    static constexpr std::uint32_t FlagLateLists = 1u << 10;
    static constexpr std::uint32_t FlagWorldSpace = 1u << 11;
    static constexpr std::uint32_t FlagOutfits = 1u << 13;
    static constexpr std::uint32_t FlagOutfitHero = 1u << 14;

    CGeometry();
    ~CGeometry() override;
    CGeometry(const CGeometry&) = delete;
    CGeometry& operator=(const CGeometry&) = delete;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Destroys the atomic; plain and skinned geometries then leave the bridge.
    void Clear() override;
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int) override { return 1; }
    // Writes nothing. 1.
    int Save(IKFile* a_pFile, int a_iKind) override;
    // 1; 0 when the record is damaged (see the class comment).
    int Load(IKFile* a_pFile, int a_iKind) override;
    std::uint8_t GetStorageMode() const override { return KStorageSectorsShare; }

    // Slots after the serialisable ones. The world bounding sphere of the
    // atomic, recomputed when its frame or bounds changed; the atomic must
    // exist. A node's traversal keeps a copy while the library's bounds epoch
    // stands (CNode), except of particle geometries, whose override works
    // from the particles' own arrays.
    virtual const GfxSphere& GetWorldBoundingSphere();
    virtual void UpdateRenderList();

    GfxAtomic* GetAtomic() const { return m_pAtomic; }
    const char* GetName() const { return m_sName.c_str(); }
    const char* GetSecondName() const { return m_sSecondName.c_str(); }
    std::uint32_t GetNameHash() const { return m_uNameHash; }
    std::uint32_t GetOutfitCount() const { return m_uOutfitCount; }
    bool IsDrawListFixed() const { return m_uFlags & FlagDrawListFixed; }
    bool UsesLateLists() const { return m_uFlags & FlagLateLists; }
    bool HasStoredAtomic() const { return !(m_uFlags & FlagNoAtomic); }
    int GetOutfitHero() const { return (m_uFlags & FlagOutfitHero) ? 1 : 0; }
    void SetDrawList(std::uint32_t a_uIndex) { m_uFlags = (m_uFlags & ~FlagDrawListMask) | (a_uIndex & FlagDrawListMask); }
    void SetWorldSpace(bool a_bOn) { m_uFlags = a_bOn ? m_uFlags | FlagWorldSpace : m_uFlags & ~FlagWorldSpace; }
    bool TestFlag(int a_iBit) const { return a_iBit >= 0 && a_iBit < 32 && ((m_uFlags >> a_iBit) & 1u); }
    // Rebuilds the per-material triangle lists of the atomic's geometry.
    bool RebuildMeshes();

    // How the geometry's vertices follow matrices other than its frame's:
    // two entries {matrix, value} and the kind of binding. Kind 5 stretches
    // a rope mesh by the first row of its matrix (the rope's length).
    struct SBoneBinding
    {
        struct SEntry
        {
            const GfxMatrix* m_pMatrix = nullptr;
            std::int32_t m_iValue = 0;
        };
        SEntry m_aEntries[2];
        std::uint8_t m_u8Kind = 0;
    };
    // The binding of a kind, created when missing; a binding of another kind
    // is released (its entries cleared) first.
    SBoneBinding& ProvideBoneBinding(std::uint8_t a_u8Kind);
    const SBoneBinding* GetBoneBinding() const { return m_pBoneBinding.get(); }
    void ReleaseBoneBinding() { m_pBoneBinding.reset(); }

    CGeometry* m_pNext = nullptr;
    CGeometry* m_pDrawLink = nullptr;
    float m_fSortKey = 0.0f;
    std::uint32_t m_uFlags = 0;
    std::int32_t m_iStoredValue = -1;
    KSGeometryMeshRef m_aMeshRefs[2];

protected:
    // Steps shared with the particle geometry: next, flags, the atomic and
    // (kind 0) names and stored value, hash, outfit and mesh references.
    int LoadCommon(IKFile* a_pFile, int a_iKind);
    // The outfit chosen for the hero of flag bit 14.
    int OutfitIndex() const;

    GfxAtomic* m_pAtomic = nullptr;
    // The names are held apart from the geometry (the traversal walks the
    // geometries of every node once a frame; they stay small).
    std::string m_sName;
    std::string m_sSecondName;
    std::uint32_t m_uNameHash = 0;
    std::uint32_t m_uOutfitCount = 1;
    bool m_bRegistered = false;
    std::unique_ptr<SBoneBinding> m_pBoneBinding;
};

// A geometry whose atomic carries skin data (10, 3; class word 202); it
// behaves as a plain geometry.
class CSkinGeometry : public CGeometry
{
public:
    static constexpr int ClassId = 3;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CGeometry::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
};

// Reads the next library chunk of a type from the record (chunks of other
// types are skipped); false at the end of the file, for a refused version or
// a chunk longer than the file. On success the file stands at the payload
// and *a_puLength holds its size. With a_bClampFound the chunk sought may
// claim more than the record holds: its size is then what is left.
bool KSceneFindChunk(IKFile* a_pFile, std::uint32_t a_uType, std::uint32_t* a_puLength, bool a_bClampFound = false);
// Reads one atomic chunk (0x14, geometry embedded) from the record; null
// when there is none or it is damaged (the library must be started).
GfxAtomic* KSceneReadAtomic(IKFile* a_pFile);
// Skips one atomic chunk; false when there is none.
bool KSceneSkipAtomic(IKFile* a_pFile);

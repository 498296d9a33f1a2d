#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Graphics/Extensions/GfxClone.h"

#include <cstdint>
#include <vector>

class CNode;
class CRenderer;

// The clone manager (13, 3; class word 205), owned by the renderer: the
// level's clone set (shared models in its dictionary, one member per placed
// object) bound to the level's clone nodes. Member i is bound to clone node
// i: an animated member (its frame carries an animation hierarchy) to a
// CAnimatedClone, which plays that skeleton; any other member to a CClone,
// under a frame of its own. The member's frame hangs under the node's, so
// moving the node moves the member.
//
// Level record (every kind): the clone count n; for n above 0 a kept block
// of 16 bytes, n clone node references, the clone dictionary chunk (0x22),
// the clone set chunk (0x1C) and per member its bounding sphere (16 bytes).
// Without either chunk no set is kept and nothing more is read. A set whose
// member count is not n, a reference naming no node or a node of the wrong
// class for its member, or a record that ends early fails the load.
class CCloneManager : public IKSerializable
{
public:
    static constexpr int Category = 13;
    static constexpr int ClassId = 3;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint32_t MemberDrawn = GfxCloneMemberVisible;

    CCloneManager() = default;
    ~CCloneManager() override;
    CCloneManager(const CCloneManager&) = delete;
    CCloneManager& operator=(const CCloneManager&) = delete;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Unbinds the clones and destroys the set, its dictionary and the frames
    // made at load; the manager can be loaded again.
    void Clear() override;
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    // Registers with the saving manager, then resets each clone node with
    // the kind. 1.
    int DeclareSave(int a_iKind) override;
    // The clone count. 1.
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    std::uint8_t GetStorageMode() const override { return KStorageFoundByQuery; }

    // The renderer whose lights the set takes (set by the renderer).
    void SetRenderer(CRenderer* a_pRenderer) { m_pRenderer = a_pRenderer; }
    // Members the traversal found visible this frame become active, the
    // others inactive (their stamp 0); the set's lists are brought up to
    // date.
    void SyncInstances();
    // Each member's draw mode from its state: active members are drawn
    // (mode 3 when they cross the view's border, else 1), inactive ones not
    // (mode 0).
    void PrepareInstancesForDrawing();

    GfxCloneSet* GetInstanceSet() const { return m_pSet; }
    GfxCloneDictionary* GetDictionary() const { return m_pDictionary; }
    std::uint32_t GetCloneCount() const { return m_uCloneCount; }
    const std::vector<CNode*>& GetClones() const { return m_vClones; }
    const std::uint8_t* GetKeptBlock() const { return m_auKept; }
    std::int32_t GetFirstWord() const { return m_iWordA; }
    std::int32_t GetSecondWord() const { return m_iWordB; }

private:
    // Binds member i to its node; false when the node does not fit it.
    bool BindMember(std::uint32_t a_uIndex, IKFile* a_pFile);

    GfxCloneSet* m_pSet = nullptr;
    GfxCloneDictionary* m_pDictionary = nullptr;
    void* m_pDrawHook = nullptr;
    std::int32_t m_iWordA = 0;
    std::int32_t m_iWordB = 0;
    std::uint32_t m_uCloneCount = 0;
    CRenderer* m_pRenderer = nullptr;
    std::vector<CNode*> m_vClones;
    // Per member: the frame made at load between the node and a static
    // member's frame (null for animated members).
    std::vector<GfxFrame*> m_vOwnFrames;
    // Per member: the frame hung under its node.
    std::vector<GfxFrame*> m_vHung;
    std::uint8_t m_auKept[16] = {};
    GfxCloneLightList m_oLights{};
};

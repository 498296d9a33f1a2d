#pragma once

#include "Legacy/Scene/CNode.h"

// The root of the legacy scene (11, 1; class word 75): the branch the
// renderer reads from the level and publishes as the registry's scene root;
// sectors hang their sector roots under it. Its preparation also makes its
// own mirror data.
class CSGRootNode : public CSGBranch
{
public:
    static constexpr int ClassId = 1;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CSGBranch::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int Prepare(int a_iKind) override;
    std::uint8_t GetStorageMode() const override { return KStorageSectorsFollow; }
};

// The scene root of a sector (11, 2; class word 139): a node with a
// companion reference, stored as read for the code that reads it.
class CSGSectorRoot : public CNode
{
public:
    static constexpr int ClassId = 2;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CNode::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // The companion reference only (4 bytes). 1.
    int Save(IKFile* a_pFile, int a_iKind) override;
    // The node record, then the companion reference.
    int Load(IKFile* a_pFile, int a_iKind) override;

    IKBaseClass* m_pCompanion = nullptr;
};

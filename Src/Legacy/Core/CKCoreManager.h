#pragma once

#include "Legacy/Core/IKBaseClass.h"

// The core manager (12, 9): the serialisable singleton that answers object
// queries for the hooks, groups and general objects and holds the group root
// (4, 1) with a second object saved beside it. Created with the core objects;
// its references are filled by the level file (Load).
class CKCoreManager : public IKSerializable
{
public:
    static constexpr int Category = 12;
    static constexpr int ClassId = 9;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Forgets the group root and the second object: they are objects of the
    // level, released with it (a later query must not hand them out).
    void Clear() override
    {
        m_pGroupRoot = nullptr;
        m_pSecondRef = nullptr;
    }
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    // 4/1: the group root; 12/4: the level's query; 12/5: the level; 12/9:
    // this manager; 12/59: the localisation manager; any other identifier of
    // 12: the game manager when it is of that class, else the game manager's
    // query. Other categories: false.
    bool QueryObject(int a_iCategory, int a_iClassId, int a_iCount, void* a_pOut) override;

    // Level saves only: registers this manager with the saving manager and
    // passes the kind on to the group root. 1.
    int DeclareSave(int a_iKind) override;
    // Level saves only: the group root and the second object as references.
    int Save(IKFile* a_pFile, int a_iKind) override;
    // The two references, whatever the kind.
    int Load(IKFile* a_pFile, int a_iKind) override;
    std::uint8_t GetStorageMode() const override { return KStorageFoundByQuery; }

    IKBaseClass* GetGroupRoot() const { return m_pGroupRoot; }
    void SetGroupRoot(IKBaseClass* a_pGroupRoot) { m_pGroupRoot = a_pGroupRoot; }
    IKBaseClass* GetSecondRef() const { return m_pSecondRef; }
    void SetSecondRef(IKBaseClass* a_pObject) { m_pSecondRef = a_pObject; }

private:
    IKBaseClass* m_pGroupRoot = nullptr;
    IKBaseClass* m_pSecondRef = nullptr;
};

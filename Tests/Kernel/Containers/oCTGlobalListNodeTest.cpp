/*
 * Checks two intrusive structures: a per-type list of all live objects, and a parent and child
 * tree. Objects enter the global list on construction and leave it on destruction, so the tests
 * steer it by lifetime alone. That list is shared by the tests in the process, and the first one
 * relies on no tracked object being alive when it starts. Tree links are made and removed by
 * explicit calls.
 */
#include "Kernel/Containers/oCTGlobalListNode.h"
#include "Kernel/Containers/oCTHierarchyNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Polymorphic, with the node after another base: the element address differs
// from the node address and the element has a virtual table.
struct oSOtherBase
{
    virtual ~oSOtherBase() = default;
    int m_iPadding = 0;
};

struct oSListTracked : public oSOtherBase, public oCTGlobalListNode<oSListTracked>
{
    explicit oSListTracked(int a_iValue) : m_iValue(a_iValue) {}
    int m_iValue;
};

// No list exists while no object lives, so a null head is read as an empty result.
std::vector<int> GlobalValues()
{
    std::vector<int> aValues;
    if (oCTNodeList<oSListTracked, 0>* pList = oSListTracked::GetGlobalList())
        for (oSListTracked* p : *pList)
            aValues.push_back(p->m_iValue);
    return aValues;
}

struct oSTreeItem : public oCTHierarchyNode<oSTreeItem>
{
    explicit oSTreeItem(char a_cName) : m_cName(a_cName) {}
    char m_cName;
};
} // namespace

TEST(oCTGlobalListNode, ListsLiveObjectsNewestFirstAndRecreatesHead)
{
    EXPECT_EQ(oSListTracked::GetGlobalList(), nullptr);
    {
        auto pA = std::make_unique<oSListTracked>(1);
        auto pB = std::make_unique<oSListTracked>(2);
        auto pC = std::make_unique<oSListTracked>(3);
        EXPECT_EQ(GlobalValues(), (std::vector<int>{3, 2, 1}));
        // Destroys the middle object; its neighbours must be joined without any explicit unlink
        // call.
        pB.reset();
        EXPECT_EQ(GlobalValues(), (std::vector<int>{3, 1}));
    }
    // The head went away with the last object, and the next object has to create a new one.
    EXPECT_EQ(oSListTracked::GetGlobalList(), nullptr);
    oSListTracked oD(4);
    EXPECT_EQ(GlobalValues(), (std::vector<int>{4}));
}

TEST(oCTGlobalListNode, CopyIsListedAsItsOwnObject)
{
    oSListTracked oA(1);
    // The copy must get links of its own. Taking over those of the source would leave the list
    // with a wrong count or broken neighbours.
    oSListTracked oB(oA);
    EXPECT_EQ(GlobalValues(), (std::vector<int>{1, 1}));
    EXPECT_EQ(oSListTracked::GetGlobalList()->m_uCount, 2u);
}

TEST(oCTHierarchyNode, ChildrenListNewestFirstAndRootIsFound)
{
    oSTreeItem oRoot('r'), oA('a'), oB('b'), oC('c'), oD('d');
    oAddHierarchyChild(&oRoot, &oA);
    oAddHierarchyChild(&oRoot, &oB);
    oAddHierarchyChild(&oRoot, &oC);
    oAddHierarchyChild(&oB, &oD);
    std::vector<char> aNames;
    for (oSTreeItem* p : oRoot.GetChildren())
    {
        aNames.push_back(p->m_cName);
        EXPECT_EQ(p->GetParent(), &oRoot);
    }
    EXPECT_EQ(aNames, (std::vector<char>{'c', 'b', 'a'}));
    EXPECT_EQ(oGetHierarchyRoot(&oD), &oRoot);
    EXPECT_EQ(oGetHierarchyRoot(&oRoot), &oRoot);

    oRemoveHierarchyChild(&oRoot, &oB);
    EXPECT_EQ(oB.GetParent(), nullptr);
    EXPECT_FALSE(oB.IsLinked());
    EXPECT_EQ(oRoot.GetChildren().GetCount(), 2u);
    // Removing b takes its subtree along: d keeps b as parent, so its root is now b instead of the
    // former root.
    EXPECT_EQ(oGetHierarchyRoot(&oD), &oB);
}

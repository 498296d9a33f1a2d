#include "Kernel/Memory/oIBase.h"

#include <gtest/gtest.h>

#include <new>

namespace
{
int g_iMiddleDestroyed = 0;
int g_iLeafDestroyed = 0;

class oCMiddle : public oIBase
{
public:
    ~oCMiddle() override { ++g_iMiddleDestroyed; }
};

class oCLeaf : public oCMiddle
{
public:
    ~oCLeaf() override { ++g_iLeafDestroyed; }
    char m_acPayload[40] = {};
};
} // namespace

TEST(oIBase, DeleteThroughRootRunsWholeChainOnce)
{
    g_iMiddleDestroyed = g_iLeafDestroyed = 0;
    oIBase* pObject = new oCLeaf;
    delete pObject; // ASan reports a size mismatch or a double free here if the chain is wrong
    EXPECT_EQ(g_iLeafDestroyed, 1);
    EXPECT_EQ(g_iMiddleDestroyed, 1);
}

TEST(oIBase, InPlaceDestructionLeavesStorageAllocated)
{
    g_iMiddleDestroyed = g_iLeafDestroyed = 0;
    alignas(oCLeaf) unsigned char acStorage[sizeof(oCLeaf)];
    oIBase* pObject = new (acStorage) oCLeaf;
    pObject->~oIBase();
    EXPECT_EQ(g_iLeafDestroyed, 1);
    EXPECT_EQ(g_iMiddleDestroyed, 1);
    // The storage is still ours: building a new object in it is valid.
    pObject = new (acStorage) oCLeaf;
    pObject->~oIBase();
    EXPECT_EQ(g_iLeafDestroyed, 2);
}

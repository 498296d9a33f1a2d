#include "Kernel/Memory/oMemoryManager.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"

#include <gtest/gtest.h>

namespace oDetourSceneContextTest
{
// The meta class builds the context through its in-place entry: the built
// context matches one made by the constructor, and null memory builds
// nothing.
TEST(oCDetourSceneContext, InPlaceEntryBuildsWhatTheConstructorBuilds)
{
    oCMetaClass* pClass = static_cast<oCMetaClass*>(oCDetourSceneContext::GetStaticMetaClass());
    ASSERT_NE(pClass, nullptr);
    EXPECT_EQ(pClass->GetConstructCallback(), &oCDetourSceneContext::ConstructInPlace);
    EXPECT_EQ(oCDetourSceneContext::ConstructInPlace(nullptr), nullptr);

    auto* pAllocated = static_cast<oCDetourSceneContext*>(pClass->CreateInstance());
    ASSERT_NE(pAllocated, nullptr);
    const oCDetourSceneContext oBuilt;
    for (const oCDetourSceneContext* pContext : {static_cast<const oCDetourSceneContext*>(pAllocated), &oBuilt})
    {
        EXPECT_EQ(pContext->GetMetaClass(), pClass);
        EXPECT_EQ(pContext->GetClassHash(), oCDetourSceneContext::ClassId);
        EXPECT_EQ(pContext->GetScene(), nullptr);
        EXPECT_FALSE(pContext->GetStep().m_oCallback.IsSet());
        EXPECT_EQ(pContext->GetStep().m_iPriority, oBuilt.GetStep().m_iPriority);
        EXPECT_FALSE(pContext->IsLinked());
    }
    pAllocated->~oCDetourSceneContext();
    oAlignedFree(pAllocated);
}
} // namespace oDetourSceneContextTest

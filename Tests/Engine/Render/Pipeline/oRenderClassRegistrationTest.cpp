/*
 * Checks that render classes can be found in the meta-class registry and built from it. One test
 * looks classes up by identifier and compares name and base, while the other creates layers
 * through their meta class and compares what the instances report.
 */
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oIRenderLayer.h"

#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oMetaRegistry.h"

#include <gtest/gtest.h>

#include <string>

TEST(RenderClassRegistrationTest, EachClassIsFoundByItsIdentifierUnderItsBase)
{
    struct oSCase
    {
        std::uint32_t m_uId;
        const char* m_pName;
        // Null marks a root class and selects the looser base check in the loop.
        oIMetaClass* m_pBase;
        bool m_bInterface;
    };
    const oSCase aCases[] = {
        {0x048278CB, "oIRenderLayer", nullptr, true},
        {0x0507F533, "oCDependantRenderLayer", oIRenderLayer::GetStaticMetaClass(), false},
        {0x04827AAE, "oCViewRenderLayer", oCDependantRenderLayer::GetStaticMetaClass(), false},
        {0x000016B9, "oCGfxView", oIResource::GetStaticMetaClass(), false},
    };
    oCTVector<oIMetaClass*> vCreatable;
    oGetDerivedMetaClasses(oIRenderLayer::GetStaticMetaClass(), vCreatable, false);
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oIMetaClass* pClass = oFindMetaClassById(rCase.m_uId);
        ASSERT_NE(pClass, nullptr);
        EXPECT_EQ(std::string(pClass->GetNameText()), rCase.m_pName);
        oIMetaClass* pBase = pClass->GetBase();
        if (rCase.m_pBase != nullptr)
        {
            EXPECT_EQ(pBase, rCase.m_pBase);
        }
        else
        {
            // A root may report its missing base as null or as the null meta class, so both pass.
            EXPECT_TRUE(pBase == nullptr || pBase == oGetNullMetaClass());
        }
        // oCGfxView is listed under oIResource, so the list of layer classes has no bearing on it.
        if (rCase.m_uId != oCGfxView::ClassId)
        {
            // oIRenderLayer must be absent from the list and its two descendants present.
            EXPECT_EQ(vCreatable.Find(pClass), !rCase.m_bInterface);
        }
    }
}

TEST(RenderClassRegistrationTest, LayersAreCreatedByIdentifierAndReportIt)
{
    for (std::uint32_t uId : {oCDependantRenderLayer::ClassId, oCViewRenderLayer::ClassId})
    {
        oIMetaClass* pClass = oFindMetaClassById(uId);
        ASSERT_NE(pClass, nullptr) << uId;
        // The unchecked downcast holds only while each identifier in the loop names a class
        // derived from oIRenderLayer.
        auto* pLayer = static_cast<oIRenderLayer*>(pClass->CreateInstance());
        ASSERT_NE(pLayer, nullptr);
        EXPECT_EQ(pLayer->GetClassHash(), uId);
        EXPECT_EQ(pLayer->GetMetaClass(), pClass);
        EXPECT_STREQ(pLayer->GetName().GetText(), "UNNAMED Render Layer");
        // Only EXPECT checks follow the null test, so a mismatch still reaches this delete.
        oMetaDelete(pLayer);
    }
    // Asking again finds the same meta class.
    oIMetaClass* pBefore = oCViewRenderLayer::GetStaticMetaClass();
    oCViewRenderLayer::CreateStaticMetaClass();
    EXPECT_EQ(oCViewRenderLayer::GetStaticMetaClass(), pBefore);
    EXPECT_EQ(oFindMetaClassById(oCViewRenderLayer::ClassId), pBefore);
}

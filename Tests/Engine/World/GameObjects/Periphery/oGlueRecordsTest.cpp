/*
 * Checks the reflected fog settings: the names, labels and order of the registered fields, the
 * defaults set by Construct, and the values carried over by CopyConstruct. Both calls build the
 * object in raw storage, as code that knows only the meta class would.
 */
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oIMetaField.h"
#include "Engine/Camera/oCFogSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// "name:label" of every field the class registers, in registration order
// (the class keeps its newest field first).
std::vector<std::string> Fields(oIMetaClass* a_pClass)
{
    std::vector<std::string> vFields;
    a_pClass->ForEachField(
        [&vFields](oIMetaField* a_pField)
        {
            // Inserting at the front undoes the newest-first walk: m_cColor is visited first and
            // ends up last in the result.
            vFields.insert(vFields.begin(),
                           std::string(a_pField->GetName().c_str()) + ":" + a_pField->GetLabel().c_str());
        },
        false);
    return vFields;
}
} // namespace

TEST(oCFogSettings, ConstructedAndCopiedThroughItsMetaClass)
{
    oIMetaClass* pClass = oCFogSettings::GetStaticMetaClass();
    EXPECT_EQ(pClass->GetId(), 0x1691u);
    EXPECT_EQ(Fields(pClass),
              (std::vector<std::string>{"m_bEnabled:Enabled", "m_fNear:Near", "m_fFar:Far", "m_cColor:Color"}));
    // Construct builds in memory the caller provides, so the buffer needs both the size and the
    // alignment of the class.
    alignas(oCFogSettings) unsigned char acStorage[sizeof(oCFogSettings)];
    pClass->Construct(acStorage);
    const auto& rFog = *reinterpret_cast<const oCFogSettings*>(acStorage);
    EXPECT_EQ(rFog.m_cColor, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(rFog.m_fNear, 200.0f);
    EXPECT_EQ(rFog.m_fFar, 400.0f);
    EXPECT_FALSE(rFog.m_bEnabled);

    // Each value differs from the defaults checked above, so a copy that merely built a default
    // object would fail.
    oCFogSettings oSource;
    oSource.m_cColor = oCColor(0.1f, 0.2f, 0.3f, 0.4f);
    oSource.m_fNear = 5.0f;
    oSource.m_fFar = 6.0f;
    oSource.m_bEnabled = true;
    alignas(oCFogSettings) unsigned char acCopy[sizeof(oCFogSettings)];
    pClass->CopyConstruct(acCopy, &oSource);
    const auto& rCopy = *reinterpret_cast<const oCFogSettings*>(acCopy);
    EXPECT_EQ(rCopy.m_cColor, oSource.m_cColor);
    EXPECT_EQ(rCopy.m_fNear, 5.0f);
    EXPECT_EQ(rCopy.m_fFar, 6.0f);
    EXPECT_TRUE(rCopy.m_bEnabled);
    pClass->Construct(nullptr); // nothing for null memory
}

#include "Engine/Ui/Game/oCUIVfxWindowDesc.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Ui/Game/oCUIVfxWindow.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/Vfx/Effects/oCVFxSettingsGo.h"
#include "Engine/Vfx/Effects/oCVfxParticleSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The owner of a screen's element tree: it finds its objects by name in
// every scope and counts the names it was asked for.
class oCScreenOwner : public oIGoPtrOwner
{
public:
    template <class T> T* Add(const char* a_pszName)
    {
        auto pObject = std::make_unique<T>();
        pObject->SetName(oCString(a_pszName));
        T* p = pObject.get();
        m_vpObjects.push_back(std::move(pObject));
        return p;
    }
    void Destroy(const oCGameObject* a_pObject)
    {
        std::erase_if(m_vpObjects, [a_pObject](const auto& p) { return p.get() == a_pObject; });
    }
    const oCTVector<oCGameObject*>& GetScopeRoot(const oSStringRef&) override { return oSharedEmptyGoArray(); }
    oCGameObject* FindGo(const oSStringRef& a_rName, const oSStringRef&) override
    {
        ++m_uFinds;
        for (const auto& p : m_vpObjects)
            if (a_rName.Equals(p->GetName()))
                return p.get();
        return nullptr;
    }
    void ListContexts(oIGoPtrOwnerContextLister&) override {}

    std::uint32_t m_uFinds = 0;

private:
    std::vector<std::unique_ptr<oCGameObject>> m_vpObjects;
};

struct oSVfxWindowDescFixture : ::testing::Test
{
    oSVfxWindowDescFixture()
    {
        m_pSettingsGo = m_oOwner.Add<oCVFxSettingsGo>("Sparks");
        m_pSettingsGo->SetVfxSettings(&m_oParticles);
        m_oOwner.Add<oCGameObject>("Plain");
        // A child added to a tree asks the tree's owner.
        m_oRoot.SetGoPtrOwner(&m_oOwner);
        m_pDesc = static_cast<oCUIVfxWindowDesc*>(m_oRoot.AddNewChild(oCUIVfxWindowDesc::GetStaticMetaClass()));
        m_pParent = m_oDesktop.CreateChild<oCUIWindow>();
    }
    ~oSVfxWindowDescFixture() override
    {
        m_oRoot.DestroyWindows(false);
        m_pParent->CloseAndDelete();
    }

    oCUIVfxWindow* Build()
    {
        m_oRoot.CreateWindows(m_pParent);
        return dynamic_cast<oCUIVfxWindow*>(m_pDesc->GetWindow());
    }

    oCScreenOwner m_oOwner;
    oCVfxParticleSettings m_oParticles;
    oCVFxSettingsGo* m_pSettingsGo = nullptr;
    oC2dElementDesc m_oRoot;
    oCUIVfxWindowDesc* m_pDesc = nullptr;
    oCUIDesktop m_oDesktop;
    oCUIWindow* m_pParent = nullptr;
};
} // namespace

// The pointer asks the tree's owner through the description: once when the
// description is loaded, not again when it builds its window, and anew after
// an unload. The window plays the effect of the object the path names, and
// nothing for an empty path, a name nothing answers or an object that holds
// no effect.
TEST_F(oSVfxWindowDescFixture, TheWindowPlaysTheEffectOfTheObjectThePathNames)
{
    struct oSCase
    {
        const char* m_pszPath;
        bool m_bSettings;
    };
    const oSCase aCases[] = {{"Sparks", true}, {"scene:Sparks", true}, {"", false}, {"Nothing", false},
                             {"Plain", false}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pszPath);
        ASSERT_EQ(m_pDesc->GetGoPtrOwner(), &m_oOwner);
        m_pDesc->GetVfxSettingsPtr().SetPath(oSStringRef(rCase.m_pszPath));
        m_oOwner.m_uFinds = 0;
        m_oRoot.Load();
        const bool bAsks = rCase.m_pszPath[0] != 0;
        EXPECT_EQ(m_oOwner.m_uFinds, bAsks ? 1u : 0u);
        EXPECT_EQ(m_pDesc->IsBound(), bAsks);
        EXPECT_EQ(m_pDesc->GetVfxSettingsPtr().IsLinked(), bAsks);
        m_pDesc->m_fRotation = 0.5f;
        oCUIVfxWindow* pWindow = Build();
        ASSERT_NE(pWindow, nullptr);
        EXPECT_EQ(m_oOwner.m_uFinds, bAsks ? 1u : 0u);
        EXPECT_EQ(pWindow->GetParent(), m_oRoot.GetWindow());
        EXPECT_FLOAT_EQ(pWindow->m_fAngle, 0.5f);
        EXPECT_EQ(pWindow->GetVfxSettings(), rCase.m_bSettings ? &m_oParticles : nullptr);
        m_oRoot.DestroyWindows(false);
        m_oRoot.Unload();
        EXPECT_FALSE(m_pDesc->IsBound());
        EXPECT_FALSE(m_pDesc->GetVfxSettingsPtr().IsLinked());
        EXPECT_EQ(m_pDesc->GetVfxSettingsPtr().GetTarget(), nullptr);
    }
    // Building without a load links the pointer too.
    m_pDesc->GetVfxSettingsPtr().SetPath(oSStringRef("Sparks"));
    oCUIVfxWindow* pWindow = Build();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_TRUE(m_pDesc->IsBound());
    EXPECT_EQ(pWindow->GetVfxSettings(), &m_oParticles);
}

// The object going while its effect plays in a window: the window lets the
// effect go instead of keeping the freed object's settings.
TEST_F(oSVfxWindowDescFixture, TheWindowLetsGoOfTheEffectWhenTheObjectGoes)
{
    m_pDesc->GetVfxSettingsPtr().SetPath(oSStringRef("Sparks"));
    m_oRoot.Load();
    oCUIVfxWindow* pWindow = Build();
    ASSERT_NE(pWindow, nullptr);
    pWindow->Play();
    ASSERT_TRUE(pWindow->IsPlaying());
    m_oOwner.Destroy(m_pSettingsGo);
    EXPECT_EQ(m_pDesc->GetVfxSettingsPtr().GetTarget(), nullptr);
    EXPECT_EQ(pWindow->GetVfxSettings(), nullptr);
    EXPECT_FALSE(pWindow->IsPlaying());
    pWindow->Play();
    EXPECT_FALSE(pWindow->IsPlaying());
}

// The path is stored after the base and read back; a copy keeps the path,
// asks through itself and starts unlinked; the label is the name, else the
// path, else the class label; the class sits in the "VFX" category.
TEST_F(oSVfxWindowDescFixture, ThePathIsStoredCopiedAndLabelled)
{
    oCUIVfxWindowDesc oSaved;
    oSaved.m_sName = oCString("Glow");
    oSaved.GetVfxSettingsPtr().SetPath(oSStringRef("level:Sparks"));
    const std::string sText = oSaveText(&oSaved);
    const std::vector<uint8_t> vBinary = oSaveBinary(&oSaved);
    EXPECT_NE(sText.find("level:Sparks"), std::string::npos) << sText;
    oCUIVfxWindowDesc oFromText, oFromBinary;
    ASSERT_TRUE(oLoadText(sText, &oFromText));
    ASSERT_TRUE(oLoadBinary(vBinary, &oFromBinary));
    EXPECT_EQ(oFromText.GetVfxSettingsPtr().GetPath(), oCString("level:Sparks"));
    EXPECT_EQ(oFromBinary.GetVfxSettingsPtr().GetPath(), oCString("level:Sparks"));
    EXPECT_EQ(oFromBinary.m_sName, oCString("Glow"));
    EXPECT_EQ(oSaveText(&oFromText), sText);

    m_pDesc->GetVfxSettingsPtr().SetPath(oSStringRef("Sparks"));
    m_oRoot.Load();
    ASSERT_TRUE(m_pDesc->GetVfxSettingsPtr().IsLinked());
    oCUIVfxWindowDesc oCopy(*m_pDesc);
    EXPECT_EQ(oCopy.GetVfxSettingsPtr().GetPath(), oCString("Sparks"));
    EXPECT_EQ(oCopy.GetVfxSettingsPtr().GetOwner(), static_cast<oIGoPtrOwner*>(&oCopy));
    EXPECT_FALSE(oCopy.GetVfxSettingsPtr().IsLinked());
    EXPECT_EQ(oCopy.GetGoPtrOwner(), &m_oOwner);
    oCopy.Load();
    EXPECT_EQ(oCopy.GetVfxSettingsPtr().Get(), m_pSettingsGo);

    struct oSLabel
    {
        const char* m_pszName;
        const char* m_pszPath;
        const char* m_pszLabel;
    };
    for (const oSLabel& rCase : {oSLabel{"Glow", "Sparks", "Glow"}, oSLabel{"", "scene:Sparks", "scene:Sparks"},
                                 oSLabel{"", "", "VFX Window"}, oSLabel{"", "level:", "VFX Window"}})
    {
        oCUIVfxWindowDesc oDesc;
        oDesc.m_sName = oCString(rCase.m_pszName);
        oDesc.GetVfxSettingsPtr().SetPath(oSStringRef(rCase.m_pszPath));
        oCString sLabel;
        oDesc.AppendLabel(sLabel);
        EXPECT_STREQ(sLabel.GetText(), rCase.m_pszLabel) << rCase.m_pszPath;
    }
    EXPECT_STREQ(oGetMetaClassCategory(oCUIVfxWindowDesc::GetStaticMetaClass()).m_sName.GetText(), "VFX");
}

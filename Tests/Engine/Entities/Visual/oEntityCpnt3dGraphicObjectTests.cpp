#include "oVisualTestEntity.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Kernel/Threads/oThread.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Entities/Visual/oIAnimNode.h"
#include "Engine/Entities/Visual/oIEntityCpntBlendable.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Render/Resources/Shaders/oIShaderParam.h"
#include "Engine/Resources/oILibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

using namespace oVisualTest;

namespace
{
// An animation-node component of the tests: its engine node hands out the
// pose the test sets and counts what it is asked.
class oCTestAnimNode : public oIAnimNode
{
public:
    void Update(const oSTime& a_rTime) override { m_vfUpdates.push_back(a_rTime.m_fDelta); }
    void Evaluate(oSAnimPose& a_rPose) override
    {
        a_rPose.m_vBones.Clear();
        for (const oSBoneTransform& r : m_vPose)
            a_rPose.m_vBones.Add(r);
        a_rPose.m_qRootRotationDelta = oCQuaternion();
        a_rPose.m_v3RootTranslationDelta = m_v3RootMotion;
        ++m_iEvaluations;
    }
    std::vector<oSBoneTransform> m_vPose;
    oCVec3 m_v3RootMotion;
    std::vector<float> m_vfUpdates;
    int m_iEvaluations = 0;
};

class oCTestAnimNodeCpnt : public oIEntityCpnt, public oIEntityCpntBlendable
{
public:
    using oIEntityCpnt::oIEntityCpnt;
    oIAnimNode* GetAnimNode() override { return &m_oNode; }
    void BlendIn() override
    {
        oIEntityCpntBlendable::BlendIn();
        ++m_iBlendIns;
    }
    void BlendOut() override
    {
        oIEntityCpntBlendable::BlendOut();
        ++m_iBlendOuts;
    }
    void OnAnimUpdated(const oSTime& a_rTime) override { m_vfFrames.push_back(a_rTime.m_fDelta); }
    oCTestAnimNode m_oNode;
    int m_iBlendIns = 0;
    int m_iBlendOuts = 0;
    std::vector<float> m_vfFrames;
};

class oCTestAnimNodeSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCTestAnimNodeSettings);

public:
    static constexpr std::uint32_t ClassId = 0x7E5E7185;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}
    oIEntityCpnt* CreateCpnt() const override { return new oCTestAnimNodeCpnt(this); }
};
} // namespace

oMETA_CLASS_DEFINE_CONCRETE(oCTestAnimNodeSettings, oCTestAnimNodeSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)

namespace
{
constexpr std::size_t s_uBaseMembers = 14;
constexpr std::size_t s_uNodeMembers = 5;
constexpr std::size_t s_uGraphicStart = s_uBaseMembers + s_uNodeMembers;
constexpr std::uint8_t s_u8GraphicSeed = 0x08;

oCMatrix4 Moved(float a_fX, float a_fY, float a_fZ)
{
    oCMatrix4 m4;
    m4.SetTranslation(oCVec3(a_fX, a_fY, a_fZ));
    return m4;
}

// Seeds of the display settings fuzzer, when the test is asked for them.
void Seed(const std::string& a_sName, const std::string& a_sText, std::uint8_t a_u8Selector, oISerializable& a_rRoot)
{
    const char* pDir = std::getenv("KORVEL_LIGHT_SEEDS");
    if (pDir == nullptr)
        return;
    std::ofstream oOut(std::string(pDir) + "/" + a_sName + "-text", std::ios::binary);
    oOut.put(char(a_u8Selector));
    oOut << a_sText;
    const std::vector<std::uint8_t> vBinary = oTextAsBinary(a_sText, &a_rRoot);
    if (vBinary.empty())
        return;
    std::ofstream oBinary(std::string(pDir) + "/" + a_sName + "-binary", std::ios::binary);
    oBinary.put(char(a_u8Selector | 0x80));
    oBinary.write(reinterpret_cast<const char*>(vBinary.data()), std::streamsize(vBinary.size()));
}

// The text of a graphic object settings (one material in each list) as a
// file of version 1.a_uVersion stores it. The old placement members are
// made from the current ones: the node-component locator with the offset
// (1, 2, 3), the transform picker's scale picker, the visibility picker
// and, as position picker, the visibility picker naming "Pos" (or, with
// a_bNamedPosition false, the scale picker, which names no output).
std::string AtVersion(const std::string& a_sText, std::uint32_t a_uVersion, bool a_bNamedPosition = true)
{
    if (a_uVersion >= 10)
        return a_sText;
    oSTextMembers oMembers(a_sText);
    std::vector<std::string> v = oMembers.m_vMembers;
    const std::size_t G = s_uGraphicStart;
    // Geometry (2), materials (length + 2), second (length + 2), share,
    // uniform, 3 scales, scale, switch, tint, anim node, decals, root.
    EXPECT_EQ(v.size(), G + 19) << a_sText;
    std::vector<std::string> vOut(v.begin(), v.begin() + s_uBaseMembers);
    auto Add = [&](std::size_t a_u) { vOut.push_back(v[a_u]); };
    Add(G);
    Add(G + 1);
    if (a_uVersion >= 4)
        for (std::size_t u = G + 2; u < G + 8; ++u)
            Add(u);
    else
        for (std::size_t u : {G + 3, G + 4, G + 6, G + 7})
            Add(u);
    if (a_uVersion >= 5)
        Add(G + 8);
    if (a_uVersion >= 10)
        for (std::size_t u = G + 9; u < G + 13; ++u)
            Add(u);
    Add(G + 13);
    Add(G + 14);
    // The node part: base + 1 the node-component locator, + 2 the
    // transform picker, + 4 the visibility picker.
    const std::string sVisibility = v[s_uBaseMembers + 4];
    std::string sLocator = v[s_uBaseMembers + 1];
    {
        // The offset's fourth row: floats 13 to 15 of the locator.
        std::size_t u = 0;
        for (int i = 0; i < 13; ++i)
            u = sLocator.find("f|value[]=", u) + 1;
        for (const char* p : {"1", "2", "3"})
        {
            const std::size_t uStart = u - 1 + std::strlen("f|value[]=");
            const std::size_t uEnd = sLocator.find('\n', uStart);
            sLocator.replace(uStart, uEnd - uStart, p);
            u = sLocator.find("f|value[]=", uStart) + 1;
        }
    }
    // The scale picker: the seventh value picker of the transform picker.
    std::string sScale;
    {
        const std::string& rs = v[s_uBaseMembers + 2];
        // Each value picker holds a value union: count the pickers' own
        // class only (the visibility picker's, the same class).
        const std::string sPickerClass = sVisibility.substr(0, sVisibility.find('\n') + 1);
        std::size_t u = 0;
        for (int i = 0; i < 7; ++i)
            u = rs.find(sPickerClass, u + 1);
        oSTextMembers oInner("Object=X\n{\n" + rs.substr(u));
        sScale = oInner.m_vMembers[0];
    }
    if (a_uVersion <= 8)
    {
        vOut.push_back(sLocator);
        vOut.push_back(sScale);
    }
    if (a_uVersion >= 2)
        Add(G + 15);
    if (a_uVersion >= 3)
        vOut.push_back(sVisibility);
    if (a_uVersion >= 1)
        Add(G + 16);
    if (a_uVersion >= 6)
        vOut.push_back(a_bNamedPosition ? oReplaceFirst(sVisibility, "=Vis\n", "=Pos\n") : sScale);
    if (a_uVersion >= 7)
        Add(G + 17);
    if (a_uVersion >= 8)
        Add(G + 18);
    if (a_uVersion == 9)
    {
        // 1.9 has the node part and no scales.
        vOut = std::vector<std::string>(v.begin(), v.begin() + G + 9);
        for (std::size_t u = G + 13; u < v.size(); ++u)
            vOut.push_back(v[u]);
    }
    oMembers.m_vMembers = vOut;
    std::string s = oMembers.Join();
    const std::string sOld = "](1.10)<[" + std::to_string(oCEntityCpnt3dNodeSettings::ClassId) + "]";
    if (a_uVersion == 9)
        return oReplaceFirst(s, sOld, "](1.9)<[" + std::to_string(oCEntityCpnt3dNodeSettings::ClassId) + "]");
    s = oReplaceFirst(s, sOld,
                      "](1." + std::to_string(a_uVersion) + ")<[" + std::to_string(oIEntityCpntSettings::ClassId) + "]");
    const std::regex oNodeLine("\\*Class([0-9]+)=oCEntityCpnt3dNodeSettings\\[[0-9]+\\]\\(1\\.2\\)<\\[[0-9]+\\]\n");
    std::smatch oMatch;
    EXPECT_TRUE(std::regex_search(s, oMatch, oNodeLine)) << s;
    const int iCount = std::atoi(oMatch[1].str().c_str());
    s = std::regex_replace(s, oNodeLine, "");
    return oReplaceFirst(s, "*Classes=" + std::to_string(iCount + 1) + "\n", "*Classes=" + std::to_string(iCount) + "\n");
}

template <class TLibrary> oCTResourcePtr<oIResource> Hold(TLibrary& a_rLibrary, const oCResourceRef& a_rRef)
{
    oCTResourcePtr<oIResource> pHolder;
    std::uint32_t uFlags = 0;
    a_rLibrary.FindOrCreateTyped(a_rRef, &uFlags, pHolder);
    if (pHolder)
        pHolder->m_bDefaultContent = false;
    return pHolder;
}

// A geometry of a_uParts meshes that the library hands out for its path,
// with a skeleton of a_uBones bones ("root", then "hand" 1 up the root's
// Y, each bone's parent the one before) when a_uBones is not 0.
struct oSHeldGeometry
{
    oCResourceRef m_oRef;
    oCTResourcePtr<oIResource> m_pHolder;
    oCGeometry* m_pGeometry = nullptr;

    oSHeldGeometry(const char* a_pPath, std::uint32_t a_uParts, std::uint32_t a_uBones = 0)
        : m_oRef(oSStringRef("Meshes"), oSStringRef(a_pPath), oCGeometry::GetStaticMetaClass())
    {
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
        m_pHolder = Hold(oCGeometry::GetLibrary(), m_oRef);
        m_pGeometry = static_cast<oCGeometry*>(m_pHolder.Get());
        for (std::uint32_t i = 0; i < a_uParts; ++i)
        {
            oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
            m_pGeometry->AddMesh(pMesh.Get());
        }
        if (a_uBones == 0)
            return;
        oCTResourcePtr<oCSkeleton> pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
        for (std::uint32_t i = 0; i < a_uBones; ++i)
        {
            oCBone& rBone = pSkeleton->AddBone(oCString(i == 0 ? "root" : i == 1 ? "hand" : "tip"));
            rBone.m_iParentIndex = std::int32_t(i) - 1;
            rBone.SetLocalMatrix(Moved(0.0f, i == 0 ? 0.0f : 1.0f, 0.0f));
        }
        pSkeleton->Rebuild();
        for (std::uint32_t i = 0; i < a_uBones; ++i)
            pSkeleton->GetBone(i).ComputeModelFromLocal();
        m_pGeometry->m_pSkeleton.Assign(pSkeleton.Get());
    }
    ~oSHeldGeometry()
    {
        if (m_pGeometry)
            m_pGeometry->m_pSkeleton.Release();
    }
};

oCMaterial* HeldMaterial(const char* a_pPath, std::vector<oCTResourcePtr<oIResource>>& a_rvHolders)
{
    const oCResourceRef oRef(oSStringRef("Materials"), oSStringRef(a_pPath), oCMaterial::GetStaticMetaClass());
    a_rvHolders.push_back(Hold(oCMaterial::GetLibrary(), oRef));
    return static_cast<oCMaterial*>(a_rvHolders.back().Get());
}

void SetRef(oCMaterialRef& a_rRef, const char* a_pPath)
{
    a_rRef.Set(oSStringRef("Materials"), oSStringRef(a_pPath));
}

struct oSGraphicEntity : oSVisualEntity
{
    oCEntityCpnt3dGraphicObjectSettings* m_pSettings = nullptr;
    explicit oSGraphicEntity(const oSHeldGeometry* a_pGeometry)
    {
        m_pSettings = Add<oCEntityCpnt3dGraphicObjectSettings>("Mesh");
        if (a_pGeometry)
            m_pSettings->m_rGeometry = a_pGeometry->m_oRef;
    }
    oCEntityCpnt3dGraphicObject* Mesh() const { return Named<oCEntityCpnt3dGraphicObject>("Mesh"); }
    oCTestAnimNodeCpnt* AddAnimNode()
    {
        Add<oCTestAnimNodeSettings>("Anim");
        m_pSettings->m_oAnimNodePicker.m_sSelection = oCHashId(oSStringRef("Anim"));
        return nullptr;
    }
    oCTestAnimNodeCpnt* Anim() const { return Named<oCTestAnimNodeCpnt>("Anim"); }
};
} // namespace

TEST(oCEntityCpnt3dGraphicObjectSettings, EveryStoredVersionReads)
{
    oCEntityCpnt3dGraphicObjectSettings oSaved;
    oSaved.m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Crate.ogeo"));
    oSaved.m_vrMaterials.InsertDefault(0, 1);
    oSaved.m_vrSecondMaterials.InsertDefault(0, 1);
    SetRef(oSaved.m_vrMaterials[0], "Wood.mat");
    SetRef(oSaved.m_vrSecondMaterials[0], "Glow.mat");
    oSaved.m_bUniformScale = false;
    oSaved.m_v3Scale = oCVec3(1.0f, 2.0f, 3.0f);
    oSaved.m_fUniformScale = 1.5f;
    oSaved.m_bGlobalSwitchHide = true;
    oSaved.m_oColorPicker.m_oDefaultValue.SetColor(oCColor(0.5f, 0.25f, 1.0f, 1.0f));
    oSaved.m_oAnimNodePicker.m_sSelection = oCHashId(oSStringRef("Anim"));
    oSaved.m_bReceiveDecals = false;
    oSaved.m_bRootDriven = true;
    oSaved.m_oTransformPicker.m_oScaleX.m_oDefaultValue.SetFloat(2.0f);
    oSaved.m_oVisibilityPicker.SetSource(oCHashId(oSStringRef("Vis")), 7);
    const std::string sText = oSaveText(&oSaved);
    {
        oCEntityCpnt3dGraphicObjectSettings oIn;
        ASSERT_TRUE(oLoadTextBothForms(sText, &oIn));
        EXPECT_EQ(oSaveText(&oIn), sText);
        oCEntityCpnt3dGraphicObjectSettings oBinary;
        ASSERT_TRUE(oLoadBinary(oSaveBinary(&oSaved), &oBinary));
        EXPECT_EQ(oSaveText(&oBinary), sText);
    }
    struct oSCase
    {
        std::uint32_t m_uVersion;
        bool m_bNamedPosition;
        bool m_bNodePart;    // from 1.9 (else the old placement members)
        bool m_bShare;       // up to 1.3: true; 1.4: false; from 1.5 as stored
        bool m_bScales;      // from 1.10
        bool m_bColor;       // from 1.2
        bool m_bVisibility;  // from 1.3 (as its own picker up to 1.8)
        bool m_bAnim;        // from 1.1
        bool m_bWorld;       // a named position picker, 1.6 to 1.8
        bool m_bDecals;      // from 1.7 (stored false; default true)
        bool m_bRoot;        // from 1.8
    };
    const oSCase aCases[] = {
        {10, true, true, false, true, true, true, true, false, true, true},
        {9, true, true, false, false, true, true, true, false, true, true},
        {8, true, false, false, false, true, true, true, true, true, true},
        {8, false, false, false, false, true, true, true, false, true, true},
        {7, true, false, false, false, true, true, true, true, true, false},
        {6, true, false, false, false, true, true, true, true, false, false},
        {5, true, false, false, false, true, true, true, false, false, false},
        {4, true, false, false, false, true, true, true, false, false, false},
        {3, true, false, true, false, true, true, true, false, false, false},
        {2, true, false, true, false, true, false, true, false, false, false},
        {1, true, false, true, false, false, false, true, false, false, false},
        {0, true, false, true, false, false, false, false, false, false, false},
    };
    for (const oSCase& c : aCases)
    {
        const std::string sOld = AtVersion(sText, c.m_uVersion, c.m_bNamedPosition);
        const std::string sWhat = "1." + std::to_string(c.m_uVersion) + (c.m_bNamedPosition ? "" : " unnamed");
        Seed("graphic-object-" + sWhat.substr(0, sWhat.find(' ')) + (c.m_bNamedPosition ? "" : "-unnamed"), sOld,
             s_u8GraphicSeed, oSaved);
        oCEntityCpnt3dGraphicObjectSettings oIn;
        ASSERT_TRUE(oLoadTextBothForms(sOld, &oIn)) << sWhat << "\n" << sOld;
        EXPECT_STREQ(oIn.m_rGeometry.GetPath().GetText(), "Crate.ogeo") << sWhat;
        ASSERT_EQ(oIn.m_vrMaterials.Count(), 1u) << sWhat;
        ASSERT_EQ(oIn.m_vrSecondMaterials.Count(), 1u) << sWhat;
        EXPECT_STREQ(oIn.m_vrMaterials[0].GetPath().GetText(), "Wood.mat") << sWhat;
        EXPECT_STREQ(oIn.m_vrSecondMaterials[0].GetPath().GetText(), "Glow.mat") << sWhat;
        EXPECT_EQ(oIn.m_bShareFirstMaterial, c.m_bShare) << sWhat;
        EXPECT_EQ(oIn.m_bUniformScale, !c.m_bScales) << sWhat;
        ExpectNear(oIn.m_v3Scale, c.m_bScales ? oCVec3(1.0f, 2.0f, 3.0f) : oCVec3(1.0f, 1.0f, 1.0f), sWhat);
        EXPECT_EQ(oIn.m_fUniformScale, 1.5f) << sWhat;
        EXPECT_TRUE(oIn.m_bGlobalSwitchHide) << sWhat;
        ExpectColor(oIn.m_oColorPicker.m_oDefaultValue.AsColor(),
                    c.m_bColor ? oCColor(0.5f, 0.25f, 1.0f, 1.0f) : oCColor(1.0f, 1.0f, 1.0f, 1.0f), sWhat);
        EXPECT_EQ(oIn.m_oVisibilityPicker.NamesOutput(), c.m_bVisibility) << sWhat;
        EXPECT_EQ(oIn.m_oAnimNodePicker.GetEffectiveName().GetHash() != 0, c.m_bAnim) << sWhat;
        EXPECT_EQ(oIn.m_bReceiveDecals, !c.m_bDecals) << sWhat;
        EXPECT_EQ(oIn.m_bRootDriven, c.m_bRoot) << sWhat;
        // The transform picker: the stored one, or the locator's offset and
        // the old scale picker.
        const oCEntity3dTransformPicker& rPicker = oIn.m_oTransformPicker;
        EXPECT_EQ(rPicker.m_oPositionY.m_oDefaultValue.AsFloat(), c.m_bNodePart ? 0.0f : 2.0f) << sWhat;
        EXPECT_EQ(rPicker.m_oPositionZ.m_oDefaultValue.AsFloat(), c.m_bNodePart ? 0.0f : 3.0f) << sWhat;
        EXPECT_EQ(rPicker.m_oScaleX.m_oDefaultValue.AsFloat(), 2.0f) << sWhat;
        EXPECT_EQ(oIn.m_eAttachMode, c.m_bWorld ? oSEntityCpnt3dNodeAttachMode::WorldAttach
                                                : oSEntityCpnt3dNodeAttachMode::LocalAttach)
            << sWhat;
        EXPECT_EQ(oIn.m_oLocator.m_ePositionMode, c.m_bWorld ? oSEntityLocatorPositionOverride::WorldPositionValue
                                                             : oSEntityLocatorPositionOverride::None)
            << sWhat;
        EXPECT_EQ(oIn.m_oLocator.m_oPositionValue.m_sCpntName.GetHash(),
                  c.m_bWorld ? oCHashId(oSStringRef("Pos")).GetHash() : 0u)
            << sWhat;
        // Written again, the settings are of the current layout.
        oCEntityCpnt3dGraphicObjectSettings oAgain;
        ASSERT_TRUE(oLoadText(oSaveText(&oIn), &oAgain)) << sWhat;
        EXPECT_EQ(oSaveText(&oAgain), oSaveText(&oIn)) << sWhat;
    }
    Seed("graphic-object-1.10", sText, s_u8GraphicSeed, oSaved);
    EXPECT_EQ(oSaved.GetSortPriority(), 1100);
}

/*
 * Checks the mesh component of an entity and the shader parameter component that drives it, from
 * reading stored settings to the end of the scene graph. The entity tests share one path: make a
 * geometry, build an entity fixture on it, change the settings, spawn, then read the component,
 * which has its object, overrides and parameters only from the spawn on. A test animation node
 * supplies poses and logs its calls, while Frame moves time on. The settings tests need no entity;
 * they rewrite saved text into older layouts and load it.
 */
#include "oVisualTestEntity.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Kernel/Containers/oListenerWalkTestKit.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Entities/oCEntity3dLocator.h"
#include "Engine/Animation/oIAnimNode.h"
#include "Engine/Entities/Visual/oIEntityCpntAnimNode.h"
#include "Engine/Entities/Visual/oIEntityCpntBlendable.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Render/Resources/Shaders/oIShaderParam.h"
#include "Engine/Resources/ResourcesTestHolder.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oCTGraphNodeRef.h"
#include "Engine/Scene/oGraphAttachActTestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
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
        // The pose handed in may still hold bones from an earlier evaluation. Clearing it makes
        // the bone count exactly that of m_vPose, which lets a test hand out a pose that does not
        // fit the skeleton.
        a_rPose.m_vBones.Clear();
        for (const oSBoneTransform& r : m_vPose)
            a_rPose.m_vBones.Add(r);
        // Both root deltas are written at each evaluation, so no motion is left over from the one
        // before; only the translation is under the test's control.
        a_rPose.m_qRootRotationDelta = oCQuaternion();
        a_rPose.m_v3RootTranslationDelta = m_v3RootMotion;
        ++m_iEvaluations;
    }
    std::vector<oSBoneTransform> m_vPose;
    oCVec3 m_v3RootMotion;
    std::vector<float> m_vfUpdates;
    int m_iEvaluations = 0;
};

// The engine node is a member, so the pointer GetAnimNode gives out is good for as long as this
// component lives. The counters and the frame log are what the tests read to see when the mesh
// component called.
class oCTestAnimNodeCpnt : public oIEntityCpntAnimNode
{
public:
    using oIEntityCpntAnimNode::oIEntityCpntAnimNode;
    oIAnimNode* GetAnimNode() override { return &m_oNode; }
    void BlendIn() override
    {
        // The base keeps the blend state, so it is called first; the counter then counts calls,
        // including those a test makes directly.
        oIEntityCpntBlendable::BlendIn();
        ++m_iBlendIns;
    }
    void BlendOut() override
    {
        oIEntityCpntBlendable::BlendOut();
        ++m_iBlendOuts;
    }
    // Kept apart from the node's own update log because the two differ: activation updates the
    // node with a time of 0 but adds nothing here.
    void OnAnimUpdated(const oSTime& a_rTime) override { m_vfFrames.push_back(a_rTime.m_fDelta); }
    oCTestAnimNode m_oNode;
    int m_iBlendIns = 0;
    int m_iBlendOuts = 0;
    std::vector<float> m_vfFrames;
};

// Settings of the test component, with a meta class so that the fixture's Add can create them like
// those of any other component. They add no members of their own, hence the empty RegisterMembers.
class oCTestAnimNodeSettings : public oIEntityCpntAnimNodeSettings
{
    oMETA_CLASS_DECLARE(oCTestAnimNodeSettings);

public:
    static constexpr std::uint32_t ClassId = 0x7E5E7185;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}
    oIEntityCpnt* CreateCpnt() const override { return new oCTestAnimNodeCpnt(this); }
};
} // namespace

oMETA_CLASS_DEFINE_CONCRETE(oCTestAnimNodeSettings, oCTestAnimNodeSettings::ClassId, oIEntityCpntAnimNodeSettings,
                            oEMetaRoute::Virtual)

namespace
{
// Member counts of the two base parts in the saved text, which come before the component's own
// members. 14 + 5 = 19 is therefore the index of the first own member. A member added to either
// base must be counted here, or AtVersion picks the wrong lines.
constexpr std::size_t s_uGraphicBaseMembers = 14;
constexpr std::size_t s_uGraphicNodeMembers = 5;
constexpr std::size_t s_uGraphicStart = s_uGraphicBaseMembers + s_uGraphicNodeMembers;
constexpr std::uint8_t s_u8GraphicSeed = 0x10;

oCMatrix4 Moved(float a_fX, float a_fY, float a_fZ)
{
    oCMatrix4 m4;
    m4.SetTranslation(oCVec3(a_fX, a_fY, a_fZ));
    return m4;
}

// Seeds of the display settings fuzzer, when the test is asked for them.
void Seed(const std::string& a_sName, const std::string& a_sText, std::uint8_t a_u8Selector, oISerializable& a_rRoot)
{
    // Without the environment variable nothing is written, so an ordinary run leaves no files
    // behind.
    const char* pDir = std::getenv("KORVEL_LIGHT_SEEDS");
    if (pDir == nullptr)
        return;
    std::ofstream oOut(std::string(pDir) + "/" + a_sName + "-text", std::ios::binary);
    // One selector byte comes before the text. The binary twin carries the same byte with its top
    // bit set: 0x10 for text becomes 0x90 for binary.
    oOut.put(char(a_u8Selector));
    oOut << a_sText;
    const std::vector<std::uint8_t> vBinary = oTextAsBinary(a_sText, &a_rRoot);
    // An empty result means there is no binary form to store, and only the text seed is kept.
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
    // Version 1.10 is the layout that is saved today, so its text goes back unchanged.
    if (a_uVersion >= 10)
        return a_sText;
    // Splits the text into its top-level members. The older layout is then put together by copying
    // members by index in the old order, and Join makes a text of it again at the end.
    oSTextMembers oMembers(a_sText);
    std::vector<std::string> v = oMembers.m_vMembers;
    const std::size_t G = s_uGraphicStart;
    // Geometry (2), materials (length + 2), second (length + 2), share,
    // uniform, 3 scales, scale, switch, tint, anim node, decals, root.
    EXPECT_EQ(v.size(), G + 19) << a_sText;
    std::vector<std::string> vOut(v.begin(), v.begin() + s_uGraphicBaseMembers);
    auto Add = [&](std::size_t a_u) { vOut.push_back(v[a_u]); };
    Add(G);
    Add(G + 1);
    // Each list is saved as a length followed by the two lines of its single reference. From 1.4
    // on the lengths at G + 2 and G + 5 are kept; older files name exactly one material per list,
    // so only G + 3, G + 4 and G + 6, G + 7 are copied.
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
    // The uniform scale value and the global switch are part of every version, so they are copied
    // without a condition.
    Add(G + 13);
    Add(G + 14);
    // The node part: base + 1 the node-component locator, + 2 the
    // transform picker, + 4 the visibility picker.
    const std::string sVisibility = v[s_uGraphicBaseMembers + 4];
    std::string sLocator = v[s_uGraphicBaseMembers + 1];
    {
        // The offset's fourth row: floats 13 to 15 of the locator.
        std::size_t u = 0;
        // Each search starts one past the hit before it, so after 13 rounds u is one past the
        // start of the thirteenth value, the first of the matrix's fourth row (3 rows of 4, plus
        // 1).
        for (int i = 0; i < 13; ++i)
            u = sLocator.find("f|value[]=", u) + 1;
        for (const char* p : {"1", "2", "3"})
        {
            // u - 1 is where the tag starts, so this is the first character of the number. The
            // replacement runs up to the line's end, and the next search starts from the changed
            // place because the text may have become shorter.
            const std::size_t uStart = u - 1 + std::strlen("f|value[]=");
            const std::size_t uEnd = sLocator.find('\n', uStart);
            sLocator.replace(uStart, uEnd - uStart, p);
            u = sLocator.find("f|value[]=", uStart) + 1;
        }
    }
    // The scale picker: the seventh value picker of the transform picker.
    std::string sScale;
    {
        const std::string& rs = v[s_uGraphicBaseMembers + 2];
        // Each value picker holds a value union: count the pickers' own
        // class only (the visibility picker's, the same class).
        const std::string sPickerClass = sVisibility.substr(0, sVisibility.find('\n') + 1);
        std::size_t u = 0;
        for (int i = 0; i < 7; ++i)
            u = rs.find(sPickerClass, u + 1);
        // The rest of the text is wrapped in a made-up object header so that the same splitter can
        // read it. Its first member is then the whole scale picker, nested lines included.
        oSTextMembers oInner("Object=X\n{\n" + rs.substr(u));
        sScale = oInner.m_vMembers[0];
    }
    // Up to 1.8 there was no node part: the locator and the scale picker stood among the
    // component's own members, after the global switch.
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
    // The class line carries the version and the id of the parent class. For 1.9 only the version
    // changes; older files also name the component base as parent, since the node class did not
    // yet stand in between.
    const std::string sOld = "](1.10)<[" + std::to_string(oCEntityCpnt3dNodeSettings::ClassId) + "]";
    if (a_uVersion == 9)
        return oReplaceFirst(s, sOld, "](1.9)<[" + std::to_string(oCEntityCpnt3dNodeSettings::ClassId) + "]");
    s = oReplaceFirst(s, sOld,
                      "](1." + std::to_string(a_uVersion) + ")<[" + std::to_string(oIEntityCpntSettings::ClassId) + "]");
    // With the node class gone from the chain, its line must leave the class table too.
    const std::regex oNodeLine("\\*Class([0-9]+)=oCEntityCpnt3dNodeSettings\\[[0-9]+\\]\\(1\\.2\\)<\\[[0-9]+\\]\n");
    std::smatch oMatch;
    EXPECT_TRUE(std::regex_search(s, oMatch, oNodeLine)) << s;
    // The number in the node class's line serves as the new class count. That holds only while
    // this class is the last in the table: as number 3 of a table of 4, it turns "*Classes=4" into
    // "*Classes=3".
    const int iCount = std::atoi(oMatch[1].str().c_str());
    s = std::regex_replace(s, oNodeLine, "");
    return oReplaceFirst(s, "*Classes=" + std::to_string(iCount + 1) + "\n", "*Classes=" + std::to_string(iCount) + "\n");
}

// A geometry of a_uParts meshes that the library hands out for the
// reference, as if its file had loaded, with a skeleton of a_uBones bones
// ("root", then "hand" 1 up the root's Y, each bone's parent the one
// before) when a_uBones is not 0; a geometry of its own for each path.
struct oSHeldGeometry
{
    oCResourceRef m_oRef;
    // Declared before the holder, so it is destroyed after it; HeldMaterial asks the same order of
    // its callers.
    oCResourcesTestHolder m_oResources;
    oCTResourcePtr<oIResource> m_pHolder;
    oCGeometry* m_pGeometry = nullptr;

    oSHeldGeometry(const char* a_pPath, std::uint32_t a_uParts, std::uint32_t a_uBones = 0)
        : m_oRef(oSStringRef("Meshes"), oSStringRef(a_pPath), oCGeometry::GetStaticMetaClass())
    {
        // The calling thread becomes the main thread and the resource manager is started before
        // any resource is held or created. This runs for each geometry a test makes.
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
        m_pHolder = m_oResources.Hold(oCGeometry::GetLibrary(), m_oRef);
        m_pGeometry = static_cast<oCGeometry*>(m_pHolder.Get());
        // Without a geometry from the library the constructor stops here and m_pGeometry stays
        // null.
        if (m_pGeometry == nullptr)
            return;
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
            // Bone 0 gets the parent index -1 and so is the root; bone 1 gets 0 and bone 2 gets 1,
            // one chain in index order.
            rBone.m_iParentIndex = std::int32_t(i) - 1;
            // The local offset is 0 for the root and 1 along Y for the others, so in the model
            // "hand" rests at (0, 1, 0), the value the rest pose test expects.
            rBone.SetLocalMatrix(Moved(0.0f, i == 0 ? 0.0f : 1.0f, 0.0f));
        }
        pSkeleton->Rebuild();
        // Runs after Rebuild and in index order: a parent's index is lower than its child's, so
        // the parent's model matrix is done when the child's turn comes.
        for (std::uint32_t i = 0; i < a_uBones; ++i)
            pSkeleton->GetBone(i).ComputeModelFromLocal();
        m_pGeometry->m_pSkeleton.Assign(pSkeleton.Get());
    }
};

// A material of its own for the path, held in a_rvHolders (which a_rResources
// must outlive).
oCMaterial* HeldMaterial(oCResourcesTestHolder& a_rResources, const char* a_pPath,
                         std::vector<oCTResourcePtr<oIResource>>& a_rvHolders)
{
    const oCResourceRef oRef(oSStringRef("Materials"), oSStringRef(a_pPath), oCMaterial::GetStaticMetaClass());
    // The vector keeps the material held. The plain pointer that is returned is good only as long
    // as the vector keeps this entry.
    a_rvHolders.push_back(a_rResources.Hold(oCMaterial::GetLibrary(), oRef));
    return static_cast<oCMaterial*>(a_rvHolders.back().Get());
}

void SetRef(oCMaterialRef& a_rRef, const char* a_pPath)
{
    a_rRef.Set(oSStringRef("Materials"), oSStringRef(a_pPath));
}

// An entity whose one fixed component is the mesh. The settings exist from the constructor on and
// are meant to be changed before Spawn; Mesh() and Anim() look up components of the spawned entity
// and must not be called earlier.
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
    // Adds the node's settings and links the mesh to them by name. The component itself is not
    // there until the entity spawns, so null is returned and the test gets it from Anim()
    // afterwards.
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
    // The stored values mostly differ from what a missing member reads as, for instance decals
    // stored as false against a default of true. A member that an old layout skips can therefore
    // be told from one that was read.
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
        // First the current layout has to survive on its own, as text in both forms and as binary;
        // saving what was read must give the same text character by character.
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
    // Version 1.8 stands here twice: with a position picker that names an output, which means
    // attachment to the world, and with one that names none, which leaves the component attached
    // locally.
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
        // The blank and what follows it are cut off, so the file name has no space: "1.8 unnamed"
        // is written as "graphic-object-1.8-unnamed". In a name without a blank, find gives npos
        // and the whole text is kept.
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
        // Only 1.10 stores the uniform flag, here as false. Each older file reads as uniform with
        // per-axis scales of 1, while the uniform value of 1.5 comes through in all versions.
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
        // The value is 2 on both roads: new files store it in the transform picker, and old ones
        // carry it in the scale picker that AtVersion copied out of that same picker.
        EXPECT_EQ(rPicker.m_oScaleX.m_oDefaultValue.AsFloat(), 2.0f) << sWhat;
        // A position picker that names an output turns into three things at once: attachment to
        // the world, a locator that takes its position from a value, and "Pos" as the source of
        // that value. Without a name all three stay at their neutral setting.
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

// A file of 1.3 names one material of each list: once its geometry of four
// parts is known, every part has it, and the flag is spent.
TEST(oCEntityCpnt3dGraphicObjectSettings, ShareFirstFillsEveryPartOnceTheGeometryIsKnown)
{
    oSHeldGeometry oGeometry("Held\\Four.ogeo", 4);
    oCResourcesTestHolder oResources;
    std::vector<oCTResourcePtr<oIResource>> vHolders;
    oCMaterial* pWood = HeldMaterial(oResources, "Wood.mat", vHolders);
    oCEntityCpnt3dGraphicObjectSettings oSaved;
    oSaved.m_rGeometry = oGeometry.m_oRef;
    oSaved.m_vrMaterials.InsertDefault(0, 1);
    // The reference in the second list stays empty. The list must still grow to four entries, but
    // with nothing in them.
    oSaved.m_vrSecondMaterials.InsertDefault(0, 1);
    SetRef(oSaved.m_vrMaterials[0], "Wood.mat");
    oCEntityCpnt3dGraphicObjectSettings oIn;
    ASSERT_TRUE(oLoadText(AtVersion(oSaveText(&oSaved), 3), &oIn));
    // Reading alone does not spread the material; the number of parts is unknown until the owner
    // is set.
    ASSERT_TRUE(oIn.m_bShareFirstMaterial);
    oIn.SetOwner(nullptr);
    EXPECT_FALSE(oIn.m_bShareFirstMaterial);
    ASSERT_EQ(oIn.GetGeometry(), oGeometry.m_pGeometry);
    ASSERT_EQ(oIn.m_vrMaterials.Count(), 4u);
    ASSERT_EQ(oIn.m_vrSecondMaterials.Count(), 4u);
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_STREQ(oIn.m_vrMaterials[i].GetPath().GetText(), "Wood.mat") << i;
        // Comparing pointers shows that the four entries resolved to the one held material, not
        // just that they carry the same path.
        EXPECT_EQ(oIn.m_vrMaterials[i].GetResource(), pWood) << i;
        EXPECT_TRUE(oIn.m_vrSecondMaterials[i].IsEmpty()) << i;
    }
    // Clearing the owner lets go of the resources but keeps the list, whose first entry is still
    // read below.
    oIn.ClearOwner(nullptr);
    EXPECT_EQ(oIn.GetGeometry(), nullptr);
    EXPECT_EQ(oIn.m_vrMaterials[0].GetResource(), nullptr);
    // Without a geometry both lists are emptied.
    oCEntityCpnt3dGraphicObjectSettings oNone;
    oNone.m_vrMaterials.InsertDefault(0, 2);
    oNone.SetOwner(nullptr);
    EXPECT_EQ(oNone.m_vrMaterials.Count(), 0u);
    oNone.ClearOwner(nullptr);
}

// The uniform scale reaches the mesh node with a floor of 0.01: 2.5 stays 2.5, while 0 and -3 both
// become 0.01. The per-axis scale is taken as it is. The sevens would show up if the unused scale
// were applied in uniform mode.
TEST(oCEntityCpnt3dGraphicObject, ScaleFloorAndPerAxisScale)
{
    oSHeldGeometry oGeometry("Held\\One.ogeo", 1);
    struct oSCase
    {
        bool m_bUniform;
        float m_fUniform;
        oCVec3 m_v3Scale;
        oCVec3 m_v3Expected;
    };
    const oSCase aCases[] = {
        {true, 2.5f, oCVec3(7, 7, 7), oCVec3(2.5f, 2.5f, 2.5f)},
        {true, 0.0f, oCVec3(7, 7, 7), oCVec3(0.01f, 0.01f, 0.01f)},
        {true, -3.0f, oCVec3(7, 7, 7), oCVec3(0.01f, 0.01f, 0.01f)},
        {false, 0.0f, oCVec3(1, 2, 3), oCVec3(1, 2, 3)},
    };
    for (const oSCase& c : aCases)
    {
        oSGraphicEntity e(&oGeometry);
        e.m_pSettings->m_bUniformScale = c.m_bUniform;
        e.m_pSettings->m_fUniformScale = c.m_fUniform;
        e.m_pSettings->m_v3Scale = c.m_v3Scale;
        e.Spawn();
        ExpectNear(e.Mesh()->GetMeshNode().GetScale(), c.m_v3Expected, std::to_string(c.m_fUniform));
        // The stored value, without the floor.
        EXPECT_EQ(e.Mesh()->GetUniformScale(), c.m_fUniform);
        // The scale sits on the mesh node, which hangs below the component's own node.
        EXPECT_EQ(e.Mesh()->GetMeshNode().GetParent(), &e.Mesh()->GetNode());
    }
}

// The mesh's object enters the scene's graph at the spawn, and the graph's
// listeners may act then: a deleted object (or one rebuilt in its storage)
// is forgotten, so no material is set on it and neither the activation, the
// frames nor the despawn use or delete it again; other objects attached to
// the mesh node, or the mesh node taken out of its tree, leave the object
// to the component.
TEST(oCEntityCpnt3dGraphicObject, WhatAGraphListenerDeletedAtTheSpawnIsForgotten)
{
    enum class oEAct
    {
        Nothing,
        TakesTheMeshNodeOut,
        AddsAnotherObject,
        DeletesTheObject,
        RebuildsTheObject,
    };
    struct oSCase
    {
        const char* m_pWhat;
        oEAct m_eAct;
        bool m_bObjectStands;
    };
    const oSCase aCases[] = {
        {"nothing", oEAct::Nothing, true},
        {"takes the mesh node out of its tree", oEAct::TakesTheMeshNodeOut, true},
        {"adds another object to the mesh node", oEAct::AddsAnotherObject, true},
        {"deletes the object", oEAct::DeletesTheObject, false},
        {"rebuilds the object in its storage", oEAct::RebuildsTheObject, false},
    };
    // Same number of parts, with and without bones: the component makes an animated object for one
    // and a plain object for the other, and each act is tried on both.
    oSHeldGeometry oPlain("Held\\Listened.ogeo", 2);
    oSHeldGeometry oSkinned("Held\\ListenedSkin.ogeo", 2, 2);
    for (const bool bSkinned : {false, true})
        for (const oSCase& c : aCases)
        {
            SCOPED_TRACE(std::string(c.m_pWhat) + (bSkinned ? ", skinned" : ", plain"));
            oSGraphicEntity e(bSkinned ? &oSkinned : &oPlain);
            oI3dObject* pAdded = nullptr;
            oI3dObject* pRebuilt = nullptr;
            oSActAtAttach oListener;
            oListener.m_fnAct = [&](oI3dObject& a_rObject) {
                switch (c.m_eAct)
                {
                case oEAct::Nothing:
                    break;
                case oEAct::TakesTheMeshNodeOut:
                    // Only the node leaves the tree; the object stays attached to it, so the
                    // component must still have it afterwards.
                    EXPECT_TRUE(a_rObject.GetNode()->RemoveFromParent());
                    break;
                case oEAct::AddsAnotherObject:
                    // This object belongs to the test: it is detached before the despawn and
                    // deleted at the end of the round.
                    pAdded = new oCGraphic3dObject();
                    EXPECT_NE(a_rObject.GetNode()->AttachObject(pAdded), nullptr);
                    break;
                case oEAct::DeletesTheObject:
                    delete &a_rObject;
                    break;
                case oEAct::RebuildsTheObject:
                    // The object must be destroyed and built again as its own class, since the
                    // storage was allocated for that class. The new object has the address of the
                    // old one, so comparing addresses cannot tell the component that its object is
                    // gone.
                    if (auto* pAnimated = dynamic_cast<oCAnimGraphic3dObject*>(&a_rObject))
                    {
                        pAnimated->~oCAnimGraphic3dObject();
                        pRebuilt = new (pAnimated) oCAnimGraphic3dObject();
                    }
                    else
                    {
                        auto* pPlain = dynamic_cast<oCGraphic3dObject*>(&a_rObject);
                        ASSERT_NE(pPlain, nullptr);
                        pPlain->~oCGraphic3dObject();
                        pRebuilt = new (pPlain) oCGraphic3dObject();
                    }
                    break;
                }
            };
            // The listener has to be in place before Spawn, because that is when the object enters
            // the graph.
            e.m_oGraph.AddListener(&oListener, &oSActAtAttach::Hear);
            e.Spawn();
            // The act is empty once it has been used, so this proves that it ran, and ran within
            // the spawn.
            EXPECT_FALSE(oListener.m_fnAct) << "the listener was told";
            oCEntityCpnt3dGraphicObject* pMesh = e.Mesh();
            ASSERT_NE(pMesh, nullptr);
            EXPECT_EQ(pMesh->GetGraphicObject() != nullptr, c.m_bObjectStands);
            EXPECT_EQ(pMesh->HasGraphicObject(), c.m_bObjectStands);
            // The rebuilt object sits at the remembered address, yet the component must not give
            // it out as its own.
            if (pRebuilt)
                EXPECT_NE(static_cast<oI3dObject*>(pMesh->GetGraphicObject()), pRebuilt);
            if (c.m_bObjectStands)
                EXPECT_EQ(pMesh->GetGraphicObject()->GetNode(), &pMesh->GetMeshNode());
            // Activation, two frames and the despawn are the places where a kept pointer to a
            // deleted object would be used. These steps check mostly by running through.
            pMesh->RequestActivate();
            e.Frame(0.02f);
            e.Frame(0.02f);
            if (pAdded)
                EXPECT_TRUE(pMesh->GetMeshNode().DetachObject(pAdded));
            e.m_pEntity->Despawn();
            e.m_pEntity.reset();
            // The listener is declared after the entity and so is destroyed before it; it has to
            // leave the graph while it still exists.
            e.m_oGraph.RemoveListener(&oListener, &oSActAtAttach::Hear);
            // Both pointers are null unless the act of this round set them, and deleting null does
            // nothing.
            delete pAdded;
            delete pRebuilt;
        }
}

// Per part a first override with the part's material in the object's own
// table; a second table only when a second material is named; one tint
// parameter shared by every first override, following its value.
TEST(oCEntityCpnt3dGraphicObject, OverridesSecondTableAndTheSharedTint)
{
    oSHeldGeometry oGeometry("Held\\Three.ogeo", 3);
    oCResourcesTestHolder oResources;
    std::vector<oCTResourcePtr<oIResource>> vHolders;
    oCMaterial* pWood = HeldMaterial(oResources, "Wood.mat", vHolders);
    oCMaterial* pGlow = HeldMaterial(oResources, "Glow.mat", vHolders);
    // Two materials of their own: the overrides' checks tell them apart.
    ASSERT_NE(pWood, pGlow);
    struct oSCase
    {
        const char* m_pFirst;
        const char* m_pSecond;
        bool m_bSecondTable;
    };
    // The three cases name a first material only, a second only, and both. The first always goes
    // to part 1 and the second to part 2, so an override that picks up its neighbour's material is
    // noticed.
    const oSCase aCases[] = {{"Wood.mat", nullptr, false}, {nullptr, "Glow.mat", true}, {"Wood.mat", "Glow.mat", true}};
    for (const oSCase& c : aCases)
    {
        oSGraphicEntity e(&oGeometry);
        e.m_pSettings->m_vrMaterials.InsertDefault(0, 3);
        e.m_pSettings->m_vrSecondMaterials.InsertDefault(0, 3);
        if (c.m_pFirst)
            SetRef(e.m_pSettings->m_vrMaterials[1], c.m_pFirst);
        if (c.m_pSecond)
            SetRef(e.m_pSettings->m_vrSecondMaterials[2], c.m_pSecond);
        e.AddConstant("Tint", oCEntityValueUnion(0.25f, 0.5f, 0.75f, 1.0f));
        // The picker's default is white while the constant is not, so a green of 0.5 can only have
        // come from the constant.
        e.m_pSettings->m_oColorPicker = NodePicker("Tint", oCEntityValueUnion(1.0f, 1.0f, 1.0f, 1.0f));
        e.Spawn();
        oCEntityCpnt3dGraphicObject* p = e.Mesh();
        ASSERT_NE(p->GetGraphicObject(), nullptr);
        EXPECT_FALSE(p->IsAnimated());
        EXPECT_EQ(p->GetGraphicObject()->GetNode(), &p->GetMeshNode());
        EXPECT_EQ(p->GetGraphicObject()->GetGeometry(), oGeometry.m_pGeometry);
        ASSERT_EQ(p->GetFirstOverrides().Count(), 3u);
        EXPECT_EQ(p->GetFirstOverrides()[1].GetMaterial(), c.m_pFirst ? pWood : nullptr);
        EXPECT_EQ(p->GetFirstOverrides()[0].GetMaterial(), nullptr);
        EXPECT_EQ(p->GetSecondOverrides()[2].GetMaterial(), c.m_pSecond ? pGlow : nullptr);
        // The object's table holds addresses of the component's own overrides. The array must
        // therefore neither move nor go away while the object uses it.
        EXPECT_EQ(p->GetGraphicObject()->m_oOverrides.m_apOverrides[1], &p->GetFirstOverrides()[1]);
        // The geometry has three parts, 0 to 2; the table slot after the last one stays null.
        EXPECT_EQ(p->GetGraphicObject()->m_oOverrides.m_apOverrides[3], nullptr);
        ASSERT_EQ(p->GetGraphicObject()->m_vExtraOverrides.Count(), c.m_bSecondTable ? 1u : 0u);
        if (c.m_bSecondTable)
            EXPECT_EQ(p->GetGraphicObject()->m_vExtraOverrides[0].m_apOverrides[2], &p->GetSecondOverrides()[2]);
        oCVec4ShaderParam* pTint = p->GetColorParam();
        ASSERT_NE(pTint, nullptr);
        EXPECT_STREQ(pTint->GetKey().GetNameString().GetText(), "u_color");
        // Finding the same pointer in each override shows that one parameter is shared, so a
        // single write to the tint reaches all parts.
        for (oCMaterialOverride& r : p->GetFirstOverrides())
            EXPECT_EQ(r.m_oPxParams.FindParam(oCHashId("u_color")), pTint);
        // No activation is requested in this test: the tint follows its value from the spawn on.
        // The shader parameter component further down differs, reading 0 until it is activated.
        EXPECT_FLOAT_EQ(pTint->GetValue().m_fY, 0.5f);
        e.Push("Tint", oCEntityValueUnion(1.0f, 0.0f, 0.0f, 1.0f));
        EXPECT_FLOAT_EQ(pTint->GetValue().m_fY, 0.0f);
        // Despawning gives the tint back to its component before the
        // overrides go (the sanitisers see a second free or a leak).
        e.m_pEntity->Despawn();
    }
}

// The override tables stop at 140 parts and the material lists reach no
// further than the geometry's parts.
TEST(oCEntityCpnt3dGraphicObject, OverrideTablesStopAt140PartsAndListsAtTheGeometrysParts)
{
    {
        oSHeldGeometry oMany("Held\\Many.ogeo", 150);
        oSGraphicEntity e(&oMany);
        e.Spawn();
        oCEntityCpnt3dGraphicObject* p = e.Mesh();
        ASSERT_NE(p->GetGraphicObject(), nullptr);
        // The component makes an override for each of the 150 parts, but the object's table ends
        // at index 139, so parts 140 to 149 have an override without a slot.
        EXPECT_EQ(p->GetFirstOverrides().Count(), 150u);
        EXPECT_EQ(p->GetGraphicObject()->m_oOverrides.m_apOverrides[139], &p->GetFirstOverrides()[139]);
    }
    oSHeldGeometry oFour("Held\\FourParts.ogeo", 4);
    oSGraphicEntity e(&oFour);
    e.m_oWorld.RegisterAll();
    // A list grown after the geometry was known (spawned without
    // registering the template again).
    e.m_pSettings->m_vrMaterials.InsertDefault(e.m_pSettings->m_vrMaterials.Count(), 6);
    e.m_pEntity = std::make_unique<oCEntity>(&e.m_pGo->GetSettings());
    e.m_pEntity->m_pSceneContext = &e.m_oEntities;
    e.m_pEntity->Spawn(nullptr);
    // The number of overrides comes from the geometry's four parts, not from the longer material
    // list; the second overrides follow the same count although their list was not touched.
    EXPECT_EQ(e.Mesh()->GetFirstOverrides().Count(), 4u);
    EXPECT_EQ(e.Mesh()->GetSecondOverrides().Count(), 4u);
}

// Covers a reference to a mesh that does not exist and an empty reference, which must act alike.
// Two materials and a linked animation node are set up, yet there is no object, no override, no
// scheduled animation and no blend-in; only the node is enabled as usual.
TEST(oCEntityCpnt3dGraphicObject, WithoutAGeometryTheNodeWorksAndNoParameterReachesAnything)
{
    for (bool bMissing : {true, false})
    {
        oSGraphicEntity e(nullptr);
        if (bMissing)
            e.m_pSettings->m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("NoSuchMesh.ogeo"));
        e.m_pSettings->m_vrMaterials.InsertDefault(0, 2);
        e.AddAnimNode();
        e.Spawn();
        oCEntityCpnt3dGraphicObject* p = e.Mesh();
        EXPECT_EQ(p->GetGraphicObject(), nullptr) << bMissing;
        EXPECT_EQ(p->GetFirstOverrides().Count(), 0u) << bMissing;
        p->RequestActivate();
        EXPECT_TRUE(p->GetNode().IsEnabled()) << bMissing;
        EXPECT_FALSE(p->IsAnimScheduled()) << bMissing;
        EXPECT_EQ(e.Anim()->m_iBlendIns, 0) << bMissing;
    }
}

namespace
{
// A skinned two-bone mesh posed by the test animation node: "hand" one up
// the root.
struct oSSkinnedEntity : oSGraphicEntity
{
    explicit oSSkinnedEntity(const oSHeldGeometry& a_rGeometry) : oSGraphicEntity(&a_rGeometry) { AddAnimNode(); }
    // The transforms are relative to the parent bone. As neither bone is turned, the hand ends up
    // at the sum of both in the model: Pose(2, 3) places it at (2, 3, 0).
    static std::vector<oSBoneTransform> Pose(float a_fRootX, float a_fHandY)
    {
        oSBoneTransform oRoot, oHand;
        oRoot.m_v3Translation = oCVec3(a_fRootX, 0.0f, 0.0f);
        oHand.m_v3Translation = oCVec3(0.0f, a_fHandY, 0.0f);
        return {oRoot, oHand};
    }
};

struct oSMotionLog
{
    std::vector<oCVec3> m_v;
    // The callback gets its log back through the untyped pointer given at registration. Removal
    // needs the same pair of pointer and function.
    static void On(void* a_pThis, const oCMatrix4& a_rm4)
    {
        static_cast<oSMotionLog*>(a_pThis)->m_v.push_back(a_rm4.GetTranslation());
    }
};
} // namespace

TEST(oCEntityCpnt3dGraphicObject, TheAnimationNodePosesTheSkinnedMeshEachFrameAndSendsRootMotion)
{
    oSHeldGeometry oGeometry("Held\\Skinned.ogeo", 1, 2);
    oSSkinnedEntity e(oGeometry);
    // A node on the hand bone follows the pose of the same frame.
    auto* pOnHand = e.Add<oCEntityCpnt3dNodeSettings>("OnHand");
    // This node hangs on the mesh component by name and, within it, on the bone "hand"; the name
    // is resolved to bone index 1, which is checked further down.
    pOnHand->m_oNodeCpntLocator.m_oCpnt.m_sSelection = oCHashId(oSStringRef("Mesh"));
    pOnHand->m_oNodeCpntLocator.m_sName = oCString("hand");
    e.Spawn();
    oCEntityCpnt3dGraphicObject* p = e.Mesh();
    ASSERT_TRUE(p->IsAnimated());
    auto* pObject = dynamic_cast<oCAnimGraphic3dObject*>(p->GetGraphicObject());
    ASSERT_NE(pObject, nullptr);
    // The rest pose, from the bones' bind transforms.
    ASSERT_EQ(p->GetPose().m_vBones.Count(), 2u);
    // The rest pose is there right after the spawn, before anything is activated or evaluated.
    EXPECT_EQ(p->GetPose().m_vBones[1].m_v3Translation.m_fY, 1.0f);
    ExpectNear(p->GetEvaluation().m_vBoneMatrices[1].GetTranslation(), oCVec3(0, 1, 0), "rest palette");
    oCTestAnimNodeCpnt* pAnim = e.Anim();
    ASSERT_EQ(p->GetAnimNode(), pAnim);
    pAnim->m_oNode.m_vPose = oSSkinnedEntity::Pose(2.0f, 3.0f);
    oSMotionLog oLog;
    p->AddRootMotionListener(&oLog, &oSMotionLog::On);
    EXPECT_FALSE(pAnim->IsEnabled());
    // The animation node is activated before the mesh, so the mesh's activation finds it enabled.
    pAnim->RequestActivate();
    p->RequestActivate();
    auto* pHandNode = e.Named<oCEntityCpnt3dNode>("OnHand");
    pHandNode->RequestActivate();
    // Activation: updated with no time, evaluated, applied, blended in once.
    EXPECT_EQ(pAnim->m_oNode.m_vfUpdates, std::vector<float>{0.0f});
    EXPECT_EQ(pAnim->m_iBlendIns, 1);
    EXPECT_TRUE(p->IsAnimScheduled());
    // The object reads its bone matrices straight from the component's evaluation and holds only a
    // pointer to it.
    EXPECT_EQ(pObject->m_pAnimSource, &p->GetEvaluation());
    ExpectNear(pObject->GetBoneMatrices()[1].GetTranslation(), oCVec3(2, 3, 0), "palette at activation");
    EXPECT_TRUE(oLog.m_v.empty());
    EXPECT_EQ(pHandNode->GetAttachRef().m_iBone, 1);
    EXPECT_TRUE(pHandNode->NeedsTransformUpdate());

    pAnim->m_oNode.m_vPose = oSSkinnedEntity::Pose(4.0f, 1.0f);
    // Motion is set only now; at activation it was still the default, and nothing had been logged.
    pAnim->m_oNode.m_v3RootMotion = oCVec3(0.0f, 0.0f, 0.5f);
    e.Frame(0.25f);
    EXPECT_EQ(pAnim->m_oNode.m_vfUpdates, (std::vector<float>{0.0f, 0.25f}));
    // One entry only: the update with time 0 at activation went to the engine node but was not
    // reported as a frame.
    EXPECT_EQ(pAnim->m_vfFrames, std::vector<float>{0.25f});
    ExpectNear(pObject->GetBoneMatrices()[1].GetTranslation(), oCVec3(4, 1, 0), "palette of the frame");
    ASSERT_EQ(oLog.m_v.size(), 1u);
    ExpectNear(oLog.m_v[0], oCVec3(0, 0, 0.5f), "root motion");
    // The node on the hand moved in the same frame (animation at 300,
    // nodes at 298).
    ExpectNear(pHandNode->GetWorldMatrix().GetTranslation(), oCVec3(4, 1, 0), "node on the hand");

    // A pose of another skeleton is not applied.
    pAnim->m_oNode.m_vPose = {oSBoneTransform{}};
    pAnim->m_oNode.m_v3RootMotion = oCVec3();
    e.Frame(0.25f);
    ExpectNear(pObject->GetBoneMatrices()[1].GetTranslation(), oCVec3(4, 1, 0), "a pose of one bone");
    EXPECT_EQ(oLog.m_v.size(), 1u);

    // Deactivation blends the node out once; a second time not.
    p->RequestDeactivate();
    EXPECT_FALSE(p->IsAnimScheduled());
    EXPECT_EQ(pAnim->m_iBlendOuts, 1);
    e.Frame(0.25f);
    // Still the two frames from before: while the mesh is inactive, the frame does not reach the
    // animation node.
    EXPECT_EQ(pAnim->m_vfFrames.size(), 2u);
    p->RequestActivate();
    EXPECT_EQ(pAnim->m_iBlendIns, 2);
    // Blending out by hand brings the count to 2. The deactivation that follows finds the node
    // already blended out and must not add a third call.
    pAnim->BlendOut();
    p->RequestDeactivate();
    EXPECT_EQ(pAnim->m_iBlendOuts, 2);
    // The log is declared after the entity and is destroyed first, so it has to be removed while
    // both exist.
    p->RemoveRootMotionListener(&oLog, &oSMotionLog::On);
}

// The root-motion listeners are walked while a listener (the root-motion
// component moving its entity) removes, frees or adds listeners, or ends
// the entity and the component with it.
TEST(oCEntityCpnt3dGraphicObject, RootMotionListenersChangeWhileTheyAreTold)
{
    // One case: A acts at the first motion; a_bEnd makes its act end the
    // entity (nobody after it is told, no second motion).
    const auto Run = [](oEListenerAct a_eAct, bool a_bEnd) {
        oSGraphicEntity e(nullptr);
        e.Spawn();
        oCEntityCpnt3dGraphicObject* p = e.Mesh();
        // The lambda captures nothing, so it converts to a plain function pointer, and adding and
        // removing pass the same one.
        const auto On = [](void* a_pCell, const oCMatrix4&) { static_cast<oSListenerCell*>(a_pCell)->Heard(); };
        const std::function<void(oSListenerCell&)> fnAdd = [&](oSListenerCell& a_r) {
            p->AddRootMotionListener(&a_r, On);
        };
        const std::function<void(oSListenerCell&)> fnRemove = [&](oSListenerCell& a_r) {
            p->RemoveRootMotionListener(&a_r, On);
        };
        const std::function<bool()> fnWalk = [&] { return p->SendRootMotion(oCMatrix4()); };
        // After this the component behind p is gone, in the middle of its own walk. SendRootMotion
        // must notice that and touch neither its list nor itself again.
        const std::function<void()> fnEnd = [&] {
            e.m_pEntity->Despawn();
            e.m_pEntity.reset();
        };
        // When the entity is to be ended, the given act is replaced by the custom one, so the act
        // passed with a_bEnd set to true has no effect.
        return oRunListenerWalkCase(a_bEnd ? oEListenerAct::Custom : a_eAct, fnAdd, fnRemove, fnWalk,
                                    a_bEnd ? fnEnd : nullptr);
    };
    for (const oSListenerWalkCase& r : g_aListenerWalkCases)
        EXPECT_EQ(Run(r.m_eAct, false), r.m_pHeard) << r.m_pName;
    EXPECT_EQ(Run(oEListenerAct::None, true), "A") << "A ends the entity";
}

// A locator naming the mesh component with a name starts from a named
// locator of the geometry, a bone of the pose in use, or both (the named
// locator's matrix first, then the bone's, then the mesh node's).
TEST(oCEntityCpnt3dGraphicObject, ALocatorStartsFromANamedLocatorOrABoneOfTheMesh)
{
    oSHeldGeometry oGeometry("Held\\Located.ogeo", 1, 2);
    // A quarter turn about Z, one along X: X goes to Y.
    oCMatrix4 m4Turn;
    m4Turn.SetIdentity();
    // The rows hold the turned axes and row 3 the translation: X becomes (0, 1, 0), Y becomes (-1,
    // 0, 0), and the origin moves to (1, 0, 0).
    m4Turn.SetRow(0, oCVec3(0, 1, 0));
    m4Turn.SetRow(1, oCVec3(-1, 0, 0));
    m4Turn.SetRow(3, oCVec3(1, 0, 0));
    // The three locators differ only in their bone: one the skeleton has, none at all, and one it
    // lacks. All are added before the spawn.
    oCLocator oGrip{m4Turn, oCString("Grip"), oCString("hand")};
    oCLocator oFree{m4Turn, oCString("Free"), oCString()};
    oCLocator oLost{m4Turn, oCString("Lost"), oCString("nobone")};
    oGeometry.m_pGeometry->m_vLocators.Add(oGrip);
    oGeometry.m_pGeometry->m_vLocators.Add(oFree);
    oGeometry.m_pGeometry->m_vLocators.Add(oLost);
    oSSkinnedEntity e(oGeometry);
    e.Spawn();
    oCEntityCpnt3dGraphicObject* p = e.Mesh();
    oCTestAnimNodeCpnt* pAnim = e.Anim();
    pAnim->m_oNode.m_vPose = oSSkinnedEntity::Pose(2.0f, 3.0f);
    pAnim->RequestActivate();
    p->RequestActivate();

    struct oSCase
    {
        const char* m_pCpnt;
        const char* m_pName;
        oCVec3 m_v3At;   // the located translation
        oCVec3 m_v3XAxis; // its X axis
        oCVec3 m_v3AtLater; // after the pose moved the hand
    };
    // Since the locator's matrix comes first and the bone has no rotation, the translations add
    // up: "Grip" is at (1, 0, 0) + (2, 3, 0) = (3, 3, 0), later at (1, 0, 0) + (4, 1, 0) = (5, 1,
    // 0). Its X axis stays the turned one.
    const oSCase aCases[] = {
        // The hand bone of the pose: (2, 3, 0), later (4, 1, 0).
        {"Mesh", "hand", {2, 3, 0}, {1, 0, 0}, {4, 1, 0}},
        // The grip's matrix before the hand's: its (1, 0, 0) then the bone.
        {"Mesh", "Grip", {3, 3, 0}, {0, 1, 0}, {5, 1, 0}},
        // A named locator without bone, and one whose bone the skeleton lacks.
        {"Mesh", "Free", {1, 0, 0}, {0, 1, 0}, {1, 0, 0}},
        {"Mesh", "Lost", {1, 0, 0}, {0, 1, 0}, {1, 0, 0}},
        // A name found nowhere: the mesh node alone; no name likewise.
        {"Mesh", "elbow", {0, 0, 0}, {1, 0, 0}, {0, 0, 0}},
        {"Mesh", "", {0, 0, 0}, {1, 0, 0}, {0, 0, 0}},
        // A component that is not there: the entity's node.
        {"Missing", "hand", {0, 0, 0}, {1, 0, 0}, {0, 0, 0}},
    };
    // Each locator is bound to the address of its settings, so both are kept on the heap, where
    // growing the vectors does not move them. The settings are declared first and thus outlive the
    // locators.
    std::vector<std::unique_ptr<oCEntity3dLocatorSettings>> vpSettings;
    std::vector<std::unique_ptr<oCEntity3dLocator>> vpLocators;
    for (const oSCase& c : aCases)
    {
        vpSettings.push_back(std::make_unique<oCEntity3dLocatorSettings>());
        vpSettings.back()->m_oPositionRef.m_oCpnt.m_sSelection = oCHashId(oSStringRef(c.m_pCpnt));
        vpSettings.back()->m_oPositionRef.m_sName = oCString(c.m_pName);
        vpLocators.push_back(std::make_unique<oCEntity3dLocator>());
        vpLocators.back()->Bind(e.m_pEntity.get(), vpSettings.back().get());
        oCMatrix4 m4;
        vpLocators.back()->ApplyTransform(m4, true);
        const std::string sWhat = std::string(c.m_pCpnt) + " " + c.m_pName;
        ExpectNear(m4.GetTranslation(), c.m_v3At, sWhat.c_str());
        ExpectNear(m4.GetRow(0), c.m_v3XAxis, sWhat.c_str());
    }
    // The bone is read from the pose of the frame, not the one at Bind.
    pAnim->m_oNode.m_vPose = oSSkinnedEntity::Pose(4.0f, 1.0f);
    e.Frame(0.25f);
    for (std::size_t i = 0; i < vpLocators.size(); ++i)
    {
        // The locators are not bound again here; the same binding has to give the new places.
        oCMatrix4 m4;
        vpLocators[i]->ApplyTransform(m4, true);
        const std::string sWhat = std::string(aCases[i].m_pCpnt) + " " + aCases[i].m_pName + " later";
        ExpectNear(m4.GetTranslation(), aCases[i].m_v3AtLater, sWhat.c_str());
    }
    vpLocators.clear();
}

// A mesh component that shows no object (no geometry): its own node.
TEST(oCEntityCpnt3dGraphicObject, ALocatorOnAMeshWithoutObjectStartsFromItsNode)
{
    oSGraphicEntity e(nullptr);
    e.Spawn();
    oCEntity3dLocatorSettings oSettings;
    oSettings.m_oPositionRef.m_oCpnt.m_sSelection = oCHashId(oSStringRef("Mesh"));
    oSettings.m_oPositionRef.m_sName = oCString("hand");
    oCEntity3dLocator oLocator;
    oLocator.Bind(e.m_pEntity.get(), &oSettings);
    oCMatrix4 m4;
    oLocator.ApplyTransform(m4, true);
    ExpectNear(m4.GetTranslation(), oCVec3(0, 0, 0), "no object");
}

// A mesh without bones cannot be skinned, so the pose moves the whole mesh node instead. Only the
// first bone counts: the 9 sits on the second one and must not appear, which makes the node's
// place (1.5, 0, 0).
TEST(oCEntityCpnt3dGraphicObject, ARootDrivenStaticMeshMovesItsNodeWithTheFirstBone)
{
    oSHeldGeometry oGeometry("Held\\Static.ogeo", 1);
    oSGraphicEntity e(&oGeometry);
    e.AddAnimNode();
    e.m_pSettings->m_bRootDriven = true;
    e.Spawn();
    oCEntityCpnt3dGraphicObject* p = e.Mesh();
    EXPECT_FALSE(p->IsAnimated());
    e.Anim()->m_oNode.m_vPose = oSSkinnedEntity::Pose(1.5f, 9.0f);
    e.Anim()->RequestActivate();
    p->RequestActivate();
    ExpectNear(p->GetMeshNode().GetTranslation(), oCVec3(1.5f, 0, 0), "at activation");
    e.Anim()->m_oNode.m_vPose = oSSkinnedEntity::Pose(-2.0f, 9.0f);
    e.Frame(0.1f);
    ExpectNear(p->GetMeshNode().GetTranslation(), oCVec3(-2.0f, 0, 0), "each frame");
    EXPECT_TRUE(p->IsAnimScheduled());
}

// Ready to animate: skinned or root-driven, and an animation node linked.
TEST(oCEntityCpnt3dGraphicObject, IsAnimReadyNeedsAStateFlagAndALinkedAnimationNode)
{
    struct oSCase
    {
        const char* m_pName;
        std::uint32_t m_uBones;
        bool m_bRootDriven;
        bool m_bAnimNode;
        bool m_bReady;
    };
    const oSCase aCases[] = {
        {"static, linked: both flags clear", 0, false, true, false},
        {"static root-driven, linked", 0, true, true, true},
        {"skinned, linked", 2, false, true, true},
        {"skinned, no node", 2, false, false, false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // Made anew for each case under the same path, and declared before the entity, so the
        // entity is destroyed while its geometry still exists.
        oSHeldGeometry oGeometry("Held\\Ready.ogeo", 1, rCase.m_uBones);
        oSGraphicEntity e(&oGeometry);
        if (rCase.m_bAnimNode)
            e.AddAnimNode();
        e.m_pSettings->m_bRootDriven = rCase.m_bRootDriven;
        e.Spawn();
        oCEntityCpnt3dGraphicObject* p = e.Mesh();
        EXPECT_TRUE(p->HasGraphicObject());
        EXPECT_EQ(p->GetAnimNode() != nullptr, rCase.m_bAnimNode);
        EXPECT_EQ(p->IsAnimReady(), rCase.m_bReady);
    }
    oSGraphicEntity oEmpty(nullptr);
    oEmpty.Spawn();
    EXPECT_FALSE(oEmpty.Mesh()->HasGraphicObject());
    EXPECT_FALSE(oEmpty.Mesh()->IsAnimReady());
}

// --- shader parameter component ---------------------------------------------

#include "Engine/Entities/Visual/oCEntityCpntShaderParam.h"

// Saves, reads back and then damages one member: a kind outside the known range has to make
// loading fail, not be clamped or ignored.
TEST(oCEntityCpntShaderParamSettings, ReadsBackAndRefusesAKindOutside0To4)
{
    oCEntityCpntShaderParamSettings oSaved;
    oSaved.m_oGraphicObjectPicker.m_sSelection = oCHashId(oSStringRef("Mesh"));
    oSaved.m_eParamType = oSEntityCpntShaderParam::Vec2;
    oSaved.m_sParamName = oCString("u_wind");
    oSaved.m_oValuePicker.m_oDefaultValue.SetVec2(oCVec2(0.5f, 2.0f));
    const std::string sText = oSaveText(&oSaved);
    oCEntityCpntShaderParamSettings oIn;
    ASSERT_TRUE(oLoadTextBothForms(sText, &oIn));
    EXPECT_EQ(oSaveText(&oIn), sText);
    EXPECT_EQ(oIn.m_eParamType, oSEntityCpntShaderParam::Vec2);
    EXPECT_STREQ(oIn.m_sParamName.GetText(), "u_wind");
    EXPECT_EQ(oIn.m_oValuePicker.m_oDefaultValue.AsVec2().m_fY, 2.0f);
    EXPECT_EQ(oIn.m_oGraphicObjectPicker.GetEffectiveName().GetHash(), oCHashId(oSStringRef("Mesh")).GetHash());
    // One above the 1100 that the graphic object settings report.
    EXPECT_EQ(oIn.GetSortPriority(), 1101);
    Seed("shader-param-1.0", sText, s_u8GraphicSeed | 1, oSaved);
    oSTextMembers oMembers(sText);
    // The 14 members of the base come first and the graphic object picker has index 14, so the
    // kind is at 15.
    const std::size_t uKind = s_uGraphicBaseMembers + 1;
    // Proves first that the index points at the kind, with Vec2 stored as 4. If it pointed
    // elsewhere, the refusals below would say nothing about the kind.
    ASSERT_EQ(oMembers.m_vMembers[uKind], "i|(null)=4\n") << sText;
    // 5 and -1 are the nearest values beyond either end of the range 0 to 4.
    for (const char* pKind : {"i|(null)=5\n", "i|(null)=-1\n"})
    {
        oSTextMembers oBad(sText);
        oBad.m_vMembers[uKind] = pKind;
        oCEntityCpntShaderParamSettings oRefused;
        EXPECT_FALSE(oLoadText(oBad.Join(), &oRefused)) << pKind;
    }
}

namespace
{
struct oSParamEntity : oSGraphicEntity
{
    explicit oSParamEntity(const oSHeldGeometry* a_pGeometry) : oSGraphicEntity(a_pGeometry) {}
    // Adds two components, the shader parameter aimed at "Mesh" and a constant that supplies its
    // value, and ties them with a picker. The settings are returned so that a test can still
    // change them before the spawn. The names a_pName and a_pValue must differ, since components
    // are looked up by name.
    oCEntityCpntShaderParamSettings* AddParam(const char* a_pName, oSEntityCpntShaderParam a_eType,
                                              const char* a_pParam, const char* a_pValue,
                                              const oCEntityValueUnion& a_rValue)
    {
        auto* p = Add<oCEntityCpntShaderParamSettings>(a_pName);
        p->m_oGraphicObjectPicker.m_sSelection = oCHashId(oSStringRef("Mesh"));
        p->m_eParamType = a_eType;
        p->m_sParamName = oCString(a_pParam);
        AddConstant(a_pValue, a_rValue);
        p->m_oValuePicker = NodePicker(a_pValue, a_rValue);
        return p;
    }
    oCEntityCpntShaderParam* Param(const char* a_pName) const { return Named<oCEntityCpntShaderParam>(a_pName); }
};
} // namespace

// Each kind makes its parameter, lends it to every part's first override
// and copies the value in while active; inactive, the last value stays.
TEST(oCEntityCpntShaderParam, EachKindDrivesItsParameterOnEveryPart)
{
    oSHeldGeometry oGeometry("Held\\Param.ogeo", 2);
    struct oSCase
    {
        oSEntityCpntShaderParam m_eType;
        oCEntityValueUnion m_oFirst;
        oCEntityValueUnion m_oSecond;
    };
    oCEntityValueUnion oVec3A, oVec3B, oVec2A, oVec2B, oFloatA, oFloatB, oIntA, oIntB;
    oVec3A.SetVec3(oCVec3(1, 2, 3));
    oVec3B.SetVec3(oCVec3(4, 5, 6));
    oVec2A.SetVec2(oCVec2(1, 2));
    oVec2B.SetVec2(oCVec2(3, 4));
    oFloatA.SetFloat(0.5f);
    oFloatB.SetFloat(2.0f);
    oIntA.SetInt(3);
    oIntB.SetInt(-7);
    // The leading component differs between the two values of each kind, and the first value's is
    // never 0. That is enough to tell unset, first and second apart by one number.
    const oSCase aCases[] = {
        {oSEntityCpntShaderParam::Color, oCEntityValueUnion(0.1f, 0.2f, 0.3f, 0.4f), oCEntityValueUnion(1, 0, 0, 1)},
        {oSEntityCpntShaderParam::Float, oFloatA, oFloatB},
        {oSEntityCpntShaderParam::Vec3, oVec3A, oVec3B},
        {oSEntityCpntShaderParam::Int, oIntA, oIntB},
        {oSEntityCpntShaderParam::Vec2, oVec2A, oVec2B},
    };
    for (const oSCase& c : aCases)
    {
        const std::string sWhat = std::to_string(int(c.m_eType));
        oSParamEntity e(&oGeometry);
        e.AddParam("Param", c.m_eType, "u_value", "Value", c.m_oFirst);
        e.Spawn();
        oCEntityCpntShaderParam* p = e.Param("Param");
        ASSERT_EQ(p->GetGraphicObject(), e.Mesh()) << sWhat;
        oIShaderParam* pParam = nullptr;
        switch (c.m_eType)
        {
        case oSEntityCpntShaderParam::Color: pParam = p->GetColorParam(); break;
        case oSEntityCpntShaderParam::Float: pParam = p->GetFloatParam(); break;
        case oSEntityCpntShaderParam::Vec3: pParam = p->GetVec3Param(); break;
        case oSEntityCpntShaderParam::Int: pParam = p->GetIntParam(); break;
        case oSEntityCpntShaderParam::Vec2: pParam = p->GetVec2Param(); break;
        }
        ASSERT_NE(pParam, nullptr) << sWhat;
        // Adds up the comparisons as 0 or 1: exactly one getter may give a parameter, the one of
        // the chosen kind.
        const int iSet = (p->GetColorParam() != nullptr) + (p->GetFloatParam() != nullptr) +
                         (p->GetVec3Param() != nullptr) + (p->GetIntParam() != nullptr) + (p->GetVec2Param() != nullptr);
        EXPECT_EQ(iSet, 1) << sWhat;
        for (oCMaterialOverride& r : e.Mesh()->GetFirstOverrides())
            EXPECT_EQ(r.m_oPxParams.FindParam(oCHashId("u_value")), pParam) << sWhat;
        // Reduces the current value of whichever parameter exists to its first component as a
        // float; First below does the same for the value union, so one comparison serves all
        // kinds.
        auto Read = [&]() -> float {
            switch (c.m_eType)
            {
            case oSEntityCpntShaderParam::Color: return p->GetColorParam()->GetValue().m_fX;
            case oSEntityCpntShaderParam::Float: return p->GetFloatParam()->GetValue();
            case oSEntityCpntShaderParam::Vec3: return p->GetVec3Param()->GetValue().m_fX;
            case oSEntityCpntShaderParam::Int: return float(p->GetIntParam()->GetValue());
            case oSEntityCpntShaderParam::Vec2: return p->GetVec2Param()->GetValue().m_fX;
            }
            return 0.0f;
        };
        auto First = [&](const oCEntityValueUnion& v) -> float {
            switch (c.m_eType)
            {
            case oSEntityCpntShaderParam::Color: return v.AsColor().m_fR;
            case oSEntityCpntShaderParam::Float: return v.AsFloat();
            case oSEntityCpntShaderParam::Vec3: return v.AsVec3().m_fX;
            case oSEntityCpntShaderParam::Int: return float(v.AsInt());
            case oSEntityCpntShaderParam::Vec2: return v.AsVec2().m_fX;
            }
            return 0.0f;
        };
        // The constant already has its value, but nothing is copied before the component is
        // activated.
        EXPECT_EQ(Read(), 0.0f) << sWhat;
        p->RequestActivate();
        EXPECT_EQ(Read(), First(c.m_oFirst)) << sWhat;
        EXPECT_TRUE(pParam->m_bValueSet) << sWhat;
        e.Push("Value", c.m_oSecond);
        EXPECT_EQ(Read(), First(c.m_oSecond)) << sWhat;
        p->RequestDeactivate();
        // The constant changes while the component is inactive, and the parameter must keep the
        // second value.
        e.Push("Value", c.m_oFirst);
        EXPECT_EQ(Read(), First(c.m_oSecond)) << sWhat;
    }
}

TEST(oCEntityCpntShaderParam, TheFirstOfOneNameSuppliesItAndAnEmptyNameIsEmpty)
{
    oSHeldGeometry oGeometry("Held\\Params.ogeo", 2);
    oSParamEntity e(&oGeometry);
    e.AddParam("A", oSEntityCpntShaderParam::Float, "u_glow", "ValueA", oCEntityValueUnion(1.0f));
    e.AddParam("B", oSEntityCpntShaderParam::Float, "u_glow", "ValueB", oCEntityValueUnion(2.0f));
    // An empty name is replaced by the key "Empty", under which the parameter is found in the
    // overrides.
    e.AddParam("C", oSEntityCpntShaderParam::Color, "", "ValueC", oCEntityValueUnion(1, 1, 1, 1));
    // One naming no graphic object at all.
    e.AddParam("D", oSEntityCpntShaderParam::Float, "u_none", "ValueD", oCEntityValueUnion(3.0f))
        ->m_oGraphicObjectPicker.m_sSelection = oCHashId(oSStringRef("Nothing"));
    e.Spawn();
    oCEntityCpntShaderParam* pA = e.Param("A");
    oCEntityCpntShaderParam* pB = e.Param("B");
    ASSERT_NE(pA->GetFloatParam(), nullptr);
    ASSERT_NE(pB->GetFloatParam(), nullptr);
    // Whichever resolved first supplies the overrides; the other's
    // parameter reaches none of them and still takes its values.
    oIShaderParam* pIn = e.Mesh()->GetFirstOverrides()[0].m_oPxParams.FindParam(oCHashId("u_glow"));
    ASSERT_TRUE(pIn == pA->GetFloatParam() || pIn == pB->GetFloatParam());
    // The parameter of the other component, the one that was refused. It exists and takes values
    // but must not appear in any override.
    oCFloatShaderParam* pOut = pIn == pA->GetFloatParam() ? pB->GetFloatParam() : pA->GetFloatParam();
    for (oCMaterialOverride& r : e.Mesh()->GetFirstOverrides())
    {
        EXPECT_EQ(r.m_oPxParams.FindParam(oCHashId("u_glow")), pIn);
        std::uint32_t uCount = 0;
        // Adding the comparison counts how often the refused parameter is in the list; a lookup by
        // key would find only the one that is in use.
        for (oIShaderParam* pParam : r.m_oPxParams.GetParams())
            uCount += pParam == pOut;
        EXPECT_EQ(uCount, 0u);
    }
    pA->RequestActivate();
    pB->RequestActivate();
    EXPECT_EQ(pB->GetFloatParam()->GetValue(), 2.0f);
    oCEntityCpntShaderParam* pC = e.Param("C");
    ASSERT_NE(pC->GetColorParam(), nullptr);
    EXPECT_STREQ(pC->GetColorParam()->GetKey().GetNameString().GetText(), "Empty");
    EXPECT_EQ(e.Mesh()->GetFirstOverrides()[1].m_oPxParams.FindParam(oCHashId("Empty")), pC->GetColorParam());
    // Writes the parameter directly, without the component being activated first.
    pC->SetColor(0.0f, 0.5f, 0.0f, 1.0f);
    EXPECT_EQ(pC->GetColorParam()->GetValue().m_fY, 0.5f);
    oCEntityCpntShaderParam* pD = e.Param("D");
    EXPECT_EQ(pD->GetGraphicObject(), nullptr);
    EXPECT_EQ(pD->GetFloatParam(), nullptr);
    // Without a graphic object there is no parameter to write. Both calls must simply do nothing,
    // which the test shows by getting past them.
    pD->RequestActivate();
    pD->SetColor(1, 1, 1, 1);
}

TEST(oCEntityCpnt3dGraphicObject, AGraphThatEndsBeforeTheEntityLeavesItsNodesToItAndDeletesWhatItOwns)
{
    // The entity's node, the component's node and its mesh node are members
    // of their owners: the graph's end takes them out of its tree, deletes a
    // node made on the heap below them, and the entity then ends as one
    // never added.
    for (const bool bActive : {false, true})
    {
        // Run with the mesh inactive and active, because an active component still has work in the
        // frame after the graph has gone.
        oSGraphicEntity e(nullptr);
        e.Spawn();
        oCEntityCpnt3dGraphicObject* p = e.Mesh();
        if (bActive)
            p->RequestActivate();
        oCEntity& rEntity = *e.m_pEntity;
        ASSERT_EQ(rEntity.GetNode().GetGraph(), &e.m_oGraph) << bActive;
        // The tree takes over this node, so the test does not delete it.
        auto* pHeap = new oCBasic3dGraphNode();
        ASSERT_TRUE(p->GetNode().AddChild(pHeap)) << bActive;
        // A plain pointer could not be examined after the deletion; this reference reports that
        // its node is gone.
        const oCGraphNodeRef oHeap(pHeap);
        e.EndGraph();
        EXPECT_TRUE(oHeap.IsGone()) << bActive;
        for (const oCBasic3dGraphNode* pNode : {&rEntity.GetNode(), &p->GetNode(), &p->GetMeshNode()})
        {
            EXPECT_EQ(pNode->GetGraph(), nullptr) << bActive;
            EXPECT_EQ(pNode->GetParent(), nullptr) << bActive;
            EXPECT_EQ(pNode->GetUpdateState(), oI3dGraphNode::StateDetached) << bActive;
        }
        // A frame and the despawn come after the graph's end, so both have to manage with nodes
        // that belong to no graph.
        e.Frame(0.02f);
        rEntity.Despawn();
        e.m_pEntity.reset();
    }
}

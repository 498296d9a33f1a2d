#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oGraphAttachActTestKit.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Vfx/Effects/oCBasicParticleHolderGo.h"
#include "Engine/Vfx/Effects/oCGoCptParticleEffect.h"
#include "Engine/Vfx/Particles/oC3dParticleEffect.h"
#include "Engine/Vfx/Particles/oC3dParticleEmitterPoint.h"
#include "Engine/Vfx/Effects/oCScheduledVfxPool.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/Vfx/Effects/oCVFxGo.h"
#include "Engine/Vfx/Effects/oCVFxSettingsGo.h"
#include "Engine/Vfx/Effects/oCVfxCineBlocs.h"
#include "Engine/Vfx/Effects/oCVisualEffectKinds.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Levels/oCGameLevel.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace oVfxGameObjectTest
{
std::string Binary(oISerializable& a_rObject)
{
    oCTVector<uint8_t> vBytes;
    EXPECT_TRUE(SaveToBinaryBuffer(&a_rObject, vBytes));
    return std::string(reinterpret_cast<const char*>(vBytes.Data()), vBytes.Count());
}

bool FromBinary(const std::string& a_s, oISerializable& a_rObject)
{
    oCTVector<uint8_t> vBytes;
    for (char c : a_s)
        vBytes.Add(static_cast<uint8_t>(c));
    return LoadFromBinaryBuffer(vBytes, &a_rObject);
}

// The class's minor version set in the class table; before the file's last
// end-of-object word, a_uDrop bytes dropped, then a_sAdd inserted.
std::string Edited(std::string a_s, const char* a_pszClass, uint32_t a_uMinor, size_t a_uDrop, const std::string& a_sAdd)
{
    const size_t uAt = a_s.find(a_pszClass);
    EXPECT_NE(uAt, std::string::npos);
    std::memcpy(&a_s[uAt + std::strlen(a_pszClass) + 8], &a_uMinor, 4);
    const uint32_t uEnd = 0xAABB2222u;
    const size_t uLast = a_s.rfind(std::string(reinterpret_cast<const char*>(&uEnd), 4));
    EXPECT_NE(uLast, std::string::npos);
    a_s.erase(uLast - a_uDrop, a_uDrop);
    a_s.insert(uLast - a_uDrop, a_sAdd);
    return a_s;
}
} // namespace oVfxGameObjectTest

using namespace oVfxGameObjectTest;

// The instance's stored form at each version: 1.0 has no play-on-start flag
// (false), 1.2 one more flag that is consumed and dropped, 1.3 the flag
// last; the settings path comes back in every version and format.
TEST(oCVFxGo, ReadsEveryVersionOfItsStoredForm)
{
    oCVFxGo oObject;
    oObject.m_pSettings.SetPath(oSStringRef("fx:Torch"));
    oObject.m_bPlayOnStart = true;
    oObject.SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    const std::string sCurrent = Binary(oObject);
    struct oSCase
    {
        uint32_t m_uMinor;
        size_t m_uDrop;
        std::string m_sAdd;
        bool m_bPlayOnStart;
    };
    const oSCase aCases[] = {
        {0, 1, "", false},
        {1, 0, "", true},
        {2, 0, std::string(1, '\1'), true},
        {3, 0, "", true},
    };
    for (const oSCase& r : aCases)
    {
        oCVFxGo oRead;
        ASSERT_TRUE(FromBinary(Edited(sCurrent, "oCVFxGo", r.m_uMinor, r.m_uDrop, r.m_sAdd), oRead)) << r.m_uMinor;
        EXPECT_EQ(oRead.m_bPlayOnStart, r.m_bPlayOnStart) << r.m_uMinor;
        EXPECT_EQ(oRead.m_pSettings.GetPath(), oCString("fx:Torch"));
        EXPECT_TRUE(oRead.GetPosition().Equals(oCVec3(1.0f, 2.0f, 3.0f)));
    }
    // A 1.3 file with the 1.2 flag has a byte too many.
    oCVFxGo oRead;
    EXPECT_FALSE(FromBinary(Edited(sCurrent, "oCVFxGo", 3, 0, std::string(1, '\1')), oRead));

    oCString sText;
    ASSERT_TRUE(SaveToText(&oObject, sText));
    oCVFxGo oFromText;
    ASSERT_TRUE(LoadFromText(sText, &oFromText));
    EXPECT_TRUE(oFromText.m_bPlayOnStart);
    EXPECT_EQ(oFromText.m_pSettings.GetPath(), oCString("fx:Torch"));
}

// The label: "VFXi-" and the whole settings path when it names an object;
// a path ending with its colon gives the object's own name, or its class's.
TEST(oCVFxGo, LabelsNameTheirSettings)
{
    struct oSCase
    {
        const char* m_pszPath;
        const char* m_pszName;
        const char* m_pszLabel;
    };
    const oSCase aCases[] = {
        {"fx:Torch", "", "VFXi-fx:Torch"},
        {"fx:Torch", "Mine", "VFXi-fx:Torch"},
        {"fx:", "Mine", "Mine"},
        {"", "", "VFX Instance"},
    };
    for (const oSCase& r : aCases)
    {
        oCVFxGo oObject;
        oObject.m_pSettings.SetPath(oSStringRef(r.m_pszPath));
        oObject.SetName(oCString(r.m_pszName));
        oCString sLabel;
        oObject.AppendLabel(sLabel);
        EXPECT_EQ(std::string(sLabel.c_str()), r.m_pszLabel) << r.m_pszPath;
    }
}

// When the settings pointer loses its object, the instance's copy is stopped
// at once and forgets the description that goes with it.
TEST(oCVFxGo, LosingTheSettingsObjectStopsTheCopyAndDropsTheDescription)
{
    oCVFxSettingsGo oSettings;
    oSettings.InitDefault();
    oCVFxGo oObject;
    oCScheduledVfx& rCopy = oObject.GetScheduledVfx();
    rCopy.ApplyScheduleSettings(&oSettings.m_oVfxSettings, 1);
    rCopy.Play();
    ASSERT_TRUE(rCopy.IsTimelinePlaying());
    ASSERT_EQ(rCopy.GetEffects().GetCount(), 1u);
    oObject.OnGoPtrUnlinked(oEGoPtrLinkReason::Link, &oObject.m_pSettings);
    EXPECT_FALSE(rCopy.IsTimelinePlaying());
    EXPECT_EQ(rCopy.GetScheduleSettings(), nullptr);
    EXPECT_EQ(rCopy.GetEffects().GetCount(), 0u);
    // An instance with nothing to play starts an empty timeline.
    oObject.Sc_Start();
    EXPECT_TRUE(rCopy.IsTimelinePlaying());
    oObject.Sc_StopImmediate();
    EXPECT_FALSE(rCopy.IsTimelinePlaying());
}

// The settings object stores its description after the placed object's
// part; its check is the description's, attributed to it.
TEST(oCVFxSettingsGo, StoresAndChecksItsDescription)
{
    oCVFxSettingsGo oObject;
    oObject.InitDefault();
    oObject.SetPosition(oCVec3(0.0f, 1.0f, 0.0f));
    auto* pMissing = static_cast<oCVfxControlCineBloc*>(oCreateSerializable(oCVfxControlCineBloc::GetStaticMetaClass()));
    pMissing->m_sVfxName = "Smoke";
    oObject.m_oVfxSettings.m_oCine.AddBloc(pMissing);
    for (bool bBinary : {true, false})
    {
        oCVFxSettingsGo oRead;
        if (bBinary)
            ASSERT_TRUE(FromBinary(Binary(oObject), oRead));
        else
        {
            oCString sText;
            ASSERT_TRUE(SaveToText(&oObject, sText));
            ASSERT_TRUE(LoadFromText(sText, &oRead));
        }
        EXPECT_TRUE(oRead.GetPosition().Equals(oCVec3(0.0f, 1.0f, 0.0f)));
        ASSERT_EQ(oRead.m_oVfxSettings.m_oSetting.GetCount(), 1u);
        EXPECT_EQ(oRead.m_oVfxSettings.m_oCine.GetBlocs().Count(), 2u);
        oSCheckReport oReport;
        oRead.CheckData(0, oReport);
        bool bFound = false;
        for (const oSCheckReport::oSEntry* p : oReport.GetEntries())
            if (p->m_sText == oCString("VFX Scheduler : 'Smoke' not found in the VFX list"))
            {
                bFound = true;
                EXPECT_EQ(p->m_pObject, &oRead);
            }
        EXPECT_TRUE(bFound);
    }
}

// A pool spawns a new copy (and node) while every copy plays; a copy whose
// timeline ended and whose effects are no longer alive is reused, with no
// new node.
TEST(oCScheduledVfxPool, ReusesFinishedCopiesOfItsDescription)
{
    oSScheduler oHost;
    oCSceneGraph oGraph;
    oGraph.SetStepHost(&oHost);
    auto* pParent = new oCBasic3dGraphNode();
    ASSERT_TRUE(oGraph.AddNode(pParent));
    oCScheduledVfxSettings oSettings;
    auto* pSetting = static_cast<oCVisualEffectTrailSetting*>(
        oCreateSerializable(oCVisualEffectTrailSetting::GetStaticMetaClass()));
    pSetting->m_sName = "T";
    oSettings.m_oSetting.AddSettings(pSetting);
    oSettings.m_oCine.SetDuration(0.5f);
    oCScheduledVfxPool oPool;
    oPool.Bind(nullptr, pParent, &oGraph);
    oPool.SetSchedule(&oSettings);
    oCScheduledVfxParam oSpawn;
    oSpawn.m_iStartMode = 0;
    oCScheduledVfx* pFirst = oPool.Spawn(oSpawn);
    oCScheduledVfx* pSecond = oPool.Spawn(oSpawn);
    EXPECT_NE(pFirst, pSecond);
    EXPECT_TRUE(pFirst->IsTimelinePlaying());
    EXPECT_EQ(pFirst->GetEffects().GetCount(), 1u);
    EXPECT_EQ(pParent->GetChildren().GetCount(), 2u);
    oSTime oTime;
    oTime.m_fDelta = 0.1f;
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(oHost.Run(oTime));
    EXPECT_FALSE(pFirst->IsActive());
    EXPECT_EQ(oPool.Spawn(oSpawn), pFirst);
    EXPECT_EQ(oPool.GetInstanceCount(), 2u);
    EXPECT_EQ(pParent->GetChildren().GetCount(), 2u);
    oPool.Clear();
    EXPECT_EQ(pParent->GetChildren().GetCount(), 0u);
}

// With KORVEL_LEVEL_SEEDS set to a folder, the level fuzzer's seeds of the
// VFX objects are written there, in both formats: a settings object with a
// torch and sparks on its timeline, two instances pointing at it (one
// playing on start, one by a path that ends with its colon) and a holder of
// 20 particles.
TEST(oCVFxGo, LevelSeeds)
{
    const char* pDir = std::getenv("KORVEL_LEVEL_SEEDS");
    if (pDir == nullptr)
        GTEST_SKIP() << "KORVEL_LEVEL_SEEDS not set";
    for (bool bBinary : {false, true})
    {
        oCGameLevel oLevel;
        auto* pSettings = static_cast<oCVFxSettingsGo*>(oCreateSerializable(oCVFxSettingsGo::GetStaticMetaClass()));
        pSettings->SetName(oCString("TorchFx"));
        pSettings->InitDefault();
        auto* pSparks = static_cast<oCVisualEffectTrailSetting*>(
            oCreateSerializable(oCVisualEffectTrailSetting::GetStaticMetaClass()));
        pSparks->m_sName = "Sparks";
        pSettings->m_oVfxSettings.m_oSetting.AddSettings(pSparks);
        auto* pBloc = static_cast<oCVfxControlCineBloc*>(oCreateSerializable(oCVfxControlCineBloc::GetStaticMetaClass()));
        pBloc->m_sVfxName = "Sparks";
        pSettings->m_oVfxSettings.m_oCine.AddBloc(pBloc);
        auto* pEvent = static_cast<oCVfxEventCineBloc*>(oCreateSerializable(oCVfxEventCineBloc::GetStaticMetaClass()));
        pEvent->m_sBlocName = "Boom";
        pSettings->m_oVfxSettings.m_oCine.AddBloc(pEvent);
        pSettings->m_oVfxSettings.m_fRandBetweenLoop = 0.25f;
        oLevel.AddObject(pSettings);
        for (const char* pszPath : {"TorchFx", "level:"})
        {
            auto* pInstance = static_cast<oCVFxGo*>(oCreateSerializable(oCVFxGo::GetStaticMetaClass()));
            pInstance->m_pSettings.SetPath(oSStringRef(pszPath));
            pInstance->m_bPlayOnStart = pszPath[0] == 'T';
            pInstance->SetPosition(oCVec3(1.0f, 0.5f, -2.0f));
            oLevel.AddObject(pInstance);
        }
        auto* pHolder = static_cast<oCBasicParticleHolderGo*>(
            oCreateSerializable(oCBasicParticleHolderGo::GetStaticMetaClass()));
        for (int i = 0; i < 20; ++i)
            pHolder->GetHolder().AddParticleAt(oCVec3(float(i % 5) * 0.2f, float(i / 5) * 0.2f, 0.0f), 0.05f);
        pHolder->SetPosition(oCVec3(-1.0f, 0.5f, -1.0f));
        oLevel.AddObject(pHolder);
        const std::string sName = bBinary ? "binary_vfx_objects" : "text_vfx_objects";
        const std::string sTemp = std::string(pDir) + "/" + sName + ".level.tmp";
        oCGameLevelIdentifier oIdentifier;
        oCGameLevelLinks oLinks;
        const oCString sPath(oSStringRef(sTemp.c_str()));
        ASSERT_TRUE(bBinary ? oLevel.SaveLevelBinary(sPath, 0, &oIdentifier, &oLinks)
                            : oLevel.SaveLevelText(sPath, 0, &oIdentifier, &oLinks));
        std::ifstream oIn(sTemp, std::ios::binary);
        const std::string sBytes((std::istreambuf_iterator<char>(oIn)), std::istreambuf_iterator<char>());
        // The fuzzer's first byte: even for the text file, odd for the binary one.
        std::ofstream(std::string(pDir) + "/" + sName, std::ios::binary) << (bBinary ? '\1' : ' ') << sBytes;
        std::remove(sTemp.c_str());
    }
}

// An unregistered holder object has the empty box and leaves its node
// alone when moved; registering writes the stored placement into the node
// and hangs the node below the scene graph's root.
TEST(oCBasicParticleHolderGo, PlacesItsNodeOnlyWhileRegistered)
{
    oCGameScene oScene;
    oCBasicParticleHolderGo oObject;
    oObject.SetScene(&oScene);
    oCBox3 oBox;
    oObject.GetBounds(oBox);
    EXPECT_EQ(oBox.m_v3Min.m_fX, FLT_MAX);
    EXPECT_EQ(oBox.m_v3Max.m_fY, -FLT_MAX);
    oObject.SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(oObject.GetNode().m_v3Translation.Equals(oCVec3()));
    oObject.GameRegister();
    EXPECT_TRUE(oObject.GetNode().m_v3Translation.Equals(oCVec3(1.0f, 2.0f, 3.0f)));
    EXPECT_NE(oObject.GetNode().GetParent(), nullptr);
    oObject.SetPosition(oCVec3(4.0f, 0.0f, 0.0f));
    EXPECT_TRUE(oObject.GetNode().m_v3Translation.Equals(oCVec3(4.0f, 0.0f, 0.0f)));
    oObject.GameUnregister();
    EXPECT_EQ(oObject.GetNode().GetParent(), nullptr);
}

// The holder's node is a member of it: a scene whose graph ends first
// takes the node out (its particle holder stays on it), and the object
// then unregisters and ends as one never added.
TEST(oCBasicParticleHolderGo, ASceneThatEndsFirstLeavesItsNodeToIt)
{
    auto* pScene = new oCGameScene();
    oCBasicParticleHolderGo oObject;
    oObject.SetScene(pScene);
    oObject.GameRegister();
    ASSERT_EQ(oObject.GetNode().GetGraph(), &pScene->GetSceneGraph());
    ASSERT_EQ(oObject.GetNode().GetObjects().m_uCount, 1u);
    delete pScene;
    oObject.SetScene(nullptr);
    EXPECT_EQ(oObject.GetNode().GetParent(), nullptr);
    EXPECT_EQ(oObject.GetNode().GetGraph(), nullptr);
    EXPECT_EQ(oObject.GetNode().GetObjects().m_uCount, 1u);
    oObject.GameUnregister();
    EXPECT_EQ(oObject.GetNode().GetParent(), nullptr);
}

// The stored form carries the particles and the node's transform; a
// transform value that is no finite number fails the read.
TEST(oCBasicParticleHolderGo, StoresItsParticlesAndItsNodesTransform)
{
    oCGameScene oScene;
    oCBasicParticleHolderGo oObject;
    oObject.SetScene(&oScene);
    oObject.SetPosition(oCVec3(0.5f, 1.0f, -1.0f));
    oObject.GameRegister();
    for (int i = 0; i < 20; ++i)
        oObject.GetHolder().AddParticleAt(oCVec3(float(i) * 0.1f, 0.0f, 0.0f), 0.05f);
    const std::string sBytes = Binary(oObject);
    oObject.GameUnregister();
    oCBasicParticleHolderGo oRead;
    ASSERT_TRUE(FromBinary(sBytes, oRead));
    EXPECT_EQ(oRead.GetHolder().GetLiveCount(), 20u);
    EXPECT_TRUE(oRead.GetNode().m_v3Translation.Equals(oCVec3(0.5f, 1.0f, -1.0f)));

    // The translation's last float made NaN.
    std::string sBad = sBytes;
    const uint32_t uEnd = 0xAABB2222u;
    const size_t uLast = sBad.rfind(std::string(reinterpret_cast<const char*>(&uEnd), 4));
    ASSERT_NE(uLast, std::string::npos);
    const float fNan = NAN;
    std::memcpy(&sBad[uLast - 4], &fNan, 4);
    oCBasicParticleHolderGo oRefused;
    EXPECT_FALSE(FromBinary(sBad, oRefused));
}

// "Emit one" does nothing while the component is unregistered; registered,
// it places the effect's node at the owner and bursts the setting's
// particles there. The setting comes back from the stored form.
TEST(oCGoCptParticleEffect, EmitsOneFrameOnlyWhileRegisteredAndStoresItsSetting)
{
    oCGameScene oScene;
    oCBasicParticleHolderGo oOwner;
    oOwner.SetPosition(oCVec3(2.0f, 0.0f, 0.0f));
    oCGoCptParticleEffect oComponent;
    oComponent.SetOwnerObject(&oOwner);
    auto* pEmitter = static_cast<oC3dParticleEmitterPointSettings*>(
        oCreateSerializable(oC3dParticleEmitterPointSettings::GetStaticMetaClass()));
    pEmitter->m_uBurst = 5;
    oComponent.m_oParticleSetting.m_oEmitters.AddSettings(pEmitter);
    oComponent.UiTestEmitOneFrame();
    EXPECT_EQ(oComponent.GetEffect(), nullptr);

    const std::string sCurrent = Binary(oComponent);
    oComponent.GameRegister();
    ASSERT_NE(oComponent.GetEffect(), nullptr);
    EXPECT_FALSE(oComponent.GetEffect()->IsEmitting());
    oComponent.UiTestEmitOneFrame();
    EXPECT_TRUE(oComponent.GetNode()->m_v3Translation.Equals(oCVec3(2.0f, 0.0f, 0.0f)));
    EXPECT_EQ(oComponent.GetEffect()->GetHolder().GetLiveCount(), 5u);
    oComponent.GameUnregister();
    EXPECT_EQ(oComponent.GetEffect(), nullptr);

    oCGoCptParticleEffect oRead;
    EXPECT_TRUE(FromBinary(sCurrent, oRead));
    EXPECT_EQ(oRead.m_oParticleSetting.m_oEmitters.GetCount(), 1u);
}

// A graph listener told of the effect's holder while the component
// registers acts on the component's node: the component forgets a node the
// listener deleted (also one built in its storage since), and unregistering
// neither uses nor deletes it again, nor leaves behind one that stands.
TEST(oCGoCptParticleEffect, ANodeAListenerDeletedWhileItRegistersIsForgotten)
{
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bNodeStands;
    };
    const oSCase aCases[] = {
        {"takes the node out of the tree", true},
        {"adds a node under it", true},
        {"deletes the node", false},
        {"rebuilds the node in its storage", false},
    };
    for (const oSCase& rCase : aCases)
    {
        const std::string sWhat = rCase.m_pWhat;
        oCGameScene oScene;
        oCBasicParticleHolderGo oOwner;
        oCGoCptParticleEffect oComponent;
        oComponent.SetOwnerObject(&oOwner);
        oComponent.SetContext(nullptr, &oScene);
        oCBasic3dGraphNode* pRebuilt = nullptr;
        oSActAtAttach oListener;
        oListener.m_fnAct = [&](oI3dObject&)
        {
            oCBasic3dGraphNode* pNode = oComponent.GetNode();
            ASSERT_NE(pNode, nullptr) << sWhat;
            if (sWhat == "takes the node out of the tree")
                EXPECT_TRUE(pNode->RemoveFromParent());
            else if (sWhat == "adds a node under it")
                EXPECT_TRUE(pNode->AddChild(new oCBasic3dGraphNode()));
            else if (sWhat == "deletes the node")
                delete pNode;
            else
                pRebuilt = oRebuildNodeInItsStorage(pNode);
        };
        oScene.GetSceneGraph().AddListener(&oListener, &oSActAtAttach::Hear);
        oComponent.GameRegister();
        EXPECT_FALSE(oListener.m_fnAct) << sWhat;
        EXPECT_EQ(oComponent.GetNode() != nullptr, rCase.m_bNodeStands) << sWhat;
        if (pRebuilt)
            EXPECT_NE(oComponent.GetNode(), pRebuilt) << sWhat;
        oComponent.UiTestEmitOneFrame();
        oComponent.GameUnregister();
        EXPECT_EQ(oComponent.GetNode(), nullptr) << sWhat;
        EXPECT_TRUE(oScene.GetSceneGraph().GetRoot().GetChildren().IsEmpty()) << sWhat;
        oScene.GetSceneGraph().RemoveListener(&oListener, &oSActAtAttach::Hear);
        delete pRebuilt;
    }
}

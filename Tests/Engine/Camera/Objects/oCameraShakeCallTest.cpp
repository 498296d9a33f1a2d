// The camera shake game call: its stored forms, its noise in the camera
// context's modifier tree from a firing to the signal's unregistration, and
// a tree walk whose modifiers remove, add and destroy.

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Camera/Objects/oCCameraShakeCall.h"
#include "Engine/World/GameObjects/Calls/GameCallTestObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace oCameraShakeCallTest
{
void Splice(std::vector<uint8_t>& a_rvBytes, const oCBinaryFileBuilder& a_rOld,
            const oCBinaryFileBuilder& a_rNew)
{
    const auto it =
        std::search(a_rvBytes.begin(), a_rvBytes.end(), a_rOld.Bytes().begin(), a_rOld.Bytes().end());
    ASSERT_NE(it, a_rvBytes.end());
    const std::ptrdiff_t iAt = it - a_rvBytes.begin();
    a_rvBytes.erase(it, it + std::ptrdiff_t(a_rOld.Bytes().size()));
    a_rvBytes.insert(a_rvBytes.begin() + iAt, a_rNew.Bytes().begin(), a_rNew.Bytes().end());
}

// With KORVEL_CAMERA_SHAKE_SEEDS set to a folder, the files the tests build
// are written there as seeds of the shake call fuzz target (its first byte:
// 0x80 for the binary form).
void WriteSeed(const std::string& a_sName, std::uint8_t a_u8Kind, const std::vector<uint8_t>& a_rvBytes)
{
    const char* pszFolder = std::getenv("KORVEL_CAMERA_SHAKE_SEEDS");
    if (pszFolder == nullptr)
        return;
    std::ofstream oFile(std::string(pszFolder) + "/" + a_sName, std::ios::binary);
    oFile.put(static_cast<char>(a_u8Kind));
    oFile.write(reinterpret_cast<const char*>(a_rvBytes.data()), std::streamsize(a_rvBytes.size()));
}

oCBinaryFileBuilder ClassEntry(std::uint32_t a_uMinor)
{
    oCBinaryFileBuilder o;
    o.String("oCCameraShakeCall").Word(oCCameraShakeCall::ClassId).Word(1).Word(a_uMinor);
    return o;
}

void Fill(oCCameraShakeCall& a_rCall)
{
    a_rCall.m_fDelay = 0.5f;
    a_rCall.m_fStoredFloat = 7.25f;
    a_rCall.m_oNoise.m_v3MoveAmount = oCVec3(1.5f, 2.5f, 3.5f);
    a_rCall.m_oNoise.m_v3MoveFrequency = oCVec3(4.5f, 5.5f, 6.5f);
    a_rCall.m_oNoise.m_v3RollAmount = oCVec3(0.125f, 0.25f, 0.375f);
    a_rCall.m_oNoise.m_v3RollFrequency = oCVec3(7.5f, 8.5f, 9.5f);
}

void ExpectFilled(const oCCameraShakeCall& a_rCall)
{
    EXPECT_EQ(a_rCall.m_fDelay, 0.5f);
    EXPECT_EQ(a_rCall.m_fStoredFloat, 7.25f);
    EXPECT_EQ(a_rCall.m_oNoise.m_v3MoveAmount, oCVec3(1.5f, 2.5f, 3.5f));
    EXPECT_EQ(a_rCall.m_oNoise.m_v3MoveFrequency, oCVec3(4.5f, 5.5f, 6.5f));
    EXPECT_EQ(a_rCall.m_oNoise.m_v3RollAmount, oCVec3(0.125f, 0.25f, 0.375f));
    EXPECT_EQ(a_rCall.m_oNoise.m_v3RollFrequency, oCVec3(7.5f, 8.5f, 9.5f));
}

TEST(oCCameraShakeCall, StoredFormsOfBothVersionsAndARefusedFile)
{
    oCCameraShakeCall oSaved;
    Fill(oSaved);
    // Text and binary of the current version.
    {
        oCCameraShakeCall oText, oBinary;
        const std::string sText = oSaveText(&oSaved);
        WriteSeed("shake-text", 0x00, std::vector<uint8_t>(sText.begin(), sText.end()));
        ASSERT_TRUE(oLoadText(sText, &oText));
        ExpectFilled(oText);
        const std::vector<uint8_t> v = oSaveBinary(&oSaved);
        WriteSeed("shake-v2", 0x80, v);
        ASSERT_TRUE(oLoadBinary(v, &oBinary));
        ExpectFilled(oBinary);
        EXPECT_EQ(oSaveBinary(&oBinary), v);
    }
    // Version 1 holds one more float between the stored float and the noise.
    std::vector<uint8_t> vOld = oSaveBinary(&oSaved);
    Splice(vOld, ClassEntry(oCCameraShakeCall::VersionMinor), ClassEntry(1));
    oCBinaryFileBuilder oNew, oWithExtra;
    oNew.Float(7.25f).Float(1.5f);
    oWithExtra.Float(7.25f).Float(-99.0f).Float(1.5f);
    Splice(vOld, oNew, oWithExtra);
    WriteSeed("shake-v1", 0x80, vOld);
    oCCameraShakeCall oOld;
    ASSERT_TRUE(oLoadBinary(vOld, &oOld));
    ExpectFilled(oOld);
    // The same file read as version 2 takes the extra float as the first
    // amplitude and runs short: refused, the call unchanged.
    std::vector<uint8_t> vShort = oSaveBinary(&oSaved);
    vShort.resize(vShort.size() - 8);
    oCCameraShakeCall oTarget;
    oTarget.m_fStoredFloat = 3.0f;
    oTarget.m_oNoise.m_v3MoveAmount = oCVec3(9.0f, 9.0f, 9.0f);
    EXPECT_FALSE(oLoadBinary(vShort, &oTarget));
    EXPECT_EQ(oTarget.m_fStoredFloat, 3.0f);
    EXPECT_EQ(oTarget.m_oNoise.m_v3MoveAmount, oCVec3(9.0f, 9.0f, 9.0f));
    EXPECT_EQ(oTarget.m_fDelay, 0.0f);
}

// A scene with a camera context and a registered signal.
struct oSShakeScene
{
    oSShakeScene() { m_oTest.m_oScene.AddContext(&m_oCameras); }
    ~oSShakeScene() { m_oTest.m_oScene.RemoveContext(&m_oCameras); }
    oCCameraModifier& Root() { return m_oCameras.GetRootModifier(); }

    oCGameCallTestScene m_oTest;
    oCCameraSceneContext m_oCameras;
};

TEST(oCCameraShakeCall, AFiringHangsTheNoiseOnceUntilTheSignalUnregisters)
{
    oSShakeScene o;
    auto* pCall = NewGameCallObject<oCCameraShakeCall>();
    pCall->m_oNoise.m_v3MoveAmount = oCVec3(0.0f, 1.0f, 0.0f);
    o.m_oTest.m_oSignal.AddCall(pCall);
    EXPECT_EQ(pCall->GetCameraContext(), &o.m_oCameras);
    EXPECT_EQ(o.Root().GetChildCount(), 0u);
    o.m_oTest.m_oSignal.Trigger(o.m_oTest.Context());
    o.m_oTest.Advance(0.1f);
    ASSERT_TRUE(o.Root().HasChild(&pCall->m_oNoise));
    // It moves the frame camera at its own weight, 1.
    const oCVec3 v3Before = o.m_oCameras.GetMain().m_v3Position;
    o.m_oCameras.FinalCamUpd(oSTime{0.1f, 0.1f});
    EXPECT_NE(o.m_oCameras.GetMain().m_v3Position, v3Before);
    // A second firing while it shakes: still one entry.
    o.m_oTest.m_oSignal.Trigger(o.m_oTest.Context());
    o.m_oTest.Advance(0.1f);
    pCall->Invoke();
    EXPECT_EQ(o.Root().GetChildCount(), 1u);
    // One unregistration takes it out for good.
    EXPECT_TRUE(o.m_oTest.m_oSignal.CancelPending());
    EXPECT_FALSE(o.Root().HasChild(&pCall->m_oNoise));
    EXPECT_EQ(o.Root().GetChildCount(), 0u);
    EXPECT_EQ(pCall->m_oNoise.GetParentCount(), 0u);
    EXPECT_EQ(pCall->GetCameraContext(), nullptr);
}

TEST(oCCameraShakeCall, WithoutContextOrInvocationNothingHangs)
{
    // Unregistered before any firing: the root is unchanged, the context
    // forgotten.
    {
        oSShakeScene o;
        oCCameraModifier oOther;
        o.Root().AddChild(&oOther);
        auto* pCall = NewGameCallObject<oCCameraShakeCall>();
        o.m_oTest.m_oSignal.AddCall(pCall);
        EXPECT_TRUE(o.m_oTest.m_oSignal.CancelPending());
        EXPECT_EQ(o.Root().GetChildCount(), 1u);
        EXPECT_TRUE(o.Root().HasChild(&oOther));
        EXPECT_EQ(pCall->GetCameraContext(), nullptr);
    }
    // A scene with no camera context: a firing does nothing.
    {
        oCGameCallTestScene oTest;
        auto* pCall = NewGameCallObject<oCCameraShakeCall>();
        oTest.m_oSignal.AddCall(pCall);
        oTest.m_oSignal.Trigger(oTest.Context());
        oTest.Advance(0.1f);
        EXPECT_EQ(pCall->GetCameraContext(), nullptr);
        EXPECT_EQ(pCall->m_oNoise.GetParentCount(), 0u);
    }
    // A call destroyed while it shakes leaves the tree; a copy starts out of it.
    {
        oSShakeScene o;
        auto* pCall = NewGameCallObject<oCCameraShakeCall>();
        o.m_oTest.m_oSignal.AddCall(pCall);
        pCall->Invoke();
        ASSERT_EQ(o.Root().GetChildCount(), 1u);
        oCCameraShakeCall oCopy(*pCall);
        EXPECT_EQ(oCopy.GetCameraContext(), &o.m_oCameras);
        EXPECT_EQ(oCopy.m_oNoise.GetParentCount(), 0u);
        o.m_oTest.m_oSignal.DeleteCallAt(0);
        EXPECT_EQ(o.Root().GetChildCount(), 0u);
    }
}

// Runs a hook from its Apply.
class oCHookModifier : public oCCameraModifier
{
public:
    void Apply(const oSTime&, oCCamera&, float) override
    {
        ++m_iApplied;
        if (m_fnHook)
            m_fnHook();
    }
    std::function<void()> m_fnHook;
    int m_iApplied = 0;
};

TEST(oCCameraShakeCall, AWalkWhoseModifierRemovesAddsAndDestroys)
{
    oSShakeScene o;
    auto* pFirst = NewGameCallObject<oCCameraShakeCall>();
    auto* pSecond = NewGameCallObject<oCCameraShakeCall>();
    o.m_oTest.m_oSignal.AddCall(pFirst);
    o.m_oTest.m_oSignal.AddCall(pSecond);
    oCHookModifier oHook, oLater, oAdded;
    o.Root().AddChild(&oHook);
    pFirst->Invoke();
    o.Root().AddChild(&oLater);
    pSecond->Invoke();
    // During the walk: the first shake's call is destroyed, the later
    // modifier removed, another added, the second call's noise invoked again.
    oHook.m_fnHook = [&]()
    {
        o.m_oTest.m_oSignal.DeleteCallAt(0); // the first call
        o.Root().RemoveChild(&oLater);
        o.Root().AddChild(&oAdded);
        pSecond->Invoke();
        oHook.m_fnHook = nullptr;
    };
    o.m_oCameras.FinalCamUpd(oSTime{0.1f, 1.0f});
    EXPECT_EQ(oHook.m_iApplied, 1);
    EXPECT_EQ(oLater.m_iApplied, 0);
    EXPECT_EQ(oAdded.m_iApplied, 0);
    oCTVector<oCCameraModifier*> vpChildren;
    o.Root().GetChildren(vpChildren);
    ASSERT_EQ(vpChildren.Count(), 3u);
    EXPECT_EQ(vpChildren[0], &oHook);
    EXPECT_EQ(vpChildren[1], &pSecond->m_oNoise);
    EXPECT_EQ(vpChildren[2], &oAdded);
    o.m_oCameras.FinalCamUpd(oSTime{0.1f, 1.1f});
    EXPECT_EQ(oAdded.m_iApplied, 1);
    o.Root().RemoveChild(&oHook);
    o.Root().RemoveChild(&oAdded);
}
} // namespace oCameraShakeCallTest

#pragma once

// An entity of a template of chosen component kinds, spawned in a scene
// whose frames the test runs with a fake clock, and recorders of what
// component outputs publish.

#include "oEntitySettingsTestKit.h"
#include "oAddedCpntSettings.h"

#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySpawnData.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace oEntityComputeKit
{
using namespace oEntityTestKit;

// Every value an output published, copied. A recorder leaves the outputs
// it listens to when it goes (it goes before the entity that holds them).
struct oSRecorder
{
    oSRecorder() = default;
    oSRecorder(const oSRecorder&) = delete;
    oSRecorder& operator=(const oSRecorder&) = delete;
    ~oSRecorder()
    {
        for (oCEntityCpntOutput* p : m_vpOutputs)
            p->Remove(oSEntityCpntOutputReceiver{this, &On});
    }
    static void On(void* a_p, const oCEntityValueUnion& a_rValue)
    {
        static_cast<oSRecorder*>(a_p)->m_vValues.push_back(a_rValue);
    }
    void Listen(oCEntityCpntOutput& a_rOutput)
    {
        a_rOutput.Add(oSEntityCpntOutputReceiver{this, &On});
        m_vpOutputs.push_back(&a_rOutput);
    }
    std::vector<float> Floats() const
    {
        std::vector<float> v;
        for (const oCEntityValueUnion& r : m_vValues)
            v.push_back(r.AsFloat());
        return v;
    }
    std::vector<int> Ints() const
    {
        std::vector<int> v;
        for (const oCEntityValueUnion& r : m_vValues)
            v.push_back(r.AsInt());
        return v;
    }
    std::vector<bool> Bools() const
    {
        std::vector<bool> v;
        for (const oCEntityValueUnion& r : m_vValues)
            v.push_back(r.AsBool());
        return v;
    }
    std::vector<std::string> Strings() const
    {
        std::vector<std::string> v;
        for (const oCEntityValueUnion& r : m_vValues)
            v.emplace_back(r.AsString().GetText(), r.AsString().Length());
        return v;
    }
    const oCEntityValueUnion& Last() const { return m_vValues.back(); }
    std::size_t Count() const { return m_vValues.size(); }
    void Clear() { m_vValues.clear(); }

    std::vector<oCEntityValueUnion> m_vValues;
    std::vector<oCEntityCpntOutput*> m_vpOutputs;
};

// The three coordinates within 1e-5.
inline void ExpectVec3(const oCVec3& a_rv3, const oCVec3& a_rv3Expected, const char* a_pWhat)
{
    EXPECT_NEAR(a_rv3.m_fX, a_rv3Expected.m_fX, 1e-5f) << a_pWhat;
    EXPECT_NEAR(a_rv3.m_fY, a_rv3Expected.m_fY, 1e-5f) << a_pWhat;
    EXPECT_NEAR(a_rv3.m_fZ, a_rv3Expected.m_fZ, 1e-5f) << a_pWhat;
}

// A picker of another component's output, with a default.
inline oCEntityCpntValuePicker SourcePicker(const char* a_pCpnt, std::uint32_t a_uOutput,
                                            const oCEntityValueUnion& a_rDefault)
{
    oCEntityCpntValuePicker o;
    o.SetSource(oCHashId(oSStringRef(a_pCpnt)), std::int32_t(a_uOutput));
    o.m_oDefaultValue = a_rDefault;
    return o;
}

// A picker of a component by name.
inline void PickCpnt(oCEntityCpntPicker& a_rPicker, const char* a_pName)
{
    a_rPicker.SetSelectionText(oCString(a_pName));
}

struct oSComputeEntity
{
    oSComputeEntity()
    {
        m_pGo = &m_oWorld.Add("Compute");
        m_oContext.SetRootNode(&m_oRoot);
        m_oScene.AddContext(&m_oContext);
        m_oContext.OnSceneStarting();
    }
    ~oSComputeEntity()
    {
        m_oContext.OnSceneStopping();
        m_oContext.OnSceneStopped();
        m_oScene.RemoveContext(&m_oContext);
    }
    template <class T> T* Add(const char* a_pName)
    {
        T* p = oEntityTestKit::Added<T>(m_pGo->GetSettings().CreateCpntSettings(T::GetStaticMetaClass()));
        if (p != nullptr)
            p->SetUniqueName(oCString(a_pName));
        return p;
    }
    // A recording test component (oCTestCpnt) of that name.
    oCTestCpntSettings* AddProbe(const char* a_pName) { return oSWorld::AddCpnt(*m_pGo, a_pName); }
    oCEntityCpntConstantValueSettings* AddConstant(const char* a_pName, const oCEntityValueUnion& a_rValue)
    {
        oCEntityCpntConstantValueSettings* p = Add<oCEntityCpntConstantValueSettings>(a_pName);
        p->m_oValue = a_rValue;
        p->m_bActivatedOnStart = false;
        return p;
    }
    oCEntity& Spawn(const oCVec3& a_v3Position = oCVec3())
    {
        m_oWorld.RegisterAll();
        oCEntitySpawnData oData;
        oData.m_v3Position = a_v3Position;
        m_pEntity = m_oContext.CreateEntity(&m_pGo->GetSettings());
        m_oContext.GetDefaultSpawner().AttachSpawned(m_pEntity, &oData);
        return *m_pEntity;
    }
    // One frame of the fake clock: the unscaled list, then the main one.
    void Frame(float a_fDelta)
    {
        m_fTotal += a_fDelta;
        const oSTime oTime{a_fDelta, m_fTotal};
        EXPECT_TRUE(m_oScene.GetUnscaledScheduler().Run(oTime));
        EXPECT_TRUE(m_oScene.GetMainScheduler().Run(oTime));
    }
    template <class T = oIEntityCpnt> T* Named(const char* a_pName) const
    {
        return static_cast<T*>(m_pEntity->FindCpntByName(oCHashId(oSStringRef(a_pName)).GetHash()));
    }

    oSWorld m_oWorld;
    oCTemplateGo* m_pGo = nullptr;
    oCBasic3dGraphNode m_oRoot;
    oIGameScene m_oScene;
    oCEntitySceneContext m_oContext;
    oCEntity* m_pEntity = nullptr;
    float m_fTotal = 0.0f;
};
} // namespace oEntityComputeKit

#pragma once

// One entity of a template with display components, in a scene with a
// scene graph and an entity context, for the display components' tests.

#include "Engine/Entities/oEntitySettingsTestKit.h"
#include "Engine/Entities/oAddedCpntSettings.h"

#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace oVisualTest
{
using namespace oEntityTestKit;

inline oCEntityCpntValuePicker NodePicker(const char* a_pCpnt, const oCEntityValueUnion& a_rDefault)
{
    oCEntityCpntValuePicker o;
    o.SetSource(oCHashId(oSStringRef(a_pCpnt)), std::int32_t(oEntityValueOutputIdOf(a_rDefault.GetTag())));
    o.m_oDefaultValue = a_rDefault;
    return o;
}

// What a node component published on one output.
struct oSVec3Log
{
    std::vector<oCVec3> m_v;
    static void On(void* a_pThis, const oCEntityValueUnion& a_rValue)
    {
        static_cast<oSVec3Log*>(a_pThis)->m_v.push_back(a_rValue.AsVec3());
    }
};

// One entity of a template with node components in a scene with an entity
// context.
struct oSVisualEntity
{
    oSWorld m_oWorld;
    // On the heap, so that a test can end it before the entity (EndGraph).
    std::unique_ptr<oCSceneGraph> m_pGraph = std::make_unique<oCSceneGraph>();
    oCSceneGraph& m_oGraph = *m_pGraph;
    oIGameScene m_oScene;
    oCEntitySceneContext m_oEntities;
    std::unique_ptr<oCEntity> m_pEntity;
    oCTemplateGo* m_pGo = nullptr;

    oSVisualEntity()
    {
        m_oScene.AddContext(&m_oEntities);
        m_oEntities.SetRootNode(&m_oGraph.GetRoot());
        m_oEntities.OnSceneStarting();
        m_pGo = &m_oWorld.Add("Nodes");
    }
    ~oSVisualEntity()
    {
        if (m_pEntity)
            m_pEntity->Despawn();
        m_pEntity.reset();
        m_oEntities.OnSceneStopping();
        m_oEntities.OnSceneStopped();
        m_oScene.RemoveContext(&m_oEntities);
    }
    // The graph ends while the entity stands (m_oGraph is not used after).
    void EndGraph()
    {
        m_oEntities.SetRootNode(nullptr);
        m_pGraph.reset();
    }
    template <class T> T* Add(const char* a_pName)
    {
        T* p = oEntityTestKit::Added<T>(m_pGo->GetSettings().AddCpntSettings(oMetaNew<T>()));
        if (p != nullptr)
            p->SetUniqueName(oCString(a_pName));
        return p;
    }
    void AddConstant(const char* a_pName, const oCEntityValueUnion& a_rValue)
    {
        auto* p = Add<oCEntityCpntConstantValueSettings>(a_pName);
        p->m_oValue = a_rValue;
        p->m_bActivatedOnStart = true;
    }
    void Spawn(const oCVec3& a_v3Position = oCVec3())
    {
        m_oWorld.RegisterAll();
        m_pEntity = std::make_unique<oCEntity>(&m_pGo->GetSettings());
        m_pEntity->m_pSceneContext = &m_oEntities;
        EXPECT_TRUE(m_pEntity->SetPosition(a_v3Position));
        m_pEntity->Spawn(nullptr);
    }
    template <class T> T* Named(const char* a_pName) const
    {
        return static_cast<T*>(m_pEntity->FindCpntByName(oCHashId(oSStringRef(a_pName)).GetHash()));
    }
    void Frame(float a_fDelta)
    {
        const oSTime oTime{a_fDelta, 0.0f};
        EXPECT_TRUE(m_oScene.GetUnscaledScheduler().Run(oTime));
        EXPECT_TRUE(m_oScene.GetMainScheduler().Run(oTime));
    }
    void Push(const char* a_pConstant, const oCEntityValueUnion& a_rValue)
    {
        EXPECT_TRUE(Named<oCEntityCpntConstantValue>(a_pConstant)->PushValue(a_rValue));
    }
};

inline void ExpectColor(const oCColor& a_c, const oCColor& a_cExpected, const std::string& a_sWhat)
{
    EXPECT_FLOAT_EQ(a_c.m_fR, a_cExpected.m_fR) << a_sWhat;
    EXPECT_FLOAT_EQ(a_c.m_fG, a_cExpected.m_fG) << a_sWhat;
    EXPECT_FLOAT_EQ(a_c.m_fB, a_cExpected.m_fB) << a_sWhat;
    EXPECT_FLOAT_EQ(a_c.m_fA, a_cExpected.m_fA) << a_sWhat;
}

inline void ExpectNear(const oCVec3& a_v3, const oCVec3& a_v3Expected, const std::string& a_sWhat)
{
    EXPECT_NEAR(a_v3.m_fX, a_v3Expected.m_fX, 1e-5f) << a_sWhat;
    EXPECT_NEAR(a_v3.m_fY, a_v3Expected.m_fY, 1e-5f) << a_sWhat;
    EXPECT_NEAR(a_v3.m_fZ, a_v3Expected.m_fZ, 1e-5f) << a_sWhat;
}

} // namespace oVisualTest

#pragma once

// Entities of named components for the flow-control kinds (selectors,
// sequences, states, timers): a template in a world, spawned into a scene
// context whose deferred queue the tests run, with text load and save.

#include "oEntitySettingsTestKit.h"
#include "oAddedCpntSettings.h"

#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace oEntityFlowTestKit
{
using namespace oEntityTestKit;

inline std::string SaveText(oISerializable& a_rObject)
{
    oCMemoryTextStream oStream;
    oCTextSaver oSaver;
    EXPECT_TRUE(oSaver.WriteHeader(oStream) && oSaver.Process(&a_rObject, "Object"));
    return std::string(oStream.Text.GetText(), oStream.Text.Length());
}

inline bool LoadText(const std::string& a_rs, oISerializable& a_rObject)
{
    oCMemoryTextStream oStream;
    oStream.Text.Assign(oSStringRef(a_rs.c_str(), std::uint32_t(a_rs.size()), false, true));
    oCTextLoader oLoader;
    if (!oLoader.ReadHeader(oStream) || !oLoader.Process(&a_rObject, "Object"))
        return false;
    // What a text holds, older layouts included, reads the same from a
    // binary file.
    oExpectBinaryFormLoadsAlike(a_rs, a_rObject.GetMetaClass());
    return true;
}

// The text with the first occurrence of a_rsFrom replaced.
inline std::string Replaced(std::string a_s, const std::string& a_rsFrom, const std::string& a_rsTo)
{
    const std::size_t u = a_s.find(a_rsFrom);
    EXPECT_NE(u, std::string::npos) << a_rsFrom;
    if (u != std::string::npos)
        a_s.replace(u, a_rsFrom.size(), a_rsTo);
    return a_s;
}

struct oSFlowEntity
{
    oSWorld m_oWorld;
    oCEntitySceneContext m_oContext;
    std::unique_ptr<oCEntity> m_pEntity;
    oCTemplateGo* m_pGo = nullptr;

    oSFlowEntity()
    {
        m_pGo = &m_oWorld.Add("Flow");
        Journal().clear();
    }
    template <class T> T* Add(const char* a_pName)
    {
        T* p = oEntityTestKit::Added<T>(m_pGo->GetSettings().CreateCpntSettings(T::GetStaticMetaClass()));
        if (p != nullptr)
            p->SetUniqueName(oCString(a_pName));
        return p;
    }
    // A recording component (oCTestCpnt).
    oCTestCpntSettings* AddTest(const char* a_pName, bool a_bAutoDeactivate = false)
    {
        oCTestCpntSettings* p = Add<oCTestCpntSettings>(a_pName);
        p->m_bAutoDeactivate = a_bAutoDeactivate;
        return p;
    }
    oCEntityCpntConstantValueSettings* AddConstant(const char* a_pName, const oCEntityValueUnion& a_rValue)
    {
        oCEntityCpntConstantValueSettings* p = Add<oCEntityCpntConstantValueSettings>(a_pName);
        p->m_oValue = a_rValue;
        p->m_bActivatedOnStart = false;
        return p;
    }
    void Spawn()
    {
        m_oWorld.RegisterAll();
        m_pEntity = std::make_unique<oCEntity>(&m_pGo->GetSettings());
        m_pEntity->m_pSceneContext = &m_oContext;
        m_pEntity->Spawn(nullptr);
        Journal().clear();
    }
    ~oSFlowEntity()
    {
        if (m_pEntity)
            m_pEntity->Despawn();
    }
    template <class T = oIEntityCpnt> T* Named(const char* a_pName) const
    {
        return static_cast<T*>(m_pEntity->FindCpntByName(oCHashId(oSStringRef(a_pName)).GetHash()));
    }
    bool Active(const char* a_pName) const { return Named(a_pName)->IsActive(); }
    // Sends a value on a constant's output.
    void Push(const char* a_pConstant, const oCEntityValueUnion& a_rValue)
    {
        EXPECT_TRUE(Named<oCEntityCpntConstantValue>(a_pConstant)->PushValue(a_rValue));
    }
    std::uint32_t Queued() { return m_oContext.GetDeferredCalls().m_oList.m_uCount; }
};

// The flow entity spawned by its context's spawner into a scene, so that
// the scene's targets and scopes reach the context.
struct oSSceneEntity : oSFlowEntity
{
    oIGameScene m_oScene;

    oSSceneEntity() { m_oScene.AddContext(&m_oContext); }
    ~oSSceneEntity()
    {
        m_oContext.GetDefaultSpawner().DespawnAll();
        (void)m_pEntity.release();
        m_oScene.RemoveContext(&m_oContext);
    }
    void Spawn()
    {
        m_oWorld.RegisterAll();
        oCEntity* p = m_oContext.CreateEntity(&m_pGo->GetSettings());
        p->m_pSceneContext = &m_oContext;
        m_pEntity.reset(p);
        m_oContext.GetDefaultSpawner().AttachSpawned(p, nullptr);
        Journal().clear();
    }
};

inline constexpr std::uint32_t FloatOutput = oEntityValueOutputIdOf(oCEntityValueUnion::oEType::Float);
inline constexpr std::uint32_t IntOutput = oEntityValueOutputIdOf(oCEntityValueUnion::oEType::Int);
inline constexpr std::uint32_t BoolOutput = oEntityValueOutputIdOf(oCEntityValueUnion::oEType::Bool);

// A value picker reading a component's output, with a default.
inline oCEntityCpntValuePicker ValuePicker(const char* a_pCpnt, std::uint32_t a_uOutput,
                                           const oCEntityValueUnion& a_rDefault)
{
    oCEntityCpntValuePicker o;
    if (a_pCpnt != nullptr)
        o.SetSource(oCHashId(oSStringRef(a_pCpnt)), std::int32_t(a_uOutput));
    o.m_oDefaultValue = a_rDefault;
    return o;
}
inline void Pick(oCEntityCpntPicker& a_rPicker, const char* a_pName)
{
    if (a_pName != nullptr)
        a_rPicker.SetSelectionText(oCString(a_pName));
}

// Editing a saved text object by its fields, for older stored layouts.
// The top-level fields of the first object's body in a saved text, each
// with its nested braces; the text before them in a_rsHead.
inline std::vector<std::string> StoredFields(const std::string& a_rsText, std::string& a_rsHead)
{
    const std::size_t uOpen = a_rsText.find("{\n", a_rsText.find("\nObject="));
    a_rsHead = a_rsText.substr(0, uOpen + 2);
    std::vector<std::string> v;
    std::string sField;
    int iDepth = 0;
    std::size_t u = uOpen + 2;
    while (u < a_rsText.size())
    {
        const std::size_t uEnd = a_rsText.find('\n', u);
        const std::string sLine = a_rsText.substr(u, uEnd - u + 1);
        u = uEnd + 1;
        if (iDepth == 0 && sLine == "}\n")
            break;
        sField += sLine;
        if (sLine == "{\n")
            ++iDepth;
        else if (sLine == "}\n")
            --iDepth;
        if (iDepth == 0 && sLine != "{\n" && (u >= a_rsText.size() || a_rsText.compare(u, 2, "{\n") != 0))
        {
            v.push_back(sField);
            sField.clear();
        }
    }
    return v;
}

inline std::string StoredJoin(const std::vector<std::string>& a_rv, std::size_t a_uFrom, std::size_t a_uTo)
{
    std::string s;
    for (std::size_t i = a_uFrom; i < a_uTo && i < a_rv.size(); ++i)
        s += a_rv[i];
    return s;
}

// The header's version of a class changed.
inline std::string StoredWithVersion(const std::string& a_rsHead, std::uint32_t a_uClassId,
                                     std::uint32_t a_uCurrent, std::uint32_t a_uOld)
{
    const std::string sId = "[" + std::to_string(a_uClassId) + "](1.";
    return Replaced(a_rsHead, sId + std::to_string(a_uCurrent) + ")", sId + std::to_string(a_uOld) + ")");
}

// The component settings base's own fields.
constexpr std::size_t StoredBaseFields = 14;
} // namespace oEntityFlowTestKit

#pragma once

#include "Platform/Script/oScriptKit.h"

#include <gtest/gtest.h>

#include <string>

// A machine with one rooted table as the scripts' `this`, as the engine's
// script contexts hold theirs.
struct oSScriptFixture
{
    explicit oSScriptFixture(const oSScriptLimits& a_rLimits = oSScriptLimits()) : m_oVm(a_rLimits)
    {
        m_pThis = m_oVm.AllocTable();
        m_oVm.AddRoot(m_pThis);
    }

    // Compiles and runs at once; answers the compile error count.
    int Run(const std::string& a_rsSource, const char* a_pFile = "test.gm")
    {
        return m_oVm.Execute(a_rsSource, a_pFile, oSScriptVar::Table(m_pThis), true, &m_uThreadId);
    }
    oSScriptVar Get(const char* a_pName) const { return m_pThis->Get(a_pName); }
    int GetInt(const char* a_pName) const
    {
        const oSScriptVar v = Get(a_pName);
        EXPECT_TRUE(v.IsInt()) << a_pName << " has type " << m_oVm.GetTypeName(v.m_uType);
        return v.m_iInt;
    }
    std::string GetText(const char* a_pName) const
    {
        const char* pText = Get(a_pName).ToText();
        return pText ? pText : "<not a string>";
    }
    std::string Log() const
    {
        std::string s;
        for (std::uint32_t i = 0; i < m_oVm.GetLogCount(); ++i)
            s += m_oVm.GetLogEntry(i);
        return s;
    }
    // Calls this.<name>() on a new thread the way the engine does; answers the state.
    oEScriptThreadState Call(const char* a_pName, std::uint32_t* a_pId = nullptr)
    {
        const oSScriptVar oFunction = Get(a_pName);
        oCScriptVmThread* pThread = m_oVm.CreateThread(a_pId);
        pThread->Push(oSScriptVar::Table(m_pThis));
        pThread->Push(oFunction);
        const oEScriptThreadState eState = pThread->PushFrame(0);
        if (eState == oEScriptThreadState::Killed)
        {
            pThread->SetKilled();
            return eState;
        }
        return pThread->Run();
    }

    oCScriptVm m_oVm;
    oCScriptTable* m_pThis;
    std::uint32_t m_uThreadId = 0;
};

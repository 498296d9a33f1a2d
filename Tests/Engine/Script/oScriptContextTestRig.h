#pragma once

#include "Kernel/Diagnostics/oConsole.h"
#include "Common/Reflection/oCTypedPtr.h"
#include "Engine/Script/oCScriptContext.h"
#include "Platform/Script/oScriptKit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Catches what the engine log (the console) receives while it lives.
class oCScriptConsoleCapture
{
public:
    oCScriptConsoleCapture() : m_pFile(std::tmpfile()) { oConsoleSetStreams(m_pFile, nullptr, oEConsoleColors::Never); }
    ~oCScriptConsoleCapture()
    {
        oConsoleSetStreams(nullptr, nullptr);
        if (m_pFile)
            std::fclose(m_pFile);
    }
    oCScriptConsoleCapture(const oCScriptConsoleCapture&) = delete;
    oCScriptConsoleCapture& operator=(const oCScriptConsoleCapture&) = delete;

    // Everything written so far.
    std::string Text() const
    {
        std::string s;
        if (!m_pFile)
            return s;
        std::fflush(m_pFile);
        const long lEnd = std::ftell(m_pFile);
        std::rewind(m_pFile);
        s.resize(lEnd > 0 ? static_cast<std::size_t>(lEnd) : 0);
        if (!s.empty())
            s.resize(std::fread(s.data(), 1, s.size(), m_pFile));
        std::fseek(m_pFile, 0, SEEK_END);
        return s;
    }

private:
    std::FILE* m_pFile;
};

// An acquired context that runs script bodies: Run compiles
// "this.Run = function() { <body> };" and calls it, so the body's `this` is
// the script's table. The engine log is caught for the messages.
struct oSScriptContextRig
{
    oSScriptContextRig() { m_oContext.AcquireMachine(); }

    bool Compile(const std::string& a_rsSource)
    {
        return m_oContext.Compile(oCString(a_rsSource.c_str()), oCString("rig.gm"));
    }
    // True when the body ran and logged nothing.
    bool Run(const std::string& a_rsBody)
    {
        m_sBefore = m_oCapture.Text();
        if (!Compile("this.Run = function() {\n" + a_rsBody + "\n};"))
            return false;
        return m_oContext.CallFunction("Run") == oCScriptContext::oECall::Ran && !m_oContext.HasFailed();
    }
    // What the last Run wrote to the engine log.
    std::string Logged() const { return m_oCapture.Text().substr(m_sBefore.size()); }

    void SetObject(const char* a_pName, void* a_pObject, oIMetaClass* a_pClass)
    {
        m_oContext.SetObject(a_pName, oCTypedPtr(a_pObject, a_pClass));
    }
    oSScriptVar Get(const char* a_pName) const
    {
        return m_oContext.GetTable() ? m_oContext.GetTable()->Get(a_pName) : oSScriptVar();
    }
    int GetInt(const char* a_pName) const
    {
        const oSScriptVar v = Get(a_pName);
        EXPECT_TRUE(v.IsInt()) << a_pName;
        return v.m_iInt;
    }
    float GetFloat(const char* a_pName) const
    {
        const oSScriptVar v = Get(a_pName);
        EXPECT_TRUE(v.IsFloat()) << a_pName;
        return v.m_fFloat;
    }
    std::string GetText(const char* a_pName) const
    {
        const char* p = Get(a_pName).ToText();
        return p ? p : "<not a string>";
    }

    oCScriptConsoleCapture m_oCapture;
    oCScriptContext m_oContext;
    std::string m_sBefore;
};

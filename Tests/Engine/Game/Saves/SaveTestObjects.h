#pragma once

#include "Common/Files/oISerializable.h"
#include "Common/Kernel/Serialize/oISerializer.h"
#include "Common/Kernel/Text/oCTString.h"
#include "Engine/Game/Saves/oSSaveSystem.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The data a test saves: a number and a name. With m_bFailWrite it cannot be
// serialised.
class oCSaveTestData : public oISerializable
{
    oMETA_CLASS_DECLARE(oCSaveTestData);

public:
    static constexpr std::uint32_t ClassId = 0x7E5A0301;
    oMETA_CLASS_VIRTUALS()

    bool Serialize(oISerializer& a_rSerializer) override
    {
        if (a_rSerializer.IsWriting() && m_bFailWrite)
            return false;
        return a_rSerializer.SerializeInt32(&m_iScore, "m_iScore") && a_rSerializer.SerializeString(&m_sName, "m_sName");
    }

    std::int32_t m_iScore = 0;
    oCString m_sName;
    bool m_bFailWrite = false;
};

// A fresh save folder under the system's temporary folder, given to a save
// system of the test's own; removed with its content when the test ends.
class oCSaveTestFolder
{
public:
    oCSaveTestFolder()
    {
        std::string sTemplate = (std::filesystem::temp_directory_path() / "korvel-saves-XXXXXX").string();
        m_sNative = ::mkdtemp(sTemplate.data());
        m_sNative += '/';
        std::string sEngine = m_sNative;
        for (char& c : sEngine)
            if (c == '/')
                c = '\\';
        m_oSystem.SetSaveFolder(oCString(sEngine.c_str()));
    }
    ~oCSaveTestFolder()
    {
        std::error_code oError;
        std::filesystem::remove_all(m_sNative, oError);
    }

    std::string Native(const std::string& a_sName) const { return m_sNative + a_sName; }
    void Write(const std::string& a_sName, const std::string& a_sBytes) const
    {
        std::ofstream(Native(a_sName), std::ios::binary | std::ios::trunc) << a_sBytes;
    }
    std::string Read(const std::string& a_sName) const
    {
        std::ifstream oIn(Native(a_sName), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(oIn), {});
    }
    bool Exists(const std::string& a_sName) const { return std::filesystem::exists(Native(a_sName)); }
    void Remove(const std::string& a_sName) const
    {
        std::error_code oError;
        std::filesystem::remove(Native(a_sName), oError);
    }

    oSSaveSystem m_oSystem;

private:
    std::string m_sNative;
};

// Counts the calls of a callback list and keeps the last Boolean argument.
struct oSSaveTestListener
{
    void OnResult(bool a_bResult)
    {
        ++m_iCalls;
        m_bLast = a_bResult;
    }
    int m_iCalls = 0;
    bool m_bLast = false;

    void Subscribe(oSCallbackVector& a_rVector)
    {
        oSubscribeCallback(a_rVector, this, &oSCallback::CallMethod<&oSSaveTestListener::OnResult, oSSaveTestListener>);
    }
};

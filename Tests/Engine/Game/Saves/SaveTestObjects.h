#pragma once

#include "Common/Files/oFilesTestFolder.h"
#include "Common/Files/oISerializable.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Game/Saves/oSSaveSystem.h"

#include <filesystem>
#include <string>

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

// A fresh save folder (removed with its content when the test ends) given to
// a save system of the test's own.
class oCSaveTestFolder
{
public:
    oCSaveTestFolder() { m_oSystem.SetSaveFolder(oCString(m_oFolder.Engine().c_str())); }

    std::string Native(const std::string& a_sName) const { return m_oFolder.Native(a_sName); }
    void Write(const std::string& a_sName, const std::string& a_sBytes) const { m_oFolder.Write(a_sName, a_sBytes); }
    std::string Read(const std::string& a_sName) const { return m_oFolder.Read(a_sName); }
    bool Exists(const std::string& a_sName) const { return m_oFolder.Exists(a_sName); }
    void Remove(const std::string& a_sName) const
    {
        std::error_code oError;
        std::filesystem::remove(Native(a_sName), oError);
    }

    oCFilesTestFolder m_oFolder;
    oSSaveSystem m_oSystem;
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

/*
 * Gives tests files to work on without fixtures on disk: a memory file filled from a byte vector,
 * and a temporary folder that lives as long as its object.
 */
#pragma once

#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKFileMem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

// A memory file over given bytes, and a scratch folder removed at the end.

struct KMemBytes
{
    // The used size is set before Open, so the file starts with its contents in place. An empty
    // vector skips the copy, as its data pointer may be null.
    explicit KMemBytes(const std::vector<std::uint8_t>& a_vBytes, int a_iGranularity = 16)
    {
        m_oRecord.Init(int(a_vBytes.size()), a_iGranularity);
        if (!a_vBytes.empty())
            std::memcpy(m_oRecord.m_pData, a_vBytes.data(), a_vBytes.size());
        m_oRecord.m_iUsed = int(a_vBytes.size());
        m_oFile.Open(&m_oRecord, 0, 0);
    }
    std::vector<std::uint8_t> Used() const
    {
        return std::vector<std::uint8_t>(m_oRecord.m_pData, m_oRecord.m_pData + m_oRecord.m_iUsed);
    }
    // Declared before the file opened on it, so it is destroyed after it.
    CFileInMem m_oRecord;
    CKFileMem m_oFile;
};

struct KScratchFolder
{
    KScratchFolder()
    {
        // The process id separates test runs side by side, the counter several folders within one
        // run.
        m_oPath = std::filesystem::temp_directory_path()
                  / ("korvel-legacy-" + std::to_string(::getpid()) + "-" + std::to_string(s_iNext++));
        std::filesystem::create_directories(m_oPath);
    }
    ~KScratchFolder()
    {
        // With an error code remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code oError;
        std::filesystem::remove_all(m_oPath, oError);
    }
    std::string File(const std::string& a_sName) const { return (m_oPath / a_sName).string(); }
    void Write(const std::string& a_sName, const std::string& a_sContent) const
    {
        FILE* pFile = std::fopen(File(a_sName).c_str(), "wb");
        ASSERT_NE(nullptr, pFile);
        std::fwrite(a_sContent.data(), 1, a_sContent.size(), pFile);
        std::fclose(pFile);
    }
    // A file that cannot be opened reads as an empty string.
    std::string Read(const std::string& a_sName) const
    {
        std::string sContent;
        if (FILE* pFile = std::fopen(File(a_sName).c_str(), "rb"))
        {
            char aBuffer[256];
            std::size_t uRead;
            while ((uRead = std::fread(aBuffer, 1, sizeof aBuffer, pFile)) > 0)
                sContent.append(aBuffer, uRead);
            std::fclose(pFile);
        }
        return sContent;
    }
    std::filesystem::path m_oPath;
    static inline int s_iNext = 0;
};

#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A fresh folder under the system's temporary folder, removed with its
// content when the test ends. Paths are handed out in engine form
// (backslashes, trailing backslash for the folder) and native form.
class oCFilesTestFolder
{
public:
    oCFilesTestFolder()
    {
        std::string sTemplate = (std::filesystem::temp_directory_path() / "korvel-files-XXXXXX").string();
        m_sNative = ::mkdtemp(sTemplate.data());
        m_sNative += '/';
    }
    ~oCFilesTestFolder()
    {
        std::error_code oError;
        std::filesystem::remove_all(m_sNative, oError);
    }

    // "<folder>\\name" with backslashes.
    std::string Engine(const std::string& a_sName = "") const { return ToEngine(m_sNative + a_sName); }
    std::string Native(const std::string& a_sName = "") const { return m_sNative + a_sName; }

    static std::string ToEngine(std::string a_s)
    {
        for (char& c : a_s)
            if (c == '/')
                c = '\\';
        return a_s;
    }
    void Write(const std::string& a_sName, const std::string& a_sBytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(Native(a_sName)).parent_path());
        std::ofstream(Native(a_sName), std::ios::binary) << a_sBytes;
    }
    std::string Read(const std::string& a_sName) const
    {
        std::ifstream oIn(Native(a_sName), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(oIn), {});
    }
    bool Exists(const std::string& a_sName) const { return std::filesystem::exists(Native(a_sName)); }

private:
    std::string m_sNative;
};

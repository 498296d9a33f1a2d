#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A fresh folder under the system's temporary folder, removed with its
// content when the test ends.
class oCPlatformTestFolder
{
public:
    oCPlatformTestFolder()
    {
        std::string sTemplate = (std::filesystem::temp_directory_path() / "korvel-pf-XXXXXX").string();
        m_sPath = ::mkdtemp(sTemplate.data());
        m_sPath += '/';
    }
    ~oCPlatformTestFolder()
    {
        std::error_code oError;
        std::filesystem::remove_all(m_sPath, oError);
    }
    const std::string& Path() const { return m_sPath; }
    std::string operator/(const std::string& a_sName) const { return m_sPath + a_sName; }

    static void WriteRaw(const std::string& a_sPath, const std::string& a_sBytes)
    {
        std::ofstream(a_sPath, std::ios::binary) << a_sBytes;
    }
    static std::string ReadRaw(const std::string& a_sPath)
    {
        std::ifstream oIn(a_sPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(oIn), {});
    }

private:
    std::string m_sPath;
};

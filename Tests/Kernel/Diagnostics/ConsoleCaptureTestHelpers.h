#pragma once

#include "Kernel/Diagnostics/oConsole.h"

#include <cstdio>
#include <string>

// What the console (the engine's log) prints while it lives, plain.
class oCConsoleCapture
{
public:
    oCConsoleCapture() : m_pFile(std::tmpfile()) { oConsoleSetStreams(m_pFile, nullptr, oEConsoleColors::Never); }
    ~oCConsoleCapture()
    {
        oConsoleSetStreams(nullptr, nullptr);
        if (m_pFile)
            std::fclose(m_pFile);
    }
    oCConsoleCapture(const oCConsoleCapture&) = delete;
    oCConsoleCapture& operator=(const oCConsoleCapture&) = delete;

    // Everything printed since the last call (or the capture began).
    std::string Take()
    {
        std::string s;
        if (!m_pFile)
            return s;
        std::fflush(m_pFile);
        std::rewind(m_pFile);
        for (int c; (c = std::fgetc(m_pFile)) != EOF;)
            s += static_cast<char>(c);
        std::fclose(m_pFile);
        m_pFile = std::tmpfile();
        oConsoleSetStreams(m_pFile, nullptr, oEConsoleColors::Never);
        return s;
    }

    // How often a_pWhat occurs in a_s.
    static std::size_t Count(const std::string& a_s, const char* a_pWhat)
    {
        std::size_t uCount = 0;
        for (std::size_t u = a_s.find(a_pWhat); u != std::string::npos; u = a_s.find(a_pWhat, u + 1))
            ++uCount;
        return uCount;
    }

private:
    std::FILE* m_pFile;
};

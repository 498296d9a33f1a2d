#pragma once

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

// Starts the graphics library for one test and takes it down again.
class GfxStartedEngine
{
public:
    // a_pfnAttach registers extensions between init and open (1 on success).
    explicit GfxStartedEngine(int (*a_pfnAttach)() = nullptr)
    {
        m_bStarted = GfxEngineInit(nullptr) && (!a_pfnAttach || a_pfnAttach()) && GfxEngineOpen(&m_iWindow) && GfxEngineStart();
        GfxError oError;
        GfxErrorGet(&oError);
    }
    ~GfxStartedEngine()
    {
        if (GfxEngineGetState() == GfxEngineStateStarted)
            GfxEngineStop();
        if (GfxEngineGetState() == GfxEngineStateOpened)
            GfxEngineClose();
        GfxEngineTerm();
        GfxError oError;
        GfxErrorGet(&oError);
    }
    GfxStartedEngine(const GfxStartedEngine&) = delete;
    GfxStartedEngine& operator=(const GfxStartedEngine&) = delete;
    bool Started() const { return m_bStarted; }

private:
    int m_iWindow = 0;
    bool m_bStarted = false;
};

// The pending error, read (and so cleared).
inline GfxError GfxTakeError()
{
    GfxError oError;
    GfxErrorGet(&oError);
    return oError;
}

// A memory stream reading a copy of the bytes (closed and freed with the object).
class GfxReadStream
{
public:
    explicit GfxReadStream(const std::vector<std::uint8_t>& a_vBytes) : m_vBytes(a_vBytes)
    {
        GfxStreamMemory oMemory{m_vBytes.data(), std::uint32_t(m_vBytes.size())};
        m_pStream = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oMemory);
    }
    ~GfxReadStream()
    {
        if (m_pStream)
            GfxStreamClose(m_pStream, nullptr);
    }
    GfxReadStream(const GfxReadStream&) = delete;
    GfxReadStream& operator=(const GfxReadStream&) = delete;
    GfxStream* Get() const { return m_pStream; }
    std::uint32_t Position() const { return m_pStream->m_oMemory.m_uPosition; }

private:
    std::vector<std::uint8_t> m_vBytes;
    GfxStream* m_pStream = nullptr;
};

// A memory stream for writing; Take closes it and returns the bytes.
class GfxWriteStream
{
public:
    GfxWriteStream() { m_pStream = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessWrite, nullptr); }
    ~GfxWriteStream()
    {
        if (m_pStream)
            GfxStreamClose(m_pStream, nullptr);
    }
    GfxWriteStream(const GfxWriteStream&) = delete;
    GfxWriteStream& operator=(const GfxWriteStream&) = delete;
    GfxStream* Get() const { return m_pStream; }
    std::vector<std::uint8_t> Take()
    {
        GfxStreamMemory oOut{nullptr, 0};
        GfxStreamClose(m_pStream, &oOut);
        m_pStream = nullptr;
        std::vector<std::uint8_t> vBytes(oOut.m_pBuffer, oOut.m_pBuffer + oOut.m_uLength);
        GfxFree(oOut.m_pBuffer);
        return vBytes;
    }

private:
    GfxStream* m_pStream = nullptr;
};

// Little-endian words as bytes, for expected outputs typed by hand.
inline std::vector<std::uint8_t> GfxWords(std::initializer_list<std::uint32_t> a_lWords)
{
    std::vector<std::uint8_t> vBytes;
    for (std::uint32_t u : a_lWords)
        for (int i = 0; i < 4; ++i)
            vBytes.push_back(std::uint8_t(u >> (8 * i)));
    return vBytes;
}

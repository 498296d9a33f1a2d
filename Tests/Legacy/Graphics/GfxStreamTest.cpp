/*
 * Checks the stream layer from both ends: bytes written through it are compared with hand-built
 * words, and hand-built words are read back through it. Memory, custom-callback and file-name
 * streams all go through the same open, read, write, skip and close calls, with the chunk, string
 * and named-section helpers layered on top. Every test starts an engine before it touches a
 * stream. Failures show twice, as a return value and as an error that GfxTakeError hands over, so
 * the order of failing calls and GfxTakeError calls matters. The file test brings its own small
 * file system, whose callbacks share one content string.
 */
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Textures/GfxFileSystem.h"

#include "GfxTestEngine.h"
#include "Tools/LegacyRecords/oCGfxChunkBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(GfxStream, MemoryStreamsReadToTheirEndAndGrowWhenWritten)
{
    GfxStartedEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    GfxReadStream oRead(std::vector<std::uint8_t>(10, 7));
    std::uint8_t aBuffer[16] = {};
    // A read past the end still delivers what is there: 12 bytes asked, 10 returned, and the
    // shortfall is reported as an error as well. Callers must therefore compare the count and not
    // just test it for zero.
    EXPECT_EQ(10u, GfxStreamRead(oRead.Get(), aBuffer, 12));
    GfxError oError = GfxTakeError();
    EXPECT_EQ(0x1B7u, oError.m_uPluginId);
    EXPECT_EQ(5u, oError.m_uCode);
    EXPECT_EQ(0u, GfxStreamRead(oRead.Get(), aBuffer, 1));
    EXPECT_EQ(nullptr, GfxStreamSkip(oRead.Get(), 1));
    EXPECT_EQ(5u, GfxTakeError().m_uCode);

    GfxWriteStream oWrite;
    std::vector<std::uint8_t> vData(600, 0x5A);
    ASSERT_NE(nullptr, GfxStreamWrite(oWrite.Get(), vData.data(), 600));
    // 1112 is 600 + 512, so the buffer has spare room after the write. Take must still return just
    // the 600 bytes written, not the whole buffer.
    EXPECT_EQ(1112u, oWrite.Get()->m_oMemory.m_uSize);
    EXPECT_EQ(vData, oWrite.Take());

    // Closing a written stream without asking for its data frees it.
    GfxStream* pDropped = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessWrite, nullptr);
    ASSERT_NE(nullptr, GfxStreamWrite(pDropped, vData.data(), 100));
    EXPECT_EQ(1, GfxStreamClose(pDropped, nullptr));

    // Appending continues a caller's block of the library's memory.
    auto* pBlock = static_cast<std::uint8_t*>(GfxMalloc(2, 0x30404));
    pBlock[0] = 1;
    pBlock[1] = 2;
    GfxStreamMemory oBlock{pBlock, 2};
    // The stream takes over the block here. Growing may move it, so pBlock is not used again, and
    // only the buffer handed back by GfxStreamClose is freed.
    GfxStream* pAppend = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessAppend, &oBlock);
    ASSERT_NE(nullptr, pAppend);
    const std::uint8_t uThree = 3;
    ASSERT_NE(nullptr, GfxStreamWrite(pAppend, &uThree, 1));
    GfxStreamMemory oOut{};
    EXPECT_EQ(1, GfxStreamClose(pAppend, &oOut));
    ASSERT_EQ(3u, oOut.m_uLength);
    EXPECT_EQ(3, oOut.m_pBuffer[2]);
    GfxFree(oOut.m_pBuffer);
}

TEST(GfxStream, OpeningRefusesUnknownTypesAndModes)
{
    GfxStartedEngine oEngine;
    GfxStreamMemory oMemory{nullptr, 0};
    // An unknown type gives code 14 and an unknown access mode gives 13. The mode is refused for
    // file names too, under plugin 0x1B7 and not as a failed open. A prefix that no file system
    // answers to is reported under plugin 0.
    const struct
    {
        std::int32_t m_iType;
        std::int32_t m_iAccess;
        const void* m_pData;
        std::uint32_t m_uPlugin, m_uCode;
    } aCases[] = {
        {9, GfxStreamAccessRead, &oMemory, 0x1B7, 14},
        {GfxStreamTypeMemory, 7, &oMemory, 0x1B7, 13},
        {GfxStreamTypeFileName, 7, "TST:a", 0x1B7, 13},
        {GfxStreamTypeFileName, GfxStreamAccessRead, "NOFS:a", 0, E_GFX_BADOPEN},
    };
    for (const auto& rCase : aCases)
    {
        EXPECT_EQ(nullptr, GfxStreamOpen(rCase.m_iType, rCase.m_iAccess, rCase.m_pData));
        const GfxError oError = GfxTakeError();
        EXPECT_EQ(rCase.m_uPlugin, oError.m_uPluginId) << rCase.m_iType << " " << rCase.m_iAccess;
        EXPECT_EQ(rCase.m_uCode, oError.m_uCode) << rCase.m_iType << " " << rCase.m_iAccess;
    }
}

TEST(GfxStream, StampsEncodeTheVersionAndOnlyAcceptedVersionsAreFound)
{
    // The version is stored less 0x30000. 0x37002 leaves 0x7002: its 0x7000 shifted left by 14
    // gives 0x1C000000, its low 2 goes in at bit 16 as 0x20000, and the build 0x65 fills the low
    // 16 bits.
    EXPECT_EQ(0x1C020065u, GfxChunkMakeStamp(0x37002, 0x65));
    const struct
    {
        std::uint32_t m_uStamp;
        std::uint32_t m_uVersion;
        std::uint32_t m_uBuild;
        bool m_bAccepted;
    } aCases[] = {
        {0x1C020065, 0x37002, 0x65, true}, {0x0310, 0x31000, 0, false},     {0x1C030065, 0x37003, 0x65, false},
        {0x0350, 0x35000, 0, true},        {0x18000001, 0x36000, 1, true},  {0x14000000, 0x35000, 0, true},
        {0x13FF0000, 0x34F3F, 0, false},
    };
    GfxStartedEngine oEngine;
    for (const auto& rCase : aCases)
    {
        std::uint32_t uVersion = 0, uBuild = 0;
        GfxChunkDecodeStamp(rCase.m_uStamp, &uVersion, &uBuild);
        EXPECT_EQ(rCase.m_uVersion, uVersion) << std::hex << rCase.m_uStamp;
        EXPECT_EQ(rCase.m_uBuild, uBuild) << std::hex << rCase.m_uStamp;
        oCGfxChunkBuilder oBuilder;
        oBuilder.Header(0x0D, 0, rCase.m_uStamp);
        GfxReadStream oStream(oBuilder.Bytes());
        EXPECT_EQ(rCase.m_bAccepted ? 1 : 0, GfxStreamFindChunk(oStream.Get(), 0x0D, nullptr, nullptr));
        // Taking the error in each pass also keeps a rejected row from showing up in the next one.
        EXPECT_EQ(rCase.m_bAccepted ? E_GFX_NOERROR : E_GFX_BADVERSION, GfxTakeError().m_uCode) << std::hex << rCase.m_uStamp;
    }
}

TEST(GfxStream, FindChunkSkipsExactlyThePayloadsOfOtherChunks)
{
    GfxStartedEngine oEngine;
    // A chunk header is three words: type, payload length in bytes, stamp. The 0xEE filler makes a
    // skip of the wrong length land on bytes that cannot pass for the wanted header.
    std::vector<std::uint8_t> vBytes = GfxWords({1, 52, 0x1C020065});
    vBytes.resize(vBytes.size() + 52, 0xEE);
    const std::vector<std::uint8_t> vMatrix = GfxWords({0x0D, 64, 0x1C020065});
    vBytes.insert(vBytes.end(), vMatrix.begin(), vMatrix.end());
    GfxReadStream oStream(vBytes);
    std::uint32_t uLength = 0, uVersion = 0;
    // The second chunk claims 64 bytes but none follow, so the search has to succeed on the header
    // alone.
    ASSERT_EQ(1, GfxStreamFindChunk(oStream.Get(), 0x0D, &uLength, &uVersion));
    EXPECT_EQ(64u, uLength);
    EXPECT_EQ(0x37002u, uVersion);
    // The stream is left right behind the found header, at 76, so the caller reads the payload
    // next.
    EXPECT_EQ(12u + 52u + 12u, oStream.Position());
    EXPECT_EQ(0, GfxStreamFindChunk(oStream.Get(), 0x0D, nullptr, nullptr)); // the end shows as a failed header read
}

TEST(GfxStream, StringChunksMatchTheirByteForm)
{
    GfxStartedEngine oEngine;
    const struct
    {
        const char* m_pText;
        std::vector<std::uint8_t> m_vPayload;
    } aCases[] = {
        {"abc", {0x61, 0x62, 0x63, 0x00}},
        {"abcd", {0x61, 0x62, 0x63, 0x64, 0, 0, 0, 0}},
        {"", {0, 0, 0, 0}},
        {nullptr, {0, 0, 0, 0}},
    };
    for (const auto& rCase : aCases)
    {
        GfxWriteStream oWrite;
        ASSERT_NE(nullptr, GfxStreamWriteString(oWrite.Get(), rCase.m_pText));
        std::vector<std::uint8_t> vExpected = GfxWords({2, std::uint32_t(rCase.m_vPayload.size()), 0x1C020065});
        vExpected.insert(vExpected.end(), rCase.m_vPayload.begin(), rCase.m_vPayload.end());
        const std::vector<std::uint8_t> vBytes = oWrite.Take();
        EXPECT_EQ(vExpected, vBytes) << (rCase.m_pText ? rCase.m_pText : "null");
        EXPECT_EQ(rCase.m_vPayload.size(), GfxStringChunkLength(rCase.m_pText));
        GfxReadStream oRead(vBytes);
        // With a null buffer the reader allocates the result, which the caller must release with
        // GfxFree.
        char* pRead = GfxStreamReadString(oRead.Get(), nullptr, 0);
        ASSERT_NE(nullptr, pRead);
        EXPECT_STREQ(rCase.m_pText ? rCase.m_pText : "", pRead);
        GfxFree(pRead);
    }
    // A wide string chunk keeps the low byte of each unit; other chunks before
    // it are skipped.
    std::vector<std::uint8_t> vWide = GfxWords({1, 4, 0x1C020065, 0, 0x13, 8, 0x1C020065});
    vWide.insert(vWide.end(), {0x41, 0x00, 0x42, 0x00, 0x00, 0x00, 0x00, 0x00});
    GfxReadStream oWide(vWide);
    char acText[8];
    EXPECT_STREQ("AB", GfxStreamReadString(oWide.Get(), acText, sizeof(acText)));
}

TEST(GfxStream, ALongStringIsCutToTheCallersBufferAndTheRestSkipped)
{
    GfxStartedEngine oEngine;
    oCGfxChunkBuilder oBuilder;
    oBuilder.String("abcdefgh").WideString("ijklmnop").String("next");
    GfxReadStream oStream(oBuilder.Bytes());
    char acText[4] = {'x', 'x', 'x', 'x'};
    // Four bytes hold three characters and the terminator. The cut text is still returned, so only
    // the error tells the caller about the loss. The next read works only if the unread rest of
    // the payload was skipped.
    EXPECT_STREQ("abc", GfxStreamReadString(oStream.Get(), acText, sizeof(acText)));
    EXPECT_EQ(E_GFX_STRING_TRUNCATION, GfxTakeError().m_uCode);
    EXPECT_STREQ("ijk", GfxStreamReadString(oStream.Get(), acText, sizeof(acText)));
    EXPECT_EQ(E_GFX_STRING_TRUNCATION, GfxTakeError().m_uCode);
    char acNext[5];
    EXPECT_STREQ("next", GfxStreamReadString(oStream.Get(), acNext, sizeof(acNext))); // fits exactly
    EXPECT_EQ(E_GFX_NOERROR, GfxTakeError().m_uCode);

    // A string chunk that claims more than the stream holds fails.
    GfxReadStream oShort(GfxWords({2, 0x7FFFFFF0, 0x1C020065, 0x64636261}));
    EXPECT_EQ(nullptr, GfxStreamReadString(oShort.Get(), nullptr, 0));
    EXPECT_NE(E_GFX_NOERROR, GfxTakeError().m_uCode);
    // The payload is a good "abc"; the stamp alone, which decodes to 0x31000, makes the read fail.
    GfxReadStream oOld(GfxWords({2, 4, 0x0310, 0x00636261}));
    EXPECT_EQ(nullptr, GfxStreamReadString(oOld.Get(), acText, sizeof(acText)));
    EXPECT_EQ(E_GFX_BADVERSION, GfxTakeError().m_uCode);
}

TEST(GfxStream, NamedSectionsHoldAtMost32Characters)
{
    GfxStartedEngine oEngine;
    GfxWriteStream oWrite;
    // 24 is the payload without the section's own header: one word (4), the string header (12) and
    // "Bone" padded to 8. The end marker 0x2A is a chunk with an empty payload.
    EXPECT_EQ(24u, GfxNamedSectionStreamGetSize("Bone"));
    ASSERT_NE(nullptr, GfxNamedSectionStreamWriteStart("Bone", oWrite.Get()));
    ASSERT_NE(nullptr, GfxNamedSectionStreamWriteEnd(oWrite.Get()));
    std::vector<std::uint8_t> vExpected = GfxWords({0x29, 24, 0x1C020065, 1, 2, 8, 0x1C020065, 0x656E6F42, 0, 0x2A, 0, 0x1C020065});
    EXPECT_EQ(vExpected, oWrite.Take());

    char acName[33];
    // Setting a name of 32 characters is refused, although reading one from a stream below keeps
    // 32. A null name becomes the empty string.
    EXPECT_EQ(nullptr, GfxNamedSectionSetName(acName, std::string(32, 'n').c_str()));
    EXPECT_STREQ("", GfxNamedSectionSetName(acName, nullptr));

    const std::string sLong(40, 'L');
    oCGfxChunkBuilder oBuilder;
    // The data starts at the payload, without the 0x29 header, because GfxNamedSectionStreamRead
    // expects that header to have been consumed already.
    oBuilder.U32(1).String(sLong).String("after");
    GfxReadStream oRead(oBuilder.Bytes());
    GfxNamedSection* pSection = GfxNamedSectionStreamRead(oRead.Get());
    ASSERT_NE(nullptr, pSection);
    EXPECT_EQ(std::string(32, 'L'), pSection->m_acName);
    EXPECT_EQ(E_GFX_STRING_TRUNCATION, GfxTakeError().m_uCode);
    char acAfter[8];
    // Finding "after" proves that the eight characters cut from the name were skipped too.
    EXPECT_STREQ("after", GfxStreamReadString(oRead.Get(), acAfter, sizeof(acAfter)));
    GfxNamedSectionDestroy(pSection);
}

namespace
{
// State shared by the callbacks below. The stream keeps a pointer to it, so it must outlive the
// stream.
struct SGfxCustomData
{
    std::vector<std::uint32_t> m_vWrites;
    std::string m_sSource = "0123456789";
    std::size_t m_uPosition = 0;
    bool m_bClosed = false;
};
} // namespace

TEST(GfxStream, CustomStreamsCallTheirCallbacksAndWordsGoInPiecesOf256)
{
    GfxStartedEngine oEngine;
    SGfxCustomData oData;
    GfxStreamCallbacks oCallbacks{
        [](void* a_pData) {
            static_cast<SGfxCustomData*>(a_pData)->m_bClosed = true;
            return 1;
        },
        [](void* a_pData, void* a_pBuffer, std::uint32_t a_uBytes) -> std::uint32_t {
            auto* p = static_cast<SGfxCustomData*>(a_pData);
            // Clamping to what is left turns a read at the end into a short count.
            const std::size_t n = std::min<std::size_t>(a_uBytes, p->m_sSource.size() - p->m_uPosition);
            std::memcpy(a_pBuffer, p->m_sSource.data() + p->m_uPosition, n);
            p->m_uPosition += n;
            return std::uint32_t(n);
        },
        [](void* a_pData, const void*, std::uint32_t a_uBytes) {
            // Only the size of each call is recorded, since the test is about how the data is
            // split.
            static_cast<SGfxCustomData*>(a_pData)->m_vWrites.push_back(a_uBytes);
            return 1;
        },
        nullptr,
        &oData};
    GfxStream* pStream = GfxStreamOpen(GfxStreamTypeCustom, GfxStreamAccessWrite, &oCallbacks);
    ASSERT_NE(nullptr, pStream);
    std::vector<std::uint8_t> vData(600);
    ASSERT_NE(nullptr, GfxStreamWriteWords(pStream, vData.data(), 600));
    EXPECT_EQ((std::vector<std::uint32_t>{256, 256, 88}), oData.m_vWrites);
    char acBuffer[4];
    // The stream was opened for writing, yet the read callback is still reached.
    EXPECT_EQ(4u, GfxStreamRead(pStream, acBuffer, 4));
    EXPECT_EQ(nullptr, GfxStreamSkip(pStream, 2)); // no skip callback
    EXPECT_EQ(1, GfxStreamClose(pStream, nullptr));
    EXPECT_TRUE(oData.m_bClosed);
}

namespace
{
// A file system over one in-memory file, for the file streams.
std::string s_sGfxFsContent;
GfxFsFile s_aGfxTestSlots[2];
// Indexes outside the two slots give null; the bound must match the count passed to GfxFsSetup.
GfxFsFile* GfxTestFsSlot(GfxFileSystem*, std::int32_t a_iIndex)
{
    return a_iIndex >= 0 && a_iIndex < 2 ? &s_aGfxTestSlots[a_iIndex] : nullptr;
}
int GfxTestFsOpen(GfxFileSystem*, GfxFsFile* a_pFile, const char* a_pPath, std::uint32_t a_uFlags)
{
    // The path arrives with its prefix, so the first four characters are dropped before comparing.
    // A path shorter than that would make substr throw.
    if (std::string(a_pPath).substr(4) != "file")
        return 0;
    // Opening for writing empties the file, which lets the write callback simply append.
    if (a_uFlags & GfxFsOpenWrite)
        s_sGfxFsContent.clear();
    a_pFile->m_uSize = s_sGfxFsContent.size();
    a_pFile->m_uPosition = 0;
    a_pFile->m_uOpenFlags = a_uFlags;
    a_pFile->m_iState = GfxFsStateReady;
    return 1;
}
std::uint32_t GfxTestFsRead(GfxFsFile* a_pFile, void* a_pBuffer, std::uint32_t a_uBytes)
{
    // The position is capped at the size first, as the unsigned subtraction would otherwise wrap
    // once a seek has gone past the end.
    const std::size_t uLeft = s_sGfxFsContent.size() - std::min<std::size_t>(a_pFile->m_uPosition, s_sGfxFsContent.size());
    const std::size_t n = std::min<std::size_t>(a_uBytes, uLeft);
    std::memcpy(a_pBuffer, s_sGfxFsContent.data() + a_pFile->m_uPosition, n);
    a_pFile->m_uPosition += n;
    return std::uint32_t(n);
}
std::uint32_t GfxTestFsWrite(GfxFsFile* a_pFile, const void* a_pBuffer, std::uint32_t a_uBytes)
{
    s_sGfxFsContent.append(static_cast<const char*>(a_pBuffer), a_uBytes);
    a_pFile->m_uPosition += a_uBytes;
    a_pFile->m_uSize = s_sGfxFsContent.size();
    return a_uBytes;
}
std::int64_t GfxTestFsSeek(GfxFsFile* a_pFile, std::int64_t a_iOffset, int a_iWhence)
{
    // Whence 2 moves relative to the current position; other values go to the end and ignore the
    // offset. Nothing is clamped here.
    a_pFile->m_uPosition = a_iWhence == 2 ? a_pFile->m_uPosition + a_iOffset : s_sGfxFsContent.size();
    return std::int64_t(a_pFile->m_uPosition);
}
} // namespace

TEST(GfxStream, FileStreamsGoThroughTheFileSystemOfTheirPrefix)
{
    GfxStartedEngine oEngine;
    GfxFileSystem oSystem{};
    oSystem.m_uCallerRecord = 1;
    oSystem.m_pfnGetSlot = &GfxTestFsSlot;
    oSystem.m_pfnOpen = &GfxTestFsOpen;
    oSystem.m_pfnRead = &GfxTestFsRead;
    oSystem.m_pfnWrite = &GfxTestFsWrite;
    oSystem.m_pfnSeek = &GfxTestFsSeek;
    // The prefix is registered in lower case and opened as "TST:", so matching must ignore case.
    ASSERT_EQ(1, GfxFsSetup(&oSystem, 2, "tst", "tst:"));
    ASSERT_EQ(1, GfxFsRegister(&oSystem));
    GfxStream* pWrite = GfxStreamOpen(GfxStreamTypeFileName, GfxStreamAccessWrite, "TST:file");
    ASSERT_NE(nullptr, pWrite);
    ASSERT_NE(nullptr, GfxStreamWriteString(pWrite, "hi"));
    EXPECT_EQ(1, GfxStreamClose(pWrite, nullptr));
    // 12 bytes of header plus "hi" padded to 4.
    EXPECT_EQ(16u, s_sGfxFsContent.size());

    GfxStream* pRead = GfxStreamOpen(GfxStreamTypeFileName, GfxStreamAccessRead, "TST:file");
    ASSERT_NE(nullptr, pRead);
    EXPECT_EQ(16u, GfxStreamBytesLeft(pRead));
    char acText[4];
    EXPECT_STREQ("hi", GfxStreamReadString(pRead, acText, sizeof(acText)));
    // The string took all 16 bytes, so even one more byte is past the end. File streams report
    // this with the same code 5 as memory streams.
    EXPECT_EQ(nullptr, GfxStreamSkip(pRead, 1));
    EXPECT_EQ(5u, GfxTakeError().m_uCode);
    EXPECT_EQ(0u, GfxStreamRead(pRead, acText, 1));
    EXPECT_EQ(5u, GfxTakeError().m_uCode);
    GfxStreamClose(pRead, nullptr);
    // The prefix is found, but the open callback returns 0 for this name.
    EXPECT_EQ(nullptr, GfxStreamOpen(GfxStreamTypeFileName, GfxStreamAccessRead, "TST:other"));
    EXPECT_EQ(E_GFX_BADOPEN, GfxTakeError().m_uCode);
    // oSystem is a local variable registered by address, so it has to be unregistered before the
    // test returns.
    GfxFsUnregister(&oSystem);
}

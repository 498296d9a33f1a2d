/*
 * Checks the text format of audio banks in both directions: a bank built in code is written, read
 * back and compared, and hand-written texts are read to test what the parser accepts and refuses.
 * Refusals are compared by their exact message, including the line number, so a change of wording
 * or of line counting shows up here. A refused read must also leave the output bank empty.
 */
#include "Platform/Audio/oAudioBankFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// The numbers are ones a float holds exactly, such as 0.25, 2.5 and 0.125, so a comparison after
// the trip through text can be exact.
oSAudioBank oBankTestSample()
{
    oSAudioBank o;
    o.m_asBuses = {"bus:/SFX", "bus:/SFX/Ambience"};
    o.m_asVcas = {"vca:/SFX", "vca:/MUSIC"};
    o.m_aGlobalParameters.push_back({"Wetness", 0.0f, 1.0f, 0.25f, oEAudioParameterTarget::None});
    oSAudioBankEvent e;
    e.m_sPath = "event:/world/hum";
    // The result is not looked at here; the round-trip test turns the guid back into text and
    // compares it with this same string.
    oAudioGuidFromText("{2b1c0a5e-3f4d-4a6b-9c8d-7e6f5a4b3c2d}", e.m_oGuid);
    e.m_b3d = true;
    e.m_fMinDistance = 2.5f;
    e.m_fMaxDistance = 40.0f;
    e.m_fFadeOut = 0.125f;
    e.m_sBus = "bus:/SFX/Ambience";
    e.m_sVca = "vca:/SFX";
    e.m_aParameters.push_back({"Intensity", 0.0f, 100.0f, 50.0f, oEAudioParameterTarget::Volume});
    e.m_aParameters.push_back({"Speed", -1.0f, 1.0f, 0.0f, oEAudioParameterTarget::Pitch});
    e.m_aSounds.push_back({"Tones/hum.ogg", 0.75f, true});
    // A backslash path next to a forward-slash one: the comparison expects each separator to come
    // back as it was given.
    e.m_aSounds.push_back({"Tones\\click.wav", 1.0f, false});
    o.m_aEvents.push_back(e);
    return o;
}

bool oBankTestEqual(const oSAudioBank& a, const oSAudioBank& b)
{
    // The counts are compared first because the loops below index b with the sizes of a.
    if (a.m_asBuses != b.m_asBuses || a.m_asVcas != b.m_asVcas || a.m_aEvents.size() != b.m_aEvents.size() ||
        a.m_aGlobalParameters.size() != b.m_aGlobalParameters.size())
        return false;
    for (size_t i = 0; i < a.m_aEvents.size(); ++i)
    {
        const oSAudioBankEvent& x = a.m_aEvents[i];
        const oSAudioBankEvent& y = b.m_aEvents[i];
        // The parameter and sound counts are part of this test for the same reason: the inner
        // loops rely on them.
        if (x.m_sPath != y.m_sPath || !(x.m_oGuid == y.m_oGuid) || x.m_b3d != y.m_b3d ||
            x.m_fMinDistance != y.m_fMinDistance || x.m_fMaxDistance != y.m_fMaxDistance ||
            x.m_fFadeOut != y.m_fFadeOut || x.m_sBus != y.m_sBus || x.m_sVca != y.m_sVca ||
            x.m_aParameters.size() != y.m_aParameters.size() || x.m_aSounds.size() != y.m_aSounds.size())
            return false;
        for (size_t k = 0; k < x.m_aParameters.size(); ++k)
            if (x.m_aParameters[k].m_sName != y.m_aParameters[k].m_sName ||
                x.m_aParameters[k].m_fDefault != y.m_aParameters[k].m_fDefault ||
                x.m_aParameters[k].m_eTarget != y.m_aParameters[k].m_eTarget)
                return false;
        for (size_t k = 0; k < x.m_aSounds.size(); ++k)
            if (x.m_aSounds[k].m_sFile != y.m_aSounds[k].m_sFile || x.m_aSounds[k].m_fVolume != y.m_aSounds[k].m_fVolume ||
                x.m_aSounds[k].m_bLoop != y.m_aSounds[k].m_bLoop)
                return false;
    }
    return true;
}
} // namespace

TEST(AudioBankFile, WrittenBankReadsBackEqual)
{
    const oSAudioBank oBank = oBankTestSample();
    // Kept in a variable so that a failed check can print the text that was parsed.
    const std::string sText = oWriteAudioBank(oBank);
    oSAudioBank oRead;
    std::string sError;
    ASSERT_EQ(oReadAudioBank(sText.data(), sText.size(), oRead, sError), oEAudioResult::Ok) << sError;
    EXPECT_TRUE(oBankTestEqual(oBank, oRead)) << sText;
    EXPECT_EQ(oAudioGuidToText(oRead.m_aEvents[0].m_oGuid), "{2b1c0a5e-3f4d-4a6b-9c8d-7e6f5a4b3c2d}");
}

TEST(AudioBankFile, ReadsCrLfCommentsAndBlankLines)
{
    // The comment precedes "bank 1", so the header has to be the first statement, not the first
    // line. The carriage returns must be dropped with the line ends, or the last word of the sound
    // line would be "once" plus a stray character and match neither mode. The indentation is
    // allowed as well.
    const char* pText = "# a bank\r\nbank 1\r\n\r\nevent event:/a\r\n  sound a.wav 1 once\r\nend\r\n";
    oSAudioBank oRead;
    std::string sError;
    ASSERT_EQ(oReadAudioBank(pText, std::strlen(pText), oRead, sError), oEAudioResult::Ok) << sError;
    // Fatal, because the next check indexes the first event.
    ASSERT_EQ(oRead.m_aEvents.size(), 1u);
    EXPECT_EQ(oRead.m_aEvents[0].m_aSounds[0].m_sFile, "a.wav");
}

TEST(AudioBankFile, RefusesBadTextNamingTheLine)
{
    struct oSCase
    {
        const char* m_pText;
        const char* m_pError;
    };
    const oSCase aCases[] = {
        {"", "line 0: expected \"bank 1\""},
        {"bank 2\n", "line 1: expected \"bank 1\""},
        {"bank 1\nevent event:/a\n", "line 2: event without end"},
        {"bank 1\nevent event:/a\n sound ../up.wav 1 once\nend\n", "line 3: sound file outside the bank's folder"},
        {"bank 1\nevent event:/a\n sound /etc/passwd 1 once\nend\n", "line 3: sound file outside the bank's folder"},
        {"bank 1\nevent event:/a\n sound a\\..\\..\\b.wav 1 once\nend\n", "line 3: sound file outside the bank's folder"},
        {"bank 1\nevent event:/a\n sound c:x.wav 1 once\nend\n", "line 3: sound file outside the bank's folder"},
        {"bank 1\nevent event:/a\n guid {zz}\nend\n", "line 3: bad guid"},
        {"bank 1\nevent event:/a\n distance 5 1\nend\n", "line 3: bad distances"},
        {"bank 1\nevent event:/a\n distance nan 1\nend\n", "line 3: bad distances"},
        {"bank 1\nevent event:/a\n parameter P 1 0 0 volume\nend\n", "line 3: bad parameter"},
        {"bank 1\nevent event:/a\n parameter P 0 1 2 volume\nend\n", "line 3: bad parameter"},
        {"bank 1\nevent event:/a\n parameter P nan 1 0 volume\nend\n", "line 3: bad parameter"},
        {"bank 1\nevent event:/a\n parameter P 0 inf 0 pitch\nend\n", "line 3: bad parameter"},
        {"bank 1\nevent event:/a\n parameter P -3e38 3e38 0 volume\nend\n", "line 3: bad parameter"},
        {"bank 1\nevent event:/a\n parameter P -3.4028235e38 1e38 0 pitch\nend\n", "line 3: bad parameter"},
        {"bank 1\nglobal G -2e38 2e38 0 none\n", "line 2: bad global parameter"},
        {"bank 1\nglobal G -inf 0 0 none\n", "line 2: bad global parameter"},
        {"bank 1\nevent event:/a\n sound a.wav 1 twice\nend\n", "line 3: expected loop or once"},
        {"bank 1\nbus SFX\n", "line 2: unknown statement"},
        {"bank 1\nevent a\n", "line 2: unknown statement"},
        {"bank 1\nbus bus:/\r\r\n", "line 2: control character"},
        // Inverted ASCII bytes, in a statement or in a comment, and a cut
        // UTF-8 sequence are damage.
        {"bank 1\nbus bus:/\x9e\x8d\x9a\n", "line 2: a line that is not UTF-8 text"},
        {"bank 1\n# a comment \x9e\xdf\n", "line 2: a line that is not UTF-8 text"},
        {"bank 1\nbus bus:/caf\xc3\n", "line 2: a line that is not UTF-8 text"},
    };
    for (const oSCase& r : aCases)
    {
        oSAudioBank oRead;
        // Something already in the output, to show that a refused read clears it and does not just
        // leave the bank as it was.
        oRead.m_asBuses.push_back("bus:/left-over");
        std::string sError;
        EXPECT_EQ(oReadAudioBank(r.m_pText, std::strlen(r.m_pText), oRead, sError), oEAudioResult::FileBad) << r.m_pText;
        EXPECT_EQ(sError, r.m_pError) << r.m_pText;
        // Events read before the bad line must be gone too: most of the cases fail inside an event
        // that was already opened.
        EXPECT_TRUE(oRead.m_asBuses.empty() && oRead.m_aEvents.empty());
    }
}

TEST(AudioBankFile, RefusesTooManyEntriesAndLongLines)
{
    std::string sText = "bank 1\nevent event:/a\n";
    for (size_t i = 0; i <= kuAudioBankMaxEventEntries; ++i)
        sText += " sound a.wav 1 once\n";
    sText += "end\n";
    oSAudioBank oRead;
    std::string sError;
    EXPECT_EQ(oReadAudioBank(sText.data(), sText.size(), oRead, sError), oEAudioResult::FileBad);
    EXPECT_EQ(sError, "line 67: too many sounds");
    // The nine characters of "bus bus:/" come on top of a full line's worth of x, so the line is
    // nine over the limit.
    std::string sLong = "bank 1\nbus bus:/" + std::string(kuAudioBankMaxLineLength, 'x') + "\n";
    // Bank and error string are reused from the first refusal, so the check below also shows that
    // the old message is replaced and not added to.
    EXPECT_EQ(oReadAudioBank(sLong.data(), sLong.size(), oRead, sError), oEAudioResult::FileBad);
    EXPECT_EQ(sError, "line 2: line too long");
}

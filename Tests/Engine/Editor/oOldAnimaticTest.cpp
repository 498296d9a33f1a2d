/*
 * Builds text saves of an oCAnimatic by hand, loads them and compares the path, play speed and
 * reverse flag with what each stored minor held. One function joins the class table, a shared key,
 * the track and the minor's own tail into a single string. The last load uses a track whose stated
 * length and listed entries disagree.
 */
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Animation/oCAnimatic.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// An animatic of the given stored minor holding an event track of one key;
// a_sAfterTrack is what the minor stores after the track.
std::string OldAnimatic(int a_iMinor, const std::string& a_sAfterTrack, const char* a_pTrackLength = "1")
{
    // The C numbers in the body index this class table, so C5 is the string key and C4 the track.
    // The key is stored once as single object 0, and Vector[0]=&0 refers to it.
    return "//HALBERON oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=6\n"
           "*Class0=oISerializable[1941868](1.0)\n"
           "*Class1=oCCinematic[20520020](1.2)<[1941868]\n"
           "*Class2=oCAnimatic[109162378](1." +
           std::to_string(a_iMinor) +
           ")<[1941868]\n"
           "*Class3=oIEventTrackKey[109157984](1.0)<[1941868]\n"
           "*Class4=oCEventTrack[109158001](1.0)<[1941868]\n"
           "*Class5=oCEventTrackKeyString[109161293](1.0)<[109157984]\n"
           "*Objects=1\n*SingleObject0=C5\nSingleObject0=C5\n{\nf|(null)=1.5\ns|(null)=Hit\n}\n"
           "Object=C2\n{\ns|(null)=Anims\ns|(null)=Old.oanim\n(null)=C4\n{\nu|Vector.Length=" +
           a_pTrackLength + "\nVector[0]=&0\n}\n" + a_sAfterTrack + "}\n";
}

// An empty cinematic, stored by the cases from minor 1 up.
const char* const kpCinematic = "(null)=C1\n{\nu|Vector.Length=0\nf|(null)=5\nb|(null)=0\n}\n";

TEST(oCAnimatic, FilesUpTo14ReadPastTheirEventTrack)
{
    struct oSCase
    {
        int m_iMinor;
        std::string m_sAfterTrack;
        float m_fSpeed;
        bool m_bReverse;
    };
    // Minor 4 stores speed and reverse, 3 only the speed; whatever a minor lacks is expected at
    // 1.0 and false.
    const oSCase aCases[] = {
        {4, std::string(kpCinematic) + "f|(null)=3\nb|(null)=1\n", 3.0f, true},
        {3, std::string(kpCinematic) + "f|(null)=2\n", 2.0f, false},
        {1, kpCinematic, 1.0f, false},
        {0, "", 1.0f, false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_iMinor);
        const std::string sText = OldAnimatic(rCase.m_iMinor, rCase.m_sAfterTrack);
        oCAnimatic oRead;
        ASSERT_TRUE(LoadFromText(oCString(sText.c_str()), &oRead)) << sText;
        EXPECT_STREQ(oRead.m_rAnimation.GetPath().GetText(), "Old.oanim");
        EXPECT_EQ(oRead.m_fPlaySpeed, rCase.m_fSpeed);
        EXPECT_EQ(oRead.m_bRevertAnimation, rCase.m_bReverse);
    }
    // A damaged track fails the animatic.
    oCAnimatic oDamaged;
    // The length says 5, but only Vector[0] follows.
    EXPECT_FALSE(LoadFromText(oCString(OldAnimatic(4, kpCinematic, "5").c_str()), &oDamaged));
}
} // namespace

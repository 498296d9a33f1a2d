/*
 * Runs a table of line edits through a bloc's OnMessage and checks which line the bloc names
 * afterwards. The bloc knows its sequence by index and the edit knows it by address, so the
 * sequence service registered in the yellow pages links the two. Each row gets a fresh bloc, so no
 * row depends on another.
 */
#include "Legacy/Cinematics/CKDovizivoCinematicBloc.h"
#include "Legacy/Cinematics/CKSrvDovizivo.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Services/Sound/CKZadude.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

// A bloc follows the line of its sequence that it names as the sequence's
// lines are inserted, removed and exchanged.
TEST(KBlocSequenceLine, TheNamedLineFollowsTheEditsOfItsSequenceOnly)
{
    oRestoreLegacyCore();
    CKZadude oSequence, oOther;
    CKSrvDovizivo oService;
    oService.SetSequences({&oOther, &oSequence});
    oGetLegacyYellowPages()->SetSequenceService(&oService);
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    const struct
    {
        int m_iMessage;
        // m_iA is the line edited and m_iB the second line of an exchange, 0 elsewhere. An
        // insertion at or before the named line pushes it down: 5 becomes 6 for an insertion at 3
        // or 5, and stays 5 for one at 6.
        std::int32_t m_iLine, m_iA, m_iB, m_iAfter;
        bool m_bOther;
    } aCases[] = {{IKCinematicBloc::MessageLineInserted, 5, 3, 0, 6, false},
                  {IKCinematicBloc::MessageLineInserted, 5, 5, 0, 6, false},
                  {IKCinematicBloc::MessageLineInserted, 5, 6, 0, 5, false},
                  {IKCinematicBloc::MessageLineInserted, -1, 0, 0, -1, false},
                  // The last line a count can name stays where it is.
                  {IKCinematicBloc::MessageLineInserted, Max, 0, 0, Max, false},
                  {IKCinematicBloc::MessageLineRemoved, 5, 5, 0, -1, false},
                  {IKCinematicBloc::MessageLineRemoved, 5, 2, 0, 4, false},
                  {IKCinematicBloc::MessageLinesExchanged, 5, 5, 9, 9, false},
                  {IKCinematicBloc::MessageLinesExchanged, 9, 5, 9, 5, false},
                  {IKCinematicBloc::MessageLineInserted, 5, 3, 0, 5, true}};
    for (const auto& r : aCases)
    {
        CKDovizivoCinematicBloc oBloc;
        oBloc.m_i32ZadudeIndex = 1;
        oBloc.m_i32ZadudeLine = r.m_iLine;
        KSequenceEdit oEdit{r.m_bOther ? &oOther : &oSequence, r.m_iA, r.m_iB};
        EXPECT_EQ(0, oBloc.OnMessage(r.m_iMessage, &oEdit));
        EXPECT_EQ(r.m_iAfter, oBloc.m_i32ZadudeLine) << r.m_iMessage << " " << r.m_iLine << " " << r.m_iA;
    }
    // The yellow pages outlive this local service, so the pointer is taken back before the service
    // is destroyed.
    oGetLegacyYellowPages()->SetSequenceService(nullptr);
    oService.SetSequences({});
}

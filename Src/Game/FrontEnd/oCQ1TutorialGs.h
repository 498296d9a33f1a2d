#pragma once

#include "Game/FrontEnd/oCQ1StateMenu.h"
#include "Game/World/oQ1FrontEndLinks.h"

#include <cstdint>

// A tutorial page (0 to 3) shown over the play state, in its least form: it
// keeps its page and closes at its first update (the page screens come with
// the front end's menus).
class oCQ1TutorialGs : public oCQ1StateMenu, public oIQ1TutorialPage
{
    oMETA_CLASS_DECLARE(oCQ1TutorialGs);

public:
    static constexpr std::uint32_t ClassId = 0x1267345F;

    oGAME_STATE_VIRTUALS()

    void Update(const oSTime& a_rTime) override;
    void SetTutorialPage(std::int32_t a_iPage) override { m_iPage = a_iPage; }
    std::int32_t GetTutorialPage() const { return m_iPage; }

private:
    std::int32_t m_iPage = 0;
};

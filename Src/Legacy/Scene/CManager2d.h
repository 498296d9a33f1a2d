#pragma once

#include "Legacy/Core/IKBaseClass.h"

#include <vector>

// The legacy 2D manager (13, 16) in its least form: its message box records
// the messages it is asked to show and its updates.
class CManager2d : public IKBaseClass
{
public:
    struct oSMessage
    {
        int m_iTextId;
        int m_iArgument;
        float m_fScale;
    };

    void Clear() override {}
    int GetClassCategory() const override { return 13; }
    int GetClassId() const override { return 16; }

    // Shows a message of the localisation texts (the text identifier has bit
    // 30 set).
    void ShowMessage(int a_iTextId, int a_iArgument, float a_fScale);
    // Updates the message display.
    void UpdateMessages();

    const std::vector<oSMessage>& GetShownMessages() const { return m_vShown; }
    int GetUpdateCount() const { return m_iUpdates; }

private:
    std::vector<oSMessage> m_vShown;
    int m_iUpdates = 0;
};

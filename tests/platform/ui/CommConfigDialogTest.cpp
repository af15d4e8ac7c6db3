/*
 * Checks CommConfigDialogA without a visible dialog. A responder set for testing gets the port
 * name and the current line settings, may change them, and returns whether the person confirmed.
 * The fixture's answer records what the dialog showed, then writes back the chosen baud rate, byte
 * size, parity and stop bits. TearDown clears the responder so that no later test meets a leftover
 * one.
 */
#include "platform/ui/CommConfigDialog.h"

#include <gtest/gtest.h>

namespace
{

using namespace platform;

// Builds settings from the four values the dialog edits, with fParity set to 1 so that tests can
// see it stays untouched.
DCB lineOf(std::uint32_t baud, std::uint8_t size, std::uint8_t parity, std::uint8_t stop)
{
    DCB settings;
    settings.BaudRate = baud;
    settings.ByteSize = size;
    settings.Parity = parity;
    settings.StopBits = stop;
    settings.fParity = 1;
    return settings;
}

class CommConfigDialog : public testing::Test
{
protected:
    void TearDown() override { setCommConfigResponderForTesting(nullptr); }

    // Answers like a person who sees the dialog, picks `choice`, and confirms or cancels.
    void answer(bool confirm, const DCB& choice)
    {
        setCommConfigResponderForTesting(
            [this, confirm, choice](const std::string& name, DCB& settings)
            {
                shownName = name;
                // Keeps a copy before changing anything, so tests can compare what was shown with
                // what was chosen.
                shown = settings;
                settings.BaudRate = choice.BaudRate;
                settings.ByteSize = choice.ByteSize;
                settings.Parity = choice.Parity;
                settings.StopBits = choice.StopBits;
                // The returned flag decides whether CommConfigDialogA writes the choice back and
                // returns true.
                return confirm;
            });
    }

    std::string shownName;
    DCB shown;
};

TEST_F(CommConfigDialog, ConfirmedChoiceIsWrittenBack)
{
    COMMCONFIG config;
    config.dcb = lineOf(9600, 8, NOPARITY, ONESTOPBIT);
    answer(true, lineOf(115200, 7, MARKPARITY, TWOSTOPBITS));
    ASSERT_TRUE(CommConfigDialogA("COM3", &config));
    EXPECT_EQ(shownName, "COM3");
    EXPECT_EQ(shown.BaudRate, 9600u);
    EXPECT_EQ(shown.ByteSize, 8);
    EXPECT_EQ(shown.Parity, NOPARITY);
    EXPECT_EQ(shown.StopBits, ONESTOPBIT);
    EXPECT_EQ(config.dcb.BaudRate, 115200u);
    EXPECT_EQ(config.dcb.ByteSize, 7);
    EXPECT_EQ(config.dcb.Parity, MARKPARITY);
    EXPECT_EQ(config.dcb.StopBits, TWOSTOPBITS);
    EXPECT_EQ(config.dcb.fParity, 1u) << "the dialog changes only its four settings";
}

TEST_F(CommConfigDialog, CancelLeavesTheRecordUnchanged)
{
    COMMCONFIG config;
    config.dcb = lineOf(4800, 7, ODDPARITY, ONESTOPBIT);
    answer(false, lineOf(115200, 8, NOPARITY, ONESTOPBIT));
    EXPECT_FALSE(CommConfigDialogA("COM1", &config));
    // After a cancel the record keeps its own values, not the choice the responder wrote.
    EXPECT_EQ(config.dcb.BaudRate, 4800u);
    EXPECT_EQ(config.dcb.ByteSize, 7);
    EXPECT_EQ(config.dcb.Parity, ODDPARITY);
}

TEST_F(CommConfigDialog, SettingsThatTheListsLackSurviveOk)
{
    COMMCONFIG config;
    // Byte size 4, parity 9 and stop bits 7 are values the dialog does not list; confirming must
    // pass them through unchanged.
    config.dcb = lineOf(14400, 4, 9, 7);
    answer(true, lineOf(14400, 4, 9, 7));
    ASSERT_TRUE(CommConfigDialogA("COM2", &config));
    EXPECT_EQ(shown.BaudRate, 14400u);
    EXPECT_EQ(shown.ByteSize, 4);
    EXPECT_EQ(shown.Parity, 9);
    EXPECT_EQ(shown.StopBits, 7);
    EXPECT_EQ(config.dcb.BaudRate, 14400u);
    EXPECT_EQ(config.dcb.StopBits, 7);
}

} // namespace

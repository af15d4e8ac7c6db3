#include "tests/controller/sys_param/SysParamFixture.h"

#include "platform/ui/UiApplication.h"
#include "tests/support/ReadOnlyFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace sys_param_testing;

namespace
{

// Cases print as their names.
template <typename Case>
requires requires(const Case& c)
{
    c.name;
}
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

const wchar_t* const RangeMessage = L"输入错误，请控制在80-120之间!";
const wchar_t* const SavedMessage = L"保存成功！";

// The "使能" / "禁止" radios of the six enables; the hidden light-mode pair is not one of them.
const int EnableRadios[] = {
    IDC_RADIO_MAIN_ENABLE,         IDC_RADIO_MAIN_DISABLE,     IDC_RADIO_SHUTTER1_ENABLE,
    IDC_RADIO_SHUTTER1_DISABLE,    IDC_RADIO_SHUTTER2_ENABLE,  IDC_RADIO_SHUTTER2_DISABLE,
    IDC_RADIO_SHUTTER3_ENABLE,     IDC_RADIO_SHUTTER3_DISABLE, IDC_RADIO_WAVE_ADJUST_ENABLE,
    IDC_RADIO_WAVE_ADJUST_DISABLE, IDC_RADIO_SPLIT_ENABLE,     IDC_RADIO_SPLIT_DISABLE};

const char* const MixedKeys = "MAIN=1\r\nASSI1=1\r\nASSI2=0\r\nASSI3=1\r\nBX=1\r\nNUM=95\r\n";

std::vector<int> tickedRadios(const CSysParamDlg& dlg)
{
    std::vector<int> ticked;
    std::copy_if(std::begin(EnableRadios), std::end(EnableRadios), std::back_inserter(ticked),
                 [&](int radio) { return dlg.IsDlgButtonChecked(radio) == BST_CHECKED; });
    return ticked;
}

void clickButton(CSysParamDlg& dlg, int id)
{
    EXPECT_TRUE(platform::testing::click(dlg.GetDlgItem(id))) << id;
}

// What the dialog shows and derives from a [SYSTEM] section when it opens.
struct Opening
{
    const char* name;
    const char* system; // nullptr: no section
    std::vector<int> ticked;
    BYTE shutterEnable;
    BYTE options;
    const wchar_t* energyCorrection;
    std::vector<bool> buttons; // main window's shutter buttons, main and 1 to 3
};

class DialogOpening : public SysParamTest, public ::testing::WithParamInterface<Opening>
{
};

// Every opening derives the radios, both masks, the edit and the main window's shutter
// buttons from the file again, whatever an earlier run or the start-up left, and neither
// writes nor sends anything.
TEST_P(DialogOpening, DerivesRadiosMasksAndShutterButtonsFromTheFileAlone)
{
    const Opening& expected = GetParam();
    CVantrelDlg& main = openMainWindow(expected.system);
    for (const int button : ShutterButtons)
        item(button)->EnableWindow(TRUE);
    main.m_dlgSysParam.m_byShutterEnable = 0x0F;
    main.m_dlgSysParam.m_byOptions = 0x03;
    const std::string configBefore = configBytes();

    std::vector<int> ticked;
    CString energyCorrection;
    std::vector<bool> buttonsWhileOpen;
    runDialog(
        [&](CSysParamDlg& dlg)
        {
            ticked = tickedRadios(dlg);
            energyCorrection = dlg.GetDlgItemText(IDC_EDIT_ENERGY_CORRECTION);
            buttonsWhileOpen = shutterButtonsEnabled();
        });

    EXPECT_EQ(ticked, expected.ticked);
    EXPECT_EQ(energyCorrection, expected.energyCorrection);
    EXPECT_EQ(buttonsWhileOpen, expected.buttons);
    EXPECT_EQ(shutterButtonsEnabled(), expected.buttons);
    EXPECT_EQ(main.m_dlgSysParam.m_byShutterEnable, expected.shutterEnable);
    EXPECT_EQ(main.m_dlgSysParam.m_byOptions, expected.options);
    EXPECT_TRUE(framesReceived(CMD_ENABLE_MASK).empty());
    EXPECT_EQ(configBytes(), configBefore);
    EXPECT_TRUE(m_boxes.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Config, DialogOpening,
    ::testing::Values(
        Opening{"NoSystemSection",
                nullptr,
                {IDC_RADIO_MAIN_DISABLE, IDC_RADIO_SHUTTER1_DISABLE, IDC_RADIO_SHUTTER2_DISABLE,
                 IDC_RADIO_SHUTTER3_DISABLE, IDC_RADIO_WAVE_ADJUST_DISABLE,
                 IDC_RADIO_SPLIT_DISABLE},
                0x00,
                0x00,
                L"0",
                {false, false, false, false}},
        Opening{"MixedKeysWithoutBeamSplit",
                MixedKeys,
                {IDC_RADIO_MAIN_ENABLE, IDC_RADIO_SHUTTER1_ENABLE, IDC_RADIO_SHUTTER2_DISABLE,
                 IDC_RADIO_SHUTTER3_ENABLE, IDC_RADIO_WAVE_ADJUST_ENABLE, IDC_RADIO_SPLIT_DISABLE},
                0x0B,
                0x01,
                L"95",
                {true, true, false, true}},
        // Only a leading number of exactly 1 is on: 2, -1 and text are off, 01 is on.
        Opening{"OnlyOneCountsAsOn",
                "MAIN=2\r\nASSI1=on\r\nASSI2=1\r\nASSI3=01\r\nBX=-1\r\nFG=1\r\nNUM=120\r\n",
                {IDC_RADIO_MAIN_DISABLE, IDC_RADIO_SHUTTER1_DISABLE, IDC_RADIO_SHUTTER2_ENABLE,
                 IDC_RADIO_SHUTTER3_ENABLE, IDC_RADIO_WAVE_ADJUST_DISABLE, IDC_RADIO_SPLIT_ENABLE},
                0x0C,
                0x02,
                L"120",
                {false, false, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

class SysParamDialog : public SysParamTest
{
};

// The toolbar's "系统参数" runs the dialog modally over the main window; the beam-split pair
// and the light-mode group are not offered.
TEST_F(SysParamDialog, OpensModallyFromTheToolbarWithBeamSplitAndLightModeHidden)
{
    CVantrelDlg& main = openMainWindow(MixedKeys);
    CString caption;
    CRect client;
    bool mainEnabled = true;
    std::vector<int> hidden;
    runDialog(
        [&](CSysParamDlg& dlg)
        {
            dlg.GetWindowText(caption);
            dlg.GetClientRect(&client);
            mainEnabled = main.IsWindowEnabled() != FALSE;
            for (const int id :
                 {IDC_RADIO_SPLIT_ENABLE, IDC_RADIO_SPLIT_DISABLE, IDC_RADIO_PULSE,
                  IDC_RADIO_CONTINUOUS, IDC_RADIO_MAIN_ENABLE, IDC_RADIO_WAVE_ADJUST_DISABLE,
                  IDC_EDIT_ENERGY_CORRECTION, IDC_BTN_PARAM_SAVE, IDC_BTN_PARAM_CANCEL})
                if (!dlg.GetDlgItem(id)->IsWindowVisible())
                    hidden.push_back(id);
        });

    EXPECT_EQ(caption, L"系统参数设置");
    EXPECT_EQ(client.Width(), platform::dialogUnitsToPixelsX(294));
    EXPECT_EQ(client.Height(), platform::dialogUnitsToPixelsY(209));
    EXPECT_FALSE(mainEnabled);
    EXPECT_TRUE(main.IsWindowEnabled());
    EXPECT_EQ(hidden, (std::vector<int>{IDC_RADIO_SPLIT_ENABLE, IDC_RADIO_SPLIT_DISABLE,
                                        IDC_RADIO_PULSE, IDC_RADIO_CONTINUOUS}));
}

// Save writes every enable as "1" or "0", switches the main window's shutter buttons, sends
// both masks once and leaves the dialog open.
struct Saving
{
    const char* name;
    const char* system;
    std::vector<std::pair<const wchar_t*, const wchar_t*>> keys;
    Frame frame;
    std::vector<bool> buttons;
    std::vector<CString> boxes;
};

class SaveButton : public SysParamTest, public ::testing::WithParamInterface<Saving>
{
};

TEST_P(SaveButton, WritesEveryEnableSwitchesTheButtonsAndSendsBothMasks)
{
    const Saving& expected = GetParam();
    openMainWindow(expected.system);
    bool openAfterSave = false;
    std::vector<bool> buttonsAfterSave;
    HWND dialogHandle = 0;
    runDialog(
        [&](CSysParamDlg& dlg)
        {
            dialogHandle = dlg.m_hWnd;
            clickButton(dlg, IDC_BTN_PARAM_SAVE);
            awaitFrames(CMD_ENABLE_MASK, 1);
            openAfterSave = dlg.m_hWnd != 0 && dlg.IsWindowVisible();
            buttonsAfterSave = shutterButtonsEnabled();
        });

    EXPECT_TRUE(openAfterSave);
    EXPECT_EQ(buttonsAfterSave, expected.buttons);
    EXPECT_EQ(framesReceived(CMD_ENABLE_MASK), std::vector<Frame>{expected.frame});
    for (const auto& [key, value] : expected.keys)
        EXPECT_EQ(systemKey(key), value) << toUtf8(key);
    EXPECT_EQ(m_boxes.texts(), expected.boxes);
    for (const platform::MessageBoxRecord& box : m_boxes.shown())
    {
        EXPECT_EQ(box.caption, platform::applicationTitle());
        EXPECT_EQ(box.type & MB_TYPEMASK, MB_OK);
        EXPECT_EQ(box.owner, dialogHandle);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Config, SaveButton,
    ::testing::Values(Saving{"MixedKeysWithoutBeamSplit",
                             MixedKeys,
                             {{L"MAIN", L"1"},
                              {L"ASSI1", L"1"},
                              {L"ASSI2", L"0"},
                              {L"ASSI3", L"1"},
                              {L"BX", L"1"},
                              {L"FG", L"0"},
                              {L"NUM", L"95"}},
                             {0xE1, 0xF0, 0x02, 0x0B, 0x01, 0xF3},
                             {true, true, false, true},
                             {SavedMessage}},
                      Saving{
                          "AllEnabled",
                          "MAIN=1\r\nASSI1=1\r\nASSI2=1\r\nASSI3=1\r\nBX=1\r\nFG=1\r\nNUM=100\r\n",
                          {{L"MAIN", L"1"},
                           {L"ASSI1", L"1"},
                           {L"ASSI2", L"1"},
                           {L"ASSI3", L"1"},
                           {L"BX", L"1"},
                           {L"FG", L"1"},
                           {L"NUM", L"100"}},
                          {0xE1, 0xF0, 0x02, 0x0F, 0x03, 0xED},
                          {true, true, true, true},
                          {SavedMessage}},
                      Saving{"NoSystemSection",
                             nullptr,
                             {{L"MAIN", L"0"},
                              {L"ASSI1", L"0"},
                              {L"ASSI2", L"0"},
                              {L"ASSI3", L"0"},
                              {L"BX", L"0"},
                              {L"FG", L"0"},
                              {L"NUM", L"100"}},
                             {0xE1, 0xF0, 0x02, 0x00, 0x00, 0xFF},
                             {false, false, false, false},
                             {RangeMessage, SavedMessage}}),
    [](const auto& info) { return std::string(info.param.name); });

// The operator's choices reach the laser at each click and again with Save, and the main
// window's buttons follow Save alone.
TEST_F(SysParamDialog, SaveAppliesTheRadiosTheOperatorTicked)
{
    openMainWindow(MixedKeys);
    std::vector<bool> buttonsBeforeSave;
    std::vector<bool> buttonsAfterSave;
    runDialog(
        [&](CSysParamDlg& dlg)
        {
            clickButton(dlg, IDC_RADIO_MAIN_DISABLE);
            awaitFrames(CMD_ENABLE_MASK, 1);
            clickButton(dlg, IDC_RADIO_SHUTTER2_ENABLE);
            awaitFrames(CMD_ENABLE_MASK, 2);
            buttonsBeforeSave = shutterButtonsEnabled();
            clickButton(dlg, IDC_BTN_PARAM_SAVE);
            buttonsAfterSave = shutterButtonsEnabled();
        });

    EXPECT_EQ(buttonsBeforeSave, (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(buttonsAfterSave, (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(framesReceived(CMD_ENABLE_MASK),
              (std::vector<Frame>{enableMaskFrame(0x0A, 0x01), enableMaskFrame(0x0E, 0x01),
                                  enableMaskFrame(0x0E, 0x01)}));
    EXPECT_EQ(systemKey(L"MAIN"), L"0");
    EXPECT_EQ(systemKey(L"ASSI2"), L"1");
}

// A cfg.ini that takes no save: the enables still reach the laser and the buttons, and the
// operator is told so in place of the success, once.
TEST_F(SysParamDialog, ASaveThatCfgIniRefusesIsToldInPlaceOfTheSuccess)
{
    openMainWindow(MixedKeys);
    const std::string before = configBytes();
    testing_support::ReadOnlyFile readOnly(m_folder / "cfg.ini");
    runDialog(
        [&](CSysParamDlg& dlg)
        {
            clickButton(dlg, IDC_RADIO_SHUTTER2_ENABLE);
            clickButton(dlg, IDC_BTN_PARAM_SAVE);
        });

    EXPECT_EQ(m_boxes.texts(),
              std::vector<CString>{CString(L"使能已下发，但系统参数未能保存到cfg.ini") +
                                   testing_support::ReadOnlyCause});
    EXPECT_EQ(framesReceived(CMD_ENABLE_MASK).back(), enableMaskFrame(0x0F, 0x01));
    EXPECT_EQ(shutterButtonsEnabled(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(configBytes(), before);
}

// The keyboard reaches every radio: Tab stops at a pair, an arrow key moves the check to its
// "禁止" and the click goes out as the mouse's would.
TEST_F(SysParamDialog, ArrowKeysReachTheDisableRadios)
{
    openMainWindow(MixedKeys);
    std::vector<int> focused;
    std::vector<int> ticked;
    std::vector<Frame> frames;
    runDialog(
        [&](CSysParamDlg& dlg)
        {
            dlg.GetDlgItem(IDC_RADIO_MAIN_ENABLE)->SetFocus();
            std::size_t masksSent = 0;
            for (const UINT key : {VK_RIGHT, VK_TAB, VK_RIGHT})
            {
                EXPECT_TRUE(platform::testing::pressKey(key));
                focused.push_back(CWnd::GetFocus()->GetDlgCtrlID());
                if (key == VK_RIGHT)
                    awaitFrames(CMD_ENABLE_MASK, ++masksSent);
            }
            ticked = tickedRadios(dlg);
            frames = framesReceived(CMD_ENABLE_MASK);
        });

    EXPECT_EQ(focused, (std::vector<int>{IDC_RADIO_MAIN_DISABLE, IDC_RADIO_SHUTTER1_ENABLE,
                                         IDC_RADIO_SHUTTER1_DISABLE}));
    EXPECT_EQ(ticked, (std::vector<int>{IDC_RADIO_MAIN_DISABLE, IDC_RADIO_SHUTTER1_DISABLE,
                                        IDC_RADIO_SHUTTER2_DISABLE, IDC_RADIO_SHUTTER3_ENABLE,
                                        IDC_RADIO_WAVE_ADJUST_ENABLE, IDC_RADIO_SPLIT_DISABLE}));
    EXPECT_EQ(frames,
              (std::vector<Frame>{enableMaskFrame(0x0A, 0x01), enableMaskFrame(0x08, 0x01)}));
}

// The energy correction is kept within 80 to 120 %: anything else, an empty edit too, is
// replaced by 100 after the range message, and "保存成功！" follows in every case.
struct Correction
{
    const char* name;
    const wchar_t* entered;
    const wchar_t* written;
    std::vector<CString> boxes;
};

class EnergyCorrection : public SysParamTest, public ::testing::WithParamInterface<Correction>
{
};

TEST_P(EnergyCorrection, IsWrittenWithinRangeAndReplacedByHundredOutsideIt)
{
    const Correction& expected = GetParam();
    openMainWindow("MAIN=1\r\nNUM=95\r\n");
    // What has happened by the time the range message is up.
    std::optional<std::pair<CString, CString>> keysAtRangeBox;
    std::size_t framesAtRangeBox = 0;
    m_boxes.whileOpen(
        [&](const platform::MessageBoxRecord& box)
        {
            if (box.text != RangeMessage)
                return;
            keysAtRangeBox = {systemKey(L"FG"), systemKey(L"NUM")};
            framesAtRangeBox = framesReceived(CMD_ENABLE_MASK).size();
        });
    CString shownAfterSave;
    runDialog(
        [&](CSysParamDlg& dlg)
        {
            dlg.SetDlgItemText(IDC_EDIT_ENERGY_CORRECTION, expected.entered);
            clickButton(dlg, IDC_BTN_PARAM_SAVE);
            shownAfterSave = dlg.GetDlgItemText(IDC_EDIT_ENERGY_CORRECTION);
        });

    EXPECT_EQ(m_boxes.texts(), expected.boxes);
    EXPECT_EQ(systemKey(L"NUM"), expected.written);
    EXPECT_EQ(shownAfterSave, expected.written);
    if (keysAtRangeBox)
    {
        // The enables are written and sent before the message; the correction after it.
        EXPECT_EQ(keysAtRangeBox->first, L"0");
        EXPECT_EQ(keysAtRangeBox->second, L"95");
        EXPECT_EQ(framesAtRangeBox, 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entered, EnergyCorrection,
    ::testing::Values(Correction{"Lowest", L"80", L"80", {SavedMessage}},
                      Correction{"Highest", L"120", L"120", {SavedMessage}},
                      Correction{"BelowRange", L"79", L"100", {RangeMessage, SavedMessage}},
                      Correction{"AboveRange", L"121", L"100", {RangeMessage, SavedMessage}},
                      Correction{"Empty", L"", L"100", {RangeMessage, SavedMessage}}),
    [](const auto& info) { return std::string(info.param.name); });

// "取消" closes the dialog without writing; an out-of-range correction is only pointed out,
// and a laser that heard a radio click hears the stored masks again.
struct Cancelling
{
    const char* name;
    const wchar_t* entered;
    std::vector<CString> boxes;
};

class CancelButton : public SysParamTest, public ::testing::WithParamInterface<Cancelling>
{
};

TEST_P(CancelButton, ClosesWithoutWritingAndRestoresTheStoredMasks)
{
    openMainWindow("MAIN=1\r\nASSI1=1\r\nNUM=95\r\n");
    const std::string configBefore = configBytes();
    runDialog(
        [&](CSysParamDlg& dlg)
        {
            dlg.SetDlgItemText(IDC_EDIT_ENERGY_CORRECTION, GetParam().entered);
            clickButton(dlg, IDC_RADIO_SHUTTER1_DISABLE);
            awaitFrames(CMD_ENABLE_MASK, 1);
            clickButton(dlg, IDC_BTN_PARAM_CANCEL);
        },
        false);

    EXPECT_EQ(m_boxes.texts(), GetParam().boxes);
    EXPECT_EQ(configBytes(), configBefore);
    EXPECT_EQ(framesReceived(CMD_ENABLE_MASK),
              (std::vector<Frame>{enableMaskFrame(0x01, 0x00), enableMaskFrame(0x03, 0x00)}));
    EXPECT_EQ(shutterButtonsEnabled(), (std::vector<bool>{true, true, false, false}));
}

INSTANTIATE_TEST_SUITE_P(Entered, CancelButton,
                         ::testing::Values(Cancelling{"OutOfRange", L"150", {RangeMessage}},
                                           Cancelling{"Empty", L"", {RangeMessage}},
                                           Cancelling{"InRange", L"100", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The platform's own ways out end the dialog without the range message, writing nothing and
// sending nothing.
struct PlatformClose
{
    const char* name;
    bool (*close)(CSysParamDlg&);
};

class PlatformClosing : public SysParamTest, public ::testing::WithParamInterface<PlatformClose>
{
};

TEST_P(PlatformClosing, WritesAndSendsNothing)
{
    openMainWindow(MixedKeys);
    const std::string configBefore = configBytes();
    bool closed = false;
    runDialog(
        [&](CSysParamDlg& dlg)
        {
            dlg.SetDlgItemText(IDC_EDIT_ENERGY_CORRECTION, L"150");
            dlg.CheckDlgButton(IDC_RADIO_SHUTTER2_ENABLE, BST_CHECKED);
            dlg.CheckDlgButton(IDC_RADIO_SHUTTER2_DISABLE, BST_UNCHECKED);
            closed = GetParam().close(dlg);
        },
        false);

    EXPECT_TRUE(closed);
    EXPECT_TRUE(m_boxes.shown().empty());
    EXPECT_EQ(configBytes(), configBefore);
    EXPECT_TRUE(framesReceived(CMD_ENABLE_MASK).empty());
    EXPECT_EQ(shutterButtonsEnabled(), (std::vector<bool>{true, true, false, true}));
}

INSTANTIATE_TEST_SUITE_P(
    Way, PlatformClosing,
    ::testing::Values(PlatformClose{"EscapeKey", [](CSysParamDlg&)
                                    { return platform::testing::pressKey(VK_ESCAPE); }},
                      PlatformClose{"EnterKey", [](CSysParamDlg&)
                                    { return platform::testing::pressKey(VK_RETURN); }},
                      PlatformClose{"CloseBox", [](CSysParamDlg& dlg)
                                    { return platform::testing::clickCloseBox(&dlg); }}),
    [](const auto& info) { return std::string(info.param.name); });

// However the dialog ends without Save, a laser that heard a radio click hears the stored
// masks again: those of the opening, or of the last Save. Laser, cfg.ini and the main window's
// buttons then agree.
class EndingAfterAClick : public SysParamTest, public ::testing::WithParamInterface<PlatformClose>
{
};

TEST_P(EndingAfterAClick, SendsTheStoredMasksAgain)
{
    openMainWindow(MixedKeys); // shutters 0x0B, wave adjustment on
    bool closed = false;
    runDialog(
        [&](CSysParamDlg& dlg)
        {
            clickButton(dlg, IDC_RADIO_MAIN_DISABLE);
            clickButton(dlg, IDC_BTN_PARAM_SAVE);
            // The dialog is active again once the box "保存成功！" has gone.
            platform::UiApplication::runUntil([&] { return readyForInput(dlg); }, 5000);
            clickButton(dlg, IDC_RADIO_SHUTTER2_ENABLE);
            clickButton(dlg, IDC_RADIO_SHUTTER3_DISABLE);
            closed = GetParam().close(dlg);
        },
        false);

    EXPECT_TRUE(closed);
    EXPECT_EQ(framesReceived(CMD_ENABLE_MASK),
              (std::vector<Frame>{enableMaskFrame(0x0A, 0x01), enableMaskFrame(0x0A, 0x01),
                                  enableMaskFrame(0x0E, 0x01), enableMaskFrame(0x06, 0x01),
                                  enableMaskFrame(0x0A, 0x01)}));
    EXPECT_EQ(shutterButtonsEnabled(), (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(systemKey(L"ASSI2"), L"0");
    EXPECT_EQ(systemKey(L"ASSI3"), L"1");
}

INSTANTIATE_TEST_SUITE_P(
    Way, EndingAfterAClick,
    ::testing::Values(PlatformClose{"CancelButton",
                                    [](CSysParamDlg& dlg)
                                    {
                                        clickButton(dlg, IDC_BTN_PARAM_CANCEL);
                                        return true;
                                    }},
                      PlatformClose{"EscapeKey", [](CSysParamDlg&)
                                    { return platform::testing::pressKey(VK_ESCAPE); }},
                      PlatformClose{"CloseBox", [](CSysParamDlg& dlg)
                                    { return platform::testing::clickCloseBox(&dlg); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Opening again after such an end starts from the file, and a close without a click sends
// nothing.
TEST_F(SysParamDialog, ClosingWithoutAClickSendsNothingAgain)
{
    openMainWindow(MixedKeys);
    runDialog([&](CSysParamDlg& dlg) { clickButton(dlg, IDC_RADIO_MAIN_DISABLE); });
    runDialog([&](CSysParamDlg& dlg) { EXPECT_EQ(dlg.m_byShutterEnable, 0x0B); });

    EXPECT_EQ(framesReceived(CMD_ENABLE_MASK),
              (std::vector<Frame>{enableMaskFrame(0x0A, 0x01), enableMaskFrame(0x0B, 0x01)}));
}

// A click on an enable radio sends both masks at once, the clicked pair's bit following its
// "使能" radio; the main window's buttons and cfg.ini stay as they were, and closing the
// dialog without Save sends the stored masks (0x0B, 0x00) again.
struct RadioClick
{
    const char* name;
    int radio;
    std::vector<Frame> frames;
};

class EnableRadioClick : public SysParamTest, public ::testing::WithParamInterface<RadioClick>
{
};

const Frame StoredMasks = enableMaskFrame(0x0B, 0x00);

TEST_P(EnableRadioClick, SendsTheMasksWithTheClickedBitAndLeavesTheButtons)
{
    // Shutter enables 0x0B, wave adjustment off.
    openMainWindow("MAIN=1\r\nASSI1=1\r\nASSI2=0\r\nASSI3=1\r\nBX=0\r\nNUM=95\r\n");
    const std::string configBefore = configBytes();
    bool ticked = false;
    runDialog(
        [&](CSysParamDlg& dlg)
        {
            clickButton(dlg, GetParam().radio);
            ticked = dlg.IsDlgButtonChecked(GetParam().radio) == BST_CHECKED;
        });

    EXPECT_TRUE(ticked);
    EXPECT_EQ(framesReceived(CMD_ENABLE_MASK), GetParam().frames);
    EXPECT_EQ(shutterButtonsEnabled(), (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(configBytes(), configBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Radio, EnableRadioClick,
    ::testing::Values(RadioClick{"MainShutterDisable",
                                 IDC_RADIO_MAIN_DISABLE,
                                 {enableMaskFrame(0x0A, 0x00), StoredMasks}},
                      RadioClick{"MainShutterEnableAgain",
                                 IDC_RADIO_MAIN_ENABLE,
                                 {enableMaskFrame(0x0B, 0x00), StoredMasks}},
                      RadioClick{"Shutter1Disable",
                                 IDC_RADIO_SHUTTER1_DISABLE,
                                 {enableMaskFrame(0x09, 0x00), StoredMasks}},
                      RadioClick{"Shutter2Enable",
                                 IDC_RADIO_SHUTTER2_ENABLE,
                                 {enableMaskFrame(0x0F, 0x00), StoredMasks}},
                      RadioClick{"Shutter3Disable",
                                 IDC_RADIO_SHUTTER3_DISABLE,
                                 {enableMaskFrame(0x03, 0x00), StoredMasks}},
                      RadioClick{"WaveAdjustEnable",
                                 IDC_RADIO_WAVE_ADJUST_ENABLE,
                                 {enableMaskFrame(0x0B, 0x01), StoredMasks}},
                      // The wave-adjust pair's "禁止" has no handler.
                      RadioClick{"WaveAdjustDisable", IDC_RADIO_WAVE_ADJUST_DISABLE, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The hidden light-mode pair: a click that leaves "脉冲" ticked, or leaves "连续" unticked,
// means pulse. The main window's light-mode text, its output state and cfg.ini follow, and
// the whole output state goes to the laser.
struct LightModeClick
{
    const char* name;
    int radio;
    UINT checkAfterClick;
    bool pulse;
};

class LightModeRadios : public SysParamTest, public ::testing::WithParamInterface<LightModeClick>
{
};

TEST_P(LightModeRadios, SwitchTheLightModeBitTextAndKey)
{
    const LightModeClick& click = GetParam();
    CVantrelDlg& main = openMainWindow(MixedKeys);
    // Main shutter and red light on, the light-mode bit the opposite of what the click means.
    const BYTE otherBits = OUTPUT_MAIN_SHUTTER | OUTPUT_RED_LIGHT;
    main.m_byOutputState = click.pulse ? otherBits : otherBits | OUTPUT_LIGHT_MODE;
    main.SetDlgItemText(IDC_STATIC_LIGHT_MODE, click.pulse ? L"连续" : L"脉冲");
    int pulseMode = -1;
    runDialog(
        [&](CSysParamDlg& dlg)
        {
            // Hidden radios take no clicks; the platform's notification stands in for one.
            dlg.CheckDlgButton(click.radio, click.checkAfterClick);
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(click.radio, BN_CLICKED),
                            static_cast<LPARAM>(dlg.GetDlgItem(click.radio)->m_hWnd));
            awaitFrames(CMD_OUTPUT_STATE, 1);
            pulseMode = dlg.m_nPulseMode;
        });

    const BYTE expectedState = click.pulse ? otherBits | OUTPUT_LIGHT_MODE : otherBits;
    EXPECT_EQ(main.m_byOutputState, expectedState);
    EXPECT_EQ(pulseMode, click.pulse ? 1 : 0);
    EXPECT_EQ(main.GetDlgItemText(IDC_STATIC_LIGHT_MODE), click.pulse ? L"脉冲" : L"连续");
    EXPECT_EQ(systemKey(L"MC"), click.pulse ? L"1" : L"0");
    EXPECT_EQ(framesReceived(CMD_OUTPUT_STATE),
              std::vector<Frame>{outputStateFrame(expectedState)});
    EXPECT_TRUE(framesReceived(CMD_ENABLE_MASK).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Click, LightModeRadios,
    ::testing::Values(LightModeClick{"PulseTicked", IDC_RADIO_PULSE, BST_CHECKED, true},
                      LightModeClick{"PulseUnticked", IDC_RADIO_PULSE, BST_UNCHECKED, false},
                      LightModeClick{"ContinuousTicked", IDC_RADIO_CONTINUOUS, BST_CHECKED, false},
                      LightModeClick{"ContinuousUnticked", IDC_RADIO_CONTINUOUS, BST_UNCHECKED,
                                     true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

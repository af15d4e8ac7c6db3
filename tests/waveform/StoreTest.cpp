/*
 * Checks how the waveform page loads and saves a numbered waveform in cfg.ini, one [BOXINGn]
 * section per number with MC, NUM, TIME1 to TIME15, GL1 to GL15, MAXFZ, CURPL and PJ. Choosing a
 * number in the list loads its section into the edits and the light mode, the save writes the
 * edits back, and choosing a light mode writes MC alone at once. Opening the settings loads the
 * number the main window shows. The fixture's key and configBytes read the file back, and m_boxes
 * collects the message boxes a refused write brings up.
 */
#include "tests/support/ReadOnlyFile.h"
#include "tests/waveform/WaveformFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace waveform_testing;

// The 33 fields of a waveform in the order the store fills them.
std::vector<int> fieldIds()
{
    std::vector<int> ids;
    for (int point = 1; point <= WavePointCount; ++point)
    {
        ids.push_back(timeEditId(point));
        ids.push_back(powerEditId(point));
    }
    // The three power fields follow the 15 point pairs, in the order of the MAXFZ, CURPL and PJ
    // keys.
    ids.insert(ids.end(), {IDC_EDIT_PEAK_POWER, IDC_EDIT_FREQUENCY, IDC_EDIT_AVG_POWER});
    return ids;
}

// Adds readers for all the page's field texts and for the two lists' selections.
class StoreTest : public WaveformTest
{
protected:
    std::vector<CString> pageTexts()
    {
        std::vector<CString> texts;
        for (const int id : fieldIds())
            texts.push_back(text(id));
        return texts;
    }

    void expectEmptyPage()
    {
        for (const int id : fieldIds())
            EXPECT_EQ(text(id), L"") << id;
    }

    // Pulse: peak power and frequency; continuous: average power.
    void expectPowerFields(bool pulse)
    {
        EXPECT_EQ(enabled(IDC_EDIT_PEAK_POWER), pulse);
        EXPECT_EQ(enabled(IDC_EDIT_FREQUENCY), pulse);
        EXPECT_EQ(enabled(IDC_EDIT_AVG_POWER), !pulse);
    }

    // lightModeItem gives ContinuousItem or PulseItem; waveNumberItem gives the chosen number, or
    // CB_ERR when no item is selected.
    int lightModeItem() { return page().m_comboLightMode.GetCurSel(); }
    int waveNumberItem() { return page().m_comboWaveNo.GetCurSel(); }
};

TEST_F(StoreTest, ASavedWaveformComesBackExactlyAsTyped)
{
    openSettings();
    choose(IDC_COMBO_WAVE_NO, 5);
    const std::vector<CString> typed = {
        L"0", L"0", L"1.5", L"080", L"9", L"", L"",   L"5.5x", L"12",    L"-3", L"",
        L"",  L"",  L"",    L"",    L"",  L"", L"",   L"",     L"",      L"",   L"",
        L"",  L"",  L"",    L"",    L"",  L"", L"25", L"100",  L" 1000", L"10", L"\"99\""};
    const std::vector<int> ids = fieldIds();
    for (std::size_t i = 0; i < ids.size(); ++i)
        page().SetDlgItemText(ids[i], typed[i]);
    // This is taken after the filters have acted, so the round trip compares what the edits show,
    // such as point 4's power "5.5x" or the quoted average power, not the raw input.
    const std::vector<CString> shown = pageTexts();
    choose(IDC_COMBO_LIGHT_MODE, PulseItem);
    page().OnBnClickedSave();

    // Number 6 has no section, so choosing it must empty every field; choosing 5 again reloads
    // what was saved.
    choose(IDC_COMBO_WAVE_NO, 6);
    expectEmptyPage();
    choose(IDC_COMBO_WAVE_NO, 5);
    EXPECT_EQ(pageTexts(), shown);
    EXPECT_EQ(lightModeItem(), PulseItem);
    expectPowerFields(true);

    // And again with the other light mode, from a new opening.
    choose(IDC_COMBO_LIGHT_MODE, ContinuousItem);
    page().OnBnClickedSave();
    // Opening loads the number the main window shows, so it is set to 5 before the reopening.
    m_dlg->SetDlgItemText(IDC_STATIC_WAVE_NO, L"5");
    reopenSettings();
    EXPECT_EQ(pageTexts(), shown);
    EXPECT_EQ(lightModeItem(), ContinuousItem);
    expectPowerFields(false);
}

TEST_F(StoreTest, TheSaveWritesAll35KeysInTheirOrder)
{
    openSettings();
    choose(IDC_COMBO_WAVE_NO, 3);
    page().SetDlgItemText(IDC_EDIT_TIME2, L"1");
    page().SetDlgItemText(IDC_EDIT_POWER3, L"50");
    page().SetDlgItemText(timeEditId(4), L"0");
    page().SetDlgItemText(IDC_EDIT_PEAK_POWER, L"1000");
    choose(IDC_COMBO_LIGHT_MODE, PulseItem);
    page().OnBnClickedSave();

    // The keys must stand together in this order: MC=1 for the pulse item, MAXFZ holding the peak
    // power, and every empty point still written with an empty value.
    std::string expected = "[BOXING3]\r\nMC=1\r\nNUM=2\r\n";
    for (int point = 1; point <= WavePointCount; ++point)
    {
        const std::string k = std::to_string(point);
        const char* time = point == 2 ? "1" : point == 4 ? "0" : "";
        const char* power = point == 3 ? "50" : "";
        expected += "TIME" + k + "=" + time + "\r\nGL" + k + "=" + power + "\r\n";
    }
    expected += "MAXFZ=1000\r\nCURPL=\r\nPJ=\r\n";
    const std::string file = configBytes();
    EXPECT_NE(file.find(expected), std::string::npos) << file;
}

TEST_F(StoreTest, WithoutCfgIniEveryNumberLoadsEmptyAndTheSaveCreatesTheFile)
{
    openSettings();
    // The file is removed after opening, so every later choice finds no section.
    ASSERT_EQ(::unlink((m_folder / "cfg.ini").c_str()), 0);
    for (const int number : {0, 17, 31})
    {
        page().SetDlgItemText(IDC_EDIT_TIME1, L"3");
        choose(IDC_COMBO_WAVE_NO, number);
        expectEmptyPage();
        EXPECT_EQ(lightModeItem(), ContinuousItem);
        expectPowerFields(false);
    }
    // The save then creates cfg.ini with number 31's section, MC=0, NUM=0 and the three power keys
    // empty.
    page().OnBnClickedSave();
    EXPECT_EQ(key(L"BOXING31", L"MC"), L"0");
    EXPECT_EQ(key(L"BOXING31", L"NUM"), L"0");
    EXPECT_NE(configBytes().find("MAXFZ=\r\nCURPL=\r\nPJ=\r\n"), std::string::npos);
}

TEST_F(StoreTest, OpeningLoadsTheWaveformThatTheMainWindowShows)
{
    openWindow("[BOXING7]\r\nMC=0\r\nTIME1=2\r\nGL1=40\r\nPJ=100\r\n"
               "[BOXING0]\r\nMC=1\r\nTIME1=1\r\n");
    // A fresh main window shows 0, so the first opening loads BOXING0.
    EXPECT_EQ(m_dlg->GetDlgItemText(IDC_STATIC_WAVE_NO), L"0");
    reopenSettings();
    EXPECT_EQ(waveNumberItem(), 0);
    EXPECT_EQ(text(IDC_EDIT_TIME1), L"1");

    m_dlg->SetDlgItemText(IDC_STATIC_WAVE_NO, L"7");
    reopenSettings();
    EXPECT_EQ(waveNumberItem(), 7);
    EXPECT_EQ(text(IDC_EDIT_TIME1), L"2");
    EXPECT_EQ(text(IDC_EDIT_POWER1), L"40");
    EXPECT_EQ(text(IDC_EDIT_AVG_POWER), L"100");
    // The energy limits are shown although BOXING7 holds no key for them.
    EXPECT_EQ(text(IDC_EDIT_ENERGY_MAX), L"16");
    EXPECT_EQ(text(IDC_EDIT_ENERGY_MIN), L"0.01");
    // MC=0 gives the continuous item, which disables peak power and frequency.
    EXPECT_EQ(lightModeItem(), ContinuousItem);
    expectPowerFields(false);
}

TEST_F(StoreTest, NumbersThatNameNoSectionLoadNothingAndSaveNothing)
{
    openWindow("[BOXING7]\r\nMC=0\r\nTIME1=2\r\n[BOXING32]\r\nTIME1=3\r\n[BOXING]\r\nTIME1=4\r\n");
    const std::string before = configBytes();
    // Sections 32 and a bare [BOXING] exist, and "07", " 7", "+7" and "7 " do not load section 7
    // either; each of these gives an empty page with the pulse item and the pulse radio checked.
    for (const wchar_t* number : {L"40", L"32", L"07", L"", L" 7", L"+7", L"7 "})
    {
        m_dlg->SetDlgItemText(IDC_STATIC_WAVE_NO, number);
        reopenSettings();
        expectEmptyPage();
        EXPECT_EQ(lightModeItem(), PulseItem) << toUtf8(number);
        expectPowerFields(true);
        EXPECT_EQ(page().IsDlgButtonChecked(IDC_RADIO_PULSE), BST_CHECKED);
    }
    // "40" and "32" begin no item; "07" and the others select nothing either.
    m_dlg->SetDlgItemText(IDC_STATIC_WAVE_NO, L"40");
    reopenSettings();
    EXPECT_EQ(waveNumberItem(), CB_ERR);
    page().SetDlgItemText(IDC_EDIT_TIME1, L"5");
    // With no item chosen, the page holds no number, so neither the save nor the light-mode choice
    // writes anything.
    page().OnBnClickedSave();
    choose(IDC_COMBO_LIGHT_MODE, ContinuousItem);
    EXPECT_EQ(configBytes(), before) << "nothing is written without a number";
}

TEST_F(StoreTest, ASectionHoldingOnlyTheLightModeLoadsEmptyWithThatMode)
{
    // The main window shows 0, so opening loads BOXING0's MC=0 as the continuous item; section 4's
    // MC=1 then gives the pulse item.
    openSettings("[BOXING0]\r\nMC=0\r\n[BOXING4]\r\nMC=1\r\n");
    expectEmptyPage();
    EXPECT_EQ(lightModeItem(), ContinuousItem);
    choose(IDC_COMBO_WAVE_NO, 4);
    expectEmptyPage();
    EXPECT_EQ(lightModeItem(), PulseItem);
    expectPowerFields(true);
}

TEST_F(StoreTest, AStoredModeOtherThanZeroOrOneOpensAsPulseAndChosenAsContinuous)
{
    // The same MC=5 opens as the pulse item but loads as the continuous item when chosen from the
    // list.
    openSettings("[BOXING0]\r\nMC=5\r\n");
    EXPECT_EQ(lightModeItem(), PulseItem);
    expectPowerFields(true);
    choose(IDC_COMBO_WAVE_NO, 0);
    EXPECT_EQ(lightModeItem(), ContinuousItem);
    expectPowerFields(false);
}

TEST_F(StoreTest, ChoosingANumberShowsItInTheMainWindowAndDrawsNothingUnsaved)
{
    // The typed 9 is unsaved; choosing 7 replaces it with the stored 2, fills g_WavePoints for the
    // chart and writes nothing.
    openSettings("[BOXING7]\r\nMC=1\r\nTIME1=2\r\n");
    const std::string before = configBytes();
    page().SetDlgItemText(IDC_EDIT_TIME1, L"9");
    choose(IDC_COMBO_WAVE_NO, 7);
    EXPECT_EQ(m_dlg->GetDlgItemText(IDC_STATIC_WAVE_NO), L"7");
    EXPECT_EQ(text(IDC_EDIT_TIME1), L"2") << "unsaved edits are replaced";
    EXPECT_DOUBLE_EQ(g_WavePoints[0].time_ms, 2.0) << "the choice draws the curve";
    EXPECT_EQ(configBytes(), before);
}

TEST_F(StoreTest, TheLightModeAloneIsStoredAtOnce)
{
    openSettings("[BOXING7]\r\nMC=1\r\nNUM=1\r\nTIME1=2\r\nGL1=\r\n[BOXING8]\r\nMC=1\r\n");
    choose(IDC_COMBO_WAVE_NO, 7);
    page().SetDlgItemText(IDC_EDIT_TIME1, L"9");
    // The snapshot is taken after typing 9, so each later comparison also shows that the typed
    // text was never written.
    const std::string pulse = configBytes();
    choose(IDC_COMBO_LIGHT_MODE, ContinuousItem);
    expectPowerFields(false);
    std::string continuous = pulse;
    // The expected file is the snapshot with one MC=1 turned into MC=0; switching back to pulse
    // must restore the snapshot byte for byte.
    continuous.replace(continuous.find("MC=1"), 4, "MC=0");
    EXPECT_EQ(configBytes(), continuous) << "only MC of BOXING7 changes";
    choose(IDC_COMBO_LIGHT_MODE, PulseItem);
    expectPowerFields(true);
    EXPECT_EQ(configBytes(), pulse);

    // The hidden radios store it too; a section that does not exist gets MC alone.
    choose(IDC_COMBO_WAVE_NO, 12);
    // Number 12 has no section, and the radio handlers write MC there and nothing else, as TIME1
    // stays missing.
    page().OnBnClickedContinuous();
    expectPowerFields(false);
    EXPECT_EQ(key(L"BOXING12", L"MC"), L"0");
    EXPECT_EQ(key(L"BOXING12", L"TIME1"), L"");
    page().OnBnClickedPulse();
    expectPowerFields(true);
    EXPECT_EQ(key(L"BOXING12", L"MC"), L"1");
}

// A cfg.ini that takes no save: each save is told once, with its cause, and the page goes on
// as after a save.
TEST_F(StoreTest, ASaveThatCfgIniRefusesIsToldOnce)
{
    openSettings("[BOXING7]\r\nMC=1\r\nNUM=1\r\nTIME1=2\r\nGL1=\r\n");
    choose(IDC_COMBO_WAVE_NO, 7);
    const std::string before = configBytes();
    // cfg.ini is read-only while readOnly lives, so both the save and the light-mode write fail.
    testing_support::ReadOnlyFile readOnly(m_folder / "cfg.ini");

    page().OnBnClickedSave();
    choose(IDC_COMBO_LIGHT_MODE, ContinuousItem);
    expectPowerFields(false);

    // There is one box per failed write, the save's first and the light mode's second, each
    // followed by ReadOnlyCause, and the file's bytes stay as before.
    EXPECT_EQ(m_boxes.texts(),
              (std::vector<CString>{
                  CString(L"波形未能保存到cfg.ini") + testing_support::ReadOnlyCause,
                  CString(L"出光模式未能保存到cfg.ini") + testing_support::ReadOnlyCause}));
    EXPECT_EQ(configBytes(), before);
}

// The light mode goes to the section of the waveform chosen in the list, also once a status
// report has put another number into the main window.
TEST_F(StoreTest, TheLightModeGoesToTheListsWaveformNotTheReportedOne)
{
    // The simulated laser reports waveform 9, which the main window shows once a status report
    // arrives.
    m_laser.setWaveNumber(9);
    openSettings("[BOXING4]\r\nMC=1\r\n[BOXING9]\r\nMC=1\r\n");
    choose(IDC_COMBO_WAVE_NO, 4);
    // Waiting for the report makes the main window's number differ from the list's 4 before the
    // light mode is chosen.
    ASSERT_TRUE(runUntil([&] { return m_dlg->GetDlgItemText(IDC_STATIC_WAVE_NO) == L"9"; }));
    choose(IDC_COMBO_LIGHT_MODE, ContinuousItem);
    EXPECT_EQ(key(L"BOXING4", L"MC"), L"0");
    EXPECT_EQ(key(L"BOXING9", L"MC"), L"1");
}

TEST_F(StoreTest, TextsThatBreakTheFiltersLoadCorrectedAndWriteNothing)
{
    // Time 30 and the eleven-digit time clear, GL1=150 becomes "0", and "1a2b" and "2.55" are
    // corrected, while "-5", "1e9", the eleven-digit power and "abc" stay as stored.
    const std::string sections =
        "[BOXING0]\r\nMC=0\r\nTIME1=30\r\nGL1=150\r\nTIME2=1a2b\r\nGL2=-5\r\nTIME3=2.55\r\n"
        "GL3=1e9\r\nTIME4=99999999999\r\nGL4=99999999999\r\nMAXFZ=abc\r\n";
    openSettings(sections);
    const std::vector<std::pair<int, const wchar_t*>> shown = {
        {IDC_EDIT_TIME1, L""},    {IDC_EDIT_POWER1, L"0"},          {IDC_EDIT_TIME2, L"12"},
        {IDC_EDIT_POWER2, L"-5"}, {IDC_EDIT_TIME3, L"2.5"},         {IDC_EDIT_POWER3, L"1e9"},
        {timeEditId(4), L""},     {powerEditId(4), L"99999999999"}, {IDC_EDIT_PEAK_POWER, L"abc"}};
    for (const auto& [id, expected] : shown)
        EXPECT_EQ(text(id), expected) << id;
    // Neither loading nor drawing writes the corrected texts back.
    page().DrawWaveform();
    EXPECT_NE(configBytes().find(sections), std::string::npos) << "the file is as it was";
}

TEST_F(StoreTest, NothingTypedCanWriteOutsideTheWaveformsSection)
{
    // SYSTEM's NUM must still read 100 after the save below.
    openSettings("NUM=100\r\n");
    choose(IDC_COMBO_WAVE_NO, 2);
    // Line breaks with section headers and a text full of ini punctuation are typed into waveform
    // 2's fields; after the save, SYSTEM and BOXING3 are untouched and CURPL holds the punctuation
    // unchanged.
    page().SetDlgItemText(IDC_EDIT_POWER1, L"5\r\n[SYSTEM]\r\nNUM=0");
    page().SetDlgItemText(IDC_EDIT_PEAK_POWER, L"1000\n[BOXING3]\nMC=1");
    page().SetDlgItemText(IDC_EDIT_FREQUENCY, L"=]\"[x");
    page().OnBnClickedSave();
    EXPECT_EQ(key(L"SYSTEM", L"NUM"), L"100");
    EXPECT_EQ(key(L"BOXING3", L"MC"), L"");
    EXPECT_EQ(key(L"BOXING2", L"CURPL"), L"=]\"[x");
}

} // namespace

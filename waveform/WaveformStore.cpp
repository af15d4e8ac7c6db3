// The waveform store: the page's waveform to and from its cfg.ini section BOXING0 to
// BOXING31, and the light mode alone.

#include "config/WaveformTerms.h"
#include "waveform/CDlgBOXING2.h"

#include <optional>

namespace
{

const wchar_t* const WaveformNotSaved = L"波形未能保存到cfg.ini";
const wchar_t* const LightModeNotSaved = L"出光模式未能保存到cfg.ini";

// The page's control and the section's key of each of the 33 texts, in the page's order.
struct TextField
{
    int control;
    CString key;
};

std::array<TextField, CDlgBOXING2::WaveformTextCount> makeTextFields()
{
    std::array<TextField, CDlgBOXING2::WaveformTextCount> fields;
    // Time and power of point k sit side by side at 2(k-1) and 2(k-1)+1, so point 15 takes 28 and
    // 29 and the three power fields take 30 to 32.
    for (int k = 1; k <= WavePointCount; ++k)
    {
        fields[2 * (k - 1)].control = timeEditId(k);
        fields[2 * (k - 1)].key.Format(L"TIME%d", k);
        fields[2 * (k - 1) + 1].control = powerEditId(k);
        fields[2 * (k - 1) + 1].key.Format(L"GL%d", k);
    }
    fields[2 * WavePointCount] = {IDC_EDIT_PEAK_POWER, L"MAXFZ"};
    fields[2 * WavePointCount + 1] = {IDC_EDIT_FREQUENCY, L"CURPL"};
    fields[2 * WavePointCount + 2] = {IDC_EDIT_AVG_POWER, L"PJ"};
    return fields;
}

const std::array<TextField, CDlgBOXING2::WaveformTextCount>& textFields()
{
    // Built once, on the first call.
    static const auto fields = makeTextFields();
    return fields;
}

// Only the texts "0" to "31", exactly, name a section.
std::optional<CString> sectionOfNumber(const CString& numberText)
{
    // The comparison is exact: "3" names section 3, while " 3" and "03" name none.
    for (int number = 0; number < WaveformCount; ++number)
    {
        CString text;
        text.Format(L"%d", number);
        if (text == numberText)
            return waveformSection(number);
    }
    return std::nullopt;
}

std::optional<CString> sectionOfSelection(int position)
{
    // A position of -1, no selection, names no section.
    if (position < 0 || position >= WaveformCount)
        return std::nullopt;
    return waveformSection(position);
}

bool isEmptyPointText(const CString& text)
{
    // A text of "0.0" or " 0" is not taken as empty.
    return text.empty() || text == L"0";
}

} // namespace

void CDlgBOXING2::FillPage(const WaveformTexts& texts)
{
    for (std::size_t i = 0; i < texts.size(); ++i)
        SetDlgItemText(textFields()[i].control, texts[i]);
}

void CDlgBOXING2::ReadPage(WaveformTexts& texts) const
{
    for (std::size_t i = 0; i < texts.size(); ++i)
        GetDlgItemText(textFields()[i].control, texts[i]);
}

void CDlgBOXING2::EnablePowerFields(bool pulse)
{
    GetDlgItem(IDC_EDIT_PEAK_POWER)->EnableWindow(pulse);
    GetDlgItem(IDC_EDIT_FREQUENCY)->EnableWindow(pulse);
    GetDlgItem(IDC_EDIT_AVG_POWER)->EnableWindow(!pulse);
}

void CDlgBOXING2::LoadWaveform(CString numberText)
{
    // lightMode starts at 1, so a number text that names no section shows pulse.
    int lightMode = 1;
    WaveformTexts texts;
    if (const auto section = sectionOfNumber(numberText))
    {
        int pointCount = 0;
        m_cfgFile.ReadInt(*section, L"NUM", pointCount);
        for (std::size_t i = 0; i < texts.size(); ++i)
            m_cfgFile.ReadString(*section, textFields()[i].key, texts[i]);
        m_cfgFile.ReadInt(*section, L"MC", lightMode);
    }
    FillPage(texts);
    // A stored mode other than 0 or 1 is shown as pulse, as its fields are.
    m_comboLightMode.SetCurSel(lightMode == 0 ? LightModeContinuousIndex : LightModePulseIndex);
    EnablePowerFields(lightMode != 0);
}

void CDlgBOXING2::OnCbnSelchangeWaveNo()
{
    Invalidate(TRUE);
    const int position = m_comboWaveNo.GetCurSel();
    CString numberText;
    m_comboWaveNo.GetLBText(position, numberText);
    // The main window's number text is set from the list position, not from the item's text.
    m_mainWindow.SetDlgItemInt(IDC_STATIC_WAVE_NO, static_cast<UINT>(position), TRUE);
    // Here lightMode starts at 0 and only a stored 1 counts as pulse, so any other stored value
    // shows continuous, unlike LoadWaveform.
    int lightMode = 0;
    WaveformTexts texts;
    if (const auto section = sectionOfNumber(numberText))
    {
        int pointCount = 0;
        m_cfgFile.ReadInt(*section, L"MC", lightMode);
        m_cfgFile.ReadInt(*section, L"NUM", pointCount);
        for (std::size_t i = 0; i < texts.size(); ++i)
            m_cfgFile.ReadString(*section, textFields()[i].key, texts[i]);
    }
    FillPage(texts);
    const bool pulse = lightMode == 1;
    EnablePowerFields(pulse);
    m_comboLightMode.SetCurSel(pulse ? LightModePulseIndex : LightModeContinuousIndex);
    DrawWaveform();
}

CfgSave CDlgBOXING2::SaveWaveform()
{
    CString numberText;
    m_comboWaveNo.GetLBText(m_comboWaveNo.GetCurSel(), numberText);
    WaveformTexts texts;
    ReadPage(texts);
    int pointCount = 0;
    // A point counts when its time or its power is neither empty nor "0": TIME3 "0" with GL3 "50"
    // counts.
    for (int k = 0; k < WavePointCount; ++k)
        if (!isEmptyPointText(texts[2 * k]) || !isEmptyPointText(texts[2 * k + 1]))
            ++pointCount;
    CString lightModeText;
    m_comboLightMode.GetLBText(m_comboLightMode.GetCurSel(), lightModeText);
    // Any combo text other than the pulse text stores 0, continuous.
    const int lightMode = lightModeText == LightModePulseText ? 1 : 0;

    CfgSave saved;
    const auto section = sectionOfNumber(numberText);
    // When the selected text names no section nothing is written, and the returned CfgSave holds
    // no noted write.
    if (!section)
        return saved;
    // MC, NUM and the 33 texts make 35 writes, each noted, so a single refused write marks the
    // whole save.
    saved.Note(m_cfgFile.WriteInt(*section, L"MC", lightMode));
    saved.Note(m_cfgFile.WriteInt(*section, L"NUM", pointCount));
    for (std::size_t i = 0; i < texts.size(); ++i)
        saved.Note(m_cfgFile.WriteString(*section, textFields()[i].key, texts[i]));
    return saved;
}

void CDlgBOXING2::SaveWaveformAndTell()
{
    TellFailedSave(SaveWaveform(), WaveformNotSaved);
}

void CDlgBOXING2::TellFailedSave(const CfgSave& saved, const CString& lead)
{
    if (saved.Failed())
        MessageBox(saved.FailureMessage(lead));
}

void CDlgBOXING2::StoreLightMode(int lightMode)
{
    // The section comes from the list position here, while SaveWaveform goes by the item's text.
    const auto section = sectionOfSelection(m_comboWaveNo.GetCurSel());
    if (!section)
        return;
    CfgSave saved;
    saved.Note(m_cfgFile.WriteInt(*section, L"MC", lightMode));
    TellFailedSave(saved, LightModeNotSaved);
}

void CDlgBOXING2::OnBnClickedPulse()
{
    EnablePowerFields(true);
    StoreLightMode(1);
}

void CDlgBOXING2::OnBnClickedContinuous()
{
    EnablePowerFields(false);
    StoreLightMode(0);
}

void CDlgBOXING2::OnCbnSelchangeLightMode()
{
    Invalidate(TRUE);
    CString text;
    m_comboLightMode.GetLBText(m_comboLightMode.GetCurSel(), text);
    // A text that is neither mode changes neither the fields nor cfg.ini.
    if (text == LightModePulseText)
        OnBnClickedPulse();
    else if (text == LightModeContinuousText)
        OnBnClickedContinuous();
}

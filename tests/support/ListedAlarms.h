#pragma once

// The fifteen alarm codes the laser reports, each with the lamp of the laser-status dialog
// (its control id) that stands for it and the text that Vantrel's main window shows for it.

#include <cstdint>

namespace testing_support
{

struct ListedAlarm
{
    std::uint8_t code;
    int lamp;
    const wchar_t* text;
};

inline constexpr ListedAlarm ListedAlarms[] = {
    {1, 1094, L"激光器温度过高"},  {3, 1102, L"检测到高反材料"},  {5, 1095, L"激光器脉宽过长"},
    {9, 1096, L"激光器脉宽过短"},  {11, 1087, L"激光器电源未开"}, {17, 1098, L"脉冲能量过高"},
    {19, 1114, L"激光器电源故障"}, {23, 1112, L"激光器占空比高"}, {24, 1092, L"激光器温度过低"},
    {26, 1120, L"激光器接地漏电"}, {28, 1088, L"指示灯异常"},     {29, 1101, L"激光器严重错误"},
    {30, 1099, L"光纤互锁"},       {31, 1117, L"平均功率过高"},   {32, 1086, L"命令缓冲区满"},
};

} // namespace testing_support

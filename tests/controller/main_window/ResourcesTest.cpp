/*
 * Checks resources without creating the main window. It covers the three lamp bitmaps' size and
 * colours, that the program icon and two other icons are distinct 32 x 32 pictures with clear
 * corners, and that the dialog templates carry the expected start-up text and label places. Icons
 * are drawn onto the button-face colour before sampling, so their transparent parts read as Face.
 */
#include "platform/ui/Resources.h"
#include "platform/ui/Afx.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// The system button-face colour, read once. Lamp and icon corners must equal it, so a resource
// drawn on another background fails.
const COLORREF Face = GetSysColor(COLOR_BTNFACE);

// Which of red and green must be bright at the lamp's centre; yellow needs both.
struct LampColour
{
    UINT id;
    bool red;
    bool green;
};

// A round lamp of its colour, filling the 36 x 31 picture, on the dialog's face.
TEST(LampBitmaps, AreRoundLampsOfTheirColourOnTheDialogFace)
{
    for (const LampColour lamp :
         {LampColour{IDB_LAMP_YELLOW, true, true}, LampColour{IDB_LAMP_GREEN, false, true},
          LampColour{IDB_LAMP_RED, true, false}})
    {
        SCOPED_TRACE(lamp.id);
        HBITMAP bitmap = LoadBitmap(lamp.id);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(platform::bitmapSize(bitmap).cx, 36);
        EXPECT_EQ(platform::bitmapSize(bitmap).cy, 31);

        // (18, 15) is the centre of the 36 x 31 picture. A channel above 150 counts as lit, and
        // blue must stay below 100 for every colour.
        const COLORREF centre = platform::bitmapPixel(bitmap, 18, 15);
        EXPECT_EQ(GetRValue(centre) > 150, lamp.red);
        EXPECT_EQ(GetGValue(centre) > 150, lamp.green);
        EXPECT_LT(GetBValue(centre), 100);
        // The four corners and (4, 4), which lies inside the square but outside the circle, must
        // show the face colour. The four points on the circle's left, right, top and bottom edges
        // must not.
        for (const POINT corner :
             {POINT{0, 0}, POINT{35, 0}, POINT{0, 30}, POINT{35, 30}, POINT{4, 4}})
            EXPECT_EQ(platform::bitmapPixel(bitmap, corner.x, corner.y), Face);
        for (const POINT rim : {POINT{7, 15}, POINT{28, 15}, POINT{18, 4}, POINT{18, 26}})
            EXPECT_NE(platform::bitmapPixel(bitmap, rim.x, rim.y), Face);
        DeleteObject(bitmap);
    }
}

// The icon as it shows on the dialog's face.
std::vector<COLORREF> iconOnFace(UINT id)
{
    HICON icon = LoadIcon(id);
    EXPECT_NE(icon, nullptr);
    EXPECT_EQ(platform::iconSize(icon).cx, 32);
    EXPECT_EQ(platform::iconSize(icon).cy, 32);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap canvas;
    canvas.CreateCompatibleBitmap(&dc, 32, 32);
    dc.SelectObject(&canvas);
    dc.FillSolidRect(0, 0, 32, 32, Face);
    dc.DrawIcon(0, 0, icon);
    DestroyIcon(icon);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            pixels.push_back(dc.GetPixel(x, y));
    return pixels;
}

TEST(ProgramIcons, AreThreeDistinctPicturesWithClearCorners)
{
    const std::vector<COLORREF> program = iconOnFace(IDR_MAINFRAME);
    const std::vector<COLORREF> systemParameters = iconOnFace(IDI_SYS_PARAM);
    const std::vector<COLORREF> waveform = iconOnFace(IDI_WAVE_PARAM);

    for (const std::vector<COLORREF>* icon : {&program, &systemParameters, &waveform})
    {
        EXPECT_EQ(icon->front(), Face);
        EXPECT_EQ(icon->back(), Face);
        // front and back are the pixels at (0, 0) and (31, 31); 8 * 32 + 16 is pixel (16, 8), near
        // the top middle, which must be painted.
        EXPECT_NE((*icon)[8 * 32 + 16], Face);
    }
    EXPECT_NE(program, systemParameters);
    EXPECT_NE(program, waveform);
    EXPECT_NE(systemParameters, waveform);
}

// The older edition's start-up window travels with this program too, though nothing here
// makes it.
TEST(Templates, TheStartupWindowIsCarried)
{
    // IDD_DLG_ZT must be found among the dialog templates, holding one control with this text.
    const platform::DialogTemplate* startup = platform::findDialogTemplate(IDD_DLG_ZT);
    ASSERT_NE(startup, nullptr);
    ASSERT_EQ(startup->controls.size(), 1u);
    EXPECT_EQ(startup->controls[0].text, L"系统初始化中。。。");
}

} // namespace

namespace
{

struct LabelPlace
{
    const wchar_t* text;
    int x;
    int y;
    int cx;
    int cy;
};

// Labels whose place the main window's template gives: their text starts at their left edge,
// beside the lamp or readout they name.
TEST(Templates, MainWindowLabelsStandWhereTheTemplatePutsThem)
{
    const LabelPlace places[] = {
        {L"激光器状态：", 71, 86, 49, 8},
        {L"当前调用波形号：", 21, 203, 65, 8},
        {L"出光模式：", 135, 203, 41, 8},
    };
    const platform::DialogTemplate* main = platform::findDialogTemplate(IDD_VANTREL_DIALOG);
    ASSERT_NE(main, nullptr);
    for (const LabelPlace& place : places)
    {
        SCOPED_TRACE(toUtf8(place.text));
        const platform::ControlTemplate* label = nullptr;
        // Labels share id -1, so a label is found by id and text together. If several match, the
        // last one is kept.
        for (const platform::ControlTemplate& control : main->controls)
            if (control.id == -1 && control.text == place.text)
                label = &control;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(std::vector<int>({label->x, label->y, label->cx, label->cy}),
                  std::vector<int>({place.x, place.y, place.cx, place.cy}));
        // The right-alignment style bit must be clear, so the label's text starts at its left
        // edge.
        EXPECT_EQ(label->styles & platform::style::Right, 0u) << "the text starts at the left";
    }
}

} // namespace

#pragma once

#include "platform/ui/WinTypes.h"

#include <memory>

// Images of one size for a toolbar's buttons.
class CImageList
{
public:
    CImageList();
    ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // cx x cy images; nFlags ILC_COLOR24 / ILC_COLOR32 (ILC_MASK); the initial room and growth
    // are accepted as the platform takes them and change nothing here.
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // Adds a copy of the icon, scaled to the list's size; returns its index or -1.
    int Add(HICON hIcon);
    int GetImageCount() const;
    CSize GetImageSize() const;

    struct Data;
    const Data* data() const { return m_data.get(); }

private:
    std::unique_ptr<Data> m_data;
};

/*
 * Holds a toolbar's images in data created once by Create. Add scales each icon to the list's size
 * and appends it. Before Create, the count and size read as zero and Add fails with -1.
 */
#include "platform/ui/CImageList.h"

#include "platform/ui/detail/GdiObjects.h"
#include "platform/ui/detail/ImageListData.h"

CImageList::CImageList() = default;

CImageList::~CImageList() = default;

BOOL CImageList::Create(int cx, int cy, UINT, int, int)
{
    // A second Create fails, so the size stays fixed for images already added.
    if (m_data != nullptr || cx <= 0 || cy <= 0)
        return FALSE;
    m_data = std::make_unique<Data>();
    m_data->size = QSize(cx, cy);
    return TRUE;
}

int CImageList::Add(HICON hIcon)
{
    if (m_data == nullptr || hIcon == nullptr)
        return -1;
    m_data->images.push_back(
        hIcon->image.scaled(m_data->size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return static_cast<int>(m_data->images.size()) - 1;
}

int CImageList::GetImageCount() const
{
    return m_data != nullptr ? static_cast<int>(m_data->images.size()) : 0;
}

CSize CImageList::GetImageSize() const
{
    return m_data != nullptr ? CSize(m_data->size.width(), m_data->size.height()) : CSize();
}

#pragma once

// Private to the ui layer: the images of a CImageList.

#include "platform/ui/CImageList.h"

#include <QImage>

#include <vector>

struct CImageList::Data
{
    QSize size;
    std::vector<QImage> images;
};

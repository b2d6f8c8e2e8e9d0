#include "PageIndicatorLayout.h"

QSizeF PageIndicatorLayout::dotSize(bool isCurrentPage)
{
    return isCurrentPage ? QSizeF(16, 8) : QSizeF(8, 8);
}

QList<qreal> PageIndicatorLayout::dotWidths(int currentPage, int totalPages)
{
    QList<qreal> widths;
    for (int k = 1; k <= totalPages; ++k)
        widths.append(dotSize(isCurrent(k, currentPage)).width());
    return widths;
}

qreal PageIndicatorLayout::rowWidth(int currentPage, int totalPages, qreal spacing)
{
    const QList<qreal> widths = dotWidths(currentPage, totalPages);
    if (widths.isEmpty())
        return 0;
    qreal total = spacing * (widths.size() - 1);
    for (qreal w : widths)
        total += w;
    return total;
}

#pragma once

#include <QList>
#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// Sizes of the onboarding page dots: the current page is a 16 by 8 capsule, every other
// page an 8 by 8 circle.
class PageIndicatorLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static QSizeF dotSize(bool isCurrentPage);
    // Whether dot k (counted from 1) is the current one.
    static bool isCurrent(int k, int currentPage) { return k == currentPage; }
    // Width of each dot, dot 1 first; empty for fewer than one page.
    static QList<qreal> dotWidths(int currentPage, int totalPages);
    // Width of the whole row with `spacing` between neighbouring dots.
    static qreal rowWidth(int currentPage, int totalPages, qreal spacing);

    Q_INVOKABLE qreal dotWidth(bool isCurrentPage) const { return dotSize(isCurrentPage).width(); }
    Q_INVOKABLE qreal dotHeight(bool isCurrentPage) const { return dotSize(isCurrentPage).height(); }
    Q_INVOKABLE QList<qreal> widths(int currentPage, int totalPages) const { return dotWidths(currentPage, totalPages); }
    Q_INVOKABLE qreal width(int currentPage, int totalPages, qreal spacing) const
    {
        return rowWidth(currentPage, totalPages, spacing);
    }
};

#pragma once

#include "ContentVM.h"

#include <QObject>
#include <QPointer>

#include <functional>

// A list of stories worked out from another list model (a part of it, in an order of its
// own), kept current: every change of the source makes the list anew at once, and the list
// model follows row by row, so views keep their delegates and their scroll position.
class StorySelection : public QObject
{
    Q_OBJECT

public:
    using Select = std::function<QList<Story>(const QList<Story> &)>;

    StorySelection(StoryListModel *source, Select select, QObject *parent = nullptr);

    StoryListModel *model() const { return m_model; }
    StoryListModel *source() const { return m_source; }

    // Works the list out again (the source is followed by itself; call this when what the
    // selection depends on besides the source has changed).
    void refresh();
    void setSelect(Select select);

Q_SIGNALS:
    // After each refresh.
    void refreshed();

private:
    QPointer<StoryListModel> m_source;
    Select m_select;
    StoryListModel *m_model;
};

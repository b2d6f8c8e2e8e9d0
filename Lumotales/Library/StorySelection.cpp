/*
 * Keeps a derived story list in step with a source model: each connected change signal leads to
 * refresh(), which runs the select function over the source's records, hands the result to the
 * owned model and then emits refreshed().
 */
#include "StorySelection.h"

StorySelection::StorySelection(StoryListModel *source, Select select, QObject *parent)
    : QObject(parent)
    , m_source(source)
    , m_select(std::move(select))
    , m_model(new StoryListModel(this))
{
    if (source) {
        // The source changes a step at a time, and its list is whole after each step.
        connect(source, &QAbstractItemModel::modelReset, this, &StorySelection::refresh);
        connect(source, &QAbstractItemModel::layoutChanged, this, &StorySelection::refresh);
        connect(source, &QAbstractItemModel::rowsInserted, this, &StorySelection::refresh);
        connect(source, &QAbstractItemModel::rowsRemoved, this, &StorySelection::refresh);
        connect(source, &QAbstractItemModel::rowsMoved, this, &StorySelection::refresh);
        connect(source, &QAbstractItemModel::dataChanged, this, &StorySelection::refresh);
    }
    refresh();
}

void StorySelection::setSelect(Select select)
{
    m_select = std::move(select);
    refresh();
}

void StorySelection::refresh()
{
    // The guarded pointer turns null when the source is destroyed, so the selection then works on
    // an empty list. An unset select function is tested too, as calling it would throw.
    const QList<Story> &all = m_source ? m_source->records() : QList<Story>();
    m_model->setRecords(m_select ? m_select(all) : QList<Story>());
    Q_EMIT refreshed();
}

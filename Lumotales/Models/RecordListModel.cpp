#include "RecordListModel.h"

RecordListModel::RecordListModel(QList<QByteArray> fieldKeys, QObject *parent)
    : QAbstractListModel(parent)
    , m_fieldKeys(std::move(fieldKeys))
{
}

int RecordListModel::indexOfId(const QString &id) const
{
    if (id.isEmpty())
        return -1;
    const int rows = rowCount();
    for (int row = 0; row < rows; ++row) {
        if (idAt(row) == id)
            return row;
    }
    return -1;
}

QVariantMap RecordListModel::get(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return mapAt(row);
}

int RecordListModel::roleForField(const QString &key) const
{
    const qsizetype field = m_fieldKeys.indexOf(key.toUtf8());
    return field < 0 ? -1 : firstFieldRole + int(field);
}

QHash<int, QByteArray> RecordListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (qsizetype field = 0; field < m_fieldKeys.size(); ++field)
        names.insert(firstFieldRole + int(field), m_fieldKeys.at(field));
    return names;
}

namespace recordlist {

QList<qsizetype> longestIncreasing(const QList<qsizetype> &values)
{
    // Patience sorting: tails[k] is the position ending the best run of length k + 1 found so
    // far; previous[i] the position before i on its run.
    QList<qsizetype> tails;
    QList<qsizetype> previous(values.size(), -1);
    for (qsizetype i = 0; i < values.size(); ++i) {
        const auto slot = std::lower_bound(tails.begin(), tails.end(), values.at(i),
                                           [&](qsizetype position, qsizetype value) { return values.at(position) < value; });
        if (slot != tails.begin())
            previous[i] = *(slot - 1);
        if (slot == tails.end())
            tails.append(i);
        else
            *slot = i;
    }
    QList<qsizetype> run(tails.size());
    qsizetype position = tails.isEmpty() ? -1 : tails.last();
    for (qsizetype k = tails.size() - 1; k >= 0; --k) {
        run[k] = position;
        position = previous.at(position);
    }
    return run;
}

} // namespace recordlist

#include "SuggestionListModel.h"

void SuggestionListModel::setSuggestions(const QList<PromptSuggestion> &suggestions)
{
    const int before = count();
    beginResetModel();
    m_suggestions = suggestions;
    endResetModel();
    if (count() != before)
        Q_EMIT countChanged();
}

std::optional<PromptSuggestion> SuggestionListModel::find(const QString &id) const
{
    const QUuid uuid = QUuid::fromString(id);
    for (const PromptSuggestion &suggestion : m_suggestions) {
        if (!uuid.isNull() && suggestion.id == uuid)
            return suggestion;
    }
    return std::nullopt;
}

int SuggestionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant SuggestionListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const PromptSuggestion &suggestion = m_suggestions.at(index.row());
    switch (role) {
    case SuggestionIdRole:
        return suggestion.id.toString(QUuid::WithoutBraces);
    case Qt::DisplayRole:
    case PromptSuffixRole:
        return suggestion.promptSuffix;
    }
    return QVariant();
}

QHash<int, QByteArray> SuggestionListModel::roleNames() const
{
    return {{SuggestionIdRole, "suggestionId"}, {PromptSuffixRole, "promptSuffix"}};
}

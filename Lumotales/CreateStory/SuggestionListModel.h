#pragma once

#include "PromptSuggestion.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The suggestions on screen, in order: each row's id (text) and its promptSuffix.
class SuggestionListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Create Story tab owns its suggestions.")

    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { SuggestionIdRole = Qt::UserRole + 1, PromptSuffixRole };

    using QAbstractListModel::QAbstractListModel;

    const QList<PromptSuggestion> &suggestions() const { return m_suggestions; }
    void setSuggestions(const QList<PromptSuggestion> &suggestions);
    int count() const { return int(m_suggestions.size()); }
    // The suggestion with this id; none when none on screen has it.
    std::optional<PromptSuggestion> find(const QString &id) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<PromptSuggestion> m_suggestions;
};

#include "StoryLanguagePickerState.h"

#include "Models/StoryLanguage.h"
#include "StoryGeneratorVM.h"
#include "UserVM.h"

StoryLanguageListModel::StoryLanguageListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int StoryLanguageListModel::count() const
{
    return int(StoryLanguages::allCases().size());
}

void StoryLanguageListModel::setMarked(StoryLanguage language)
{
    if (language == m_marked)
        return;
    const auto rowOf = [](StoryLanguage l) { return int(StoryLanguages::allCases().indexOf(l)); };
    const int before = rowOf(m_marked);
    m_marked = language;
    const int after = rowOf(m_marked);
    Q_EMIT dataChanged(index(before), index(before), {IsSelectedRole});
    Q_EMIT dataChanged(index(after), index(after), {IsSelectedRole});
}

int StoryLanguageListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant StoryLanguageListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const StoryLanguage language = StoryLanguages::allCases().at(index.row());
    switch (role) {
    case KeyRole:
        return int(StoryLanguages::key(language));
    case FlagRole:
        return StoryLanguages::flag(language);
    case Qt::DisplayRole:
    case NativeNameRole:
        return StoryLanguages::nativeName(language);
    case EnglishNameRole:
        return StoryLanguages::englishName(language);
    case IsSelectedRole:
        return language == m_marked;
    }
    return QVariant();
}

QHash<int, QByteArray> StoryLanguageListModel::roleNames() const
{
    return {{KeyRole, "languageKey"},
            {FlagRole, "flag"},
            {NativeNameRole, "nativeName"},
            {EnglishNameRole, "englishName"},
            {IsSelectedRole, "isSelected"}};
}

StoryLanguagePickerState::StoryLanguagePickerState(QObject *parent)
    : StoryLanguagePickerState(UserVM::shared(), StoryGeneratorVM::shared(), parent)
{
}

StoryLanguagePickerState::StoryLanguagePickerState(UserVM *userVM, StoryGeneratorVM *generator, QObject *parent)
    : QObject(parent)
    , m_userVM(userVM)
    , m_generator(generator)
    , m_languages(new StoryLanguageListModel(this))
{
    if (userVM)
        connect(userVM, &UserVM::currentUserChanged, this, &StoryLanguagePickerState::updateMarked);
    updateMarked();
}

void StoryLanguagePickerState::updateMarked()
{
    const StoryLanguage marked = m_userVM && m_userVM->currentUser() ? m_userVM->currentUser()->storyLanguage()
                                                                      : StoryLanguage::english;
    if (marked == m_languages->marked())
        return;
    m_languages->setMarked(marked);
    Q_EMIT markedLanguageChanged();
}

void StoryLanguagePickerState::setIsLoading(bool value)
{
    if (m_isLoading == value)
        return;
    m_isLoading = value;
    Q_EMIT isLoadingChanged();
}

void StoryLanguagePickerState::selectLanguage(int key)
{
    const std::optional<StoryLanguage> language = StoryLanguages::fromKey(key);
    if (!language || m_isLoading || m_closed)
        return;
    setIsLoading(true);
    if (m_generator)
        m_generator->setLanguage(*language);
    if (!m_userVM) {
        setIsLoading(false);
        close();
        return;
    }
    QPointer<StoryLanguagePickerState> self(this);
    m_userVM->updateStoryLanguage(*language, [self](bool) {
        // The answer belongs to this picker only: one that is gone or closed stays as it is.
        if (!self)
            return;
        self->setIsLoading(false);
        self->close();
    });
}

void StoryLanguagePickerState::close()
{
    if (m_closed)
        return;
    m_closed = true;
    Q_EMIT isClosedChanged();
    Q_EMIT dismissRequested();
}

#include "ProfileTabModel.h"

#include "Auth/Validators.h"
#include "Services/AlertState.h"
#include "Services/Logging.h"
#include "Shell/HomeNavigation.h"
#include "UserVM.h"
#include "platform/SharePlatform.h"

// ------------------------------------------------------------------------- ProfileRowModel

ProfileRowModel::ProfileRowModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ProfileRowModel::setRows(const QList<ProfileRow> &rows)
{
    if (rows == m_rows)
        return;
    const bool countChanges = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = rows;
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

int ProfileRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ProfileRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const ProfileRow row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TextRole:
        return ProfileTabModel::rowText(row);
    case KeyRole:
        return ProfileTabModel::rowKey(row);
    case RowRole:
        return int(row);
    default:
        return {};
    }
}

QHash<int, QByteArray> ProfileRowModel::roleNames() const
{
    return {{TextRole, "text"}, {KeyRole, "key"}, {RowRole, "row"}};
}

// ------------------------------------------------------------------------- ProfileTabModel

ProfileTabModel::Links ProfileTabModel::Links::current()
{
    return {Validators::writeReviewURL(), Validators::appStoreURL(), Validators::termsOfUseURL(),
            Validators::privacyPolicyURL(), Validators::contactMailURL()};
}

ProfileTabModel::ProfileTabModel(QObject *parent)
    : ProfileTabModel(UserVM::shared(), Links::current(), parent)
{
}

ProfileTabModel::ProfileTabModel(UserVM *userVM, const Links &links, QObject *parent)
    : QObject(parent)
    , m_userVM(userVM)
    , m_links(links)
    , m_accountRows(new ProfileRowModel(this))
    , m_otherRows(new ProfileRowModel(this))
    , m_alert(new AlertState(this))
{
    m_otherRows->setRows(otherRowsFor(m_links));
    if (userVM) {
        connect(userVM, &UserVM::currentUserChanged, this, &ProfileTabModel::updateAccount);
        connect(userVM, &UserVM::signedInEmailChanged, this, &ProfileTabModel::emailChanged);
        connect(userVM, &UserVM::isLoadingChanged, this, &ProfileTabModel::canLogOutChanged);
    }
    updateAccount();
}

bool ProfileTabModel::isEmailAndPasswordAccount(const std::optional<UserAccount> &account)
{
    return account && account->providerKey == providerKey(UserAccountProviderType::emailAndPassword);
}

bool ProfileTabModel::hasName(const std::optional<UserAccount> &account)
{
    return account && account->name && !account->name->isEmpty();
}

QList<ProfileRow> ProfileTabModel::accountRowsFor(const std::optional<UserAccount> &account)
{
    QList<ProfileRow> rows{hasName(account) ? ProfileRow::ChangeName : ProfileRow::EnterName};
    if (isEmailAndPasswordAccount(account))
        rows << ProfileRow::ChangeEmail << ProfileRow::ChangePassword;
    rows << ProfileRow::DeleteAccount;
    return rows;
}

QList<ProfileRow> ProfileTabModel::otherRowsFor(const Links &links)
{
    QList<ProfileRow> rows;
    const std::pair<ProfileRow, QUrl> candidates[] = {
        {ProfileRow::RateApp, links.writeReview},     {ProfileRow::ShareApp, links.appStore},
        {ProfileRow::TermsOfUse, links.termsOfUse},   {ProfileRow::PrivacyPolicy, links.privacyPolicy},
        {ProfileRow::ContactUs, links.contactMail},
    };
    for (const auto &[row, url] : candidates) {
        if (url.isValid() && !url.isEmpty())
            rows << row;
    }
    return rows;
}

QString ProfileTabModel::rowText(ProfileRow row)
{
    switch (row) {
    case ProfileRow::ChangeName:
        return tr("Change Name");
    case ProfileRow::EnterName:
        return tr("Enter Your Name");
    case ProfileRow::ChangeEmail:
        return tr("Change Email");
    case ProfileRow::ChangePassword:
        return tr("Change Password");
    case ProfileRow::DeleteAccount:
        return tr("Delete Account");
    case ProfileRow::RateApp:
        return tr("Rate on App Store");
    case ProfileRow::ShareApp:
        return tr("Share the App");
    case ProfileRow::TermsOfUse:
        return tr("Terms of Use");
    case ProfileRow::PrivacyPolicy:
        return tr("Privacy Policy");
    case ProfileRow::ContactUs:
        return tr("Contact Us");
    }
    return {};
}

QString ProfileTabModel::rowKey(ProfileRow row)
{
    switch (row) {
    case ProfileRow::ChangeName:
        return QStringLiteral("changeName");
    case ProfileRow::EnterName:
        return QStringLiteral("enterName");
    case ProfileRow::ChangeEmail:
        return QStringLiteral("changeEmail");
    case ProfileRow::ChangePassword:
        return QStringLiteral("changePassword");
    case ProfileRow::DeleteAccount:
        return QStringLiteral("deleteAccount");
    case ProfileRow::RateApp:
        return QStringLiteral("rateApp");
    case ProfileRow::ShareApp:
        return QStringLiteral("shareApp");
    case ProfileRow::TermsOfUse:
        return QStringLiteral("termsOfUse");
    case ProfileRow::PrivacyPolicy:
        return QStringLiteral("privacyPolicy");
    case ProfileRow::ContactUs:
        return QStringLiteral("contactUs");
    }
    return {};
}

QString ProfileTabModel::versionTextFor(const QString &version)
{
    return version.isEmpty() ? QString() : tr("Version ") + version;
}

std::optional<UserAccount> ProfileTabModel::account() const
{
    return m_userVM ? m_userVM->currentUser() : std::nullopt;
}

void ProfileTabModel::updateAccount()
{
    m_accountRows->setRows(accountRowsFor(account()));
    Q_EMIT accountChanged();
}

bool ProfileTabModel::hasName() const
{
    return hasName(account());
}

QString ProfileTabModel::cardName() const
{
    const std::optional<UserAccount> user = account();
    return hasName(user) ? *user->name : tr("Enter Your Name");
}

QString ProfileTabModel::email() const
{
    return m_userVM ? m_userVM->signedInEmail() : QString();
}

bool ProfileTabModel::isEmailAndPasswordAccount() const
{
    return isEmailAndPasswordAccount(account());
}

QString ProfileTabModel::versionText() const
{
    return versionTextFor(Validators::appShortVersion());
}

bool ProfileTabModel::canLogOut() const
{
    return !m_userVM || !m_userVM->isLoading();
}

QVariantList ProfileTabModel::shareItems() const
{
    return {m_links.appStore};
}

void ProfileTabModel::setShowLogoutConfirmation(bool value)
{
    if (m_showLogoutConfirmation == value)
        return;
    m_showLogoutConfirmation = value;
    Q_EMIT showLogoutConfirmationChanged();
}

void ProfileTabModel::setShowChildPicker(bool value)
{
    if (m_showChildPicker == value)
        return;
    m_showChildPicker = value;
    Q_EMIT showChildPickerChanged();
}

void ProfileTabModel::setShowShareSheet(bool value)
{
    if (m_showShareSheet == value)
        return;
    m_showShareSheet = value;
    Q_EMIT showShareSheetChanged();
}

void ProfileTabModel::activate(ProfileRow row)
{
    auto open = [this](HomeNavigation::LinkPage page) {
        if (m_userVM)
            m_userVM->navigation()->openLink(page);
    };
    switch (row) {
    case ProfileRow::ChangeName:
    case ProfileRow::EnterName:
        return open(HomeNavigation::LinkPage::ChangeName);
    case ProfileRow::ChangeEmail:
        return open(HomeNavigation::LinkPage::ChangeEmail);
    case ProfileRow::ChangePassword:
        return open(HomeNavigation::LinkPage::ChangePassword);
    case ProfileRow::DeleteAccount:
        return open(HomeNavigation::LinkPage::DeleteAccount);
    case ProfileRow::RateApp:
        return openExternally(m_links.writeReview);
    case ProfileRow::ShareApp:
        if (m_links.appStore.isValid() && !m_links.appStore.isEmpty())
            setShowShareSheet(true);
        return;
    case ProfileRow::TermsOfUse:
        return openExternally(m_links.termsOfUse);
    case ProfileRow::PrivacyPolicy:
        return openExternally(m_links.privacyPolicy);
    case ProfileRow::ContactUs:
        return openExternally(m_links.contactMail);
    }
}

void ProfileTabModel::openExternally(const QUrl &url)
{
    if (url.isEmpty() || !url.isValid())
        return;
    if (SharePlatform::current()->openUrl(url))
        return;
    qCWarning(lcProfile).noquote() << QStringLiteral("Open Link - Failed: no application opens %1 links").arg(url.scheme());
    m_alert->raise(PopupAlertType::sad, tr("Couldn't open the link"),
                   tr("No application on this device opens this link. Please install one that does and try again."));
}

void ProfileTabModel::cardNameClicked()
{
    if (!hasName())
        activate(ProfileRow::EnterName);
}

void ProfileTabModel::openManageChildren()
{
    if (m_userVM)
        m_userVM->navigation()->openLink(HomeNavigation::LinkPage::ManageChildren);
}

void ProfileTabModel::requestLogOut()
{
    if (!canLogOut())
        return;
    setShowLogoutConfirmation(!m_showLogoutConfirmation);
}

void ProfileTabModel::logOut()
{
    setShowLogoutConfirmation(false);
    if (m_userVM)
        m_userVM->signOut();
}

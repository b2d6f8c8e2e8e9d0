#pragma once

#include "Models/Records.h"
#include "Services/AlertState.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class UserVM;

// A menu row of the Profile tab.
enum class ProfileRow {
    ChangeName,
    EnterName,
    ChangeEmail,
    ChangePassword,
    DeleteAccount,
    RateApp,
    ShareApp,
    TermsOfUse,
    PrivacyPolicy,
    ContactUs,
};

// One section's rows, in order. Each row: its text, its key ("changeName", "rateApp"...)
// and its number (the value ProfileTabModel.activate() takes).
class ProfileRowModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Profile tab makes its row lists.")

    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { TextRole = Qt::UserRole + 1, KeyRole, RowRole };

    explicit ProfileRowModel(QObject *parent = nullptr);

    const QList<ProfileRow> &rows() const { return m_rows; }
    // Replaces the rows; nothing changes when they are the same.
    void setRows(const QList<ProfileRow> &rows);
    int count() const { return int(m_rows.size()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<ProfileRow> m_rows;
};

// The Profile tab's content and actions: the user card (name and the signed-in address),
// the account rows that follow how the account signs in, the app's outgoing links, log-out
// with its confirmation, the child picker cover and the version line. It follows the user
// model; every change happens on the pages it opens through the home navigation or through
// the user model's sign-out.
class ProfileTabModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // The account's name as stored; hasName is false without an account or with an empty
    // name (a name of blanks counts as set).
    Q_PROPERTY(bool hasName READ hasName NOTIFY accountChanged)
    Q_PROPERTY(QString cardName READ cardName NOTIFY accountChanged)
    // The signed-in user's address as the authentication service knows it; empty without one.
    Q_PROPERTY(QString email READ email NOTIFY emailChanged)
    Q_PROPERTY(bool isEmailAndPasswordAccount READ isEmailAndPasswordAccount NOTIFY accountChanged)
    Q_PROPERTY(ProfileRowModel *accountRows READ accountRows CONSTANT)
    Q_PROPERTY(ProfileRowModel *otherRows READ otherRows CONSTANT)
    // "Version " and the app's version; empty when the app has none.
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    // False while a user-model operation runs (the sign-out's second included).
    Q_PROPERTY(bool canLogOut READ canLogOut NOTIFY canLogOutChanged)

    Q_PROPERTY(bool showLogoutConfirmation READ showLogoutConfirmation WRITE setShowLogoutConfirmation NOTIFY showLogoutConfirmationChanged)
    Q_PROPERTY(bool showChildPicker READ showChildPicker WRITE setShowChildPicker NOTIFY showChildPickerChanged)
    Q_PROPERTY(bool showShareSheet READ showShareSheet WRITE setShowShareSheet NOTIFY showShareSheetChanged)
    // What "Share the App" shares: the store page.
    Q_PROPERTY(QVariantList shareItems READ shareItems CONSTANT)
    // Raised when no application on the device opens a link.
    Q_PROPERTY(AlertState *alert READ alert CONSTANT)

public:
    // The outgoing links of the "Other" section; an empty address leaves its row out.
    struct Links
    {
        QUrl writeReview;
        QUrl appStore;
        QUrl termsOfUse;
        QUrl privacyPolicy;
        QUrl contactMail;

        // The app's links (Validators).
        static Links current();
    };

    // Follows the app's shared user model, with the app's links.
    explicit ProfileTabModel(QObject *parent = nullptr);
    ProfileTabModel(UserVM *userVM, const Links &links, QObject *parent = nullptr);

    static bool isEmailAndPasswordAccount(const std::optional<UserAccount> &account);
    static bool hasName(const std::optional<UserAccount> &account);
    static QList<ProfileRow> accountRowsFor(const std::optional<UserAccount> &account);
    static QList<ProfileRow> otherRowsFor(const Links &links);
    static QString rowText(ProfileRow row);
    static QString rowKey(ProfileRow row);
    static QString versionTextFor(const QString &version);

    bool hasName() const;
    QString cardName() const;
    QString email() const;
    bool isEmailAndPasswordAccount() const;
    ProfileRowModel *accountRows() const { return m_accountRows; }
    ProfileRowModel *otherRows() const { return m_otherRows; }
    QString versionText() const;
    bool canLogOut() const;
    QVariantList shareItems() const;
    AlertState *alert() const { return m_alert; }

    bool showLogoutConfirmation() const { return m_showLogoutConfirmation; }
    void setShowLogoutConfirmation(bool value);
    bool showChildPicker() const { return m_showChildPicker; }
    void setShowChildPicker(bool value);
    bool showShareSheet() const { return m_showShareSheet; }
    void setShowShareSheet(bool value);

    // A row's action: an account row opens its page on the home stack, a link row hands
    // its address to the system, "Share the App" opens the share sheet.
    void activate(ProfileRow row);
    Q_INVOKABLE void activate(int row) { activate(ProfileRow(row)); }
    // The card's name: without a name it reads "Enter Your Name" and opens the name screen.
    Q_INVOKABLE void cardNameClicked();
    Q_INVOKABLE void openManageChildren();
    // The "Log Out" button: opens the confirmation (nothing while it cannot log out).
    Q_INVOKABLE void requestLogOut();
    // The confirmation's "Log Out".
    Q_INVOKABLE void logOut();

Q_SIGNALS:
    void accountChanged();
    void emailChanged();
    void canLogOutChanged();
    void showLogoutConfirmationChanged();
    void showChildPickerChanged();
    void showShareSheetChanged();

private:
    std::optional<UserAccount> account() const;
    void updateAccount();
    void openExternally(const QUrl &url);

    QPointer<UserVM> m_userVM;
    Links m_links;
    ProfileRowModel *m_accountRows;
    ProfileRowModel *m_otherRows;
    AlertState *m_alert;
    bool m_showLogoutConfirmation = false;
    bool m_showChildPicker = false;
    bool m_showShareSheet = false;
};

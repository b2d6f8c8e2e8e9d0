// Renders every kit component in its main states to PNG files in <build>/gallery.

#include "ClosedPort.h"
#include "Library/AudioPlayerVM.h"
#include "BackgroundMusicPlayerVM.h"
#include "Children/ChildVM.h"
#include "Components/WebPageLoad.h"
#include "ContentVM.h"
#include "StoryGeneratorVM.h"
#include "Children/ChildForm.h"
#include "Profile/AccountDeletion.h"
#include "Profile/ProfileTabModel.h"
#include "Profile/ProfileVM.h"
#include "Library/CoverNetwork.h"
#include "Library/StoryDetailState.h"
#include "ScriptedPathMonitor.h"
#include "LumotalesApp.h"
#include "ScriptedStreamingPlayer.h"
#include "Services/FirebaseManager.h"
#include "Services/SampleLibrary.h"
#include "Shell/StartupCheck.h"
#include "UserVM.h"

#include "Auth/SignInForms.h"
#include "Auth/Validators.h"
#include "Services/AppConfig.h"
#include "platform/UserDefaults.h"
#include "platform/cloud/embedded/EmbeddedAuth.h"
#include "platform/cloud/embedded/EmbeddedBackend.h"
#include "platform/cloud/embedded/EmbeddedStorage.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

// Pulls the statically linked LumotalesPlugin into this executable. Nothing else here refers to
// its symbols, so without this line the linker may drop it and the pages could not import its QML
// types.
Q_IMPORT_QML_PLUGIN(LumotalesPlugin)

namespace {

// The font engine's complaints about faces that cannot shape a script, while a page renders.
QStringList g_fontComplaints;
// The handler that was in place before the catcher. Messages are passed on to it, and the
// FontComplaints destructor puts it back. It is null until the first FontComplaints is made.
QtMessageHandler g_previousHandler = nullptr;

// qInstallMessageHandler takes a plain function pointer, which cannot carry an object, so the
// handler reaches its list and the previous handler through the two globals above.
void catchFontComplaints(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Matches on part of the text, because the rest of the message differs from one face to
    // another. A message without it is passed on but not collected.
    if (message.contains(QLatin1String("OpenType support missing")))
        g_fontComplaints.append(message);
    // Each message is forwarded, matched or not, so the test log loses nothing while the catcher
    // is in place.
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// A scope guard: complaints are collected from its construction to its destruction. Only one may
// live at a time. A second one would store the catcher itself as the previous handler, and the
// next message would then call itself without end.
struct FontComplaints
{
    // The list is emptied on entry and not on exit, so a row never fails on the complaints of an
    // earlier row.
    FontComplaints()
    {
        g_fontComplaints.clear();
        g_previousHandler = qInstallMessageHandler(catchFontComplaints);
    }
    // Puts the earlier handler back on each way out of the test function, including the early
    // returns that the QVERIFY macros make.
    ~FontComplaints() { qInstallMessageHandler(g_previousHandler); }
    static QString all() { return g_fontComplaints.join(u'\n'); }
};

} // namespace

// Takes the pictures by loading one QML page per data row, bringing it into a state through its
// models, letting the event loop run for a moment and saving a grab of the window. The rows share
// one app, one settings file and one embedded backend, set up once in initTestCase, so a slot that
// changes a shared model puts it back after its picture. Qt Test runs the slots in the order they
// are declared, and shellScreens needs the stories that libraryScreens has stored.
class TestGallery : public QObject
{
    Q_OBJECT

private:
    // Holds the settings file, the embedded backend's data and the copied covers, and is deleted
    // with the test object. It is declared before m_app so that, with members destroyed in reverse
    // order, the folder outlives the app.
    QTemporaryDir m_dir;
    // Owns the view models that the slots reach through userVM(), contentVM() and the like. Those
    // pointers are borrowed and stay valid until cleanupTestCase.
    std::unique_ptr<LumotalesApp> m_app;
    QDir m_out;
    // Zero means that no port has been found. The number is kept for the whole run because
    // otherAppsPage first needs the port closed and later listens on the same one.
    quint16 m_showcasePort = 0;

    // Opens a page from the gallery folder in a window and an engine of its own. The result is
    // null when the page has QML errors or its window is never exposed, so callers check it first.
    // The caller owns the view, and anything found below its root object lives only until the view
    // is reset.
    std::unique_ptr<QQuickView> load(const QString &page, const std::function<void(QQuickItem *)> &prepare = {})
    {
        auto view = std::make_unique<QQuickView>();
        // The app's QML module is compiled into the resources, so the engine has to look for
        // imports from the resource root.
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        // Done before the source is set, because a page may start to fetch images as soon as it is
        // created.
        CoverNetwork::install(view->engine());
        // The window follows the root item, so the size a prepare function sets is also the size
        // of the picture: a root of 320 by 560 gives a window of 320 by 560.
        view->setResizeMode(QQuickView::SizeViewToRootObject);
        // The source folder is a string macro from the build, joined to the slash at compile time.
        // The page "confetti" becomes <source folder>/confetti.qml. A local file is loaded
        // synchronously, so the status can be read on the next line.
        view->setSource(QUrl::fromLocalFile(QStringLiteral(GALLERY_SOURCE_DIR "/") + page + QStringLiteral(".qml")));
        if (view->status() != QQuickView::Ready) {
            // The errors are printed here because the view, and the list with it, is gone once
            // null is returned.
            for (const QQmlError &e : view->errors())
                qWarning().noquote() << e.toString();
            return nullptr;
        }
        // Runs after the root object exists and before the window shows, so the first frame
        // already has the row's size and properties and does not have to change over from the
        // defaults.
        if (prepare)
            prepare(view->rootObject());
        view->show();
        // Waits until the window system has really shown the window. A grab before that could come
        // out empty.
        if (!QTest::qWaitForWindowExposed(view.get()))
            return nullptr;
        return view;
    }

    // One password for creating the account, for signing in again and for the account screens, so
    // that a row can give the right password or a wrong one on purpose.
    static inline const QString profilePassword = QStringLiteral("bedtime42");

    // The profile pages' account, signed in with the authentication service (made once),
    // with its document.
    bool signInProfileAccount()
    {
        cloud::Auth *auth = FirebaseManager::shared()->auth();
        const QString email = QStringLiteral("sam.parent@example.com");
        // Later rows find the account still signed in and leave here. The address is compared
        // because emailVerification signs other accounts in to the same service.
        if (auth->currentUser() && auth->currentUser()->email == email)
            return true;
        // Three outcomes in one variable: empty while no answer has come, false for a refusal,
        // true for success. The waits below end on an answer of either kind.
        std::optional<bool> done;
        auto answer = [&](const std::optional<cloud::AuthDataResult> &result, const std::optional<cloud::Error> &) {
            done = result.has_value();
        };
        // Creating comes first. When it is refused, as it is for an address that already has an
        // account, the code below signs in with the same password.
        auth->createUser(email, profilePassword, answer);
        if (!QTest::qWaitFor([&] { return done.has_value(); }))
            return false;
        if (!*done) {
            // Without the reset the old refusal would still be in the variable, and the next wait
            // would end at once without the sign-in's answer.
            done.reset();
            auth->signIn(email, profilePassword, answer);
            if (!QTest::qWaitFor([&] { return done.has_value(); }) || !*done)
                return false;
        }
        // Works like the variable above: empty until the write is answered, then true if it
        // brought no error. The document is written after a new sign-in only, since the early
        // return skips this part.
        std::optional<bool> written;
        FirebaseManager::shared()->firestore()->document(QStringLiteral("users/") + auth->currentUser()->uid).setData(
            {{QStringLiteral("name"), QStringLiteral("Sam")}}, [&](const std::optional<cloud::Error> &error) { written = !error; });
        return QTest::qWaitFor([&] { return written.has_value(); }) && *written;
    }

    // Builds the account model for whoever is signed in. signInProfileAccount() must have
    // succeeded first, because the current user is used without a null check. A provider key of 0
    // or less and an empty name leave their fields unset.
    static UserAccount profileAccount(int providerKey, const QString &name)
    {
        UserAccount account;
        // The service's own id, so that the model belongs to the document that
        // signInProfileAccount() writes under users/<uid>.
        account.id = FirebaseManager::shared()->auth()->currentUser()->uid;
        account.uid = account.id;
        if (providerKey > 0)
            account.providerKey = providerKey;
        if (!name.isEmpty())
            account.name = name;
        return account;
    }

    // Returns false for an empty grab and for a failed write, so one QVERIFY around the call
    // covers both. The name becomes the file name, and a second picture with the same name
    // replaces the first.
    bool save(const QImage &image, const QString &name)
    {
        return !image.isNull() && image.save(m_out.filePath(name + QStringLiteral(".png")));
    }

private Q_SLOTS:
    // The order matters: settings and cloud clients are swapped for the test's own before the app
    // is built, so the app and its models start on the temporary folder.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Keeps the run away from the settings of the person who runs it, and makes each run start
        // with the defaults.
        UserDefaults::resetShared(m_dir.filePath(QStringLiteral("settings.ini")));
        CloudClients clients = makeEmbeddedClients(m_dir.path());
        // Password hashing is slow by design, and the slots create accounts and sign in many
        // times. With another kind of client the cast gives null and the step is skipped. It has
        // to come before the clients are moved away below.
        if (auto *auth = qobject_cast<cloud::embedded::EmbeddedAuth *>(clients.auth.get()))
            auth->useMinimumHashCostForTests();
        FirebaseManager::resetShared(std::move(clients));
        // Comes before the first page is loaded, so that text is laid out with the app's own faces
        // from the first picture on.
        LumotalesApp::loadFonts();
        m_app = std::make_unique<LumotalesApp>();
        m_app->createSharedModels();
        m_out = QDir(QStringLiteral(GALLERY_OUTPUT_DIR));
        QVERIFY(m_out.mkpath(QStringLiteral(".")));
        // The other-apps page's address is on a loopback port nobody listens on yet.
        m_showcasePort = testsupport::closedLoopbackPort();
        // The rest of the run relies on this number, so a failed search stops it here.
        QVERIFY(m_showcasePort != 0);
    }

    // Destroys the app and its models while the temporary folder and the Qt application object
    // still exist.
    void cleanupTestCase() { m_app.reset(); }

    // The row's tag names the picture and the first column names the page, so one page can give
    // several pictures. The last column is the wait in milliseconds before the grab, with 0 for a
    // page that is grabbed at once.
    void component_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("popupKind");
        QTest::addColumn<int>("settleMs");
        QTest::newRow("gradient_button") << "gradient_button" << QString() << 100;
        QTest::newRow("toolbar_button") << "toolbar_button" << QString() << 50;
        QTest::newRow("bottom_bar_button") << "bottom_bar_button" << QString() << 0;
        QTest::newRow("form_field") << "form_field" << QString() << 0;
        QTest::newRow("radio_button") << "radio_button" << QString() << 50;
        QTest::newRow("profile_item") << "profile_item" << QString() << 0;
        QTest::newRow("page_indicator") << "page_indicator" << QString() << 0;
        QTest::newRow("empty_state") << "empty_state" << QString() << 0;
        QTest::newRow("blank_view") << "blank_view" << QString() << 100;
        QTest::newRow("loading_overlay") << "loading_overlay" << QString() << 100;
        QTest::newRow("background") << "background" << QString() << 0;
        QTest::newRow("symbols") << "symbols" << QString() << 0;
        // The four popup rows load the same page. The second column picks the kind, and the longer
        // wait lets the popup finish opening.
        QTest::newRow("popup_happy") << "popup_page" << "happy" << 450;
        QTest::newRow("popup_sad") << "popup_page" << "sad" << 450;
        QTest::newRow("popup_mail") << "popup_page" << "mail" << 450;
        QTest::newRow("popup_party") << "popup_page" << "party" << 450;
        QTest::newRow("share_sheet") << "share_sheet" << QString() << 450;
        QTest::newRow("long_texts") << "long_texts" << QString() << 0;
    }

    void component()
    {
        QFETCH(QString, page);
        QFETCH(QString, popupKind);
        QFETCH(int, settleMs);
        // The property is set only for rows that name a kind, so the other pages are not given one
        // that they do not declare.
        auto view = load(page, [&](QQuickItem *root) {
            if (!popupKind.isEmpty())
                root->setProperty("kind", popupKind);
        });
        QVERIFY2(view, qPrintable(page + QStringLiteral(" did not load")));
        // The wait runs the event loop, so animations and timers go on during it.
        if (settleMs > 0)
            QTest::qWait(settleMs);
        QVERIFY(save(view->grabWindow(), QString::fromUtf8(QTest::currentDataTag())));
    }

    // The sign-in screens as a parent first meets them, with some fields filled in, on a
    // phone, on the smallest window the app allows and on a wide window.
    void signInScreens_data()
    {
        // Four pages in three sizes make twelve rows, and the long name adds a thirteenth. The
        // suffix goes into the tag, so "auth_signin" on the small window is saved as
        // auth_signin_small.png.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        const QString mia = QStringLiteral("mia.parent@example.com");
        const QSize phone(390, 844), small(320, 560), wide(1280, 800);
        for (const auto &[suffix, size] : {std::pair{QString(), phone}, std::pair{QStringLiteral("_small"), small},
                                           std::pair{QStringLiteral("_wide"), wide}}) {
            // addRow formats the tag like printf. The phone's suffix is empty, so its pictures
            // keep the plain page name.
            QTest::addRow("auth_landing%s", qPrintable(suffix)) << "auth_landing" << size << QString() << QString() << QString();
            QTest::addRow("auth_signin%s", qPrintable(suffix)) << "auth_signin" << size << QString() << mia << "bedtime42";
            QTest::addRow("auth_signup%s", qPrintable(suffix)) << "auth_signup" << size << QString() << QString() << QString();
            QTest::addRow("auth_reset_password%s", qPrintable(suffix))
                << "auth_reset_password" << size << QString() << mia << QString();
        }
        // A 5,000-character name stays inside its field.
        QTest::newRow("auth_signup_long_name") << "auth_signup" << phone << QStringLiteral("Maximiliana ").repeated(417)
                                               << mia << QString();
    }

    void signInScreens()
    {
        QFETCH(QString, page);
        QFETCH(QSize, size);
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, password);
        UserVM *user = m_app->userVM();
        // The view model is shared by the rows, so what the row before typed is cleared first. The
        // fields are then filled before the page loads, and the page shows them from its first
        // frame.
        user->clearFormFields();
        // For the long-name row this is "Maximiliana " with its space, 12 characters, repeated 417
        // times, which makes 5,004 characters.
        user->formFields()->setName(name);
        user->formFields()->setEmail(email);
        user->formFields()->setPassword(password);
        auto view = load(page, [&](QQuickItem *root) { root->setSize(size); });
        QVERIFY2(view, qPrintable(page + QStringLiteral(" did not load")));
        QTest::qWait(100);
        QVERIFY(save(view->grabWindow(), QString::fromUtf8(QTest::currentDataTag())));
    }

    // The sign-up form with its alert for a form that was sent empty.
    void signUpAlert()
    {
        UserVM *user = m_app->userVM();
        // The form must be empty for the alert to come up, and an earlier row has left an address
        // in it.
        user->clearFormFields();
        auto view = load(QStringLiteral("auth_signup"));
        QVERIFY(view);
        // A temporary form is enough: it works on the shared view model, and the alert it raises
        // stays there after the form is gone.
        SignUpForm(user).submit();
        // Checked without waiting, as an empty form is turned down inside submit() itself.
        QVERIFY(user->alert()->isShown());
        QTest::qWait(300);
        QVERIFY(save(view->grabWindow(), QStringLiteral("auth_signup_alert")));
        // The alert belongs to the shared view model and would otherwise still be open on the next
        // page that shows it.
        user->alert()->acknowledge();
    }

    void emailVerification_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QSize>("size");
        QTest::newRow("auth_email_verification") << "mia.parent@example.com" << QSize(390, 844);
        QTest::newRow("auth_email_verification_small") << "mia.parent@example.com" << QSize(320, 560);
        QTest::newRow("auth_email_verification_wide") << "mia.parent@example.com" << QSize(1280, 800);
        // A long address wraps onto a few lines and is then cut short.
        QTest::newRow("auth_email_verification_long_address")
            << QStringLiteral("maximiliana.josephine.").repeated(8) + QStringLiteral("parent@example.com") << QSize(390, 844);
    }

    void emailVerification()
    {
        QFETCH(QString, email);
        QFETCH(QSize, size);
        // The page is about the user who is signed in with the service, so an account is created
        // or signed in before the page loads.
        cloud::Auth *auth = FirebaseManager::shared()->auth();
        bool created = false;
        bool done = false;
        auth->createUser(email, QStringLiteral("bedtime42"),
                         [&](const std::optional<cloud::AuthDataResult> &result, const std::optional<cloud::Error> &) {
                             created = result.has_value();
                             done = true;
                         });
        QTRY_VERIFY(done);
        // A refused creation is expected from the second row with the same address on. The
        // password is the same in each row, so signing in works instead.
        if (!created) {
            bool signedIn = false;
            auth->signIn(email, QStringLiteral("bedtime42"),
                         [&](const std::optional<cloud::AuthDataResult> &result, const std::optional<cloud::Error> &) {
                             signedIn = result.has_value();
                             done = true;
                         });
            QTRY_VERIFY(signedIn);
        }
        auto view = load(QStringLiteral("auth_email_verification"), [&](QQuickItem *root) { root->setSize(size); });
        QVERIFY(view);
        QTest::qWait(100);
        QVERIFY(save(view->grabWindow(), QString::fromUtf8(QTest::currentDataTag())));
        // signOut() returns an error or nothing, so the negation means success. Signing out keeps
        // this account from being the current user in the slots that follow.
        QVERIFY(!auth->signOut());
    }

    // The child screens over an account with four children, Mia selected (the form, the
    // picture picker, both pickers, Manage Children, the capsule and the card), and the form
    // with each of its popups.
    void childScreens_data()
    {
        // The state column names the branch that childScreens() takes once the page is loaded. An
        // empty state shows the page as it opens.
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("withChildren");
        QTest::addColumn<QString>("state");
        QTest::newRow("children_form_add") << "children_form_add" << true << QString();
        QTest::newRow("children_form_edit") << "children_form_edit" << true << QString();
        QTest::newRow("children_form_alert") << "children_form_add" << true << "emptyName";
        QTest::newRow("children_form_delete_confirmation") << "children_form_edit" << true << "confirmDelete";
        QTest::newRow("children_form_toast") << "children_form_edit" << true << "saved";
        QTest::newRow("children_picture_picker") << "children_picture_picker" << true << QString();
        QTest::newRow("children_picker_auth_empty") << "children_picker_auth" << false << QString();
        QTest::newRow("children_picker_auth") << "children_picker_auth" << true << QString();
        QTest::newRow("children_picker_profile") << "children_picker_profile" << true << QString();
        QTest::newRow("children_manage") << "children_manage" << true << QString();
        QTest::newRow("children_manage_empty") << "children_manage" << false << QString();
        QTest::newRow("children_labels") << "children_labels" << true << QString();
    }

    void childScreens()
    {
        QFETCH(QString, page);
        QFETCH(bool, withChildren);
        QFETCH(QString, state);
        // Installed before the page loads, so that a monitor the page creates is the scripted one
        // and latest() can find it.
        ScriptedPathMonitor::install();
        // Takes the gender key and the picture key as its last two arguments, so that the four
        // children below stay readable as a table.
        auto child = [](const QString &id, const QString &name, qint64 gender, qint64 pic) {
            ChildAccount c;
            c.id = id;
            c.name = name;
            c.genderKey = gender;
            c.profilePicKey = pic;
            return c;
        };
        UserAccount account;
        account.id = QStringLiteral("gallery-account");
        account.name = QStringLiteral("Sam");
        // In the empty rows the list of children is left unset.
        if (withChildren)
            account.children = QList<ChildAccount>{
                child(QStringLiteral("C1"), QStringLiteral("Mia"), 1, 1), child(QStringLiteral("C2"), QStringLiteral("Leo"), 0, 4),
                child(QStringLiteral("C3"), QStringLiteral("Ava"), 1, 5),
                child(QStringLiteral("C4"),
                      QStringLiteral("Maximiliana Alexandrina Evangelina Theodora Wilhelmina Bartholomew-Fitzgerald "
                                     "of Rosewood"), 0, 6)};
        UserVM *user = m_app->userVM();
        user->setCurrentUser(account);
        // Set for the empty rows too, where no child has this id.
        user->setSelectedChildAccountId(QStringLiteral("C1"));

        auto view = load(page);
        QVERIFY2(view, qPrintable(page + QStringLiteral(" did not load")));
        // Matches both the add and the edit page. The other child pages have no form and go
        // straight to the grab.
        if (page.startsWith(QStringLiteral("children_form"))) {
            auto *form = view->rootObject()->findChild<ChildForm *>(QStringLiteral("form"));
            QVERIFY(form);
            ChildVM *vm = form->childVM();
            // The add page gets a picture so that it does not look untouched. The edit page sets
            // its own picture again, which changes nothing.
            vm->setProfilePic(page.endsWith(QStringLiteral("add")) ? BuiltInProfilePic::profilePic3 : vm->profilePic());
            // The test plays the network here: it reports a connection, and the next step waits
            // until the view model has taken it in. Otherwise a save could run while the form
            // still counts as offline.
            if (ScriptedPathMonitor *monitor = ScriptedPathMonitor::latest())
                monitor->deliver(PathMonitor::Status::satisfied);
            QTRY_VERIFY(vm->networkMonitor()->isConnected());
            if (state == QStringLiteral("emptyName")) {
                // Three spaces and not an empty text, so the picture also shows that a blank name
                // is turned down.
                vm->setName(QStringLiteral("   "));
                form->save();
                QTRY_VERIFY(vm->alert()->isShown());
            } else if (state == QStringLiteral("confirmDelete")) {
                // Opens the question only. Nothing is removed, as nobody answers it.
                form->setShowRemoveConfirmation(true);
            } else if (state == QStringLiteral("saved")) {
                vm->setName(QStringLiteral("Leo"));
                form->save();
                // The save ends later, through the event loop, so the toast is waited for.
                QTRY_VERIFY(form->showToastAlert());
            }
        }
        // A plain page needs only a moment, while a popup or toast needs time to finish opening.
        QTest::qWait(state.isEmpty() ? 100 : 450);
        QVERIFY(save(view->grabWindow(), QString::fromUtf8(QTest::currentDataTag())));
        // The view goes first, so the page does not react while the user is taken away, and the
        // scripted monitors go last, when no page uses them any more.
        view.reset();
        user->setCurrentUser(std::nullopt);
        user->setSelectedChildAccountId(QString());
        ScriptedPathMonitor::uninstall();
    }

    // The Profile tab for e-mail, Apple and Google accounts, with and without a name and a
    // child, scrolled to its end, and with its confirmation, share sheet and child picker.
    void profileTab_data()
    {
        // The provider key follows the row names: 1 is an e-mail account, 2 an Apple account and 3
        // a Google account. The state opens something on top of the tab or scrolls it, and an
        // empty one leaves it as it is.
        QTest::addColumn<int>("providerKey");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withChild");
        QTest::addColumn<QString>("state");
        const QString longName = QStringLiteral("Maximiliana Alexandrina Evangelina Theodora Wilhelmina "
                                                "Bartholomew-Fitzgerald of Rosewood");
        QTest::newRow("profile_tab_email") << 1 << "Sam" << true << QString();
        QTest::newRow("profile_tab_email_no_name") << 1 << QString() << true << QString();
        QTest::newRow("profile_tab_apple") << 2 << "Sam Rivers" << true << QString();
        QTest::newRow("profile_tab_apple_no_name_no_child") << 2 << QString() << false << QString();
        QTest::newRow("profile_tab_google") << 3 << longName << true << QString();
        QTest::newRow("profile_tab_google_no_child") << 3 << "Sam" << false << QString();
        QTest::newRow("profile_tab_end") << 1 << "Sam" << true << "end";
        QTest::newRow("profile_tab_logout_confirmation") << 1 << "Sam" << true << "logout";
        QTest::newRow("profile_tab_share_sheet") << 1 << "Sam" << true << "share";
        QTest::newRow("profile_tab_child_picker") << 1 << "Sam" << true << "picker";
    }

    void profileTab()
    {
        QFETCH(int, providerKey);
        QFETCH(QString, name);
        QFETCH(bool, withChild);
        QFETCH(QString, state);
        // Must come before profileAccount(), which reads the current user's id.
        QVERIFY(signInProfileAccount());
        UserAccount account = profileAccount(providerKey, name);
        if (withChild) {
            ChildAccount mia;
            mia.id = QStringLiteral("C1");
            mia.name = QStringLiteral("Mia");
            mia.genderKey = 1;
            mia.profilePicKey = 5;
            // Copied from Mia, after which each of the four fields set above is replaced.
            ChildAccount leo = mia;
            leo.id = QStringLiteral("C2");
            leo.name = QStringLiteral("Leo");
            leo.genderKey = 0;
            leo.profilePicKey = 4;
            account.children = QList<ChildAccount>{mia, leo};
        }
        UserVM *user = m_app->userVM();
        user->setCurrentUser(account);
        // Without children the selection is emptied, so no id from an earlier row stays behind.
        user->setSelectedChildAccountId(withChild ? QStringLiteral("C1") : QString());

        auto view = load(QStringLiteral("profile_tab"));
        QVERIFY(view);
        auto *tab = view->rootObject()->findChild<ProfileTabModel *>(QStringLiteral("profileTabModel"));
        QVERIFY(tab);
        if (state == QStringLiteral("end")) {
            auto *flickable = view->rootObject()->property("contentFlickable").value<QQuickItem *>();
            QVERIFY(flickable);
            // The furthest scroll position is the content's height less the visible height:
            // content of 1200 in a view of 800 ends at 400.
            flickable->setProperty("contentY", flickable->property("contentHeight").toReal() - flickable->height());
        } else if (state == QStringLiteral("logout")) {
            // Asks for the confirmation and leaves it unanswered, so the account stays signed in
            // for the rows that follow.
            tab->requestLogOut();
        } else if (state == QStringLiteral("share")) {
            tab->activate(ProfileRow::ShareApp);
        } else if (state == QStringLiteral("picker")) {
            tab->setShowChildPicker(true);
        }
        QTest::qWait(state.isEmpty() ? 100 : 450);
        QVERIFY(save(view->grabWindow(), QString::fromUtf8(QTest::currentDataTag())));
        view.reset();
        user->setCurrentUser(std::nullopt);
        user->setSelectedChildAccountId(QString());
    }

    // Each account screen as it opens, with its validation and success popups, while it works,
    // and the unfinished deletion's error after a failed run; the real operations run against
    // the embedded backend.
    void accountScreens_data()
    {
        // One state means different input on different pages: "invalid" is a blank name, an
        // incomplete address, two unequal passwords or a missing password. accountScreens()
        // chooses by page.
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("providerKey");
        QTest::addColumn<QString>("state");
        QTest::newRow("profile_edit_name") << "profile_edit_name" << 1 << QString();
        QTest::newRow("profile_edit_name_empty") << "profile_edit_name" << 1 << "invalid";
        QTest::newRow("profile_edit_name_success") << "profile_edit_name" << 1 << "success";
        QTest::newRow("profile_edit_email") << "profile_edit_email" << 1 << QString();
        QTest::newRow("profile_edit_email_loading") << "profile_edit_email" << 1 << "loading";
        QTest::newRow("profile_edit_email_invalid") << "profile_edit_email" << 1 << "invalid";
        QTest::newRow("profile_edit_email_wrong_password") << "profile_edit_email" << 1 << "refused";
        QTest::newRow("profile_edit_email_success") << "profile_edit_email" << 1 << "success";
        QTest::newRow("profile_edit_password") << "profile_edit_password" << 1 << QString();
        QTest::newRow("profile_edit_password_mismatch") << "profile_edit_password" << 1 << "invalid";
        QTest::newRow("profile_edit_password_success") << "profile_edit_password" << 1 << "success";
        QTest::newRow("profile_delete_account") << "profile_delete_account" << 1 << QString();
        QTest::newRow("profile_delete_account_apple") << "profile_delete_account" << 2 << QString();
        QTest::newRow("profile_delete_account_confirmation") << "profile_delete_account" << 1 << "confirm";
        QTest::newRow("profile_delete_account_no_password") << "profile_delete_account" << 1 << "invalid";
        QTest::newRow("profile_delete_account_unfinished") << "profile_delete_account_unfinished" << 1 << QString();
        QTest::newRow("profile_delete_account_unfinished_failed") << "profile_delete_account_unfinished" << 1 << "failed";
    }

    void accountScreens()
    {
        QFETCH(QString, page);
        QFETCH(int, providerKey);
        QFETCH(QString, state);
        QVERIFY(signInProfileAccount());
        ScriptedPathMonitor::install();
        UserVM *user = m_app->userVM();
        const UserAccount account = profileAccount(providerKey, QStringLiteral("Sam"));
        // Set before the page loads, so its fields and rows start from this account.
        user->setCurrentUser(account);
        auto view = load(page);
        QVERIFY2(view, qPrintable(page + QStringLiteral(" did not load")));
        // The page makes its own ProfileVM and hands it out as a property of the root. The pointer
        // dies with the view.
        auto *vm = view->rootObject()->property("profileVM").value<ProfileVM *>();
        QVERIFY(vm);
        if (ScriptedPathMonitor *monitor = ScriptedPathMonitor::latest())
            monitor->deliver(PathMonitor::Status::satisfied);
        QTRY_VERIFY(vm->networkMonitor()->isConnected());

        // When none of the three is true, the page is one of the two about deleting the account.
        const bool name = page == QStringLiteral("profile_edit_name");
        const bool email = page == QStringLiteral("profile_edit_email");
        const bool password = page == QStringLiteral("profile_edit_password");
        if (state == QStringLiteral("invalid")) {
            if (name) {
                vm->setName(QStringLiteral("   "));
                vm->updateName();
            } else if (email) {
                vm->setCurrentPassword(profilePassword);
                // The address has no ending after "example", so it is turned down as an address
                // even though the password is right.
                vm->setEmail(QStringLiteral("sam.parent@example"));
                vm->changeEmail();
            } else if (password) {
                vm->setCurrentPassword(profilePassword);
                vm->setPassword(QStringLiteral("moonlight7"));
                // Differs from the new password in the last character only, 8 against 7.
                vm->setConfirmPassword(QStringLiteral("moonlight8"));
                vm->changePassword();
            } else {
                // No current password has been typed in this row, which is what the check
                // complains about for an e-mail account.
                vm->validateDeleteAccount(account);
            }
            QTRY_VERIFY(vm->alert()->isShown());
        } else if (state == QStringLiteral("refused")) {
            // The address is valid here, so the alert comes from the wrong password.
            vm->setCurrentPassword(QStringLiteral("wrongpass"));
            vm->setEmail(QStringLiteral("sam.new@example.com"));
            vm->changeEmail();
            QTRY_VERIFY(vm->alert()->isShown());
        } else if (state == QStringLiteral("success")) {
            if (name) {
                vm->setName(QStringLiteral("Samantha"));
                vm->updateName();
            } else if (email) {
                vm->setCurrentPassword(profilePassword);
                vm->setEmail(QStringLiteral("sam.new@example.com"));
                vm->changeEmail();
            } else {
                // The same password again, so the account keeps it.
                vm->setCurrentPassword(profilePassword);
                vm->setPassword(profilePassword);
                vm->setConfirmPassword(profilePassword);
                vm->changePassword();
            }
            QTRY_VERIFY_WITH_TIMEOUT(vm->alert()->isShown(), 5000);
            // An error would open an alert as well. Without this check its picture could be saved
            // under the name of the success.
            QCOMPARE(vm->alert()->type(), PopupAlertType::happy);
        } else if (state == QStringLiteral("loading")) {
            vm->setCurrentPassword(profilePassword);
            // The indicator is switched on by hand and no operation runs, so the state stays still
            // for as long as the grab needs.
            vm->setLoading(LoadingIndicatorOption::start);
        } else if (state == QStringLiteral("confirm")) {
            vm->setCurrentPassword(profilePassword);
            QObject *screen = view->rootObject()->findChild<QObject *>(QStringLiteral("accountScreen"));
            QVERIFY(screen);
            // Opens the confirmation through the screen's own property. The deletion is not
            // started in this row.
            screen->setProperty("showAccountDeleteConfirmation", true);
        } else if (state == QStringLiteral("failed")) {
            // A run that stops at the file store, which cannot be read: the account stays.
            auto *storage = qobject_cast<cloud::embedded::EmbeddedStorage *>(FirebaseManager::shared()->storage());
            QVERIFY(storage);
            // From here on the store answers with this error instead of doing its work, until an
            // empty function is set again.
            storage->setFaultInjector([](const QString &) {
                return std::optional<cloud::Error>(cloud::Error{QString::fromLatin1(cloud::StorageErrorCode::domain),
                                                                cloud::StorageErrorCode::Unknown,
                                                                QStringLiteral("The file store could not be read.")});
            });
            vm->setCurrentPassword(profilePassword);
            QObject *screen = view->rootObject()->findChild<QObject *>(QStringLiteral("accountScreen"));
            QVERIFY(screen);
            // confirmDeletion is called by name as the screen's own method, as if the question had
            // been answered with yes. The call returns false when the screen has no such method.
            QVERIFY(QMetaObject::invokeMethod(screen, "confirmDeletion"));
            QTRY_VERIFY_WITH_TIMEOUT(vm->alert()->isShown(), 10000);
            // Taken out as soon as the alert is up, because the store is shared: libraryScreens
            // later loads the sample library through it.
            storage->setFaultInjector({});
            QCOMPARE(vm->alert()->title(), QStringLiteral("Error"));
            // The injected text must come back word for word, which shows that the run stopped at
            // the file store and nowhere earlier.
            QCOMPARE(vm->alert()->message(), QStringLiteral("The file store could not be read."));
        }
        // The loading state opens no popup, so it needs no more time than a plain page.
        QTest::qWait(state.isEmpty() || state == QStringLiteral("loading") ? 100 : 450);
        QVERIFY(save(view->grabWindow(), QString::fromUtf8(QTest::currentDataTag())));
        view.reset();
        // Only the failed run leaves something behind outside the view: a listener, a stored
        // account id and a kept failure. The listener is stopped before the user is cleared, so
        // that it cannot set the account again afterwards.
        if (state == QStringLiteral("failed")) {
            // The run left the deletion unfinished and the account model listening again.
            user->stopAccountListener();
            UserDefaults::shared()->setDeletingAccountId(QString());
            (void)AccountDeletion::takeLastFailure();
        }
        user->setCurrentUser(std::nullopt);
        ScriptedPathMonitor::uninstall();
    }

    // The reading screen in its action-bar states (Save/Remove, Read Aloud and Share; the
    // countdown while narration is generated; the narration offer), with the largest text,
    // and the narration presenter without an address.
    void readingScreen_data()
    {
        // The rows load the same page, so the state alone decides the story, the text size and the
        // action bar.
        QTest::addColumn<QString>("state");
        QTest::newRow("reading_actions") << "actions";
        QTest::newRow("reading_generating") << "generating";
        QTest::newRow("reading_offer") << "offer";
        QTest::newRow("reading_large_text") << "largeText";
        // Stories in the scripts that need the most of the text engine.
        QTest::newRow("reading_hindi") << "hindi";
        QTest::newRow("reading_arabic") << "arabic";
        QTest::newRow("reading_chinese") << "chinese";
    }

    void readingScreen()
    {
        QFETCH(QString, state);
        const QString folder = cloud::embedded::storageFolder(m_dir.path()) + QStringLiteral("/gallery");
        QVERIFY(QDir().mkpath(folder));
        const QString cover = folder + QStringLiteral("/reading-cover.png");
        // QFile::copy() refuses to overwrite, so the first row makes the copy and the later rows
        // use it.
        if (!QFile::exists(cover))
            QVERIFY(QFile::copy(QStringLiteral(":/Lumotales/Resources/SampleLibrary/story-moon-boat.png"), cover));
        ScriptedPathMonitor::install();
        ScriptedStreamingPlayer::install();
        // A story backend that takes the narration request and never answers.
        QTcpServer silentBackend;
        // No port is given, so the system picks a free one, and the next line reads it back. The
        // server is a local of this function and outlives the view, which is reset further down.
        QVERIFY(silentBackend.listen(QHostAddress::LocalHost));
        AppConfig::set(AppConfig::storyBackendBaseUrl, QStringLiteral("http://127.0.0.1:%1").arg(silentBackend.serverPort()));
        UserAccount account;
        account.id = QStringLiteral("gallery-account");
        ChildAccount mia;
        mia.id = QStringLiteral("C1");
        mia.name = QStringLiteral("Mia");
        account.children = QList<ChildAccount>{mia};
        UserVM *user = m_app->userVM();
        user->setCurrentUser(account);
        user->setSelectedChildAccountId(QStringLiteral("C1"));
        // Written before the page loads. Each row sets the size, so the large one cannot carry
        // over to the next row.
        UserDefaults::shared()->setStoryTextSize(state == QStringLiteral("largeText") ? 22 : 17);

        Story story;
        story.id = QStringLiteral("moon-boat");
        story.name = QStringLiteral("The Moon Boat");
        story.imageURL = QUrl::fromLocalFile(cover).toString();
        story.storyText = QStringLiteral(
            "When the last light slipped behind the hills, a little silver boat drifted down from the sky and "
            "bobbed at the end of Nora's garden.\n\n\"Climb aboard,\" whispered the moon. \"We have stars to "
            "visit.\"\n\nNora wrapped her blanket around her shoulders and stepped in. The boat rose softly, past "
            "the chimney, past the sleeping birds, past the clouds that smelled of rain and lavender.\n\nThey "
            "rowed along the Milky Way, where the stars hummed lullabies and waved their tiny pointed hands.");
        // The language rows replace only the name and the text. The cover and the missing
        // narration stay the same.
        if (state == QStringLiteral("hindi")) {
            story.name = QStringLiteral("चाँद की नाव");
            story.storyText = QStringLiteral(
                "जब आख़िरी रोशनी पहाड़ियों के पीछे छिप गई, तो आसमान से एक छोटी-सी चाँदी की नाव उतरी और नोरा के बगीचे "
                "के किनारे आकर ठहर गई।\n\n“आ जाओ,” चाँद ने धीरे से कहा। “हमें तारों से मिलने चलना है।”\n\nनोरा ने "
                "अपना कंबल कंधों पर लपेटा और नाव में बैठ गई। नाव धीरे-धीरे ऊपर उठी, चिमनी के पार, सोते हुए पंछियों के "
                "पार, उन बादलों के पार जिनमें बारिश और लैवेंडर की ख़ुशबू थी।");
        } else if (state == QStringLiteral("arabic")) {
            story.name = QStringLiteral("قارب القمر");
            story.storyText = QStringLiteral(
                "عندما اختفى آخر ضوء خلف التلال، نزل قارب فضي صغير من السماء وتوقف عند طرف حديقة نورا.\n\n«اصعدي»، "
                "همس القمر. «لدينا نجوم نزورها.»\n\nلفّت نورا بطانيتها حول كتفيها وصعدت إلى القارب. ارتفع القارب "
                "بهدوء، فوق المدخنة، وفوق الطيور النائمة، وفوق الغيوم التي تفوح منها رائحة المطر والخزامى.");
        } else if (state == QStringLiteral("chinese")) {
            story.name = QStringLiteral("月亮船");
            story.storyText = QStringLiteral(
                "当最后一缕光消失在山丘后面时，一只小小的银色船从天上飘下来，停在诺拉家花园的尽头。\n\n“上来吧，”月亮"
                "轻声说，“我们要去拜访星星。”\n\n诺拉把毯子裹在肩上，走进了船里。小船轻轻地升起，越过烟囱，越过熟睡的"
                "小鸟，越过闻起来有雨水和薰衣草味道的云朵。");
        }
        // Decides two things below: whether the story has an audio address and where it is said to
        // come from. The other rows have no narration, as the offer and the countdown are for a
        // story that still lacks one.
        const bool hasNarration = state == QStringLiteral("actions") || state == QStringLiteral("largeText");
        if (hasNarration)
            story.audioURL = QStringLiteral("https://stories.example/moon-boat.mp3");

        // Made before the page loads, because text is shaped while the page is laid out and drawn,
        // and a complaint made earlier would be missed.
        const FontComplaints complaints;
        auto view = load(QStringLiteral("reading_story"));
        QVERIFY(view);
        auto *screen = view->rootObject()->property("view").value<QQuickItem *>();
        QVERIFY(screen);
        auto *detail = screen->findChild<StoryDetailState *>(QStringLiteral("detail"));
        QVERIFY(detail);
        // This page can make more than one monitor, so each is told about the connection and not
        // just the latest. An entry can be null and is then skipped.
        for (ScriptedPathMonitor *monitor : ScriptedPathMonitor::created())
            if (monitor)
                monitor->deliver(PathMonitor::Status::satisfied);
        detail->setStory(story, hasNarration ? StoryCameFrom::home : StoryCameFrom::myStories);
        if (state == QStringLiteral("generating")) {
            detail->generateAudio();
            // Waits for one exact value, so the picture shows the same number in each run and
            // proves that the countdown is moving.
            QTRY_COMPARE_WITH_TIMEOUT(detail->countdown(), 58, 3000);
        }
        QTest::qWait(300);
        QVERIFY(save(view->grabWindow(), QString::fromUtf8(QTest::currentDataTag())));
        // Checked after the picture is saved, so that there is something to look at when a face
        // could not shape the text.
        QVERIFY2(FontComplaints::all().isEmpty(), qPrintable(FontComplaints::all()));
        // The page goes first, while the backend address and the scripted players it uses are
        // still in place. The settings it read are put back after that.
        view.reset();
        AppConfig::reset();
        UserDefaults::shared()->setStoryTextSize(17);
        user->setCurrentUser(std::nullopt);
        user->setSelectedChildAccountId(QString());
        ScriptedStreamingPlayer::uninstall();
        ScriptedPathMonitor::uninstall();
    }

    void readingPresenterWithoutAddress()
    {
        auto view = load(QStringLiteral("reading_presenter_no_address"));
        QVERIFY(view);
        QTest::qWait(100);
        QVERIFY(save(view->grabWindow(), QStringLiteral("reading_presenter_no_address")));
    }

    // The Create Story screens for a parent with Mia selected and Spanish stored: the tab
    // plain, personalised, with a prompt and with the generator's popup, the language picker,
    // the loading screen at the cover step and the daily-limit screen.
    void createStoryScreens_data()
    {
        // Each row has its own size, because the picker with the full list needs a much taller
        // window than a phone's.
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("personalised");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("alert");
        QTest::addColumn<QSize>("size");
        const QSize phone(390, 844);
        QTest::newRow("create_story_tab_plain") << "create_story_tab" << false << QString() << false << phone;
        QTest::newRow("create_story_tab_personalised") << "create_story_tab" << true << QString() << false << phone;
        QTest::newRow("create_story_tab_prompt") << "create_story_tab" << true << "loves to built robots." << false << phone;
        QTest::newRow("create_story_tab_alert") << "create_story_tab" << true << "loves to built robots." << true << phone;
        QTest::newRow("create_story_language_picker") << "create_story_language_picker" << true << QString() << false << phone;
        // All 16 languages at once, in their own scripts.
        QTest::newRow("create_story_language_picker_all")
            << "create_story_language_picker" << true << QString() << false << QSize(390, 1560);
        QTest::newRow("create_story_loading") << "create_story_loading" << true << QString() << false << phone;
        QTest::newRow("create_story_limit") << "create_story_limit" << true << QString() << false << phone;
    }

    void createStoryScreens()
    {
        QFETCH(QString, page);
        QFETCH(bool, personalised);
        QFETCH(QString, prompt);
        QFETCH(bool, alert);
        QFETCH(QSize, size);
        ChildAccount mia;
        mia.id = QStringLiteral("C1");
        mia.name = QStringLiteral("Mia");
        mia.genderKey = 1;
        mia.profilePicKey = 1;
        UserAccount account;
        account.id = QStringLiteral("gallery-account");
        account.name = QStringLiteral("Sam");
        // A stored language, so that the tab and the picker open with a choice already made.
        account.storyLanguageCode = QStringLiteral("es");
        account.children = QList<ChildAccount>{mia};
        UserVM *user = m_app->userVM();
        user->setCurrentUser(account);
        user->setSelectedChildAccountId(QStringLiteral("C1"));
        // The generator belongs to the app and not to the page, so its settings can be made before
        // the page loads and have to be undone after it.
        StoryGeneratorVM *generator = m_app->storyGeneratorVM();
        generator->setIsStoryPersonalizedToChild(personalised);
        generator->setStoryPrompt(prompt);

        const FontComplaints complaints;
        auto view = load(page, [&](QQuickItem *root) { root->setSize(size); });
        QVERIFY2(view, qPrintable(page + QStringLiteral(" did not load")));
        // Raised by hand after loading: no story is requested, and the popup looks the same in
        // each run.
        if (alert)
            generator->alert()->raise(PopupAlertType::sad, QStringLiteral("Something went wrong"),
                                      QStringLiteral("Failed to generate the story. Please try again later."));
        QTest::qWait(450);
        QVERIFY(save(view->grabWindow(), QString::fromUtf8(QTest::currentDataTag())));
        QVERIFY2(FontComplaints::all().isEmpty(), qPrintable(FontComplaints::all()));
        view.reset();
        // The generator outlives the view, so an open popup or a prompt would show up on the next
        // page that uses it. The personalised setting is not touched here, as each row sets it.
        generator->alert()->dismiss();
        generator->setStoryPrompt(QString());
        user->setCurrentUser(std::nullopt);
        user->setSelectedChildAccountId(QString());
    }

    void confettiBurst()
    {
        auto view = load(QStringLiteral("confetti"));
        QVERIFY(view);
        QQuickItem *cannon = view->rootObject()->findChild<QQuickItem *>(QStringLiteral("cannon"));
        QVERIFY(cannon);
        // The cannon fires when the trigger's value changes, so this comes after loading, with the
        // window already visible.
        view->rootObject()->setProperty("trigger", 1);
        QObject *scheduler = cannon->findChild<QObject *>(QStringLiteral("scheduler"));
        // Waiting for the count first makes the delay below start at the burst and not at the
        // loading of the page.
        QTRY_COMPARE(scheduler->property("burstsFired").toInt(), 1);
        QTest::qWait(300); // mid-flight: the pieces are spread out and still bright
        QVERIFY(save(view->grabWindow(), QStringLiteral("confetti_burst")));
    }

    void musicToggle()
    {
        // Starts from a known setting, so that a single click has to turn the music off.
        UserDefaults::shared()->setIsBackgroundMusicEnabled(true);
        auto view = load(QStringLiteral("music_toggle"));
        QVERIFY(view);
        const QImage on = view->grabWindow();
        auto *button = view->rootObject()->findChild<QQuickItem *>(QStringLiteral("musicButton"));
        QVERIFY(button);
        // The click needs a point in the window, so the button's centre is mapped to the scene: a
        // 44 by 44 button at (10, 20) is clicked at (32, 42).
        QTest::mouseClick(view.get(), Qt::LeftButton, {},
                          button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        // Checks the stored setting, so the second picture is known to follow a real change and
        // not just a press.
        QVERIFY(!UserDefaults::shared()->isBackgroundMusicEnabled());
        QTest::qWait(50);
        const QImage off = view->grabWindow();
        // Sizes here are in device pixels. At a ratio of 2, two grabs 200 pixels wide need an
        // image of 400, and the second is drawn at 200 / 2 = 100, because the painter counts in
        // logical units once the ratio is set.
        QImage both(on.width() + off.width(), std::max(on.height(), off.height()), QImage::Format_ARGB32);
        both.setDevicePixelRatio(on.devicePixelRatio());
        // A new QImage holds arbitrary memory, and an area that neither grab covers would show it.
        both.fill(Qt::black);
        QPainter p(&both);
        p.drawImage(0, 0, on);
        p.drawImage(QPointF(on.width() / on.devicePixelRatio(), 0), off);
        // The painter has to let go of the image before it is saved.
        p.end();
        QVERIFY(save(both, QStringLiteral("music_toggle")));
    }

    // The screen start-up shows in place of the app for a data folder it cannot use.
    void startupProblems_data()
    {
        using Kind = cloud::embedded::StoreProblem::Kind;
        // The paths are only shown on the page. Nothing is opened or created there, so they need
        // not exist on the machine that runs the test.
        const QString home = QStringLiteral("/home/mia/.local/share/Lumotales/Lumotales");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QSize>("size");
        QTest::newRow("startup_not_a_database") << int(Kind::notADatabase) << home + "/cloud/accounts.sqlite" << QString()
                                                << QSize(390, 844);
        QTest::newRow("startup_damaged") << int(Kind::damaged) << home + "/cloud/documents.sqlite"
                                         << "database disk image is malformed" << QSize(390, 844);
        QTest::newRow("startup_folder_is_a_file") << int(Kind::isAFile) << home << QString() << QSize(390, 844);
        QTest::newRow("startup_not_writable") << int(Kind::notAccessible) << home << "Permission denied"
                                              << QSize(390, 844);
        QTest::newRow("startup_newer_version") << int(Kind::newerVersion) << home + "/cloud/documents.sqlite"
                                               << QString() << QSize(390, 844);
        QTest::newRow("startup_settings_unreadable") << int(Kind::settingsNotReadable) << home + "/settings.ini"
                                                     << "Permission denied" << QSize(390, 844);
        QTest::newRow("startup_settings_unreadable_small_window")
            << int(Kind::settingsNotReadable) << QStringLiteral("/tmp/lumo/settings.ini") << "Permission denied"
            << QSize(320, 560);
        QTest::newRow("startup_damaged_small_window")
            << int(Kind::damaged)
            << "/media/mia/backup-drive/very-long-folder-name-of-an-old-backup-2023/Lumotales/cloud/documents.sqlite"
            << "database disk image is malformed" << QSize(320, 560);
    }

    void startupProblems()
    {
        QFETCH(int, kind);
        QFETCH(QString, path);
        QFETCH(QString, detail);
        QFETCH(QSize, size);
        cloud::embedded::StoreProblem problem;
        problem.kind = cloud::embedded::StoreProblem::Kind(kind);
        problem.path = path;
        problem.detail = detail;
        // Version 3 against a known version of 1 describes a store that is newer than the app. The
        // pair is set in each row, whatever the kind.
        problem.version = 3;
        problem.knownVersion = 1;
        // Set before the page loads, as the page takes its texts from the app's start-up check.
        m_app->startupCheck()->setProblem(problem);
        auto view = load(QStringLiteral("startup_error"), [&](QQuickItem *root) {
            root->setSize(size);
        });
        QVERIFY(view);
        QTest::qWait(100);
        QVERIFY(save(view->grabWindow(), QString::fromUtf8(QTest::currentDataTag())));
        // The check is shared with the other slots and must not go on reporting a problem after
        // this row.
        m_app->startupCheck()->setProblem(std::nullopt);
    }

    // The narration player while it loads, plays, is paused and after it failed.
    void audioPlayer()
    {
        const QString folder = cloud::embedded::storageFolder(m_dir.path()) + QStringLiteral("/gallery");
        QVERIFY(QDir().mkpath(folder));
        const QString cover = folder + QStringLiteral("/cover.png");
        // A leftover file would make the copy below fail, as QFile::copy() does not overwrite.
        QFile::remove(cover);
        QVERIFY(QFile::copy(QStringLiteral(":/Lumotales/Resources/SampleLibrary/story-sleepy-bear.png"), cover));
        ScriptedStreamingPlayer::install();
        auto view = load(QStringLiteral("audio_player"), [&](QQuickItem *root) {
            root->setProperty("coverURL", QUrl::fromLocalFile(cover));
            // No narration file is created here. The scripted player stands in for the real one
            // and does not need the file.
            root->setProperty("narrationURL", QUrl::fromLocalFile(folder + QStringLiteral("/narration.mp3")));
            // Called after both addresses are set, since presenting starts the player with them.
            QMetaObject::invokeMethod(root, "present");
        });
        QVERIFY(view);
        auto *player = view->rootObject()->property("player").value<AudioPlayerVM *>();
        QVERIFY(player);
        // The scripted player reports nothing by itself, so loading lasts until reportReady() and
        // can be photographed at leisure.
        QCOMPARE(player->stateValue(), AudioPlayerState::loading);
        QTest::qWait(300);
        QVERIFY(save(view->grabWindow(), QStringLiteral("audio_player_loading")));

        ScriptedStreamingPlayer *item = ScriptedStreamingPlayer::latest();
        QVERIFY(item);
        // The length comes before the ready report, so the total is known when playback starts.
        // Position 95 of 312 then puts the progress at about 30 percent.
        item->setDuration(312);
        item->reportReady();
        QTRY_COMPARE(player->stateValue(), AudioPlayerState::playing);
        item->reportTime(95);
        QTRY_COMPARE(player->currentTime(), 95.0);
        QTest::qWait(100);
        QVERIFY(save(view->grabWindow(), QStringLiteral("audio_player_playing")));

        // Paused through the view model, as the page's button would do it, and not through the
        // scripted player.
        player->pause();
        QTest::qWait(100);
        QVERIFY(save(view->grabWindow(), QStringLiteral("audio_player_paused")));

        // The failure arrives while the player is paused, and the state has to change to failed
        // all the same.
        item->reportFailed(QStringLiteral("The server did not answer."));
        QTRY_COMPARE(player->stateValue(), AudioPlayerState::failed);
        QTest::qWait(100);
        QVERIFY(save(view->grabWindow(), QStringLiteral("audio_player_failed")));
        view.reset();
        ScriptedStreamingPlayer::uninstall();
        // A static flag, so it outlives this player. Left on, it would tell the slots that follow
        // that a narration is still playing.
        AudioPlayerVM::setIsStoryAudioPlaying(false);
    }

    // The six onboarding pages once the welcome page's entrance is over, on a phone; the
    // welcome page and the page with the longest texts also on the smallest and a wide window.
    void onboardingPages_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QSize>("size");
        const QSize phone(390, 844), small(320, 560), wide(1280, 800);
        // Gives the tags onboarding_page0 to onboarding_page5. With the four extra sizes below,
        // that makes ten rows.
        for (int page = 0; page <= 5; ++page)
            QTest::addRow("onboarding_page%d", page) << page << phone;
        QTest::newRow("onboarding_page0_small") << 0 << small;
        QTest::newRow("onboarding_page4_small") << 4 << small;
        QTest::newRow("onboarding_page0_wide") << 0 << wide;
        QTest::newRow("onboarding_page4_wide") << 4 << wide;
    }

    void onboardingPages()
    {
        QFETCH(int, page);
        QFETCH(QSize, size);
        // Size and page number are set before the window shows, so no change from another page is
        // caught in the picture.
        auto view = load(QStringLiteral("onboarding_page"), [&](QQuickItem *root) {
            root->setSize(size);
            root->setProperty("page", page);
        });
        QVERIFY(view);
        // The welcome page gets 2.3 seconds for its entrance, the other pages a tenth of a second.
        QTest::qWait(page == 0 ? 2300 : 100);
        QVERIFY(save(view->grabWindow(), QString::fromUtf8(QTest::currentDataTag())));
    }

    // The library tabs and a category's story list while the first answer loads, empty, and
    // full with the sample library.
    void libraryScreens()
    {
        ContentVM *content = m_app->contentVM();
        UserVM *user = m_app->userVM();
        UserAccount account;
        account.id = QStringLiteral("gallery-reader");
        ChildAccount mia;
        mia.id = QStringLiteral("C1");
        mia.name = QStringLiteral("Mia");
        mia.genderKey = 1;
        mia.profilePicKey = 1;
        account.children = QList<ChildAccount>{mia};
        user->setCurrentUser(account);
        user->setSelectedChildAccountId(QStringLiteral("C1"));
        // Starts the three listeners. They stay on after the picture that started them, which is
        // how the stories written further down reach the models without another call.
        auto listen = [&] {
            content->listenCategories();
            content->listenMyStories(*account.id);
            content->listenPublicStories();
        };
        // True once none of the three lists is waiting for its first answer.
        auto answered = [&] {
            return !content->isLoadingCategories() && !content->isLoadingStories() && !content->isLoadingMyStories();
        };
        // Takes one picture with a view of its own. The properties and the optional size are set
        // before the window shows, and an invalid size, the default, keeps the page's own.
        auto shoot = [&](const QString &page, const QString &name, const QVariantMap &properties = {},
                         bool whileLoading = false, QSize size = {}) {
            auto view = load(page, [&](QQuickItem *root) {
                for (auto it = properties.cbegin(); it != properties.cend(); ++it)
                    root->setProperty(it.key().toUtf8(), it.value());
                if (size.isValid())
                    root->setSize(size);
            });
            QVERIFY2(view, qPrintable(page + QStringLiteral(" did not load")));
            if (whileLoading) {
                // Grabbed before the listeners can answer.
                listen();
                QVERIFY(content->isLoadingCategories() && content->isLoadingMyStories());
            } else {
                // An earlier call has already started the listeners, so this only waits for their
                // answers.
                QTRY_VERIFY(answered());
                QTest::qWait(400); // covers decode off the main thread
            }
            QVERIFY(save(view->grabWindow(), name));
        };
        // Nothing stored yet: loading, then empty.
        shoot(QStringLiteral("library_tab"), QStringLiteral("library_tab_loading"), {}, true);
        shoot(QStringLiteral("my_stories_tab"), QStringLiteral("my_stories_tab_loading"), {}, true);
        // The loading picture before this one restarted the listeners, so their answers must be in
        // before a page can count as empty.
        QTRY_VERIFY(answered());
        shoot(QStringLiteral("library_tab"), QStringLiteral("library_tab_empty"));
        shoot(QStringLiteral("my_stories_tab"), QStringLiteral("my_stories_tab_empty"));
        shoot(QStringLiteral("category_detail"), QStringLiteral("category_detail_empty"),
              {{QStringLiteral("categoryId"), QStringLiteral("bedtime-songs")}});

        // The sample library, and some of its stories saved for Mia.
        std::optional<std::optional<cloud::Error>> loaded;
        SampleLibrary::load(FirebaseManager::sampleLibraryFolder(), FirebaseManager::shared()->firestore(),
                            FirebaseManager::shared()->storage(),
                            [&](const std::optional<cloud::Error> &error) { loaded = error; });
        // The outer optional says whether the loader has answered, the inner one whether it
        // failed. A success therefore gives a filled outer value with an empty inner one, which
        // the next check asks for.
        QTRY_VERIFY_WITH_TIMEOUT(loaded.has_value(), 20000);
        QVERIFY(!loaded->has_value());
        // The stories arrive through the listener that is still on. The loop below relies on there
        // being twelve.
        QTRY_COMPARE(content->publicStories().size(), 12);
        StoryGroup saved = StoryGroup::create(QList<Story>());
        saved.id = account.id;
        const QList<Story> library = content->publicStories();
        // Takes every second story, at 0, 2, 4, 6, 8 and 10, so the last index stays within the
        // twelve.
        for (int i = 0; i < 6; ++i) {
            Story story = library.at(i * 2);
            // The original id has to be kept here before the next line replaces it with the saved
            // copy's own.
            story.parentStoryId = story.id;
            story.id = QStringLiteral("saved-%1").arg(i);
            story.childId = mia.id;
            // 86,400,000 milliseconds are one day, so each copy is a day younger than the one
            // before: the last, with i = 5, is at 1700432000000.
            story.createdDate = cloud::Timestamp(1700000000000 + i * 86400000LL);
            saved.stories->append(story);
        }
        // Has an id and a child but no name, text, cover or date, to show how the lists draw such
        // a story.
        Story untitled;
        untitled.id = QStringLiteral("saved-untitled");
        untitled.childId = mia.id;
        saved.stories->append(untitled);
        bool written = false;
        FirebaseManager::shared()->firestore()->document(QStringLiteral("myStories/") + *account.id)
            .setData(codec::encode(saved), [&](const std::optional<cloud::Error> &) { written = true; });
        QTRY_VERIFY(written);
        // Six copies and the untitled story. Waiting for seven also proves that the write has
        // arrived.
        QTRY_COMPARE(content->myStories().size(), 7);
        shoot(QStringLiteral("library_tab"), QStringLiteral("library_tab_full"));
        shoot(QStringLiteral("my_stories_tab"), QStringLiteral("my_stories_tab_full"));
        shoot(QStringLiteral("category_detail"), QStringLiteral("category_detail"),
              {{QStringLiteral("categoryId"), QStringLiteral("moon-and-stars")}});
        // Where the moon and the stars go on the smallest window and on a wide one.
        const QSize smallest(320, 560), wide(1280, 800);
        shoot(QStringLiteral("library_tab"), QStringLiteral("library_tab_small"), {}, false, smallest);
        shoot(QStringLiteral("library_tab"), QStringLiteral("library_tab_wide"), {}, false, wide);
        shoot(QStringLiteral("my_stories_tab"), QStringLiteral("my_stories_tab_wide"), {}, false, wide);
        shoot(QStringLiteral("category_detail"), QStringLiteral("category_detail_small"),
              {{QStringLiteral("categoryId"), QStringLiteral("animals")}}, false, smallest);
        shoot(QStringLiteral("category_detail"), QStringLiteral("category_detail_wide"),
              {{QStringLiteral("categoryId"), QStringLiteral("animals")}}, false, wide);

        // Drops the list from the view model only. The stored document stays in the backend.
        content->forgetMyStories();
        user->setCurrentUser(std::nullopt);
        user->setSelectedChildAccountId(QString());
    }

    // The page of the maker's other apps when it could not be loaded (offline), while it is
    // tried again, and while it loads.
    void otherAppsPage()
    {
        // Finds the object that tracks the page's loading. The pointer belongs to the view that is
        // passed in and dies with it.
        auto pageLoad = [](QQuickView *view) {
            return view->rootObject()->findChild<QObject *>(QStringLiteral("pageLoad"));
        };
        // (Other pages forget the configuration: set it again before the address is first made.)
        AppConfig::set(AppConfig::showcaseHost, QStringLiteral("127.0.0.1:%1").arg(m_showcasePort));
        // Makes sure that the address carries the test's port before a page is loaded from it.
        QCOMPARE(Validators::recommendedAppsURL().port(), int(m_showcasePort));
        auto failed = load(QStringLiteral("recommended_apps"));
        QVERIFY(failed);
        QObject *state = pageLoad(failed.get());
        // The engine starts slowly on a busy machine.
        QTRY_COMPARE_WITH_TIMEOUT(state->property("state").value<WebPageLoad::State>(), WebPageLoad::State::Failed, 120000);
        QTest::qWait(100);
        QVERIFY(save(failed->grabWindow(), QStringLiteral("recommended_apps_failed")));

        // The showcase takes connections now, and never answers.
        QTcpServer showcase;
        // Listens on the very port that refused the first attempt, so the retry reaches this
        // server without a change of address.
        QVERIFY(showcase.listen(QHostAddress::LocalHost, m_showcasePort));
        auto *retry = failed->rootObject()->findChild<QQuickItem *>(QStringLiteral("retryButton"));
        QVERIFY(retry);
        // Clicks the middle of the button, mapped from its own coordinates to the window's.
        QTest::mouseClick(failed.get(), Qt::LeftButton, {},
                          retry->mapToScene(QPointF(retry->width() / 2, retry->height() / 2)).toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(state->property("retrying").toBool(), 120000);
        QTest::qWait(200);
        QVERIFY(save(failed->grabWindow(), QStringLiteral("recommended_apps_retrying")));
        // Closed before the next view opens, so the pages do not both load at the same time.
        failed.reset();

        // A fresh page against the silent server stays in its first load, without the failed
        // attempt before it.
        auto loading = load(QStringLiteral("recommended_apps"));
        QVERIFY(loading);
        QTRY_VERIFY_WITH_TIMEOUT(loading->rootObject()->findChild<QObject *>(QStringLiteral("web"))->property("loading").toBool(), 120000);
        QTest::qWait(200);
        QVERIFY(save(loading->grabWindow(), QStringLiteral("recommended_apps_loading")));
    }

    // The what's-new page on a phone, a small window and a wide one; the tab bar with each
    // tab selected; the home screen on each tab, over the sample library that the library's
    // pages stored, for the same reader.
    void shellScreens_data()
    {
        // The last column is the tab to select. It is -1 for the pages that have no selection to
        // make, and the enum travels as an int to allow that.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("tab");
        QTest::newRow("shell_whats_new") << "shell_whats_new" << QSize(390, 844) << -1;
        QTest::newRow("shell_whats_new_small") << "shell_whats_new" << QSize(320, 560) << -1;
        QTest::newRow("shell_whats_new_wide") << "shell_whats_new" << QSize(1024, 768) << -1;
        QTest::newRow("shell_tab_bar") << "shell_tab_bar" << QSize(390, 720) << -1;
        QTest::newRow("shell_tab_bar_narrow") << "shell_tab_bar" << QSize(320, 720) << -1;
        QTest::newRow("shell_home_story_library") << "shell_home" << QSize(390, 844) << int(TabBarTab::storyLibrary);
        QTest::newRow("shell_home_create_story") << "shell_home" << QSize(390, 844) << int(TabBarTab::createStory);
        QTest::newRow("shell_home_my_stories") << "shell_home" << QSize(390, 844) << int(TabBarTab::myStories);
        QTest::newRow("shell_home_profile") << "shell_home" << QSize(390, 844) << int(TabBarTab::profile);
    }

    void shellScreens()
    {
        QFETCH(QString, page);
        QFETCH(QSize, size);
        QFETCH(int, tab);
        ScriptedPathMonitor::install();
        UserVM *user = m_app->userVM();
        // Both settings are read before they are changed and written back at the end, so the slot
        // leaves them as it found them.
        const bool showsWhatsNew = UserDefaults::shared()->showWhatsNewScreenV2o0();
        const bool music = UserDefaults::shared()->isBackgroundMusicEnabled();
        // Keeps the what's-new page from opening over the home screen, while the next line keeps
        // music from starting.
        UserDefaults::shared()->setShowWhatsNewScreenV2o0(false);
        UserDefaults::shared()->setIsBackgroundMusicEnabled(false);
        UserAccount account;
        account.id = QStringLiteral("gallery-reader");
        account.name = QStringLiteral("Sam");
        ChildAccount mia;
        mia.id = QStringLiteral("C1");
        mia.name = QStringLiteral("Mia");
        mia.genderKey = 1;
        mia.profilePicKey = 1;
        account.children = QList<ChildAccount>{mia};
        user->setCurrentUser(account);
        user->setSelectedChildAccountId(QStringLiteral("C1"));
        // Selected before the page loads, so the home screen opens on the tab and does not have to
        // switch to it.
        if (tab >= 0)
            user->setSelectedTab(TabBarTab(tab));

        auto view = load(page, [&](QQuickItem *root) {
            root->setSize(size);
        });
        QVERIFY2(view, qPrintable(page + QStringLiteral(" did not load")));
        // A page that makes no monitor leaves latest() null, and then there is nothing to tell.
        if (ScriptedPathMonitor *monitor = ScriptedPathMonitor::latest())
            monitor->deliver(PathMonitor::Status::satisfied);
        // The home screen shows a whole tab with covers and needs more time than the pages without
        // one.
        QTest::qWait(tab >= 0 ? 600 : 150);
        QVERIFY(save(view->grabWindow(), QString::fromUtf8(QTest::currentDataTag())));
        view.reset();
        // The selected tab is kept in the shared view model, so it goes back to the library before
        // the user is cleared.
        user->setSelectedTab(TabBarTab::storyLibrary);
        user->setCurrentUser(std::nullopt);
        user->setSelectedChildAccountId(QString());
        UserDefaults::shared()->setShowWhatsNewScreenV2o0(showsWhatsNew);
        UserDefaults::shared()->setIsBackgroundMusicEnabled(music);
        ScriptedPathMonitor::uninstall();
    }
};

// Writes the main function and creates the Qt application object that the windows, the fonts and
// the waits need. The moc file is included below it because a class with Q_OBJECT that is defined
// in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TestGallery)
#include "tst_gallery.moc"

// The decisions of the child screens, without a window: the form's opening values, saves
// and deletes with their toasts and dismissals, the picker's selection and the tab, the
// lists and the labels of the selected child.

#include "ChildTestSupport.h"

#include "Children/ChildForm.h"
#include "Children/ChildLabels.h"
#include "Children/ChildListModel.h"
#include "Children/ChildPicker.h"
#include "Children/SelectedChild.h"
#include "Models/RecordVariant.h"
#include "UserVM.h"
#include "platform/UserDefaults.h"

#include <QSignalSpy>
#include <QTest>

using namespace childtest;

// Checks the logic behind the child screens from C++ by calling the form, picker, list and label
// objects as their views would and reading their properties and signals. Each test function gets
// its own Backend and UserVM from init(). signIn() then puts the same children into the store and
// the user model, and form() builds a ChildForm set up like one opened from a row. Saves and
// deletes finish later, so the tests poll with the QTRY macros for what must happen and use a
// short qWait() where nothing more may happen.
class TestChildScreens : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_settings;
    std::unique_ptr<Backend> m_backend;
    std::unique_ptr<UserVM> m_user;

    cloud::Firestore *db() const { return m_backend->firestore(); }

    // The signed-in account as the user model holds it, stored as well.
    void signIn(const QList<ChildAccount> &children, const QString &selectedId = QString())
    {
        // Saves and deletes are checked in the stored document, while the lists and labels follow
        // the user model, so both have to start from the same children.
        QVERIFY(writeDocument(db(), accountPath, accountDocument(children)));
        m_user->setCurrentUser(account(children));
        // Set on every call, empty by default, so that a test which names no child starts without
        // a selection.
        m_user->setSelectedChildAccountId(selectedId);
    }

    // Takes the id and the place of the child as a list row would pass them; the defaults, an
    // empty id and -1, name no child. The result is null when the network path could not be
    // delivered, so callers check it before use.
    std::unique_ptr<ChildForm> form(FormType type, const QString &childId = QString(), int index = -1,
                                    bool online = true)
    {
        auto f = std::make_unique<ChildForm>(m_user.get());
        f->setFormType(type);
        f->setChildId(childId);
        f->setChildIndex(index);
        // The form's model learns of a usable network only through this report. With online false
        // nothing is delivered, and a save then ends in the "No Internet" alert.
        if (online && !deliverPath(f->childVM()->networkMonitor(), true))
            return nullptr;
        return f;
    }

private Q_SLOTS:
    void init()
    {
        UserDefaults::resetShared(m_settings.filePath(QStringLiteral("settings.ini")));
        // Installed before the user model and the forms exist, so that the monitors they create
        // are scripted ones that deliverPath() can drive.
        ScriptedPathMonitor::install();
        m_backend = std::make_unique<Backend>();
        m_user = std::make_unique<UserVM>();
    }

    void cleanup()
    {
        // The user model goes first, while the backend and the scripted monitors it may still use
        // are in place.
        m_user.reset();
        ScriptedPathMonitor::uninstall();
        m_backend.reset();
    }

    // ---------------------------------------------------------------------- child form

    void newChildOpensBlankWithAnyPicture()
    {
        signIn({child(QStringLiteral("C1"), QStringLiteral("Leo"), 1, 3)});
        auto f = form(FormType::add);
        QVERIFY(f);
        QCOMPARE(f->heading(), QStringLiteral("Add a Child"));
        QCOMPARE(f->saveButtonText(), QStringLiteral("Add Child"));
        QVERIFY(!f->showsDeleteButton());
        // open() picks the picture at random, so the test collects the pictures it sees until all
        // six have come up. With even odds, the chance that 300 tries miss one is about 6 *
        // (5/6)^300, far too small to make the test flaky.
        QSet<BuiltInProfilePic> seen;
        for (int i = 0; i < 300 && seen.size() < 6; ++i) {
            // Typed values are put in before each open(), so the blank name and the boy checked
            // below prove that open() resets the form and does not merely start out that way.
            f->childVM()->setName(QStringLiteral("typed"));
            f->childVM()->setGender(ChildGender::girl);
            f->open();
            QCOMPARE(f->childVM()->name(), QString());
            QCOMPARE(f->childVM()->gender(), ChildGender::boy);
            seen.insert(f->childVM()->profilePic());
        }
        QCOMPARE(seen.size(), 6);
    }

    void editOpensWithTheChildsValues_data()
    {
        QTest::addColumn<QVariant>("genderKey");
        QTest::addColumn<QVariant>("picKey");
        QTest::addColumn<int>("gender");
        QTest::addColumn<int>("pic");
        const QVariant none;
        // Stored picture keys count from 1 and the enum from 0, so key 5 expects value 4. A
        // missing key, 0 and 7 all lie outside the six pictures and expect the first one, value 0.
        // For the gender only key 1 gives a girl here; 0, 5 and a missing key give a boy.
        QTest::newRow("girl, fifth picture") << QVariant(1) << QVariant(5) << int(ChildGender::girl) << 4;
        QTest::newRow("key 0, no picture key") << QVariant(0) << none << int(ChildGender::boy) << 0;
        QTest::newRow("no gender key, picture key 0") << none << QVariant(0) << int(ChildGender::boy) << 0;
        QTest::newRow("gender key 5, picture key 7") << QVariant(5) << QVariant(7) << int(ChildGender::boy) << 0;
    }
    void editOpensWithTheChildsValues()
    {
        QFETCH(QVariant, genderKey);
        QFETCH(QVariant, picKey);
        QFETCH(int, gender);
        QFETCH(int, pic);
        // A null variant becomes an absent field rather than key 0, which keeps the "no key" rows
        // distinct from the "key 0" rows.
        auto key = [](const QVariant &v) { return v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong()); };
        // Child A stands in front so that C1 is at place 1, the index given to the form, and a
        // form that took the first child would fail.
        signIn({child(QStringLiteral("A")), child(QStringLiteral("C1"), QStringLiteral("Leo"), key(genderKey), key(picKey))});
        auto f = form(FormType::edit, QStringLiteral("C1"), 1);
        QVERIFY(f);
        f->open();
        QCOMPARE(f->heading(), QStringLiteral("Edit Child"));
        QCOMPARE(f->saveButtonText(), QStringLiteral("Save"));
        QVERIFY(f->showsDeleteButton());
        QCOMPARE(f->childVM()->name(), QStringLiteral("Leo"));
        QCOMPARE(int(f->childVM()->gender()), gender);
        QCOMPARE(int(f->childVM()->profilePic()), pic);
        // Closing empties the fields again, so the next visit does not start with Leo's name.
        f->close();
        QCOMPARE(f->childVM()->name(), QString());
    }

    // The row's place names a child without an id; a place that moved falls back to the id.
    void editFindsTheRowsChild()
    {
        const ChildAccount noId = child(std::nullopt, QStringLiteral("No id"));
        signIn({child(QStringLiteral("A"), QStringLiteral("Ann")), noId, child(QStringLiteral("B"), QStringLiteral("Bo"))});
        auto byIndex = form(FormType::edit, QString(), 1);
        QCOMPARE(byIndex->updatingChild(), std::optional<ChildAccount>(noId));
        // Place 0 now holds A, whose id is not B, so the form searches by id and finds Bo at place
        // 2. In the last case place 5 is past the three children and the id is unknown too, so
        // there is no child to update.
        auto moved = form(FormType::edit, QStringLiteral("B"), 0);
        QCOMPARE(moved->updatingChild()->name, QStringLiteral("Bo"));
        auto gone = form(FormType::edit, QStringLiteral("GONE"), 5);
        QVERIFY(!gone->updatingChild());
    }

    void saveEndsWithItsToast_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::newRow("add") << int(FormType::add) << "Added new child!";
        QTest::newRow("edit") << int(FormType::edit) << "Saved your changes!";
    }
    void saveEndsWithItsToast()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        signIn({child(QStringLiteral("C1"), QStringLiteral("Leo"))});
        // The add row passes the id and place of C1 as well. The form type alone decides, so the
        // add must append a second child and leave Leo's record in place.
        auto f = form(FormType(type), QStringLiteral("C1"), 0);
        QVERIFY(f);
        f->open();
        // The spaces around the name are trimmed on the way to the store, which is why "Mia" is
        // expected below.
        f->childVM()->setName(QStringLiteral("  Mia "));
        QSignalSpy added(f.get(), &ChildForm::childAdded);
        QSignalSpy dismissed(f.get(), &ChildForm::dismissRequested);
        f->save();
        QTRY_VERIFY(f->showToastAlert());
        QCOMPARE(f->toastType(), PopupAlertType::happy);
        QCOMPARE(f->toastTitle(), title);
        QCOMPARE(f->toastSubtitle(), QString());
        QVERIFY(f->toastShouldDismissAfterDone());
        // No childAdded, because setReportsAddedChild() was not called, and no dismissal yet: the
        // form stays until its toast has closed.
        QCOMPARE(added.count(), 0);
        QCOMPARE(dismissed.count(), 0);
        // Read without polling, since the toast may come up only after the write has landed. The
        // last child is the new one of two after an add, and the only one after an edit.
        const QList<ChildAccount> stored = *storedChildren(db());
        QCOMPARE(stored.last().name, QStringLiteral("Mia"));
        QCOMPARE(stored.size(), type == int(FormType::add) ? 2 : 1);

        // Closing the toast ends the form.
        f->toastClosed();
        QVERIFY(!f->showToastAlert());
        QCOMPARE(dismissed.count(), 1);
    }

    void addForThePickerReportsTheChildWithoutToast()
    {
        signIn({});
        auto f = form(FormType::add);
        QVERIFY(f);
        // Switches the add from a toast to the childAdded signal, so that the picker can react to
        // the new child at once.
        f->setReportsAddedChild(true);
        f->open();
        f->childVM()->setName(QStringLiteral("Mia"));
        QStringList order;
        QString addedId;
        connect(f.get(), &ChildForm::childAdded, this, [&](const QString &id) {
            order << QStringLiteral("added");
            addedId = id;
        });
        connect(f.get(), &ChildForm::dismissRequested, this, [&] { order << QStringLiteral("dismissed"); });
        f->save();
        // The order matters: the receiver has to get the id before the form is dismissed.
        QTRY_COMPARE(order, (QStringList{"added", "dismissed"}));
        // Leaves time for a second dismissal or a late toast, which the two checks after it would
        // catch.
        QTest::qWait(20);
        QCOMPARE(order.size(), 2);
        QVERIFY(!f->showToastAlert());
        // The reported id must be the stored one, because the picker makes it the selection.
        QCOMPARE(storedChildren(db())->first().id, addedId);
    }

    void failedSaveShowsOnlyTheModelsAlert()
    {
        signIn({});
        // The last argument holds back the network report, so the model treats the network as
        // unusable.
        auto f = form(FormType::add, QString(), -1, false);
        QVERIFY(f);
        f->open();
        f->childVM()->setName(QStringLiteral("Mia"));
        QSignalSpy dismissed(f.get(), &ChildForm::dismissRequested);
        f->save();
        QTRY_VERIFY(f->childVM()->alert()->isShown());
        QCOMPARE(f->childVM()->alert()->title(), QStringLiteral("No Internet"));
        QTest::qWait(30);
        QVERIFY(!f->showToastAlert());
        QCOMPARE(dismissed.count(), 0);
        // The typed name survives the failure, so the user can try again without entering it anew.
        QCOMPARE(f->childVM()->name(), QStringLiteral("Mia"));
    }

    void withoutAccountSaveAndDeleteDoNothing()
    {
        // No signIn() here, so the user model has no account, although the form names a child and
        // the network is usable.
        auto f = form(FormType::edit, QStringLiteral("C1"), 0);
        QVERIFY(f);
        f->open();
        f->childVM()->setName(QStringLiteral("Mia"));
        f->save();
        f->confirmDelete();
        QTest::qWait(30);
        QVERIFY(!f->childVM()->isLoading());
        QVERIFY(!f->childVM()->alert()->isShown());
        QVERIFY(!f->showToastAlert());
        // An empty list of transaction runs shows that neither call got as far as the store, which
        // silent alerts alone would not prove.
        QVERIFY(m_backend->firestore()->transactionRuns().isEmpty());
    }

    void deleteToastsOnlyForAnotherChild_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("toast");
        QTest::newRow("another child") << "C2" << true;
        QTest::newRow("the selected child") << "C1" << false;
    }
    // Deleting C1 while C2 is selected ends with a toast; deleting the selected child itself ends
    // without one.
    void deleteToastsOnlyForAnotherChild()
    {
        QFETCH(QString, selected);
        QFETCH(bool, toast);
        signIn({child(QStringLiteral("C1")), child(QStringLiteral("C2"))}, selected);
        auto f = form(FormType::edit, QStringLiteral("C1"), 0);
        QVERIFY(f);
        f->open();
        f->confirmDelete();
        QTRY_COMPARE(ids(*storedChildren(db())), QStringList{"C2"});
        // The stored list can change before the model has finished its work, so the toast is
        // judged only after loading has ended.
        QTRY_VERIFY(!f->childVM()->isLoading());
        // Needed for the row that expects no toast: without this pause a toast that came late
        // would go unnoticed.
        QTest::qWait(20);
        QCOMPARE(f->showToastAlert(), toast);
        if (toast) {
            QCOMPARE(f->toastType(), PopupAlertType::sad);
            QCOMPARE(f->toastTitle(), QStringLiteral("Deleted this child"));
            QVERIFY(f->toastShouldDismissAfterDone());
        }
        // The stored selection is left as it was.
        QCOMPARE(m_user->selectedChildAccountId(), selected);
    }

    void deleteInAddModeDoesNothing()
    {
        signIn({child(QStringLiteral("C1"))});
        // The id and place do name a stored child, so only the add mode can be what stops the
        // delete.
        auto f = form(FormType::add, QStringLiteral("C1"), 0);
        f->open();
        f->confirmDelete();
        QTest::qWait(30);
        QVERIFY(m_backend->firestore()->transactionRuns().isEmpty());
    }

    // The form going away while its delete runs (the signed-in root replaces the home
    // screen): nothing crashes, and the stories and files still go.
    void formGoingAwayMidDeleteStillCleansUp()
    {
        cloud::Storage *storage = m_backend->storage();
        const QString image = storeFile(storage, QStringLiteral("customGeneratedStories/images/U1/C1/S1.jpeg"));
        Story created = story(QStringLiteral("S1"), QStringLiteral("C1"), 1);
        created.imageURL = image;
        // Story S1 belongs to the child being deleted and K to the other one, so the cleanup has
        // to remove S1 with its image and keep K.
        QVERIFY(writeDocument(db(), storiesPath, codec::encode(stories({created, story(QStringLiteral("K"), QStringLiteral("C2"))}))));
        signIn({child(QStringLiteral("C1")), child(QStringLiteral("C2"))}, QStringLiteral("C1"));
        auto f = form(FormType::edit, QStringLiteral("C1"), 0);
        QVERIFY(f);
        f->open();
        f->confirmDelete();
        // Makes sure the delete is still running when the form is destroyed; had it already ended,
        // the rest would prove nothing about a form that goes away.
        QVERIFY(f->childVM()->isLoading());
        f.reset();
        // These three waits follow work that must go on without the form: the child leaves the
        // account, its story leaves the group and the image file is removed.
        QTRY_COMPARE(ids(*storedChildren(db())), QStringList{"C2"});
        QTRY_COMPARE(ids(*storedStories(db())->stories), QStringList{"K"});
        QTRY_VERIFY(!fileExists(image));
    }

    // The same for a save: the write lands and nothing reaches the form that has gone.
    void formGoingAwayMidSave_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("add for the picker") << int(FormType::add);
        QTest::newRow("update") << int(FormType::edit);
    }
    void formGoingAwayMidSave()
    {
        QFETCH(int, type);
        signIn({child(QStringLiteral("C1"), QStringLiteral("Leo"))});
        auto f = form(FormType(type), QStringLiteral("C1"), 0);
        QVERIFY(f);
        f->setReportsAddedChild(true);
        f->open();
        f->childVM()->setName(QStringLiteral("Mia"));
        f->save();
        QVERIFY(f->childVM()->isLoading());
        f.reset();
        // last() suits both rows: the add appends Mia after Leo, and the edit renames the only
        // child.
        QTRY_COMPARE(storedChildren(db())->last().name, QStringLiteral("Mia"));
        // Runs the event loop a little longer, so that a callback still aimed at the destroyed
        // form would fire inside this test.
        QTest::qWait(30);
    }

    void pickingAPictureClosesThePicker()
    {
        auto f = form(FormType::add);
        f->open();
        f->childVM()->setName(QStringLiteral("typed"));
        f->setShowProfilePicPicker(true);
        // Picking sets the picture and closes the picker without a new open(), which in add mode
        // would blank the typed name.
        f->pickProfilePic(int(BuiltInProfilePic::profilePic4));
        QVERIFY(!f->showProfilePicPicker());
        QCOMPARE(f->childVM()->profilePic(), BuiltInProfilePic::profilePic4);
        // The visit leaves the typed name alone.
        QCOMPARE(f->childVM()->name(), QStringLiteral("typed"));
    }

    // -------------------------------------------------------------------- child picker

    void pickerByWhereItCameFrom_data()
    {
        QTest::addColumn<int>("cameFrom");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("closes");
        QTest::newRow("auth") << int(ChildPickerCameFrom::auth) << "Choose a Child Profile" << false;
        QTest::newRow("profile") << int(ChildPickerCameFrom::profile) << "Switch to a different child" << true;
        QTest::newRow("myStories") << int(ChildPickerCameFrom::myStories) << "Switch to a different child" << true;
    }
    // A picker reached from auth has no close button and never asks to be dismissed here, so its
    // count stays 0. From the other two places each choice dismisses it, giving 1 after the row
    // and 2 after the added child.
    void pickerByWhereItCameFrom()
    {
        QFETCH(int, cameFrom);
        QFETCH(QString, title);
        QFETCH(bool, closes);
        signIn({child(QStringLiteral("C1")), child(std::nullopt), child(QStringLiteral("C2"))}, QStringLiteral("C1"));
        // Starts on a tab other than the Story Library, so that both staying and switching can be
        // seen.
        m_user->setSelectedTab(TabBarTab::profile);
        ChildPicker picker(m_user.get());
        picker.setCameFromValue(cameFrom);
        QCOMPARE(picker.title(), title);
        QCOMPARE(picker.showsCloseButton(), closes);
        QSignalSpy dismissed(&picker, &ChildPicker::dismissRequested);

        // A row: the selection, and the tab stays.
        picker.selectChild(QStringLiteral("C2"));
        // Read from the settings rather than from the user model, to show that the choice was
        // stored and not just held in memory.
        QCOMPARE(UserDefaults::shared()->selectedChildAccountId(), QStringLiteral("C2"));
        QCOMPARE(dismissed.count(), closes ? 1 : 0);
        QCOMPARE(m_user->selectedTab(), TabBarTab::profile);

        // A child added through the form: the selection, and the Story Library.
        picker.childAdded(std::optional<ChildAccount>(child(QStringLiteral("NEW"))));
        QCOMPARE(UserDefaults::shared()->selectedChildAccountId(), QStringLiteral("NEW"));
        QCOMPARE(dismissed.count(), closes ? 2 : 0);
        QCOMPARE(m_user->selectedTab(), TabBarTab::storyLibrary);

        // Called without a child: nothing happens.
        m_user->setSelectedTab(TabBarTab::profile);
        picker.childAdded(std::optional<ChildAccount>());
        QCOMPARE(UserDefaults::shared()->selectedChildAccountId(), QStringLiteral("NEW"));
        QCOMPARE(m_user->selectedTab(), TabBarTab::profile);
    }

    void pickerListMarksTheSelection_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QList<bool>>("marks");
        // The rows are C1, a child without an id, C2 and a second C1. Marks go by id, so selecting
        // C1 marks rows 0 and 3.
        QTest::newRow("one") << "C1" << QList<bool>{true, false, false, true};
        QTest::newRow("stale") << "GONE" << QList<bool>{false, false, false, false};
        // The list reports a missing id as an empty string, so a plain comparison with an empty
        // selection would mark row 1.
        QTest::newRow("empty never marks the child without id") << "" << QList<bool>{false, false, false, false};
    }
    void pickerListMarksTheSelection()
    {
        QFETCH(QString, selected);
        QFETCH(QList<bool>, marks);
        // A child without an id, and two children with the same id.
        signIn({child(QStringLiteral("C1"), QStringLiteral("Ann"), 1, 2), child(std::nullopt, QString()),
                child(QStringLiteral("C2")), child(QStringLiteral("C1"), QStringLiteral("Twin"))},
               selected);
        ChildListModel model(m_user.get());
        QCOMPARE(model.count(), 4);
        for (int row = 0; row < 4; ++row)
            QCOMPARE(model.data(model.index(row), ChildListModel::IsSelectedRole).toBool(), marks.at(row));
        QCOMPARE(model.data(model.index(0), ChildListModel::NameRole).toString(), QStringLiteral("Ann"));
        QCOMPARE(model.data(model.index(0), ChildListModel::GenderLabelRole).toString(), QStringLiteral("Girl"));
        // The picture name carries the stored key, so key 2 gives profilePic2.
        QCOMPARE(model.data(model.index(0), ChildListModel::PictureRole).toString(), QStringLiteral("profilePic2"));
        QCOMPARE(model.data(model.index(1), ChildListModel::ChildIdRole).toString(), QString());
        QCOMPARE(model.data(model.index(1), ChildListModel::NameRole).toString(), QString());
        // Without a gender key the label falls back to "Boy", as the form does.
        QCOMPARE(model.data(model.index(1), ChildListModel::GenderLabelRole).toString(), QStringLiteral("Boy"));

        // The marks follow the stored selection; Manage Children's list marks none.
        m_user->setSelectedChildAccountId(QStringLiteral("C2"));
        // The model was built before this change, so the mark must come from the current selection
        // and not from a copy taken at construction.
        QVERIFY(model.data(model.index(2), ChildListModel::IsSelectedRole).toBool());
        model.setMarksSelection(false);
        QVERIFY(!model.data(model.index(2), ChildListModel::IsSelectedRole).toBool());
    }

    void listsFollowTheAccount()
    {
        // Both objects are built before there is an account, so everything they show later has to
        // come from following the user model.
        ChildListModel model(m_user.get());
        ManageChildren manage(m_user.get());
        QCOMPARE(model.count(), 0);
        QCOMPARE(manage.subtitle(),
                 QStringLiteral("With child profiles, you can manage stories separately for each of your children."));
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        m_user->setCurrentUser(account(QList<ChildAccount>{child(QStringLiteral("A")), child(QStringLiteral("B"))}));
        QCOMPARE(model.count(), 2);
        QCOMPARE(manage.subtitle(), QStringLiteral("Tap on a child to edit or delete."));
        // Going from no children to two changes the rows themselves, so exactly one reset is
        // expected.
        QCOMPARE(reset.count(), 1);
        // A changed child keeps the rows.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // The same ids in the same order with a new name for A: one dataChanged and no further
        // reset, so a view can keep its delegates and scroll position.
        m_user->setCurrentUser(account(QList<ChildAccount>{child(QStringLiteral("A"), QStringLiteral("Ann")),
                                                           child(QStringLiteral("B"))}));
        QCOMPARE(reset.count(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.data(model.index(0), ChildListModel::NameRole).toString(), QStringLiteral("Ann"));
        m_user->setCurrentUser(std::nullopt);
        QCOMPARE(model.count(), 0);
    }

    // ----------------------------------------------------------- the selected child's labels

    void selectedChildIsTheFirstMatch()
    {
        // The first two children differ on purpose: one has no id at all, the other an id that is
        // present but empty. Neither may match an empty selection. The two C1 entries show that
        // the first match wins.
        const QList<ChildAccount> children{child(std::nullopt, QStringLiteral("No id")), child(QString(""), QStringLiteral("Empty id")),
                                           child(QStringLiteral("C1"), QStringLiteral("First")),
                                           child(QStringLiteral("C1"), QStringLiteral("Second"))};
        SelectedChild selected(m_user.get());
        QSignalSpy changed(&selected, &SelectedChild::childChanged);
        QVERIFY(!selected.exists());
        QVERIFY(selected.childVariant().isNull());
        m_user->setCurrentUser(account(children));
        m_user->setSelectedChildAccountId(QStringLiteral("C1"));
        QVERIFY(selected.exists());
        QCOMPARE(selected.child()->name, QStringLiteral("First"));
        QCOMPARE(selected.childVariant().toMap().value(QStringLiteral("name")).toString(), QStringLiteral("First"));
        // Setting the account and then the selection gives one signal in all, for the one change
        // from nobody to First.
        QCOMPARE(changed.count(), 1);
        // A stale or empty selection names nobody, not even a child without an id.
        for (const QString &id : {QStringLiteral("GONE"), QString()}) {
            m_user->setSelectedChildAccountId(id);
            QVERIFY(!selected.exists());
        }
        // Selects a child again, so that the sign-out that follows has something to clear.
        m_user->setSelectedChildAccountId(QStringLiteral("C1"));
        QVERIFY(selected.exists());
        m_user->setCurrentUser(std::nullopt);
        QVERIFY(!selected.exists());
    }

    void selectedChildLabels_data()
    {
        QTest::addColumn<bool>("hasChild");
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QVariant>("picKey");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("picture");
        const QVariant none;
        QTest::newRow("no child") << false << none << none << "Switch Child" << "profilePic1";
        // A missing name falls back to "Switch Child", while the picture still follows its own
        // key, so 3 gives profilePic3.
        QTest::newRow("no name") << true << none << QVariant(3) << "Switch Child" << "profilePic3";
        // QString("") is empty but not null, so the child gets a name that is present and empty,
        // and the label shows it as it is instead of falling back.
        QTest::newRow("empty name") << true << QVariant(QString("")) << QVariant(6) << "" << "profilePic6";
        // The label returns markup unchanged, so whoever displays it decides how to treat it. Key
        // 9 is past the six pictures and gives profilePic1.
        QTest::newRow("name as stored") << true << QVariant(QStringLiteral("<b>Mia</b>")) << QVariant(9)
                                        << "<b>Mia</b>" << "profilePic1";
    }
    void selectedChildLabels()
    {
        QFETCH(bool, hasChild);
        QFETCH(QVariant, name);
        QFETCH(QVariant, picKey);
        QFETCH(QString, text);
        QFETCH(QString, picture);
        std::optional<ChildAccount> c;
        if (hasChild) {
            c = ChildAccount();
            c->id = QStringLiteral("C1");
            // A null column leaves the optional field unset; assigning it anyway would turn "no
            // name" into an empty name and give a different label.
            if (!name.isNull())
                c->name = name.toString();
            if (!picKey.isNull())
                c->profilePicKey = picKey.toLongLong();
        }
        QCOMPARE(ChildLabels::selectedNameOf(c), text);
        QCOMPARE(ChildLabels::pictureOf(c), picture);
        // The same through QML's map of the child.
        ChildLabels labels;
        // No child becomes an invalid variant. The overloads that take QML's map must agree with
        // the C++ ones for every row, so a change to one fallback has to be made in both.
        const QVariant map = c ? QVariant(codec::toVariantMap(*c)) : QVariant();
        QCOMPARE(labels.selectedName(map), text);
        QCOMPARE(labels.picture(map), picture);
    }
};

QTEST_MAIN(TestChildScreens)
#include "tst_childscreens.moc"
